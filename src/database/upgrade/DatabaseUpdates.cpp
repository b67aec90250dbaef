#include "database/upgrade/UpdateDatabaseVersion.h"

#include "base/FailSafe.h"
#include "base/FileFlags.h"
#include "base/ProgramNames.h"
#include "database/Session.h"
#include "database/upgrade/Conversions.h"
#include "database/upgrade/UpdateToV1.h"
#include "database/upgrade/UpgradeSql.h"
#include "database/upgrade/UpgradeSteps.h"
#include "database/upgrade/UpgradeSupport.h"
#include "database/upgrade/UpgradeTables.h"
#include "platform/EndProgram.h"
#include "platform/Prompter.h"

namespace database::upgrade {

namespace {

const QLatin1String kCrLf("\r\n");

[[noreturn]] void failurePath(const QString& stepCode, const QString& description) {
    const QString& name = base::programShortName;
    platform::prompter().msgBox(QStringLiteral("Error updating current ") + name +
                                    QStringLiteral(" database.  [") + description + QStringLiteral("] - [") +
                                    stepCode + QStringLiteral("]"),
                                platform::vbCritical + platform::vbOKOnly, name);
    try {
        workspace().Rollback();
    } catch (const base::RuntimeError&) {
        // nothing was pending
    }
    closeWorking();
    workspace().KeepConnections(false);
    platform::EndProgram::now(1);
}

// The read-only mark is tested on the working database's own file.
void readOnlyCheck(StepContext& ctx) {
    ctx.stepCode = QStringLiteral("db0-CDB");
    const QString path = base::databasePath;
    if (base::isFileReadOnly(path)) {
        const QString& name = base::programShortName;
        const int answer = platform::prompter().msgBox(
            QStringLiteral("The database that ") + name +
                QStringLiteral(" has tried to open is 'Read Only'.  ") +
                QStringLiteral("Do you wish to clear this flag and proceed?  ") + kCrLf + kCrLf +
                QStringLiteral("Selecting 'No' will terminate ") + name + QStringLiteral("."),
            platform::vbYesNo + platform::vbQuestion + platform::vbDefaultButton2,
            QStringLiteral("Opening database - Warning"));
        if (answer != platform::vbYes) {
            closeWorking();
            platform::EndProgram::now(0);
        }
        base::ClearReadOnlyFlag(path);
    }
    if (const std::optional<QString> why = database::whyNotWritable(path)) {
        const QString& name = base::programShortName;
        platform::prompter().msgBox(*why + QStringLiteral("  ") + name +
                                        QStringLiteral(" cannot work on a database it cannot write and will "
                                                       "now terminate."),
                                    platform::vbCritical + platform::vbOKOnly,
                                    QStringLiteral("Opening database - Error"));
        closeWorking();
        platform::EndProgram::now(1);
    }
    ctx.stepCode.clear();
}

void versionZero(StepContext& ctx) {
    ctx.stepCode = QStringLiteral("db0-UDB2V1");
    UpdateDatabaseStructureToV1();
    (void)openWorking(true);
    ctx.stepCode = QStringLiteral("db0-DBVER");
    faultPoint(ctx.stepCode);
    if (!tableNamed(working(), QStringLiteral("DatabaseVersion")))
        working().Execute(sql::createDatabaseVersion());
}

// One pass: read the version, run its step in one transaction, raise the version and commit.
// Returns true when the database was found current.
bool pass(StepContext& ctx, bool& databaseSetup) {
    if (!openWorking(true))
        throw StepFailed{ctx.stepCode, QStringLiteral("The database ") + base::databasePath +
                                           QStringLiteral(" cannot be opened.")};
    const int version = readVersion(ctx.dbName());
    setVersionNumber(version);
    closeWorking();
    // Only the versions that have a step are upgraded; any other number, higher or negative, is current.
    const bool current = version < 0 || version >= kCurrentVersion;
    if (current) {
        setupForUpdate(databaseSetup, true);
    } else {
        setupForUpdate(databaseSetup, false);
        // After the compaction of the first pass, the working database stays connected from pass to
        // pass, so its journal goes into the file once, at the end, rather than at every close.
        workspace().KeepConnections(true);
        if (version == 0)
            versionZero(ctx);
        else
            runVersionStep(version, ctx);
        bumpVersion();
    }
    // The step's code stays until its commit: a disk that refuses the commit fails that step.
    if (databaseSetup) {
        workspace().CommitTrans();
        closeWorking();
    }
    ctx.stepCode.clear();
    return current;
}

void cleanUp(const StepContext& ctx) {
    (void)openWorking(true);
    platform::dao::Transaction transaction(workspace());
    removeZeroLengthConstraintsFromDatabase(working());
    transaction.commit();
    if (ctx.menuQueryRebuildRequested()) (void)CreatePluMenuQuerydef();
    for (const char* name : {"Registers", "Defaults", "MYOBInvoice", "MyobParameters"}) {
        const QString table = QString::fromLatin1(name);
        if (tableNamed(working(), table)) working().Execute(QStringLiteral("DROP TABLE ") + table);
    }
    closeWorking();
    workspace().KeepConnections(false);
}

// Runs a part of the upgrade; a step that fails, or a statement the engine refuses, takes the failure
// path with the step's code.
template <typename Part> bool throughFailurePath(StepContext& ctx, Part part) {
    try {
        return part();
    } catch (const StepFailed& f) {
        failurePath(f.stepCode, f.description);
    } catch (const base::RuntimeError& e) {
        failurePath(ctx.stepCode, e.description());
    }
}

void writeNotes() {
    const QStringList lines = notes::lines();
    if (lines.isEmpty()) return;
    writeMaintenanceBlock(lines.join(kCrLf) + kCrLf);
}

} // namespace

void updateDatabaseVersion(const QString& dbName) {
    FS_SUB_ARGS("updateDatabaseVersion", dbName);
    notes::reset();
    StepContext ctx(dbName);
    // However the run ends, no connection stays behind it.
    struct ConnectionsReleased {
        ~ConnectionsReleased() { workspace().KeepConnections(false); }
    } released;
    readOnlyCheck(ctx);
    bool databaseSetup = false;
    for (bool finished = false; !finished;)
        finished = throughFailurePath(ctx, [&] { return pass(ctx, databaseSetup); });
    (void)throughFailurePath(ctx, [&] {
        ctx.stepCode = QStringLiteral("db%1-CLEANUP").arg(kCurrentVersion);
        cleanUp(ctx);
        return true;
    });
    writeNotes();
}

} // namespace database::upgrade
