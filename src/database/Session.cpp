/*
 * Opens and closes the working database held in dbWorking, compacts or repairs its file, and
 * prepares it for an upgrade. The flags for open and exclusive are kept in step with the handle,
 * so asking again for the mode in force changes nothing and asking for the other closes the
 * database first. Compaction closes the session, works on the file and then tries to open it
 * shared again, whatever the outcome. The upgrade set-up builds on both: compaction on its first
 * run, then a transaction and an exclusive opening.
 */
#include "database/Session.h"

#include "base/FailSafe.h"
#include "base/ProgramNames.h"
#include "platform/EndProgram.h"
#include "platform/Prompter.h"

#include <QDir>
#include <QFileInfo>

namespace database {

namespace {

// Empty until a handler is set; BusyPointer tests it before calling, so the session also works
// without one.
std::function<void(bool)>& busyHandler() {
    static std::function<void(bool)> h;
    return h;
}

struct Words {
    QString verb;
    QString noun;
    QString participle;
};

Words wordsFor(bool repair) {
    if (repair) return {QStringLiteral("Repair"), QStringLiteral("Repair"), QStringLiteral("repaired")};
    return {QStringLiteral("Compact"), QStringLiteral("Compaction"), QStringLiteral("compacted")};
}

// startup_message is put before the box title as it stands and therefore brings its own trailing
// blank; an empty one leaves the plain title.
void showFailure(int number, const Words& w, bool unconditional, const QString& startup_message) {
    // Returns before the text about terminating is added, so that sentence is missing here even
    // for an unconditional run.
    if (number == platform::dao::errc::ExclusivelyOpened) {
        platform::prompter().msgBox(
            QStringLiteral("The ") + w.noun +
                QStringLiteral(" has been cancelled as the database is already open. ") +
                QStringLiteral("Please close any open form and try again."),
            platform::vbExclamation, startup_message + w.noun + QStringLiteral(" Failed"));
        return;
    }
    // A disk without room for the compacted copy leaves the database as it was; nothing to restore.
    QString text =
        number == platform::dao::errc::DiskFull
            ? QStringLiteral("The ") + w.noun +
                  QStringLiteral(" of the database was not successful: the disk has no room for the ") +
                  w.participle +
                  QStringLiteral(" copy.  The database is as it was; free some room on the disk "
                                 "and try again.")
            : QStringLiteral("The ") + w.noun + QStringLiteral(" of the database was not successful, ") +
                  QStringLiteral("you may need to restore from a backup.");
    if (unconditional)
        text += QStringLiteral(" ") + base::programDisplayName + QStringLiteral(" will now terminate.");
    platform::prompter().msgBox(text, platform::vbCritical,
                                startup_message + w.verb + QStringLiteral(" Database Error"));
}

} // namespace

void setBusyPointerHandler(std::function<void(bool)> handler) {
    busyHandler() = std::move(handler);
}

// Reports true here and false in the destructor. Nested objects give nested calls, so a handler
// that should stay busy until the outermost one ends has to count them.
BusyPointer::BusyPointer() {
    if (busyHandler()) busyHandler()(true);
}

BusyPointer::~BusyPointer() {
    if (busyHandler()) busyHandler()(false);
}

bool OpenTavikDbase(bool exclusive) {
    FS_FUNC_ARGS("OpenTavikDbase", exclusive ? QStringLiteral("True") : QStringLiteral("False"));
    // The open handle is kept and dbWorkingOpenings does not move: the counter follows real
    // openings, not requests.
    if (dbWorkingOpen && exclusive == dbWorkingExclusive) return true;
    if (dbWorkingOpen) CloseTavikDbase();
    try {
        dbWorking = dbWorkspace.OpenDatabase(base::databasePath, exclusive);
    } catch (const platform::dao::DaoError&) {
        // The session is now closed, even if it was open in the other mode before the call. The
        // empty handle replaces whatever was there.
        dbWorking = platform::dao::Database();
        return false;
    }
    dbWorkingOpen = true;
    dbWorkingExclusive = exclusive;
    ++dbWorkingOpenings;
    return true;
}

// May be called when nothing is open. dbWorkingExclusive keeps its last value, which does no harm
// because it is read together with dbWorkingOpen.
void CloseTavikDbase() {
    FS_SUB("CloseTavikDbase");
    if (dbWorkingOpen) dbWorking.Close();
    dbWorking = platform::dao::Database();
    dbWorkingOpen = false;
}

namespace {

// 0 when the file was compacted, else the engine's error number. A repair leaves a copy an earlier run
// left where it is (the compaction then fails on it); a compaction deletes it first.
int compactInPlace(const QString& dBase_Name, bool repair) {
    const QString compacted = compactedPathFor(dBase_Name);
    // A leftover copy that cannot be removed ends the attempt here, before the database itself is
    // touched.
    if (!repair && !platform::dao::RemoveDatabaseFiles(compacted)) return platform::dao::errc::DatabaseExists;
    try {
        platform::dao::CompactDatabaseInPlace(dBase_Name, compacted);
    } catch (const platform::dao::DaoError& e) {
        return e.number();
    }
    return 0;
}

} // namespace

QString compactedPathFor(const QString& dBase_Name) {
    // The copy lies beside the database: D:/shop/main.mdb gives D:/shop/Compacted.mdb. Databases
    // in one folder thus share the name, and their compactions must not overlap.
    return QFileInfo(dBase_Name).dir().filePath(QStringLiteral("Compacted.mdb"));
}

bool CompactOrRepairTheSecureDatabase(bool repair, bool unconditional, bool message_required,
                                      const QString& dBase_Name, const QString& startup_message) {
    FS_FUNC_ARGS("CompactOrRepairTheSecureDatabase", dBase_Name);
    const Words w = wordsFor(repair);
    if (message_required) {
        const int answer = platform::prompter().msgBox(
            QStringLiteral("Please confirm you wish to ") + w.verb + QStringLiteral(" the ") +
                base::programDisplayName + QStringLiteral(" Database."),
            platform::vbOKCancel + platform::vbQuestion + platform::vbDefaultButton2,
            w.verb + QStringLiteral(" Database"));
        // Declining counts as true: false is kept for a run that was tried and failed.
        if (answer != platform::vbOK) return true;
    }
    // The session must let go of the file first, or the compaction would find it in use.
    CloseTavikDbase();
    BusyPointer busy;
    const int failure = compactInPlace(dBase_Name, repair);
    if (failure != 0) {
        // The session goes on with its database, as it was.
        const bool reopened = OpenTavikDbase(false);
        using namespace platform::dao;
        // Without room and without its database open again, the program cannot say it is as it was.
        const int shown = failure == errc::DiskFull && !reopened ? errc::CannotOpen : failure;
        showFailure(shown, w, unconditional, startup_message);
        return false;
    }
    // An unconditional run succeeds silently, so a start-up is not held up by a box.
    if (!unconditional)
        platform::prompter().msgBox(QStringLiteral("The ") + base::programDisplayName +
                                        QStringLiteral(" database has been successfully ") + w.participle +
                                        QStringLiteral("."),
                                    platform::vbInformation, w.verb + QStringLiteral(" Database"));
    // The file is compacted whether or not it opens again; a session left closed fails at its next use.
    (void)OpenTavikDbase(false);
    return true;
}

// databaseSetup is the caller's memory of an earlier run: once it is true, later calls skip the
// compaction and go straight to the transaction.
void SetupDatabaseForUpdate(bool& databaseSetup, bool skipCompact) {
    FS_SUB("SetupDatabaseForUpdate");
    if (!databaseSetup && !skipCompact) {
        // Asks no question and treats the run as unconditional, so the failure text announces the
        // end of the program that follows with exit code 1.
        if (!CompactOrRepairTheSecureDatabase(false, true, false, base::databasePath,
                                              base::programShortName + QStringLiteral(" startup ")))
            platform::EndProgram::now(1);
    }
    // Begun after the compaction, which closes and reopens the database, and still open on return:
    // the caller commits it or rolls it back.
    dbWorkspace.BeginTrans();
    // The compaction leaves the session open in shared mode, so this call closes it and opens it
    // anew.
    if (!OpenTavikDbase(true))
        base::raise(platform::dao::errc::ExclusivelyOpened,
                    QStringLiteral("The working database could not be opened exclusively."),
                    QStringLiteral("SetupDatabaseForUpdate"));
    databaseSetup = true;
}

// Opens the file in a workspace of its own and closes it at once, leaving dbWorking alone. Only a
// refusal by the disk gives a text; other opening errors also end in an empty result, which
// therefore does not prove that the database opens.
std::optional<QString> whyNotWritable(const QString& path) {
    try {
        platform::dao::Workspace().OpenDatabase(path).Close();
    } catch (const platform::dao::DaoError& e) {
        if (platform::dao::isDiskRefusal(e)) return e.description();
    }
    return std::nullopt;
}

// An empty recordset stands at its beginning and its end at once. One that was walked to the end
// has eof alone, so the answer stays true after a loop.
bool AnyData(const platform::dao::Recordset& rs) {
    return !(rs.bof() && rs.eof());
}

} // namespace database
