#include "editors/keys/frDKeys.h"

#include "base/FailSafe.h"
#include "base/ModelGroups.h"
#include "database/Descriptions.h"
#include "database/Session.h"
#include "editors/common/gui/EntryChecks.h"
#include "editors/common/gui/FormControls.h"
#include "editors/keys/frDkeyEdit.h"
#include "editors/keys/gui/KeyForms.h"
#include "keyboard/KeyboardRetrieval.h"
#include "linkutil/TlMiscFds.h"
#include "platform/Prompter.h"
#include "platform/grid/RecordGridModel.h"
#include "platform/grid/gui/FlexGrid.h"
#include "platform/gui/FormFit.h"
#include "platform/gui/WindowPlace.h"
#include "registers/QtRegisterContext.h"
#include "registers/RegSelect.h"
#include "runstate/comms_t.h"
#include "startup/QtStartupSupport.h"

#include <QApplication>
#include <QComboBox>
#include <QCursor>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QStyleOptionViewItem>
#include <QTimer>

#include <algorithm>
#include <utility>

using platform::twips;
using startup::ScreenPointer;

namespace {

constexpr int16_t kPluFile = 17;

// A grid of the heading row only, whose rows the editor adds from the direct-key list.
platform::dao::PagedSource emptyRows(int levels) {
    platform::dao::PagedSource s;
    s.table = QStringLiteral("DirectKey");
    s.where = QStringLiteral("0");
    s.columns = {{QStringLiteral("DK#"), QStringLiteral("NULL"), {}},
                 {QStringLiteral("FK#"), QStringLiteral("NULL"), {}}};
    for (int j = 1; j <= levels; ++j)
        s.columns.append({QStringLiteral("Level %1").arg(j), QStringLiteral("NULL"), {}});
    s.key = QStringLiteral("rowid");
    return s;
}

// The width a cell of the grid needs to show `text` whole, as the grid's items measure it.
int cellWidth(const QTableView* grid, const QString& text) {
    QStyleOptionViewItem option;
    option.initFrom(grid);
    option.font = grid->font();
    option.features = QStyleOptionViewItem::HasDisplay;
    option.text = text;
    const int line = grid->showGrid() ? 1 : 0;
    return grid->style()->sizeFromContents(QStyle::CT_ItemViewItem, &option, QSize(), grid).width() + line;
}

// A level column shows whole every code it can hold: one of the register's code width (in the font's
// widest digit), an inhibited level and the codes it holds now. Its heading's need is setColumnWidths'.
int levelColumnWidth(const QTableView* grid, std::optional<int> codeWidth, QStringList codes) {
    const QFontMetrics metrics(grid->font());
    QChar widestDigit = QLatin1Char('0');
    for (char d = '1'; d <= '9'; ++d)
        if (metrics.horizontalAdvance(QLatin1Char(d)) > metrics.horizontalAdvance(widestDigit))
            widestDigit = QLatin1Char(d);
    codes << QStringLiteral("Inh.") << QString(codeWidth.value_or(0), widestDigit);
    const auto narrower = [&metrics](const QString& a, const QString& b) {
        return metrics.horizontalAdvance(a) < metrics.horizontalAdvance(b);
    };
    return cellWidth(grid, *std::max_element(codes.cbegin(), codes.cend(), narrower));
}

} // namespace

frDKeys::frDKeys(QWidget* parent)
    : editors::keys::RegisterForm(parent, QStringLiteral("frDKeys"), QStringLiteral("Edit Direct Keys"),
                                  [this] { cbRegno_Click(); }) {
    fraCurrentECR->setObjectName(QStringLiteral("Frame1"));
    lblInfo = editors::label(this, QStringLiteral("lblInfo"),
                             "Double-Click a Key Row to Edit the PLUs or Departments for that Key.", 4695, 60,
                             5000, 1215);
    lblInfo->setFont(editors::bold(lblInfo));
    lblInfo->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    lblInfo->setWordWrap(true);
    vsFgDkeys = new platform::FlexGrid(this);
    vsFgDkeys->setObjectName(QStringLiteral("vsFgDkeys"));
    vsFgDkeys->setSortable(false);
    vsFgDkeys->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    vsFgDkeys->horizontalHeader()->setStretchLastSection(false);
    platform::placeTwips(vsFgDkeys, 120, 1380, 9575, 4500);
    vsFgDkeys->installEventFilter(this);
    vsFgDkeys->viewport()->installEventFilter(this);
    vsFgDkeys->DblClick = [this] { vsFgDkeys_DblClick(); };
    pendingClick = new QTimer(this);
    pendingClick->setSingleShot(true);
    connect(pendingClick, &QTimer::timeout, this, [this] { vsFgDkeys_Click(); });
    lblDKinfo = editors::label(this, QStringLiteral("lblDKinfo"), "DK# is the Direct Key number", 120, 6000,
                               7000, 495);
    lblDKinfo->setWordWrap(true);
    btCancel = editors::button(this, "btCancel", "Cancel", 8240, 6000, 1455, 375);
    setCancelButton(btCancel);
    connect(btCancel, &QPushButton::clicked, this, [this] { btCancel_Click(); });
    setFixedSize(twips(9815), twips(6500));
}

