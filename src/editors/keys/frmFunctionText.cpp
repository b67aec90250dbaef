/*
 * Shows a register's function texts in a grid and writes an edited or restored text to the
 * database at once. cbRegno_Click loads the chosen register's rows into a model and records the
 * register in shownReg, which later writes use. Edit and restore follow the same steps: readRow
 * copies the row into currentFuncNo, currentFuncTextOrg and currentFuncText, the new text replaces
 * currentFuncText, and WriteChangeToDb stores what those fields hold. The fields are shared, so
 * readRow has to succeed before a write, and the grid cell follows once the write has succeeded.
 */
#include "editors/keys/frmFunctionText.h"

#include "base/FailSafe.h"
#include "database/Session.h"
#include "editors/common/gui/EntryChecks.h"
#include "editors/common/gui/FormControls.h"
#include "editors/keys/FunctionTexts.h"
#include "editors/keys/gui/KeyForms.h"
#include "platform/Prompter.h"
#include "platform/grid/RecordGridModel.h"
#include "platform/grid/gui/FlexGrid.h"
#include "registers/QtRegisterContext.h"
#include "registers/RefusedWrite.h"
#include "registers/RegSelect.h"
#include "registers/RegisterContext.h"
#include "startup/QtStartupSupport.h"

#include <QAction>
#include <QFocusEvent>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPushButton>

using startup::ScreenPointer;

namespace {
// Column 0 holds the function number and column 1 the text as retrieved; this one holds the text
// that edits and restores change.
constexpr int kTextColumn = 2;
}

frmFunctionText::frmFunctionText(QWidget* parent)
    : editors::keys::RegisterForm(parent, QStringLiteral("frmFunctionText"),
                                  QStringLiteral("Edit Function Text"), [this] { cbRegno_Click(); }) {
    lblNoData = editors::label(this, QStringLiteral("lblNoData"), "", 240, 1200, 6000, 495);
    lblNoData->setWordWrap(true);
    vsFgFuncText = editors::keys::keyGrid(this, QStringLiteral("vsFgFuncText"), 6255);
    vsFgFuncText->DblClick = [this] {
        if (vsFgFuncText->Row() != 0) editFunctionText();
    };
    lblSearchHelp = editors::label(this, QStringLiteral("lblSearchHelp"), "", 120, 0, 6255, 1050);
    lblSearchHelp->setWordWrap(true);
    btClose = editors::button(this, "btClose", "&Close", 4920, 0, 1455, 375);
    setCancelButton(btClose);
    connect(btClose, &QPushButton::clicked, this, [this] { btClose_Click(); });

    mnuEdit = new QMenu(QStringLiteral("&Edit"), this);
    mnuEdit->setObjectName(QStringLiteral("mnuEdit"));
    mnuEditText = mnuEdit->addAction(QStringLiteral("Edit Text"));
    mnuEditText->setObjectName(QStringLiteral("mnuEditText"));
    mnuRestoreText = mnuEdit->addAction(QStringLiteral("Restore Text"));
    mnuRestoreText->setObjectName(QStringLiteral("mnuRestoreText"));
    connect(mnuEditText, &QAction::triggered, this, [this] { editFunctionText(); });
    // Start and end are the same row, so the menu restores just the current one.
    connect(mnuRestoreText, &QAction::triggered, this,
            [this] { RestoreOrigText(registers::gridCurrentRow, registers::gridCurrentRow); });
}

frmFunctionText::~frmFunctionText() = default;

void frmFunctionText::Form_Load() {
    FS_SUB("Form_Load");
    bFirstActivate = true;
    lblNoData->setText(QStringLiteral("There is no Function Text available to Edit for this ECR."));
    lblSearchHelp->setText(
        editors::gridSearchHelp() + QStringLiteral("\r\n\r\n") +
        QStringLiteral("Edit selected row by Double-Clicking or pressing Enter.\r\n") +
        QStringLiteral("You can restore text to the original by Right-Clicking and selecting "
                       "Restore Text."));
    editors::keys::layOutUnderGrid(this, vsFgFuncText, lblSearchHelp, btClose, 6495);
    listRegisters(164);
}

void frmFunctionText::cbRegno_Click() {
    FS_SUB("cbRegno_Click");
    startup::setScreenPointer(ScreenPointer::Default);
    takeChosenRegister();
    vsFgFuncText->setRedraw(false);
    const QString reg = currentRegister().formatted();
    // The new model is built beside the old one and takes its place only when it has rows;
    // otherwise the old model stays in memory behind the hidden grid.
    auto loaded = std::make_unique<platform::RecordGridModel>(database::dbWorking,
                                                              editors::keys::functionTextList(reg));
    if (loaded->rowCount() > 0) {
        NumberOfFuncTexts = int16_t(loaded->rowCount());
        model = std::move(loaded);
        shownReg = reg;
        vsFgFuncText->setRecordModel(model.get());
        vsFgFuncText->horizontalHeader()->setSortIndicatorShown(false);
        vsFgFuncText->fitColumnsToContents();
        vsFgFuncText->show();
        // Model rows do not count the heading, so model row 0 is grid row 1.
        vsFgFuncText->setCurrentIndex(model->index(0, kTextColumn));
        registers::UpdateCurrentPosn(vsFgFuncText, false);
        lblSearchHelp->show();
    } else {
        // An empty shownReg makes isDataRow refuse every row, so edit and restore do nothing until
        // a register with texts is chosen.
        shownReg.clear();
        vsFgFuncText->hide();
        lblSearchHelp->hide();
    }
    vsFgFuncText->setRedraw(true);
}

