#include "mainwindow/SalesReads.h"

#include "base/FailSafe.h"
#include "base/NumberTexts.h"
#include "base/ProgramNames.h"
#include "database/CommsLog.h"
#include "link/CommsResult.h"
#include "linkutil/KelvoLinkMainFileNames.h"
#include "linkutil/TlMiscFiles.h"
#include "mainwindow/RunWindow.h"
#include "platform/Prompter.h"
#include "runstate/LinkFlags.h"
#include "runstate/MainWindowState.h"
#include "runstate/ModelGroups.h"
#include "runstate/Progress.h"
#include "runstate/comms_t.h"
#include "sales/GLUhdlr.h"
#include "sales/TlRecvSales.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace mainwindow {

namespace {

// The Save dialog of a read, which starts in the data folder with the proposed name in upper case
// and asks before it overwrites a file. The progress form is out of the way while it is open. The
// path as the dialog returns it (the current directory stays as it was); empty when cancelled.
QString askForFile(const QString& title, const QString& proposedName) {
    QCoreApplication::processEvents();
    comms::ProgressForm::instance().hide();
    QCoreApplication::processEvents();
    const platform::FileDialogRequest request{title, startup::databaseFolder, proposedName.toUpper(),
                                              QStringLiteral("(*.CSV) (*.csv)")};
    const QString path = platform::prompter().saveFileName(request);
    comms::ShowProgressForm(false);
    return path;
}

// The title the rows show: name and extension of the chosen file, in upper case.
QString rowTitle(const QString& path) {
    return QFileInfo(path).fileName().toUpper();
}

void writeRow(const QString& operation, bool ok, const QString& comment = {}) {
    QString reason = comment;
    comms::RefreshCommsResult(comms::RNFormat(comms::TlCt.regno), operation, ok, reason, false);
}

// The models that may hold open GLUs, whose clearing of clerk and cashier sales the user decides.
bool mayHaveOpenGlus(int regtype) {
    return sales::hasGluBuffer(regtype) || comms::modelHas(regtype, comms::Ability::kv380Series);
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
    const bool zRead = readKind == QLatin1String("Z");
    const QString operation = readKind + QStringLiteral(" Read of GLU Buffer");
    readFileTitle = linkutil::BuildRtvFileName(regnum, false, true, today);
    const QString path = askForFile(QStringLiteral("GLU Sales"), readFileTitle);
    if (path.isEmpty()) {
        // The register's later rows are not logged; the next register with its log on opens it again.
        writeRow(operation, false, QStringLiteral("User Cancelled"));
        database::CloseTheLogFile();
        runWindow().ChangeStateCommandButtons(false);
        return true;
    }
    readFileTitle = rowTitle(path);
    linkutil::appendToOutput = false;
    linkutil::ioFilePath = path;
    comms::lastLinkError = comms::linkerr::unknown; // a failed row names this register's reason only
    if (!sales::GetGLUBuffer(comms::TlCt, zRead)) {
        writeRow(operation, false);
        return false;
    }
    writeRow(operation, true, readFileTitle);
    // The file is on disk; a failed clearing leaves the read a good one.
    if (zRead) writeRow(QStringLiteral("Clear GLU Buffer"), sales::ZedGLUs(comms::TlCt, true));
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
    readKind = zRead ? QStringLiteral("Z") : QStringLiteral("X");
    if (zRead) includeClerks = askIncludeClerks(comms::TlCt.regtype);

    const QString regnum = comms::RNFormat(comms::TlCt.regno);
    readFileTitle = linkutil::BuildRtvFileName(regnum, false, false, now.date());
    const QString path = askForFile(QStringLiteral("Save Sales"), readFileTitle);
    if (path.isEmpty()) {
        bUserCancelled = true;
        return false;
    }
    readDescription = readKind + QStringLiteral(" read and save to file ") + readFileTitle;
    readFileTitle = rowTitle(path);

    bool result = false;
    if (!comms::bStopComms) {
        window.setDeleteFilesEnabled(false);
        comms::UpdateProgress(QStringLiteral("Retrieve from ECR ") + regnum, readDescription, QString(), true,
                              true);
        comms::lastLinkError = comms::linkerr::unknown;
        result = sales::CallInSales(comms::TlCt, path, now, zRead, includeClerks, true);
    }
    window.setDeleteFilesEnabled(true);
    return result;
}

} // namespace mainwindow
