// The main window's menu bar, the few commands the window carries out itself (the file-open command,
// the report form, the support notice), and what a switch of database refreshes in the window.
#include "mainwindow/frmMain.h"
#include "mainwindow/frmMainControls.h"

#include "base/FailSafe.h"
#include "base/FileNameOnDisk.h"
#include "base/ProgramNames.h"
#include "datafiles/CustomerDatabases.h"
#include "datafiles/DatabaseMaintenance.h"
#include "datafiles/DepartmentCsv.h"
#include "datafiles/GluTotalsReport.h"
#include "datafiles/PharmacyImport.h"
#include "datafiles/ProductCsv.h"
#include "datafiles/RamImageFiles.h"
#include "datafiles/RegisterTools.h"
#include "platform/Prompter.h"
#include "platform/TextViewer.h"
#include "retrieve/frmViewData.h"
#include "sales/frmReportPrint.h"
#include "startup/LocalNames.h"
#include "startup/QtStartupSupport.h"

#include <QAction>
#include <QCheckBox>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>

#include <functional>

using mainwindow::mainform::findOwnChild;

namespace {

// A menu of the bar or a submenu; the menu and its entry in the parent carry the same name.
QMenu* menu(QWidget* parentMenu, const char* name, const QString& caption) {
    // The parent must be the menu bar or a QMenu: whatever fails the QMenuBar cast goes through an
    // unchecked static_cast to QMenu.
    QMenu* m = nullptr;
    if (auto* bar = qobject_cast<QMenuBar*>(parentMenu))
        m = bar->addMenu(caption);
    else
        m = static_cast<QMenu*>(parentMenu)->addMenu(caption);
    m->setObjectName(QString::fromLatin1(name));
    // A QMenu and its menuAction are separate objects, so the name is set on both and a lookup by
    // either type finds its own one.
    m->menuAction()->setObjectName(QString::fromLatin1(name));
    return m;
}

// Adds an entry that does nothing yet; the caller connects it, as `command` does in buildMenus.
// The menu owns the returned action.
QAction* item(QMenu* menu, const char* name, const QString& caption) {
    auto* a = menu->addAction(caption);
    a->setObjectName(QString::fromLatin1(name));
    return a;
}

// A separator needs a name only if it is to be looked up later, as setPharmacyImportVisible does
// with "zzz"; without one its object name stays empty.
QAction* separator(QMenu* menu, const char* name = nullptr) {
    auto* a = menu->addSeparator();
    if (name) a->setObjectName(QString::fromLatin1(name));
    return a;
}

// The file-open dialog proposes the comms log, which the program writes as "...Log.Txt": the log as the
// disk names it, else the name in the dialog's own letters.
QString commsLogNameOnDisk() {
    // This spelling is both the key for the search in the database folder and the fallback, so the
    // dialog gets a proposal even before any log has been written.
    const QString proposed = base::programShortName + QStringLiteral("Log.txt");
    const QString onDisk = base::fileNameOnDisk(base::databaseFolder, proposed);
    return onDisk.isEmpty() ? proposed : onDisk;
}

} // namespace