// Rows() counts the heading as row 0. With three texts it is 4, and rows 1 to 3 are data.
bool frmFunctionText::isDataRow(int row) const {
    return vsFgFuncText->isVisible() && !shownReg.isEmpty() && row >= 1 && row < vsFgFuncText->Rows();
}

// The row's cells into the current values; false (nothing read) for the heading or no row.
bool frmFunctionText::readRow(int row) {
    // The check comes before the first assignment, so a refused row leaves all three values as
    // they were.
    if (!isDataRow(row)) return false;
    currentFuncNo = vsFgFuncText->TextMatrix(row, 0).toInt();
    currentFuncTextOrg = vsFgFuncText->TextMatrix(row, 1);
    currentFuncText = vsFgFuncText->TextMatrix(row, kTextColumn);
    return true;
}

void frmFunctionText::editFunctionText() {
    FS_SUB("editFunctionText");
    // Kept in a local so that the row read before the input box is also the row updated after it.
    const int row = registers::gridCurrentRow;
    if (!readRow(row)) return;
    const QString answer = platform::prompter().inputBox(
        QStringLiteral("Current Function Text is: ") + currentFuncTextOrg + QStringLiteral("\r\n\r\n") +
            QStringLiteral("Selecting OK will write your changes back to the database."),
        QStringLiteral("Edit Function Text"), currentFuncText);
    // An empty answer writes nothing, so a text cannot be emptied through this box.
    if (answer.isEmpty()) return;
    const int limit = editors::keys::functionTextLimit();
    // A limit of 0 or less switches the length check off. With a limit of 16, an answer of 16
    // characters is written and one of 17 is refused with a message; the user then has to start
    // the edit again.
    if (limit > 0 && answer.size() > limit) {
        platform::prompter().msgBox(
            QStringLiteral("A Function Text can be at most %1 characters long.").arg(limit),
            platform::vbOKOnly + platform::vbExclamation, QStringLiteral("Edit Function Text"));
        return;
    }
    // WriteChangeToDb takes no arguments and stores this field, so it must be set first. After a
    // refused write the field holds the new text while the cell keeps the old one; the next
    // readRow of a data row replaces it from the grid.
    currentFuncText = answer;
    if (WriteChangeToDb()) vsFgFuncText->setTextMatrix(row, kTextColumn, answer);
}

// Puts the retrieved text back into the rows from start_Row to end_Row, both included: 2 and 4
// cover rows 2, 3 and 4, and a start past the end does nothing. Rows that hold no data, such as
// the heading, are skipped. A refused write ends the run, but the rows restored before it stay
// restored.
void frmFunctionText::RestoreOrigText(int start_Row, int end_Row) {
    FS_SUB_ARGS("RestoreOrigText", QStringLiteral("(start_Row=%1, end_Row=%2)").arg(start_Row).arg(end_Row));
    for (int row = start_Row; row <= end_Row; ++row) {
        if (!readRow(row)) continue;
        currentFuncText = currentFuncTextOrg;
        if (!WriteChangeToDb()) return; // the rows from here on keep their stored texts
        vsFgFuncText->setTextMatrix(row, kTextColumn, currentFuncText);
    }
}

bool frmFunctionText::WriteChangeToDb() {
    FS_FUNC("WriteChangeToDb");
    return registers::savedOrTold(QStringLiteral("Function text ") + QString::number(currentFuncNo), [&] {
        (void)editors::keys::writeFunctionText(shownReg, currentFuncNo,
                                               currentFuncText); // a row gone meanwhile: nothing
    });
}

bool frmFunctionText::eventFilter(QObject* watched, QEvent* event) {
    if (editors::keys::keyGridEvent(vsFgFuncText, watched, event, mnuEdit, [this] { editFunctionText(); }))
        return true;
    // The focus event is acted on but not consumed here; the base class still receives it.
    if (watched == vsFgFuncText && event->type() == QEvent::FocusIn)
        vsFgFuncText_GotDuzuz(static_cast<QFocusEvent*>(event)->reason());
    return platform::FormDialog::eventFilter(watched, event);
}

// The grid taking the focus from another control reads its current row, which leaves the current
// column, where typing searches, on "Function Text"; a click then moves it to the cell clicked.
void frmFunctionText::vsFgFuncText_GotDuzuz(Qt::FocusReason reason) {
    // Coming back from a popup menu or another window is not a move between controls, so the
    // current column stays where the user had it.
    if (reason == Qt::PopupFocusReason || reason == Qt::ActiveWindowFocusReason) return;
    const int row = vsFgFuncText->Row();
    // Grid row 4 is model row 3, hence the subtraction.
    if (row >= 1 && readRow(row)) vsFgFuncText->setCurrentIndex(model->index(row - 1, kTextColumn));
}

void frmFunctionText::btClose_Click() {
    FS_SUB("btClose_Click");
    // The chosen register is handed on even when it has no texts and shownReg is empty.
    closeRemembering(currentRegister().formatted());
}
