/*
 * Builds the list of forms that a layout check opens one at a time. Each entry is a FormCase: a
 * name and a function that brings the form up, hands it to the caller's Inspect callback and takes
 * it down again, so nothing is constructed until the case is run. fillDatabase() has to run first,
 * because the editors show the rows it inserts. Many cases set global register or link state just
 * before they build their form, and some leave it changed, so a new case should set what it reads.
 * applyDesign() then looks the case up by name and adds its expected placement and dialog kind.
 */
#include "FormCases.h"
#include "FormCheck.h"
#include "ScreenFacts.h"

#include "base/ProgramNames.h"
#include "copydata/frmDuplicateData.h"
#include "database/Session.h"
#include "database/housekeeping/DatabaseHousekeeping.h"
#include "datafiles/frmAddEditLocations.h"
#include "datafiles/frmDeleteData.h"
#include "datafiles/frmLocations.h"
#include "editors/EditorFormFixture.h"
#include "editors/ModalWindows.h"
#include "editors/condiments/frmAddEditCondos.h"
#include "editors/condiments/frmAddEditMenus.h"
#include "editors/condiments/frmCondiments.h"
#include "editors/condiments/frmPluLookup.h"
#include "editors/condiments/frmPluMenus.h"
#include "editors/departments/frmDepartments.h"
#include "editors/keys/frAutoKeys.h"
#include "editors/keys/frDKeys.h"
#include "editors/keys/frDkeyEdit.h"
#include "editors/keys/frFkeyEdit.h"
#include "editors/keys/frmFreeKeys.h"
#include "editors/keys/frmFunctionText.h"
#include "editors/keys/frmKeyFunction.h"
#include "editors/keys/frmRegisterLogo.h"
#include "editors/products/frmLinkedEAN.h"
#include "editors/products/frmProducts58.h"
#include "errortrap/FailSafeState.h"
#include "errortrap/frmFAILSAFE.h"
#include "keyboard/frmChangeType.h"
#include "link/CommsResult.h"
#include "link/frmCommsResult.h"
#include "link/frmTLProgress.h"
#include "linkutil/TlMiscFds.h"
#include "mainwindow/frmMain.h"
#include "platform/EndProgram.h"
#include "platform/QtPrompter.h"
#include "platform/grid/gui/FlexGrid.h"
#include "platform/gui/FormFit.h"
#include "registers/EditState.h"
#include "registers/ModemWindow.h"
#include "registers/RegSelect.h"
#include "registers/frCommSettings.h"
#include "registers/frModemConfig.h"
#include "registers/frModemStatus.h"
#include "registers/frmRegSelect.h"
#include "retrieve/frmRomVersion.h"
#include "retrieve/frmViewData.h"
#include "runstate/LinkFlags.h"
#include "runstate/Progress.h"
#include "runstate/comms_t.h"
#include "sales/frmReportPrint.h"
#include "splash/frmSplash.h"
#include "startup/frmConfig.h"
#include "startup/frmTLAboutUK.h"
#include "tcpconfig/TcpConfigFixture.h"
#include "tcpconfig/frmTcpConfig.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>