// Builds the whole bar in display order and gives entries the object names by which they are found
// later. It has to run before setPharmacyImportVisible, which looks up two of these actions and
// uses the results without a null check.
void frmMain::buildMenus() {
    // Each command runs as an event handler of its own.
    const auto command = [this](QMenu* m, const char* name, const QString& caption,
                                std::function<void()> run) {
        // The action is returned so that a caller can go on to set a shortcut, as the Help entry
        // does.
        QAction* a = item(m, name, caption);
        // The lambda keeps its own copy of `run` for as long as the connection lasts. With `this`
        // as context object, the connection ends when the window is destroyed. The checked flag
        // that triggered carries is dropped, as the handlers take no argument.
        connect(a, &QAction::triggered, this, [run = std::move(run)] { startup::runHandler(run); });
        return a;
    };

    QMenu* file = menu(menuBar(), "mnuFile", QStringLiteral("&File"));
    // Commands that need nothing from the window pass a free function of datafiles directly; those
    // that do need it pass a lambda that captures `this`.
    command(file, "mnuOpenDatabase", QStringLiteral("Open Database"), &datafiles::mnuOpenDatabase_Click);
    command(file, "mnuCreateCustFile", QStringLiteral("Create New Database"),
            &datafiles::mnuCreateCustFile_Click);
    separator(file);
    // The import and export entries.
    command(file, "mnuImportAllRam", QStringLiteral("Import All Ram Data from File"),
            &datafiles::mnuImportAllRam_Click);
    command(file, "mnuExportAllRam", QStringLiteral("Export All Ram Data to File"),
            &datafiles::mnuExportAllRam_Click);
    separator(file);
    command(file, "mnuImportProductData", QStringLiteral("Import Product Data"),
            &datafiles::mnuImportProductData_Click);
    command(file, "mnuExportProducts", QStringLiteral("Export Product Data"),
            &datafiles::mnuExportProducts_Click);
    separator(file);
    command(file, "mnuImportDepartmentData", QStringLiteral("Import Department Data"),
            &datafiles::mnuImportDepartmentData_Click);
    command(file, "mnuExportDepartmentData", QStringLiteral("Export Department Data"),
            &datafiles::mnuExportDepartmentData_Click);
    separator(file, "mnuScaleSeparator");
    command(file, "mnuImportScalePLUData", QStringLiteral("Import Scale PLU Data"),
            &datafiles::mnuImportScalePLUData_Click);
    // Named because it is shown and hidden together with the pharmacy entry below it.
    separator(file, "zzz");
    command(file, "mnuImportQldPharmacyData", QStringLiteral("Import Qld Pharmacy Data"),
            &datafiles::mnuImportQldPharmacyData_Click);
    separator(file);
    // The parent here is a QMenu and not the bar, so this becomes a submenu of File.
    QMenu* deletions = menu(file, "mnuDeleteFiles", QStringLiteral("Delete Files"));
    command(deletions, "mnuDeleteLogFile", QStringLiteral("Delete Log File"),
            &datafiles::mnuDeleteLogFile_Click);
    command(deletions, "mnuDeleteAllSalesFiles", QStringLiteral("Delete ALL Sales Files"),
            &datafiles::mnuDeleteAllSalesFiles_Click);
    command(deletions, "mnuDeleteData", QStringLiteral("Delete Data Files"), &datafiles::mnuDeleteData_Click);
    command(deletions, "mnuDeleteAllRamExports", QStringLiteral("Delete AllRam Export Files"),
            &datafiles::mnuDeleteAllRamExports_Click);
    separator(file);
    // The doubled ampersand shows as a single "&"; one alone would mark the next character as the
    // entry's mnemonic.
    command(file, "mnuFileOpen", QStringLiteral("Open Log, Sales && Export Files"),
            [this] { mnuFileOpen_Click(); });
    command(file, "mnuPrintReports", QStringLiteral("Print Reports"), [this] { mnuPrintReports_Click(); });
    separator(file);
    // Exit is connected straight to its member function and does not pass through `command`, so
    // this connection does not wrap it in startup::runHandler.
    QAction* exit = item(file, "mnuF_exit", QStringLiteral("Exit"));
    exit->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));
    connect(exit, &QAction::triggered, this, &frmMain::mnuF_exit_Click);

    QMenu* edit = menu(menuBar(), "mnuEdit", QStringLiteral("&Edit"));
    // The Edit entries call the same click handlers as the buttons of the frame, so they get the
    // same data check and the same busy flag from launch(). With no rows in tblLogoText, for
    // example, this entry shows the message and opens nothing.
    command(edit, "mnuEditLogo", QStringLiteral("Edit Logos"), [this] { cmdLogoText_Click(); });
    command(edit, "mnuEditFunctionText", QStringLiteral("Edit Function Text"),
            [this] { cmdFunctionText_Click(); });
    item(edit, "mnuEditEcr", QStringLiteral("Edit ECRs")); // has no action
    command(edit, "mnuEditFreeKeys", QStringLiteral("Edit Free Keys"), [this] { cmdFreeKey_Click(); });
    command(edit, "mnuEditDirectKeys", QStringLiteral("Edit Direct Keys"), [this] { cmdDirectKeys_Click(); });
    command(edit, "mnuEditAutoKeys", QStringLiteral("Edit Auto Keys"), [this] { cmdAutoKeys_Click(); });
    command(edit, "mnuEditPlu", QStringLiteral("Edit Products"), [this] { cmdEditProducts_Click(); });
    command(edit, "mnuEditDept", QStringLiteral("Edit Departments"), [this] { cmdEditDepartments_Click(); });
    command(edit, "mnuEditCondiments", QStringLiteral("Edit Condiment Tables"),
            [this] { cmdCondiments_Click(); });
    command(edit, "mnuEditMenus", QStringLiteral("Edit PLU Menus"), [this] { cmdPluMenus_Click(); });
    // The exception among the Edit entries: this handler opens the form directly, while
    // cmdModemConfig_Click would go through launch() and do nothing when another launcher is busy.
    command(edit, "mnuEditModems", QStringLiteral("Edit Modem Configurations"),
            [this] { mnuEditModems_Click(); });
    command(edit, "mnuTcpConfig", QStringLiteral("Edit TCP/IP Configurations"),
            [this] { cmdTcpConfig_Click(); });

    QMenu* tools = menu(menuBar(), "mnuTools", QStringLiteral("&Tools"));
    command(tools, "mnuCompactDatabase", QStringLiteral("Compact/Repair Database"),
            &datafiles::mnuCompactDatabase_Click);
    separator(tools);
    command(tools, "mnuChangeType", QStringLiteral("Change ECR Type to SmartCard"),
            &datafiles::mnuChangeType_Click);
    command(tools, "mnuConvertkeyboardToGaming", QStringLiteral("Convert Touch Screen Keyboard to Gaming"),
            &datafiles::mnuConvertkeyboardToGaming_Click);
    // Goes through the window's own handler and not straight to datafiles, because that handler
    // first takes the launchers' busy flag. A direct call would let the copy start while an editor
    // is open.
    command(tools, "mnuCopyDataFiles", QStringLiteral("Copy Compatible Data Files"),
            [this] { mnuCopyDataFiles_Click(); });
    separator(tools);
    command(tools, "mnuViewStoredData", QStringLiteral("View Currency of Stored Data"),
            [this] { retrieve::frmViewData::showModal(this); });
    separator(tools);
    command(tools, "mnuHangupModem", QStringLiteral("&Hangup Modem"), [this] { mnuHangupModem_Click(); });

    QMenu* reports = menu(menuBar(), "mnuReports", QStringLiteral("&Reports"));
    command(reports, "mnuGluTotalsReport", QStringLiteral("GLU Totals Report"),
            &datafiles::mnuGluTotalsReport_Click);

    menu(menuBar(), "mnuKelvoranPrograms", QStringLiteral("&Kelvoran Programs"));

    QMenu* help = menu(menuBar(), "mnuHelp", QStringLiteral("&Help"));
    // `command` hands back the new action, so the shortcut can be set on it in the same statement.
    command(help, "mnuH_Help", QStringLiteral("Help..."), [this] {
        mnuH_Help_Click();
    })->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_H));
    command(help, "mnuH_About", QStringLiteral("&About..."), [this] { mnuH_About_Click(); });
    separator(help, "mnuSupportSeparator");
    command(help, "mnuSupport", QStringLiteral("Support"), [this] { mnuSupport_Click(); });
}