frDKeys::~frDKeys() = default;

void frDKeys::Form_Load() {
    FS_SUB("Form_Load");
    bFirstActivate = true;
    platform::placeWindow(this, platform::Placement::CentreOnOwner);
    listRegisters(179);
}

void frDKeys::cbRegno_Click() {
    FS_SUB("cbRegno_Click");
    startup::setScreenPointer(ScreenPointer::Default);
    takeChosenRegister();
    vsFgDkeys->setRedraw(false);
    // This register's own PLU file entry, or none: never the entry another register left in the cache.
    const bool found = linkutil::GetFDSEntry(runstate::TlCt, kPluFile);
    codeWidth = found ? editors::keys::levelCodeWidth(runstate::TlCt.fds.labelSize) : std::nullopt;
    runstate::TlCt.pluCodeDigits = int16_t(found ? 2 * runstate::TlCt.fds.labelSize : 0);
    const int16_t type = currentRegister().regtype;
    const auto refuse = [this](const char* text) {
        vsFgDkeys->hide();
        lblInfo->setText(QStringLiteral("\r\n\r\n") + QString::fromLatin1(text));
        lblDKinfo->setText(QString());
        vsFgDkeys->setRedraw(true);
    };
    if (base::layoutGroupOf(type) == base::LayoutGroup::A)
        return refuse("This ECR Type doesn't support Direct Keys.");
    if (base::modelHas(type, base::Ability::kv5800Family))
        return refuse("Direct Key editing is not available for this ECR Type.");
    vsFgDkeys->show();
    lblInfo->setText(
        QStringLiteral("Departments are 2 digits\r\nPLUs are either 6 or 14 digits\r\nInh. is "
                       "Inhibited\r\n\r\nDouble-Click a DK# Row to Edit the PLUs or Departments for "
                       "that Key."));
    lblDKinfo->setText(
        QStringLiteral("DK# is the Direct Key number\r\nFK# is the Free Key it is associated with "
                       "(position on keyboard)"));
    const int L = database::NumberOfKeyboardLevels(type);
    model = std::make_unique<platform::RecordGridModel>(database::dbWorking, emptyRows(L));
    model->setAlignment(0, Qt::AlignCenter);
    model->setAlignment(1, Qt::AlignCenter);
    for (int j = 1; j <= L; ++j)
        model->setAlignment(1 + j, Qt::AlignRight | Qt::AlignVCenter);
    vsFgDkeys->setRecordModel(model.get());
    QFont heading = vsFgDkeys->horizontalHeader()->font();
    heading.setBold(true);
    vsFgDkeys->horizontalHeader()->setFont(heading);
    const QList<editors::keys::DirectKeyEntry> loaded =
        editors::keys::loadPresetDirectKeys(currentRegister().formatted(), L);
    QList<int> widths{twips(450), twips(450)};
    for (int j = 1; j <= L; ++j) {
        QStringList codes;
        for (const editors::keys::DirectKeyEntry& e : loaded)
            codes << editors::keys::levelCell(e.codeLevel[j]);
        widths << levelColumnWidth(vsFgDkeys, codeWidth, codes);
    }
    vsFgDkeys->setColumnWidths(widths);
    if (!loaded.isEmpty()) {
        NumberOfDirectKeys = int16_t(loaded.size());
        editors::keys::directKeyList = {editors::keys::DirectKeyEntry{}};
        editors::keys::directKeyList.append(loaded);
        // The keyboard-file reader keeps a preset key's levels at [key position - 1][block].
        keyboard::directKeyMatrix.resize(NumberOfDirectKeys);
        for (int i = 1; i <= NumberOfDirectKeys; ++i)
            vsFgDkeys->AddItem({});
        for (int i = 1; i <= NumberOfDirectKeys; ++i)
            setGridLineFromDkeys(i);
        QApplication::processEvents();
        vsFgDkeys->setEnabled(true);
        vsFgDkeys->setRow(1);
        registers::SelectGridRow(vsFgDkeys, false);
    } else {
        // Only the heading row; the list of the register shown before stays as it was.
        vsFgDkeys->setEnabled(false);
        vsFgDkeys->setHighLight(false);
    }
    vsFgDkeys->setRedraw(true);
    // A register of more or wider levels than the one before: the window grows to show them side by side.
    if (isVisible()) platform::fitForm(this);
}

