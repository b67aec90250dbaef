/*
 * Shows the functions held in the shared keyFunctionList and lets the user pick one by double
 * click, Enter or OK. Form_Load fills the list and highlights the current function from
 * currentKeyNumber and currentKeyFunction, so the caller has to set those and the list before the
 * dialog opens. Key presses in the list pass through eventFilter, which sends Enter to btOk_Click
 * and printable characters to searchList. The result goes back through chosenFunctionIndex,
 * chosenKeyFunction and the caller's own flag, which the caller reads once the dialog has closed.
 */
#include "editors/keys/frFkeyEdit.h"

#include "base/FailSafe.h"
#include "editors/common/gui/FormControls.h"
#include "editors/keys/FreeKeys.h"
#include "platform/gui/WindowPlace.h"
#include "startup/QtStartupSupport.h"

#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

using platform::twips;

// FKeyEdit is bound to the caller's variable, so that variable must outlive the dialog; the answer
// is written straight into it.
frFkeyEdit::frFkeyEdit(bool& FKeyEdit, QWidget* parent) : platform::FormDialog(parent), FKeyEdit(FKeyEdit) {
    setObjectName(QStringLiteral("frFkeyEdit"));
    setWindowTitle(QStringLiteral("Edit Free Key Function"));
    QFont small = font();
    small.setPixelSize(11);
    setFont(small);
    setFixedSize(twips(3870), twips(6735));

    auto* lblKey = editors::label(this, QStringLiteral("lblKey"), "Current Key:", 0, 240, 1500);
    lblKey->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    lblCurrentKey = editors::label(this, QStringLiteral("lblCurrentKey"), "Key", 1560, 240, 1575);
    lblCurrentKey->setFont(editors::bold(lblCurrentKey));
    auto* lblFunction =
        editors::label(this, QStringLiteral("lblFunction"), "Current Function:", 0, 480, 1500);
    lblFunction->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    lblCurrentFunction =
        editors::label(this, QStringLiteral("lblCurrentFunction"), "Function", 1560, 480, 2200);
    lblCurrentFunction->setFont(editors::bold(lblCurrentFunction));

    lstKeyFunctions = new QListWidget(this);
    lstKeyFunctions->setObjectName(QStringLiteral("lstKeyFunctions"));
    platform::placeTwips(lstKeyFunctions, 240, 840, 3375, 4350);
    // The filter sees the list's key presses before the list does, which lets Enter and typed
    // letters replace the list's own handling.
    lstKeyFunctions->installEventFilter(this);
    auto* lblInfo = editors::label(this, QStringLiteral("lblInfo"),
                                   "Press a key to search the list. Double click on a Key Function from the "
                                   "above list to select it.",
                                   240, 5400, 3375, 735);
    lblInfo->setAlignment(Qt::AlignCenter);
    lblInfo->setWordWrap(true);
    lblInfo->setFont(editors::bold(lblInfo, 9.75));
    btOK = editors::button(this, "btOK", "OK", 1440, 6240, 975, 375);
    btCancel = editors::button(this, "btCancel", "Cancel", 2640, 6240, 975, 375);
    editors::chainTabOrder({lstKeyFunctions, btCancel, btOK});
    // No button answers Enter by default; eventFilter turns Enter in the list into OK.
    setDefaultButton(nullptr);
    setCancelButton(btCancel);

    connect(btOK, &QPushButton::clicked, this, [this] { btOk_Click(); });
    connect(btCancel, &QPushButton::clicked, this, [this] { btCancel_Click(); });
    connect(lstKeyFunctions, &QListWidget::itemDoubleClicked, this, [this] { btOk_Click(); });
}

void frFkeyEdit::Form_Load() {
    FS_SUB("Form_Load");
    platform::placeWindow(this, platform::Placement::CentreOnOwner);
    lstKeyFunctions->clear();
    // List position k shows entry k + 1: entry 0 is the empty entry and is never listed.
    for (qsizetype i = 1; i < editors::keys::keyFunctionList.size(); ++i)
        lstKeyFunctions->addItem(editors::keys::keyFunctionList[i].keyFunction);
    // The current function is matched by name and the first match wins. A match at entry 5
    // highlights row 4; without a match this loop highlights nothing.
    for (qsizetype i = 1; i < editors::keys::keyFunctionList.size(); ++i) {
        if (editors::keys::keyFunctionList[i].keyFunction == editors::keys::currentKeyFunction) {
            lstKeyFunctions->setCurrentRow(int(i - 1));
            lstKeyFunctions->scrollToItem(lstKeyFunctions->currentItem());
            break;
        }
    }
    lblCurrentKey->setText(QString::number(editors::keys::currentKeyNumber));
    lblCurrentFunction->setText(editors::keys::currentKeyFunction);
    lstKeyFunctions->setFocus();
    startup::setScreenPointer(startup::ScreenPointer::Default);
}

bool frFkeyEdit::eventFilter(QObject* watched, QEvent* event) {
    if (watched == lstKeyFunctions && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            btOk_Click();
            return true;
        }
        // Only a single printable character without Ctrl, Alt or Meta counts as a search; arrow
        // keys and shortcuts fall through to the base class. Shift is allowed, so capitals search
        // too.
        const bool typed = key->text().size() == 1 && key->text().front().isPrint() &&
                           !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
        if (typed) {
            searchList(key->text().front());
            return true;
        }
    }
    return platform::FormDialog::eventFilter(watched, event);
}

int frFkeyEdit::highlightedRow() const {
    // A list can have a current item that is not selected, so both are checked: a row that is
    // merely current counts as nothing highlighted.
    return lstKeyFunctions->currentItem() && lstKeyFunctions->currentItem()->isSelected()
               ? lstKeyFunctions->currentRow()
               : -1;
}

// Each typed character on its own moves the highlight to the next entry after the highlighted one that
// begins with it, in either case, going on from the top after the last; with none the highlight stays.
void frFkeyEdit::searchList(QChar typed) {
    const int count = lstKeyFunctions->count();
    const int from = highlightedRow();
    for (int step = 1; step <= count; ++step) {
        // With 5 entries and row 3 highlighted, the rows are tried in the order 4, 0, 1, 2, 3, so
        // the highlighted entry itself comes last. With nothing highlighted, from is -1 and the
        // first row tried is 0. An empty list skips the loop, so count is never a zero divisor.
        const int row = (from + step) % count;
        if (lstKeyFunctions->item(row)->text().startsWith(typed, Qt::CaseInsensitive)) {
            lstKeyFunctions->setCurrentRow(row);
            lstKeyFunctions->scrollToItem(lstKeyFunctions->item(row));
            return;
        }
    }
}

void frFkeyEdit::btOk_Click() {
    FS_SUB("btOk_Click");
    // Nothing highlighted hands back the empty entry: the key is cleared to key value 0.
    const int position = highlightedRow();
    // Adding 1 undoes the shift of the listing: row 4 is entry 5, and -1 becomes entry 0.
    editors::keys::chosenFunctionIndex = int16_t(position + 1);
    // value() gives a default entry instead of failing when the index lies outside the list.
    editors::keys::chosenKeyFunction = editors::keys::keyFunctionList.value(position + 1).keyFunction;
    FKeyEdit = true;
    Unload();
}

void frFkeyEdit::btCancel_Click() {
    FS_SUB("btCancel_Click");
    FKeyEdit = false;
    Unload();
}