// Opens a log, sales or export file in the text viewer. The viewer is started with the file as its
// argument, never through a shell; the current folder is the database folder again afterwards.
void frmMain::mnuFileOpen_Click() {
    FS_SUB("mnuFileOpen_Click");
    const QString& name = base::programShortName;
    platform::FileDialogRequest request;
    request.title = QStringLiteral("Open ") + name + QStringLiteral(" Files");
    request.folder = base::databaseFolder;
    // The proposed name is looked up in the same folder the dialog opens in, so the two belong
    // together.
    request.fileName = commsLogNameOnDisk();
    // Two semicolons separate the filters of a Qt file dialog, which gives two choices here: text
    // files, then CSV files.
    request.filter = QStringLiteral("Text Files (*.txt);;CSV Files (*.csv)");
    const QString chosen = platform::prompter().openFileName(request);
    // An empty name means that no file was chosen; the viewer is skipped without a message, but
    // the folder is still set below.
    if (!chosen.isEmpty()) {
        // A relative name is resolved against the current folder, so this has to come before that
        // folder is changed at the end. The viewer then gets a full path that does not depend on
        // its own working folder.
        const QString path = QFileInfo(chosen).absoluteFilePath();
        if (!platform::showInTextViewer(path))
            platform::prompter().msgBox(
                name + QStringLiteral(" cannot find Notepad.exe.  You may need to re-install or "
                                      "re-register this program."),
                platform::vbCritical, QStringLiteral("Error Opening Log File"));
    }
    // Stands outside the branch so that it also runs when nothing was chosen or the viewer did not
    // start.
    startup::ChangeDriveAndPath(base::databaseFolder);
}