namespace formsfit {

namespace {

// The register that the seeded files, keys, tables and menus belong to, and the one the editor
// cases select. It has to stay equal to the first number in addRegisters(), or the editors open on
// a register without rows.
const QString kReg = QStringLiteral("000001");

platform::dao::Database& db() {
    return database::dbWorking;
}
// The values are matched to the question marks by position, so a list must follow the order of the
// marks in its statement. The empty default serves statements made of literals only.
void exec(const QString& sql, const platform::dao::Params& params = {}) {
    db().Execute(sql, params);
}

// A register of each family, named as a dealer names them; the first with the files its editors need.
void addRegisters() {
    // The type given here for 000001 is written again as the literal 890 in the statements below
    // that add rows for kReg, so the two have to change together.
    const struct {
        const char* number;
        int type;
        const char* name;
    } registers[] = {{"000001", 890, "Corner Shop Till"},
                     {"000002", 5800, "Lounge Bar Touch Screen"},
                     {"000003", 390, "Restaurant"},
                     {"127.153.0.2", 5801, "Corner Shop Till (Back Office)"}};
    for (const auto& r : registers)
        exec(QStringLiteral("INSERT INTO RegisterParameters (RegisterNumber, RegType, RegisterName, "
                            "RegisterModemNumber, RegisterTransportType) VALUES (?, ?, ?, '01184960000', ?)"),
             {QString::fromLatin1(r.number), r.type, QString::fromLatin1(r.name),
              QString::fromLatin1(r.number).contains(QLatin1Char('.')) ? 1 : 0});
    // The product file (keys of 3 bytes), condiment tables, PLU menus and the TCP/IP file.
    for (const auto& [file, label, sizes] :
         {std::tuple{17, 3, QList<int>{10}}, {20, 0, {29}}, {171, 0, {35}}, {15, 1, {1, 1}}}) {
        // Column names, marks and values grow in step, one FnSize column for each entry in the
        // sizes. File 15 with sizes {1, 1} gets NumFields 2 and the extra columns F1Size and
        // F2Size, which makes six question marks for six values.
        QString columns =
            QStringLiteral("RegisterNumber, FileNumber, RegType, NumFields, NumRecords, LabelSize");
        QString marks = QStringLiteral("?, ?, 890, ?, 20, ?");
        // The order follows the question marks, not the column list: RegType and NumRecords are
        // literals in the marks, so the field count and the label size stand next to each other
        // here.
        platform::dao::Params row{kReg, file, int(sizes.size()), label};
        for (int k = 0; k < sizes.size(); ++k) {
            columns += QStringLiteral(", F%1Size").arg(k + 1);
            marks += QStringLiteral(", ?");
            row << sizes[k];
        }
        exec(QStringLiteral("INSERT INTO fds (%1) VALUES (%2)").arg(columns, marks), row);
    }
    // The fds rows were written by plain SQL, so the code that works with that directory is told
    // of the change here, after the last insert.
    linkutil::fdsDirectoryChanged();
}

// The products all belong to department 1; the other eleven departments only give the department
// lists something to show. Codes run from 5000001 to 5000030, and addSlotBlocks() relies on the
// first four of them.
void addProducts() {
    for (int d = 1; d <= 12; ++d)
        exec(
            QStringLiteral("INSERT INTO tblDepartments (DeptNum, DEPTDescription, [Group]) VALUES (?, ?, 1)"),
            {d, QStringLiteral("DEPARTMENT %1").arg(d)});
    for (int p = 1; p <= 30; ++p) {
        const QString code = QString::number(5000000 + p);
        // Padding on the left to 14 characters turns 5000001 into 00000005000001. The same text
        // serves as Code14 and PluString, while Code keeps the short form. The description is made
        // of wide letters, so that a column too narrow for it shows up in the check.
        const QString c14 = code.rightJustified(14, QLatin1Char('0'));
        exec(QStringLiteral("INSERT INTO tblPluRetail (Code, Code14, PluString, Description1, DeptNum, "
                            "Modified) VALUES (?, ?, ?, ?, 1, -1)"),
             {code, c14, c14, QStringLiteral("WWWWWWWWWMWWWWWM")});
        // The last digit is p % 10, so the thirty products share ten barcodes: products 1, 11 and
        // 21 all link to 5012345678901. The pair of product and barcode is still different in each
        // row.
        exec(
            QStringLiteral("INSERT INTO tblLinkedBarcodes (PluNum, EanNum, LocationNumber) VALUES (?, ?, 1)"),
            {code, QStringLiteral("501234567890%1").arg(p % 10)});
    }
}

void addKeys() {
    // Keys 1 to 10 get the value 1 and keys 11 to 40 the value 257, so the free key list holds
    // both. Forty rows also give the lists some length.
    for (int n = 1; n <= 40; ++n) {
        exec(QStringLiteral("INSERT INTO FuncText (RegisterNumber, RegType, FuncNo, FuncTextOrg, FuncText, "
                            "DateUpdated) VALUES (?, 890, ?, 'CASH', 'CASH', '2026-01-01')"),
             {kReg, n});
        exec(QStringLiteral("INSERT INTO FreeKey (RegisterNumber, RegType, KeyNumber, KeyValue) "
                            "VALUES (?, 890, ?, ?)"),
             {kReg, n, n <= 10 ? 1 : 257});
    }
    // The frDkeyEdit case double-clicks row 1 of the direct key grid, and the frFkeyEdit case does
    // the same with the free keys, so neither table may be left empty for this register.
    for (int dk = 1; dk <= 10; ++dk)
        exec(QStringLiteral(
                 "INSERT INTO DirectKey (RegisterNumber, KeyNumber, IsPreset, CodeLevel1, CodeLevel2, "
                 "CodeLevel3) VALUES (?, ?, -1, '001234', 'FF0000', '000777')"),
             {kReg, dk});
    // An auto key is one wide row: three leading columns and 25 pairs of SKSNn and Layoutn, 53 in
    // all. Names, marks and values are gathered in three lists that must stay equally long and in
    // the same order.
    QStringList columns{QStringLiteral("RegisterNumber"), QStringLiteral("RegType"),
                        QStringLiteral("KeyNumber")};
    QStringList marks{QStringLiteral("?"), QStringLiteral("?"), QStringLiteral("?")};
    platform::dao::Params row{kReg, 890, 1};
    for (int i = 1; i <= 25; ++i) {
        columns << QStringLiteral("SKSN%1").arg(i) << QStringLiteral("Layout%1").arg(i);
        marks << QStringLiteral("?") << QStringLiteral("?");
        // The sum binds tighter than the stream operator, so 100 + i goes in as one value.
        // Position 1 gets 257 and 101, position 4 gets 65535 and 104.
        row << (i <= 3 ? 257 : 65535) << 100 + i;
    }
    exec(QStringLiteral("INSERT INTO tblAutoKey (%1) VALUES (%2)").arg(columns.join(", "), marks.join(", ")),
         row);
    for (int line = 1; line <= 6; ++line)
        exec(QStringLiteral("INSERT INTO tblLogoText (RegisterNumber, RegType, LogoLine, LogoText) "
                            "VALUES (?, 890, ?, 'THE CORNER SHOP')"),
             {kReg, line});
}

// Condiment tables and PLU menus get the same shape: numbers 1 to 3 with four slots each, twelve
// rows in either table. Slot 1 holds 5000001 and slot 4 holds 5000004, products that addProducts()
// inserts.
void addSlotBlocks() {
    for (int table = 1; table <= 3; ++table)
        for (int seq = 1; seq <= 4; ++seq) {
            exec(QStringLiteral("INSERT INTO CondimentTables (RegisterNumber, CondoTable, CondoPluSeq, "
                                "CondoPluNum, CondoDesc) VALUES (?, ?, ?, ?, 'SAUCES')"),
                 {kReg, table, seq, QString::number(5000000 + seq)});
            exec(QStringLiteral(
                     "INSERT INTO PluMenuPreset (RegisterNumber, MenuNumber, MenuPluSeq, MenuPluNum, "
                     "MenuDesc) VALUES (?, ?, ?, ?, 'LUNCH MENU')"),
                 {kReg, table, seq, QString::number(5000000 + seq)});
        }
}

void addOtherRows() {
    TcpConfigFixture::addSettingsRow(kReg, TcpConfigFixture::fixtureRow());
    // The second location carries the same number, description and path that the
    // frmAddEditLocations case fills into its dialog.
    exec(QStringLiteral("INSERT INTO LocationMaster (LocNum, LocDesc, LocDatabaseName) VALUES "
                        "(1, 'Head Office', '/srv/palquin/head/Palquin.mdb'), "
                        "(2, 'Corner Shop', '/srv/palquin/corner/Palquin.mdb')"));
    exec(QStringLiteral("INSERT INTO allram (RegisterNumber, RecordNumber, RegType, data, DateUpdated) "
                        "VALUES (?, 0, 890, 'AA', '2026-01-01 10:00:00')"),
         {kReg});
}

// The second pass picks up events that were posted while the first one ran, as happens when a show
// or resize leads to a new layout. A form measured too early could still have its old sizes.
void settle() {
    QApplication::processEvents();
    QApplication::processEvents();
}

// A form shown as its opener shows it (loaded at its first showing), inspected and closed.
template <class Form> void showInspectClose(Form* form, const Inspect& inspect) {
    // The caller owns the form and destroys it afterwards. The result of the wait is dropped on
    // purpose: a form that is not exposed in time is inspected all the same.
    form->show();
    (void)QTest::qWaitForWindowExposed(form);
    settle();
    inspect(form);
    // Hiding sends no close event, so code a form runs on closing is not started here.
    form->hide();
    settle();
}

// The owner is captured as a bare pointer and the form is built when the case runs, so the owner
// has to live until the last case has finished.
template <class Form> FormCase editor(const char* name, QWidget* owner) {
    return {QString::fromLatin1(name), [owner](const Inspect& inspect) {
                registers::editState = 0;
                registers::lastRegisterNumberUsed = kReg;
                Form form(owner);
                showInspectClose(&form, inspect);
            }};
}

// A modal dialog that `open` brings up over its editor, moved off the screen's centre: inspected once up,
// then left by `leave`.
template <class Editor, class Dialog>
FormCase dialogOf(const char* name, QWidget* owner, std::function<void(Editor&)> open,
                  std::function<void(Dialog*)> leave) {
    return {QString::fromLatin1(name), [owner, open, leave](const Inspect& inspect) {
                registers::editState = 0;
                registers::lastRegisterNumberUsed = kReg;
                Editor editor(owner);
                editor.show();
                (void)QTest::qWaitForWindowExposed(&editor);
                settle();
                moveOffCentre(&editor);
                // The handler has to be in place before open() is called, because a modal dialog
                // keeps that call from returning until leave() has closed it. The references it
                // captures stay valid for the same reason: this function is still waiting in
                // open(). A leave function that does not close its dialog would block the run.
                whenShown<Dialog>([&](Dialog* d) {
                    settle();
                    inspect(d);
                    leave(d);
                });
                open(editor);
                editor.hide();
                settle();
            }};
}

// A dialog case builds its own editor and does not reuse the one from the plain editor case, so a
// single case can be run without those before it. The first function brings the dialog up, the
// second presses the button that leaves it.
QList<FormCase> editorCases(QWidget* owner) {
    return {
        editor<frmProducts58>("frmProducts58", owner),
        dialogOf<frmProducts58, frmLinkedEAN>(
            "frmLinkedEAN", owner, [](frmProducts58& e) { e.btEditEAN_Click(); },
            [](frmLinkedEAN* d) { d->btCancel->click(); }),
        editor<frmDepartments>("frmDepartments", owner),
        editor<frmCondiments>("frmCondiments", owner),
        dialogOf<frmCondiments, frmAddEditCondos>(
            "frmAddEditCondos", owner, [](frmCondiments& e) { e.btAdd_Click(); },
            [](frmAddEditCondos* d) { d->btCancel->click(); }),
        dialogOf<frmCondiments, frmPluLookup>(
            "frmPluLookup", owner,
            [](frmCondiments& e) {
                runstate::TlCt.pluCodeDigits = 14; // as the register's product file gives it
                e.vsFgCondPlus->setFocus();        // the Add button adds to the slots
                // The same btAdd_Click() opens frmAddEditCondos in the case above. Here the focus
                // on the slots makes it open the lookup, so the change of focus must have been
                // processed before the call.
                settle();
                e.btAdd_Click();
            },
            [](frmPluLookup* d) { d->cmdClose->click(); }),
        editor<frmPluMenus>("frmPluMenus", owner),
        dialogOf<frmPluMenus, frmAddEditMenus>(
            "frmAddEditMenus", owner, [](frmPluMenus& e) { e.btAdd_Click(); },
            [](frmAddEditMenus* d) { d->btCancel->click(); }),
        editor<frmFreeKeys>("frmFreeKeys", owner),
        dialogOf<frmFreeKeys, frFkeyEdit>(
            "frFkeyEdit", owner,
            [](frmFreeKeys& e) { doubleClickRow(e.findChild<platform::FlexGrid*>("vsFgFreeKeys"), 1); },
            [](frFkeyEdit* d) { d->btCancel->click(); }),
        editor<frAutoKeys>("frAutoKeys", owner),
        dialogOf<frAutoKeys, frmKeyFunction>(
            "frmKeyFunction", owner,
            [](frAutoKeys& e) {
                // Two steps lead to the dialog: the edit button first, and the key button once the
                // events of that click have run. It is the second click that brings frmKeyFunction
                // up.
                e.btEdit->click();
                settle();
                e.cmdKey[1]->click();
            },
            [](frmKeyFunction* d) { d->btCancel->click(); }),
        editor<frDKeys>("frDKeys", owner),
        dialogOf<frDKeys, frDkeyEdit>(
            "frDkeyEdit", owner,
            [](frDKeys& e) { doubleClickRow(e.findChild<platform::FlexGrid*>("vsFgDkeys"), 1); },
            [](frDkeyEdit* d) { d->btCancel->click(); }),
        editor<frmFunctionText>("frmFunctionText", owner),
        editor<frmRegisterLogo>("frmRegisterLogo", owner),
        editor<frmTcpConfig>("frmTcpConfig", owner),
    };
}

FormCase registerSelection(QWidget* owner) {
    return {QStringLiteral("frmRegSelect"), [owner](const Inspect& inspect) {
                // These flags are global and are cleared before the form is built, so that it
                // comes up for a plain retrieve whatever ran earlier.
                registers::bExporting = false;
                registers::bKbdConversionSelect = false;
                frmRegSelect form(QStringLiteral("Retrieve Data from Register"), QStringLiteral("Retrieve"),
                                  owner);
                showInspectClose(&form, inspect);
            }};
}

QList<FormCase> registerCases(QWidget* owner) {
    return {
        {QStringLiteral("frCommSettings"),
         [owner](const Inspect& inspect) {
             // Selects the seeded register whose number is an address, the one stored with
             // transport type 1. The global keeps this value afterwards; later cases that need
             // kReg set it themselves.
             registers::lastRegisterNumberUsed = QStringLiteral("127.153.0.2");
             registers::frCommSettings form(QStringLiteral("Configure ECR's"), QStringLiteral("Test Comms"),
                                            owner);
             showInspectClose(&form, inspect);
         }},
        {QStringLiteral("frModemConfig"),
         [owner](const Inspect& inspect) {
             registers::frModemConfig form(owner);
             showInspectClose(&form, inspect);
         }},
        // The dial starts once the form is up: it is looked at before the events that start it run.
        {QStringLiteral("frModemStatus"),
         [owner](const Inspect& inspect) {
             // showInspectClose() cannot be used here, as its wait and its settle() would run the
             // very events that start the dial. For the same reason no event processing may be
             // added between show() and inspect(). The form is destroyed when the case returns.
             auto form = std::make_unique<registers::frModemStatus>(owner);
             form->Form_Load();
             form->show();
             inspect(form.get());
         }},
        registerSelection(owner),
        {QStringLiteral("frmRomVersion"),
         [](const Inspect& inspect) {
             // The form gets its texts from this structure, so no register has to be asked. The
             // number together with the long register name makes a wide entry to fit.
             registers::RomVersionDetails details;
             details.cbRegnoText = QStringLiteral("127.153.0.2 - Corner Shop Till (Back Office)");
             details.tbRegisterNameText = QStringLiteral("Corner Shop Till (Back Office)");
             details.ECRDeveloperName = QStringLiteral("Tavik Development Services Ltd");
             details.ECRModel = QStringLiteral("KV-5801");
             details.ECRTavikBaseVersion = QStringLiteral("T4.10.0021");
             details.ECRDeveloperVersion = QStringLiteral("V1.02.0007");
             details.ECRBuildOptions = QStringLiteral("GAMING LOYALTY TLOG");
             details.ECRSoftwareBuildDate = QStringLiteral("2024-11-05 14:22:10");
             retrieve::frmRomVersion form(details);
             showInspectClose(&form, inspect);
         }},
        {QStringLiteral("frmViewData"),
         [owner](const Inspect& inspect) {
             retrieve::frmViewData form(owner);
             showInspectClose(&form, inspect);
         }},
    };
}

QList<FormCase> runCases(QWidget* mainWindow) {
    return {
        {QStringLiteral("frmTLProgress"),
         [mainWindow](const Inspect& inspect) {
             // The case deletes what install() returns. The texts are set before the form is
             // shown, and the progress state is reset while the form still exists.
             auto* form = comms::frmTLProgress::install(mainWindow);
             runstate::UpdateProgress(QStringLiteral("Retrieving from 127.153.0.2"),
                                      QStringLiteral("Retrieving PLU && EAN Data . . ."),
                                      QStringLiteral("Record 1234 of 5000: WWWWWWWWWMWWWWWM"));
             runstate::ShowProgressForm(false);
             settle();
             inspect(form);
             runstate::ResetProgressForm();
             delete form;
         }},
        {QStringLiteral("frmCommsResult"),
         [mainWindow](const Inspect& inspect) {
             auto* form = comms::frmCommsResult::install(mainWindow);
             auto& model = comms::CommsResultWindow::instance();
             // The window normally follows a running link operation; the word, the start time and
             // the caption that such a run would supply are set by hand.
             comms::operationWord = QStringLiteral("Retrieving");
             comms::commsStartTime = QStringLiteral("10:00:00");
             model.setCaption(QStringLiteral("Communications Results - Retrieving"));
             model.show();
             for (const char* ecr : {"000001", "127.153.0.2", "000003"}) {
                 // The error number is set anew for each register, so the three result lines do
                 // not depend on whether the refresh changes it. The reason is received but not
                 // used.
                 runstate::lastLinkError = 43;
                 QString reason;
                 comms::RefreshCommsResult(QString::fromLatin1(ecr), QStringLiteral("Get Departments"), false,
                                           reason);
             }
             settle();
             inspect(form);
             // The model is unloaded before the form is deleted, so it does not act on a form that
             // is gone.
             model.unload();
             delete form;
         }},
    };
}

QList<FormCase> startupCases(QWidget* owner) {
    return {
        {QStringLiteral("frmConfig"),
         [owner](const Inspect& inspect) {
             frmConfig form(owner);
             showInspectClose(&form, inspect);
         }},
        {QStringLiteral("frmTLAboutUK"),
         [owner](const Inspect& inspect) {
             frmTLAboutUK form(owner);
             showInspectClose(&form, inspect);
         }},
        {QStringLiteral("frmFAILSAFE"),
         [](const Inspect& inspect) {
             // A reference to the shared error state, not a copy: the form reads what is written
             // here. The count of 1 goes with the single entry at index 0.
             errortrap::LayerState& layer = errortrap::layer();
             layer.errorCount = 1;
             layer.errors[0].errorNumber = 3022;
             layer.errors[0].lineNumber = 40;
             layer.errors[0].description =
                 QStringLiteral("The changes you requested to the table were not "
                                "successful because they would create duplicate values");
             layer.errors[0].category = QStringLiteral("General run-time error");
             layer.errors[0].module = QStringLiteral("frmProducts58Record.cpp");
             layer.errors[0].procedure = QStringLiteral("Primary2Db");
             layer.errors[0].source = QStringLiteral("Palquin (local)");
             layer.settings.forceSystemInfo = true;
             frmFAILSAFE form;
             // showCapturedError() does not return until the form is left, so the inspection is
             // queued first and runs from the form's own event loop. The click on the continue
             // button ends that loop. The button is found by its object name; if that name
             // changed, findChild() would give null.
             QTimer::singleShot(0, &form, [&] {
                 (void)QTest::qWaitForWindowExposed(&form);
                 settle();
                 inspect(&form);
                 form.findChild<QPushButton*>(QStringLiteral("nsCtrlContinue"))->click();
             });
             (void)form.showCapturedError();
             // Puts the shared count back to 0, so the made-up error does not count as captured in
             // the cases that follow.
             layer.errorCount = 0;
         }},
    };
}

QList<FormCase> dataCases(QWidget* owner) {
    return {
        {QStringLiteral("frmReportPrint"),
         [owner](const Inspect& inspect) {
             sales::frmReportPrint form(owner);
             showInspectClose(&form, inspect);
         }},
        {QStringLiteral("frmChangeType"),
         [owner](const Inspect& inspect) {
             frmChangeType form(owner);
             showInspectClose(&form, inspect);
         }},
        {QStringLiteral("frmDeleteData"),
         [owner](const Inspect& inspect) {
             frmDeleteData form(owner);
             showInspectClose(&form, inspect);
         }},
        {QStringLiteral("frmLocations"),
         [owner](const Inspect& inspect) {
             frmLocations form(owner);
             showInspectClose(&form, inspect);
         }},
        {QStringLiteral("frmAddEditLocations"),
         [](const Inspect& inspect) {
             // The list is never shown; the dialog only needs it as the form it belongs to. It is
             // declared first so that it outlives the dialog, and its edit state is set before the
             // dialog is built.
             frmLocations list;
             list.editState = 1;
             frmAddEditLocations form(list);
             form.fill(QStringLiteral("2"), QStringLiteral("Corner Shop"),
                       QStringLiteral("/srv/palquin/corner/Palquin.mdb"));
             showInspectClose(&form, inspect);
         }},
        {QStringLiteral("frmDuplicateData"),
         [owner](const Inspect& inspect) {
             registers::lastRegisterNumberUsed = kReg;
             frmDuplicateData form(owner);
             showInspectClose(&form, inspect);
         }},
    };
}

// Where each form opens and which of them are fixed dialogs without minimise and maximise buttons, as
// their designs say; the forms named nowhere open where the window manager or Qt puts them.
struct Design {
    // Compared letter by letter with the name of a FormCase. A name that matches no case raises no
    // error: the line simply has no effect and the case keeps its defaults.
    const char* form;
    platform::Placement opens;
    bool fixedDialog;
};
constexpr platform::Placement kOnOwner = platform::Placement::CentreOnOwner;
constexpr platform::Placement kOnScreen = platform::Placement::CentreOnScreen;
const Design kDesigns[] = {
    {"frmSplash", kOnScreen, true},
    {"start-up box", kOnScreen, false},
    {"start-up box over a frameless window", kOnScreen, false},
    {"frmConfig", kOnScreen, true},
    {"frmTLAboutUK", kOnScreen, true},
    {"frmFAILSAFE", kOnScreen, true},
    {"frCommSettings", kOnOwner, true},
    {"frModemConfig", kOnScreen, true},
    {"frModemStatus", kOnOwner, true},
    {"frmRegSelect", kOnOwner, true},
    {"frmRomVersion", kOnScreen, true},
    {"frmViewData", kOnOwner, false},
    {"frmTLProgress", kOnScreen, false},
    {"frmCommsResult", platform::Placement::QuarterInOnScreen, true},
    {"frmProducts58", kOnScreen, true},
    {"frmLinkedEAN", kOnOwner, false},
    {"frmDepartments", kOnScreen, true},
    {"frmCondiments", kOnScreen, false},
    {"frmAddEditCondos", kOnOwner, false},
    {"frmPluLookup", kOnScreen, false},
    {"frmPluMenus", kOnScreen, false},
    {"frmAddEditMenus", kOnOwner, false},
    {"frmFreeKeys", kOnScreen, true},
    {"frFkeyEdit", kOnOwner, false},
    {"frAutoKeys", kOnScreen, false},
    {"frmKeyFunction", kOnOwner, false},
    {"frDKeys", kOnOwner, true},
    {"frDkeyEdit", kOnOwner, true},
    {"frmFunctionText", kOnScreen, false},
    {"frmRegisterLogo", kOnScreen, false},
    {"frmTcpConfig", kOnOwner, true},
    {"frmChangeType", kOnScreen, true},
    {"frmDeleteData", kOnScreen, true},
    {"frmLocations", kOnScreen, false},
    {"frmAddEditLocations", kOnScreen, false},
    {"frmDuplicateData", kOnScreen, true},
};

// Works on a copy and returns it. "frmViewData" comes back with CentreOnOwner and fixedDialog
// false, while "frmReportPrint" has no line in the table and comes back unchanged. The loop does
// not stop at a match, so if a name stood there twice the later line would win.
FormCase applyDesign(FormCase c) {
    for (const Design& d : kDesigns)
        if (c.name == QLatin1String(d.form)) {
            c.opens = d.opens;
            c.fixedDialog = d.fixedDialog;
        }
    return c;
}

// The box of a start that finds no database, shown by the program's own dialogs and looked at once the
// window manager has activated it (a box places itself again then); its button ends that start.
void showStartupBox(const Inspect& inspect) {
    constexpr int kActivationLimitMs = 10000;
    // Declared before the scope object that points to it, so it is destroyed after that object has
    // ended its use.
    platform::QtPrompter dialogs;
    const platform::ScopedPrompter scoped(&dialogs);
    // Set up before the start is run, since the box holds up RenameDatabaseFiles() until its
    // button is pressed.
    whenShown<QMessageBox>([&inspect](QMessageBox* box) {
        // A box that is not activated within ten seconds is reported as a failure, but it is still
        // inspected and its button still pressed; returning early would leave the box open and the
        // start waiting.
        if (!QTest::qWaitFor([box] { return box->isActiveWindow(); }, kActivationLimitMs))
            ADD_FAILURE() << "the start-up box did not become the active window";
        settle();
        inspect(box);
        box->button(QMessageBox::Ok)->click();
    });
    // The start ends by throwing ProgramEnded, which is the expected outcome here and is swallowed
    // so that the remaining cases can run.
    try {
        database::housekeeping::RenameDatabaseFiles();
    } catch (const platform::ProgramEnded&) {
    }
    // Clears the record that the program has ended, which would otherwise carry over into the next
    // case.
    platform::EndProgram::reset();
}

} // namespace

// Meant to be called once on a database without these rows: the functions only insert and remove
// nothing first. The registers come first, as the other rows refer to them by number.
void fillDatabase() {
    addRegisters();
    addProducts();
    addKeys();
    addSlotBlocks();
    addOtherRows();
}

FormCase splashCase() {
    // The splash goes on to the main window once the events after its showing run: it is looked at
    // before they do and closed with them.
    return applyDesign({QStringLiteral("frmSplash"), [](const Inspect& inspect) {
                            // One instance at a time runs under a name: the children of both scales run at
                            // once.
                            const QString edition = base::executableName;
                            // The process id makes the name different in each running process, for
                            // example PalquinFit4711 for process 4711. It must be set before the
                            // splash is built and loaded, and the edition's own name is put back
                            // after the inspection.
                            base::executableName =
                                QStringLiteral("PalquinFit%1").arg(QCoreApplication::applicationPid());
                            auto splash = std::make_unique<frmSplash>();
                            splash->Form_Load();
                            splash->show();
                            inspect(splash.get());
                            base::executableName = edition;
                        }});
}

QList<FormCase> startupBoxCases() {
    return {applyDesign({QStringLiteral("start-up box"), showStartupBox}),
            applyDesign({QStringLiteral("start-up box over a frameless window"), [](const Inspect& inspect) {
                             // The window stays on the stack of this case until showStartupBox()
                             // returns, so it lies under the box for the whole inspection. It is
                             // placed and settled before the box appears, and the box is still
                             // expected at the screen's centre.
                             QDialog beneath(nullptr, Qt::Dialog | Qt::FramelessWindowHint | Qt::Tool);
                             beneath.resize(655, 308);
                             platform::placeWindow(&beneath, platform::Placement::CentreOnScreen);
                             beneath.show();
                             (void)QTest::qWaitForWindowExposed(&beneath);
                             settle();
                             showStartupBox(inspect);
                         }})};
}

// A form places itself once more at its first activation: it is moved once active.
void moveOffCentre(QWidget* owner) {
    constexpr int kActivationLimitMs = 10000;
    owner->activateWindow();
    if (!QTest::qWaitFor([owner] { return owner->isActiveWindow(); }, kActivationLimitMs))
        ADD_FAILURE() << owner->objectName().toStdString() << " did not become the active window";
    // A window whose size the window manager controls, such as a maximised one, would not follow
    // the resize and move below, so it is restored first.
    if (platform::sizedByWindowManager(owner)) owner->showNormal();
    const QRect free = owner->screen()->availableGeometry();
    owner->resize(free.size() * 2 / 3); // no smaller than it may be: a fixed dialog keeps its size
    const QRect outline = platform::outlineOnScreen(owner);
    // Moves by the distance between the window's outer frame and the free area's corner. With the
    // outline at 300,200 and the free area starting at 0,30 the window shifts by -300,-170, which
    // puts its title bar, not just its contents, inside the free area.
    owner->move(owner->pos() + free.topLeft() - outline.topLeft());
    if (!awaitFrameAt(owner, free.topLeft()))
        ADD_FAILURE() << owner->objectName().toStdString() << " was not moved to the screen's corner";
    // On the screen's centre still (as large as the screen), it could not tell the two placements apart.
    const QPoint off = platform::outlineOnScreen(owner).center() - free.center();
    // The larger of the two distances counts, so being off the centre along one axis is enough. An
    // outline of 1280x750 in the corner of a 1920x1080 area is 320 pixels off across and 165 down,
    // and 320 is compared with the tolerance.
    if (std::max(std::abs(off.x()), std::abs(off.y())) <= kPlaceTolerance)
        ADD_FAILURE() << owner->objectName().toStdString() << " lies on the screen's centre";
}

// The main window shows maximised; restored, it goes back to a size and place with its title bar on
// the screen.
QList<FormCase> mainWindowCases(frmMain* main) {
    // Unlike the other forms, these cases share one window that the caller owns, and they leave it
    // open. They build on each other and have to run in this order: each one takes the window over
    // in the state the one before left it.
    return {{QStringLiteral("frmMain"),
             [main](const Inspect& inspect) {
                 platform::showMaximisedOnScreen(main);
                 (void)QTest::qWaitForWindowExposed(main);
                 settle();
                 inspect(main);
             }},
            {QStringLiteral("frmMain restored"),
             [main](const Inspect& inspect) {
                 main->showNormal();
                 settle();
                 inspect(main);
             }},
            // While a modem is connected its panel, with the Hangup button, joins the window.
            {QStringLiteral("frmMain modem connected"),
             [main](const Inspect& inspect) {
                 // The case before restored the window, so it is maximised again before the panel
                 // is shown.
                 platform::showMaximisedOnScreen(main);
                 registers::modemWindow().setModemFrameVisible(true);
                 settle();
                 inspect(main);
                 // Hiding the panel also prepares the next case, which changes nothing itself and
                 // only inspects the window as it is left here.
                 registers::modemWindow().setModemFrameVisible(false);
                 settle();
             }},
            // When the modem hangs up, the edition's picture takes the panel's place again.
            {QStringLiteral("frmMain modem hung up"), [main](const Inspect& inspect) {
                 settle();
                 inspect(main);
             }}};
}

QList<FormCase> formCases(frmMain* main) {
    // Splash, start-up boxes and main window are not in this list; they come from their own
    // functions. The cases keep the pointer to the main window, so it must outlive the list.
    QList<FormCase> cases = startupCases(main);
    cases << registerCases(main) << runCases(main) << editorCases(main) << dataCases(main);
    // The cases above are written without placement or dialog kind; this pass fills both in from
    // the table, so a new form needs a line there as well as its case.
    for (FormCase& c : cases)
        c = applyDesign(c);
    return cases;
}

} // namespace formsfit
