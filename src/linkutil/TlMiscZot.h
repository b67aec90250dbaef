#pragma once

#include "platform/dao/Dao.h"

#include <QFileDevice>
#include <QList>
#include <QString>
#include <QStringList>

// Removing a register, with everything stored for it, from the working database.
namespace linkutil {

// A workspace transaction under which ZotRegisterFromDatabase removes a register's dump file only when
// the deletion is committed: until then the file waits under another name in its folder, and it gets its
// name back when the transaction rolls back. A caller that deletes a register inside a transaction of its
// own holds one of these in place of a platform::dao::Transaction, as the outermost transaction of the
// workspace; nested in another one, its commit hands the waiting files on to the enclosing one.
class ZotTransaction {
public:
    explicit ZotTransaction(platform::dao::Workspace ws);
    ~ZotTransaction(); // unless committed: rolls back and gives the waiting files their names back
    ZotTransaction(const ZotTransaction&) = delete;
    ZotTransaction& operator=(const ZotTransaction&) = delete;
    // Raises as Transaction::commit does (the files then get their names back); once nothing encloses
    // it, the waiting files are removed.
    void commit();
    // Moves `file` out of its name until the end of the transaction; false when the folder refuses.
    [[nodiscard]] bool setAside(const QString& file);

private:
    struct WaitingFile {
        QString name;
        QString aside;
        QFileDevice::Permissions permissions;
    };
    platform::dao::Transaction transaction;
    ZotTransaction* enclosing;
    QList<WaitingFile> waiting;
    bool committed = false;
};

// The per-register tables, in the order their rows are deleted.
const QStringList& registerTables();

// False when DeletePluAndDeptData is False and any step failed: then nothing was removed. The dump file
// is removed when the deletion commits: at once, or under the caller's ZotTransaction at its commit.
// With DeletePluAndDeptData True it empties the product and department lists instead.
[[nodiscard]] bool ZotRegisterFromDatabase(const QString& reg_Number, bool DeletePluAndDeptData);

// Empties the product and department lists of the working database in one transaction; the database's
// refusal is raised. The linked EANs stay: they are the database's, and a later import of the products
// finds its links again.
void deleteProductsAndDepartments();

// "Suck" + the register key + ".txt": the register's all-files dump in the current folder; empty for
// a register number that could lead the name out of the folder (registerFilePart).
QString dumpFileName(const QString& reg_Number);

} // namespace linkutil