void frmMain::mnuPrintReports_Click() {
    FS_SUB("mnuPrintReports_Click");
    // The form lives on the stack: exec() blocks until it is closed, and it is destroyed on
    // return, before its parent window could try to delete it.
    sales::frmReportPrint form(this);
    form.exec();
}

void frmMain::mnuSupport_Click() {
    FS_SUB("mnuSupport_Click");
    // The adjacent literals are joined into one string with nothing between them, so each piece
    // that runs on must end in its own space. The double line break sets off the last paragraph.
    platform::prompter().msgBox(
        QStringLiteral(
            "The TavikLink utility is provided by Tavik to its dealers as a programming utility and "
            "service tool on an 'as is' basis.  Whether it suits a business is for the end user and "
            "the supplying dealer to decide.  A dealer who supplies this utility to end users is "
            "expected to support those installations (training, documentation, installation and "
            "operation), with Tavik as back-up to that dealer.\n\n"
            "Kelvoran gives no support to end users or dealers."),
        platform::vbInformation, QStringLiteral("Support"));
}

// The datafiles:: qualifier matters, since the bare name would call this member again without end.
// The window's title, captions and visible entries are set through the overrides that follow.
bool frmMain::ChangeCurrentDatabase(const QString& sBuffer, const QString& sNewDatabase, bool show_message) {
    return datafiles::ChangeCurrentDatabase(sBuffer, sNewDatabase, show_message);
}

void frmMain::setMainCaption(const QString& caption) {
    setWindowTitle(caption);
}

void frmMain::setEditDatabaseCaption(const QString& caption) {
    // The progress form has a "Frame3" too; findOwnChild prefers the one whose top-level window is
    // this one, where a plain search by name could retitle the wrong frame.
    findOwnChild<QGroupBox>(this, "Frame3")->setTitle(caption);
}

// Changes visibility only: a box that is ticked when it is hidden stays ticked, and code that
// reads it still sees the tick.
void frmMain::setAllFilesBoxesVisible(bool visible) {
    findOwnChild<QCheckBox>(this, "chkBlow")->setVisible(visible);
    findOwnChild<QCheckBox>(this, "chkSuck")->setVisible(visible);
}

// The label, the separator and the menu entry change together, so that no part of the import is
// left showing alone. An action is not a widget, so findOwnChild does no window check for it and
// returns the first match; the two action names must therefore stay unique below this window.
void frmMain::setPharmacyImportVisible(bool visible) {
    findOwnChild<QLabel>(this, "lblQuilbyHospital")->setVisible(visible);
    findOwnChild<QAction>(this, "zzz")->setVisible(visible);
    findOwnChild<QAction>(this, "mnuImportQldPharmacyData")->setVisible(visible);
}
