/*
 * Gives a test its own database with empty tables, puts register rows in, counts them, and turns a
 * thrown runtime error into a number to compare. The test classes inherit the fixture beside
 * gtest's own base, so the database exists before SetUp runs and is closed after TearDown. The
 * session starts out closed: a test opens it in the mode it needs, or lets addRegister open it
 * shared, and rowsOf reads through that same connection.
 */
#pragma once

#include "base/ProgramNames.h"
#include "database/Session.h"
#include "platform/ScriptedPrompter.h"
#include "platform/dao/Dao.h"
#include "support/TestSupport.h"

#include <QFile>

#include <functional>

// A working database of the tables these tests touch, in a fresh folder, with the session's
// globals pointed at it and a scripted prompter installed.
struct SessionFixture {
    testsupport::WorkDir dir;
    platform::ScriptedPrompter prompts;
    // Declared after prompts, so it goes first on destruction and never outlives the prompter it
    // points to.
    platform::ScopedPrompter scoped{&prompts};

    SessionFixture() {
        base::databasePath = dir.file(QStringLiteral("Palquin.mdb"));
        base::workgroupFile = dir.file(QStringLiteral("Kelvoran.mdw"));
        base::programShortName = QStringLiteral("Palquin");
        base::programDisplayName = QStringLiteral("Palquin Link");
        base::programFamilyName = QStringLiteral("Palquin");
        base::versionText = QStringLiteral("2.01 [build 0007]");
        database::CloseTavikDbase();
        database::dbWorkspace = platform::dao::Workspace();
        // These handles are local and let go of the file when the constructor ends, so a test can
        // open it exclusively straight away.
        platform::dao::Workspace ws;
        platform::dao::Database db = ws.CreateDatabase(base::databasePath);
        // Only RegisterParameters has a key: it refuses a second row with the same number, while
        // the other tables would take one.
        for (const char* sql : {
                 "CREATE TABLE RegisterParameters (RegisterNumber TEXT(15) NOT NULL, RegType SMALLINT, "
                 "RegisterModified YESNO, RegName TEXT(30), CONSTRAINT MyFieldConstraint PRIMARY KEY "
                 "(RegisterNumber))",
                 "CREATE TABLE fds (RegisterNumber TEXT(15), RegType SMALLINT, FileNumber SMALLINT, "
                 "NumRecords LONG)",
                 "CREATE TABLE allram (RegisterNumber TEXT(15), RegType SMALLINT, Offset LONG)",
                 "CREATE TABLE FuncText (RegisterNumber TEXT(15), RegType SMALLINT, FuncNo SMALLINT)",
                 "CREATE TABLE SRVparameter (RegisterNumber TEXT(15), RegType SMALLINT, Param SMALLINT)",
                 "CREATE TABLE tblTcpConfig (RegisterNumber TEXT(15), GamingInterface TEXT(5))",
                 "CREATE TABLE FreeKeyFunction370 (RegType SMALLINT, KeyCode LONG)",
                 "CREATE TABLE tblPluRetail (Code TEXT(14), Description1 TEXT(20), [Delete] YESNO, Modified "
                 "YESNO)",
                 "CREATE TABLE tblDepartments (DeptNo SMALLINT, DeptName TEXT(20))",
             })
            db.Execute(QString::fromLatin1(sql));
    }
    ~SessionFixture() {
        // This runs before the members are destroyed, so the connection closes while the folder is
        // still there.
        database::CloseTavikDbase();
        database::dbWorkspace = platform::dao::Workspace();
    }

    void addRegister(const QString& regno, int type) {
        using database::dbWorking;
        const bool wasOpen = database::dbWorkingOpen;
        if (!wasOpen) (void)database::OpenTavikDbase(false);
        dbWorking.Execute(
            QStringLiteral("INSERT INTO RegisterParameters (RegisterNumber, RegType) VALUES (?, ?)"),
            {regno, type});
        for (const char* table : {"fds", "allram", "FuncText", "SRVparameter"})
            dbWorking.Execute(QStringLiteral("INSERT INTO %1 (RegisterNumber, RegType) VALUES (?, ?)")
                                  .arg(QString::fromLatin1(table)),
                              {regno, type});
    }

    qint64 rowsOf(const QString& table, const QString& regno) {
        // A table name cannot be a bound parameter, so it goes into the text; the register number
        // is bound.
        return database::dbWorking
            .scalar(QStringLiteral("SELECT count(*) FROM %1 WHERE RegisterNumber = ?").arg(table), {regno})
            .toLongLong();
    }
};

// Returns 0 when f throws nothing; exceptions of other types pass through to the test.
inline int daoErrorOf(const std::function<void()>& f) {
    try {
        f();
    } catch (const base::RuntimeError& e) {
        return e.number();
    }
    return 0;
}