void frDKeys::setGridLineFromDkeys(int row) {
    FS_SUB_ARGS("setGridLineFromDkeys", QStringLiteral("(row=%1)").arg(row));
    if (row < 1 || row >= editors::keys::directKeyList.size() || row >= vsFgDkeys->Rows()) return;
    const editors::keys::DirectKeyEntry& e = editors::keys::directKeyList[row];
    vsFgDkeys->setTextMatrix(row, 0, QString::number(e.keyNumber));
    vsFgDkeys->setTextMatrix(row, 1, QString::number(e.freeKeyNumber));
    const int L = database::NumberOfKeyboardLevels(currentRegister().regtype);
    for (int j = 1; j <= L; ++j)
        vsFgDkeys->setTextMatrix(row, 1 + j, editors::keys::levelCell(e.codeLevel[j]));
}

// A click brings the row edited last back into view.
void frDKeys::vsFgDkeys_Click() {
    FS_SUB("vsFgDkeys_Click");
    vsFgDkeys->ShowCell(CurrentGridRow, 0);
}

void frDKeys::vsFgDkeys_DblClick() {
    FS_SUB("vsFgDkeys_DblClick");
    if (vsFgDkeys->MouseRow() == 0) return; // the heading row
    editRow(vsFgDkeys->Row());
}

// Enter edits the current row as a double-click does, unless the mouse pointer rests on the heading row.
void frDKeys::vsFgDkeys_KeyPress(int16_t KeyAscii) {
    FS_SUB_ARGS("vsFgDkeys_KeyPress", QStringLiteral("(KeyAscii=%1)").arg(KeyAscii));
    if (KeyAscii != 13 || pointerOnHeading()) return;
    editRow(vsFgDkeys->Row());
}

bool frDKeys::pointerOnHeading() const {
    const QHeaderView* heading = vsFgDkeys->horizontalHeader();
    return heading->isVisible() && heading->rect().contains(heading->mapFromGlobal(QCursor::pos()));
}

void frDKeys::editRow(int r) {
    if (!vsFgDkeys->isVisible() || r < 1 || r > NumberOfDirectKeys ||
        r >= editors::keys::directKeyList.size())
        return;
    // Without the width of this register's PLU codes no level can be written in its form.
    if (!codeWidth) {
        platform::prompter().msgBox(
            QStringLiteral(
                "The PLU code length of this ECR is not known.  Retrieve the FDS Data from the ECR "
                "before editing its Direct Keys."),
            platform::vbOKOnly + platform::vbExclamation, QStringLiteral("Edit Direct Keys"));
        return;
    }
    editOK = false;
    CurrentGridRow = r;
    CurrentDirectKey = editors::keys::directKeyList[r].keyNumber;
    CurrentFreeKey = editors::keys::directKeyList[r].freeKeyNumber;
    startup::setScreenPointer(ScreenPointer::Hourglass);
    {
        frDkeyEdit dialog(*this, currentRegister(), this);
        dialog.exec();
    }
    startup::setScreenPointer(ScreenPointer::Default);
    if (editOK) refreshKeyRows(CurrentDirectKey);
    const int next = CurrentGridRow < NumberOfDirectKeys ? CurrentGridRow + 1 : 1;
    vsFgDkeys->setRow(next);
    const int top = next == 1 ? 1 : CurrentGridRow;
    vsFgDkeys->scrollTo(vsFgDkeys->model()->index(top - 1, 0), QAbstractItemView::PositionAtTop);
    registers::SelectGridRow(vsFgDkeys, false);
}

// A direct key held by several free keys shows on several rows: all of them take the codes written.
void frDKeys::refreshKeyRows(int16_t keyNumber) {
    const editors::keys::DirectKeyEntry edited = editors::keys::directKeyList[CurrentGridRow];
    for (int i = 1; i < editors::keys::directKeyList.size(); ++i) {
        if (editors::keys::directKeyList[i].keyNumber != keyNumber) continue;
        editors::keys::directKeyList[i].codeLevel = edited.codeLevel;
        setGridLineFromDkeys(i);
    }
}

// A single click runs its handler once no double-click can follow, as a scroll between the two clicks of a
// double-click would have the second land on another row; the release that ends a double-click is none.
void frDKeys::followClicks(const QEvent* event) {
    if (event->type() == QEvent::MouseButtonPress) {
        releaseEndsDoubleClick = false;
    } else if (event->type() == QEvent::MouseButtonDblClick) {
        pendingClick->stop();
        releaseEndsDoubleClick = true;
    } else if (event->type() == QEvent::MouseButtonRelease &&
               static_cast<const QMouseEvent*>(event)->button() == Qt::LeftButton &&
               !std::exchange(releaseEndsDoubleClick, false)) {
        pendingClick->start(QApplication::doubleClickInterval());
    }
}

bool frDKeys::eventFilter(QObject* watched, QEvent* event) {
    if (watched == vsFgDkeys && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            vsFgDkeys_KeyPress(13);
            return true;
        }
    }
    if (watched == vsFgDkeys->viewport()) followClicks(event);
    return platform::FormDialog::eventFilter(watched, event);
}

void frDKeys::btCancel_Click() {
    FS_SUB("btCancel_Click");
    closeRemembering(currentRegister().formatted());
}
