/*
 * Gives each editor test a database of its own, opened through the program's global session, and
 * answers the program's prompts by script. Constructing the fixture copies the file, points the
 * session at the copy and opens it; destroying it closes the session again. Because the session is
 * global, the static helpers work on whatever it has open, and two of these fixtures must not be
 * alive at once. Tests insert rows with the add helpers, run the code and read the result back
 * with value or column.
 */
#pragma once

#include "database/Session.h"
#include "platform/ScriptedPrompter.h"
#include "platform/dao/Dao.h"
#include "base/ProgramNames.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>

// A copy of the shipped working database (the full schema, no rows) as the session's working database,
// with a scripted prompter installed, for the editor tests.
struct EditorsDatabase {
    // The order of these members matters. They are destroyed in reverse, so the scoped
    // installation ends before the prompter it points to, and the folder goes last, after the
    // destructor body has closed the database in it.
    testsupport::WorkDir dir;
    platform::ScriptedPrompter prompts;
    platform::ScopedPrompter scoped{&prompts};

    EditorsDatabase() {
        const QString path = dir.file(QStringLiteral("Palquin.mdb"));
        QFile::copy(QDir(testsupport::binDir()).filePath(QStringLiteral("Palquin.mdb")), path);
        // QFile::copy carries the source's permissions over, and the tests need to write to the
        // copy even if the source is read-only.
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
        base::databasePath = path;
        // Closes whatever an earlier test left open, so that the open below works on the new path.
        database::CloseTavikDbase();
        database::dbWorkspace = platform::dao::Workspace();
        (void)database::OpenTavikDbase(false);
    }
    ~EditorsDatabase() {
        database::CloseTavikDbase();
        database::dbWorkspace = platform::dao::Workspace();
    }

    static platform::dao::Database& db() { return database::dbWorking; }

    static void exec(const QString& sql, const platform::dao::Params& params = {}) {
        db().Execute(sql, params);
    }

    static void addRegister(const QString& reg, int regtype, const QString& name = {}) {
        exec(QStringLiteral("INSERT INTO RegisterParameters (RegisterNumber, RegType, RegisterName) "
                            "VALUES (?, ?, ?)"),
             {reg, regtype, name});
    }
    // A product with its 14-character forms, as the editor and retrieval store it.
    static void addProduct(const QString& code, const QString& description, int dept = 1,
                           bool modified = false) {
        // Short codes are filled with zeros on the left and long ones keep their last 14
        // characters: "123" becomes "00000000000123".
        const QString c14 = code.rightJustified(14, QLatin1Char('0')).right(14);
        exec(QStringLiteral(
                 "INSERT INTO tblPluRetail (Code, Code14, PluString, Description1, DeptNum, Modified) "
                 "VALUES (?, ?, ?, ?, ?, ?)"),
             {code, c14, c14, description, dept, modified ? platform::dao::Yes : platform::dao::No});
    }
    // The description is a QVariant so that a test can also store null.
    static void addDepartment(int number, const QVariant& description) {
        exec(QStringLiteral("INSERT INTO tblDepartments (DeptNum, DEPTDescription) VALUES (?, ?)"),
             {number, description});
    }
    static void addLink(const QString& plu, const QString& ean) {
        exec(
            QStringLiteral("INSERT INTO tblLinkedBarcodes (PluNum, EanNum, LocationNumber) VALUES (?, ?, 1)"),
            {plu, ean});
    }
    static QVariant value(const QString& sql, const platform::dao::Params& params = {}) {
        return db().scalar(sql, params);
    }
    // Only the first column of the query is returned, in the order the query gives.
    static QStringList column(const QString& sql, const platform::dao::Params& params = {}) {
        QStringList out;
        for (platform::dao::Recordset rs = db().OpenRecordset(sql, params); !rs.eof(); rs.MoveNext())
            out << rs.value(0).toString();
        return out;
    }
};
