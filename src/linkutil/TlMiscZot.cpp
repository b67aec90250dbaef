#include "linkutil/TlMiscZot.h"

#include "base/FailSafe.h"
#include "base/FileNameOnDisk.h"
#include "base/NumberTexts.h"
#include "database/Session.h"
#include "linkutil/RegisterNumbers.h"
#include "linkutil/TlMiscFds.h"
#include "linkutil/TlMiscFiles.h"
#include "platform/dao/Dao.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <utility>

namespace linkutil {

namespace {

// Tables the listed ones leave out are still cleared when they hold rows keyed by the register;
// the directory table of the MC-B160 models is kept, as the database clearing keeps it.
const QStringList& keptTables() {
    static const QStringList kept{QStringLiteral("FDS160")};
    return kept;
}

bool isRegisterColumn(const QString& name) {
    return name.compare(u"RegisterNumber", Qt::CaseInsensitive) == 0 ||
           name.compare(u"RegNum", Qt::CaseInsensitive) == 0;
}

struct KeyedTable {
    QString table;
    QString column;
};

// The listed tables in their order, then every other user table with a register column.
QList<KeyedTable> tablesKeyedByRegister(platform::dao::Database& db) {
    QList<KeyedTable> tables;
    for (const QString& name : registerTables())
        tables.append({name, QStringLiteral("RegisterNumber")});
    for (const platform::dao::TableDef& td : db.TableDefs()) {
        if (td.isSystem() || keptTables().contains(td.Name(), Qt::CaseInsensitive) ||
            registerTables().contains(td.Name(), Qt::CaseInsensitive))
            continue;
        for (const platform::dao::FieldInfo& field : td.Fields()) {
            if (isRegisterColumn(field.name)) {
                tables.append({td.Name(), field.name});
                break;
            }
        }
    }
    return tables;
}

bool deleteRegister(platform::dao::Database& db, const QString& key) {
    const QString dump = dumpFileName(key);
    if (dump.isEmpty()) return false;
    ZotTransaction transaction(db.workspace());
    // The dump goes first: one that cannot be moved leaves every row. It is removed for good only when
    // the rows' deletion is committed, so that a rollback never leaves a register without its dump.
    const QString file = base::fileNameOnDisk(QDir::currentPath(), dump);
    if (!file.isEmpty() && !transaction.setAside(file)) return false;
    for (const KeyedTable& t : tablesKeyedByRegister(db))
        db.Execute(QStringLiteral("DELETE * FROM [%1] WHERE [%2] = ?").arg(t.table, t.column), {key});
    transaction.commit();
    fdsDirectoryChanged();
    return true;
}

// The ZotTransaction that a new one nests in: the last one begun and not yet ended.
ZotTransaction* innermostZot = nullptr;

// A name beside `file` that no file has.
QString freeAsideName(const QString& file) {
    QString name = file + QStringLiteral(".deleted");
    for (int n = 2; QFileInfo::exists(name); ++n)
        name = file + QStringLiteral(".deleted") + QString::number(n);
    return name;
}

} // namespace

ZotTransaction::ZotTransaction(platform::dao::Workspace ws) : transaction(ws), enclosing(innermostZot) {
    innermostZot = this;
}

ZotTransaction::~ZotTransaction() {
    innermostZot = enclosing;
    if (committed) return;
    for (auto f = waiting.crbegin(); f != waiting.crend(); ++f)
        if (QFile::rename(f->aside, f->name)) QFile::setPermissions(f->name, f->permissions);
}

void ZotTransaction::commit() {
    transaction.commit();
    committed = true;
    if (enclosing) {
        enclosing->waiting += waiting;
    } else {
        for (const WaitingFile& f : std::as_const(waiting))
            QFile::remove(f.aside); // the name is free already: a file left here is no dump
    }
    waiting.clear();
}

bool ZotTransaction::setAside(const QString& file) {
    const QFileInfo info(file);
    if (!info.isFile()) return false; // a folder of that name is no file to delete
    const QString name = info.absoluteFilePath();
    // The mode bits alone: what the running user may do (root may do all) is no part of them.
    const QFileDevice::Permissions permissions =
        info.permissions() & ~(QFileDevice::ReadUser | QFileDevice::WriteUser | QFileDevice::ExeUser);
    base::ClearReadOnlyFlag(name);
    const QString aside = freeAsideName(name);
    if (!QFile::rename(name, aside)) {
        QFile::setPermissions(name, permissions);
        return false;
    }
    waiting.append({name, aside, permissions});
    return true;
}

void deleteProductsAndDepartments() {
    platform::dao::Database& db = database::dbWorking;
    platform::dao::Transaction transaction(db.workspace());
    db.Execute(QStringLiteral("DELETE * FROM tblPluRetail"));
    db.Execute(QStringLiteral("DELETE * FROM tblDepartments"));
    transaction.commit();
}

const QStringList& registerTables() {
    static const QStringList tables{
        QStringLiteral("FreeKey"),
        QStringLiteral("DirectKey"),
        QStringLiteral("FuncText"),
        QStringLiteral("tblLogoText"),
        QStringLiteral("CondimentTables"),
        QStringLiteral("PluMenuPreset"),
        QStringLiteral("SRVParameter"),
        QStringLiteral("tblAutoKey"),
        QStringLiteral("tblTcpConfig"),
        QStringLiteral("RegisterParameters"),
        QStringLiteral("fds"),
        QStringLiteral("allram"),
        QStringLiteral("DirectKey5800"),
        QStringLiteral("FreeKey5800"),
        QStringLiteral("KeyAttribute5800"),
        QStringLiteral("KeyboardName5800"),
        QStringLiteral("KeySize5800"),
    };
    return tables;
}

QString dumpFileName(const QString& reg_Number) {
    const QString key = registerFilePart(reg_Number);
    if (key.isEmpty()) return {};
    return QStringLiteral("Suck") + key + QStringLiteral(".txt");
}

bool ZotRegisterFromDatabase(const QString& reg_Number, bool DeletePluAndDeptData) {
    FS_FUNC_ARGS("ZotRegisterFromDatabase", reg_Number);
    try {
        if (DeletePluAndDeptData) {
            deleteProductsAndDepartments();
            return true;
        }
        return deleteRegister(database::dbWorking, base::RNFormat(reg_Number));
    } catch (const base::RuntimeError&) {
        return false;
    }
}

} // namespace linkutil
