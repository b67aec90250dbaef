#include "mainwindow/SalesReads.h"

#include "base/FailSafe.h"
#include "base/ModelGroups.h"
#include "base/NumberTexts.h"
#include "base/ProgramNames.h"
#include "database/CommsLog.h"
#include "link/CommsResult.h"
#include "link/LinkWait.h"
#include "linkutil/KelvoLinkMainFileNames.h"
#include "linkutil/TlMiscFiles.h"
#include "mainwindow/RunWindow.h"
#include "platform/Prompter.h"
#include "runstate/LinkFlags.h"
#include "runstate/MainWindowState.h"
#include "runstate/Progress.h"
#include "runstate/comms_t.h"
#include "sales/GLUhdlr.h"
#include "sales/TlRecvSales.h"

#include <QDir>
#include <QFileInfo>

namespace mainwindow {

namespace {

// The Save dialog of a read, which starts in the data folder with the proposed name in upper case
// and asks before it overwrites a file. The progress form is out of the way while it is open. The
// path as the dialog returns it, whose folder becomes the current directory (the comms log opened
// again and the all-files dump of the register follow it); empty when cancelled. The pumps are the
// link's: a handler they serve that ends the program ends the read too.
QString askForFile(const QString& title, const QString& proposedName) {
    comms::pumpEventsOnce();
    runstate::ProgressForm::instance().hide();
    comms::pumpEventsOnce();
    const platform::FileDialogRequest request{title, base::databaseFolder, proposedName.toUpper(),
                                              QStringLiteral("(*.CSV) (*.csv)")};
    const QString path = platform::prompter().saveFileName(request);
    runstate::ShowProgressForm(false);
    if (!path.isEmpty()) QDir::setCurrent(QFileInfo(path).absolutePath());
    return path;
}

// The title the rows show: name and extension of the chosen file, in upper case.
QString rowTitle(const QString& path) {
    return QFileInfo(path).fileName().toUpper();
}

void writeRow(const QString& operation, bool ok, const QString& comment = {}) {
    QString reason = comment;
    comms::RefreshCommsResult(base::RNFormat(runstate::TlCt.regno), operation, ok, reason, false);
}

// The models that may hold open GLUs, whose clearing of clerk and cashier sales the user decides.
bool mayHaveOpenGlus(int regtype) {
    return sales::hasGluBuffer(regtype) || base::modelHas(regtype, base::Ability::kv380Series);
}

bool askIncludeClerks(int regtype) {
    if (!mayHaveOpenGlus(regtype)) return true;
    return platform::prompter().msgBox(
               QStringLiteral(
                   "You may have open GLU's.  Do you wish to include clearing of Clerk/Cashier Sales?"),
               platform::vbYesNo + platform::vbQuestion + platform::vbDefaultButton1,
               QStringLiteral("Z Read Options")) == platform::vbYes;
}

} // namespace

bool CallInGLUBuffer(const QString& regnum) {
    return CallInGLUBuffer(regnum, QDate::currentDate());
}

bool CallInGLUBuffer(const QString& regnum, const QDate& today) {
    FS_FUNC_ARGS("CallInGLUBuffer", regnum);
    const bool zRead = runstate::readKind == QLatin1String("Z");
    const QString operation = runstate::readKind + QStringLiteral(" Read of GLU Buffer");
    runstate::readFileTitle = linkutil::BuildRtvFileName(regnum, false, true, today);
    const QString path = askForFile(QStringLiteral("GLU Sales"), runstate::readFileTitle);
    if (path.isEmpty()) {
        // The register's later rows are not logged; the next register with its log on opens it again.
        writeRow(operation, false, QStringLiteral("User Cancelled"));
        database::CloseTheLogFile();
        runWindow().ChangeStateCommandButtons(false);
        return true;
    }
    runstate::readFileTitle = rowTitle(path);
    linkutil::appendToOutput = false;
    linkutil::ioFilePath = path;
    runstate::lastLinkError = runstate::linkerr::unknown; // a failed row names this register's reason only
    if (!sales::GetGLUBuffer(runstate::TlCt, zRead)) {
        writeRow(operation, false);
        return false;
    }
    writeRow(operation, true, runstate::readFileTitle);
    // The file is on disk; a failed clearing leaves the read a good one.
    if (zRead) writeRow(QStringLiteral("Clear GLU Buffer"), sales::ZedGLUs(runstate::TlCt, true));
    return true;
}

bool MainGetSales() {
    return MainGetSales(QDateTime::currentDateTime());
}

bool MainGetSales(const QDateTime& now) {
    FS_FUNC("MainGetSales");
    RunWindow& window = runWindow();
    const auto choice = static_cast<SalesOption>(window.callingSalesOption());
    if (choice != SalesOption::XRead && choice != SalesOption::ZRead) return false;
    const bool zRead = choice == SalesOption::ZRead;
    runstate::readKind = zRead ? QStringLiteral("Z") : QStringLiteral("X");
    if (zRead) runstate::includeClerks = askIncludeClerks(runstate::TlCt.regtype);

    const QString regnum = base::RNFormat(runstate::TlCt.regno);
    runstate::readFileTitle = linkutil::BuildRtvFileName(regnum, false, false, now.date());
    const QString path = askForFile(QStringLiteral("Save Sales"), runstate::readFileTitle);
    if (path.isEmpty()) {
        runstate::bUserCancelled = true;
        return false;
    }
    runstate::readDescription =
        runstate::readKind + QStringLiteral(" read and save to file ") + runstate::readFileTitle;
    runstate::readFileTitle = rowTitle(path);

    bool result = false;
    if (!runstate::bStopComms) {
        window.setDeleteFilesEnabled(false);
        runstate::UpdateProgress(QStringLiteral("Retrieve from ECR ") + regnum, runstate::readDescription,
                                 QString(), true, true);
        runstate::lastLinkError = runstate::linkerr::unknown;
        result = sales::CallInSales(runstate::TlCt, path, now, zRead, runstate::includeClerks, true);
    }
    window.setDeleteFilesEnabled(true);
    return result;
}

} // namespace mainwindow
