/*
 * Shows a read-only table of when each register's stored data was last retrieved. showModal sets
 * the hourglass, builds the form and runs it modally. Form_Load then has populateGrid read the
 * working database into a model, sizes the table to its columns and puts the normal pointer back.
 * Closing goes through btClose_Click to the base form's Unload.
 */
#include "retrieve/frmViewData.h"

#include "base/FailSafe.h"
#include "base/ProgramNames.h"
#include "database/Session.h"
#include "retrieve/StoredDataCurrency.h"
#include "startup/QtStartupSupport.h"

#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QTableView>
#include <QVBoxLayout>

namespace retrieve {

namespace {
// Column widths in twips, as the view was laid out.
constexpr int columnTwips[] = {2205, 2505, 2205, 2205};
constexpr int gridRows = 24; // the grid shows this many rows of the heading's height
} // namespace

// Only creates and arranges the widgets; the texts, rows and table size wait for Form_Load.
frmViewData::frmViewData(QWidget* parent)
    : platform::FormDialog(parent), vsFgViewData(new QTableView(this)), lblInfo(new QLabel(this)),
      btClose(new QPushButton(QStringLiteral("&Ok"), this)) {
    setObjectName(QStringLiteral("frmViewData"));
    vsFgViewData->setObjectName(QStringLiteral("vsFgViewData"));
    lblInfo->setObjectName(QStringLiteral("lblInfo"));
    btClose->setObjectName(QStringLiteral("btClose"));

    vsFgViewData->setEditTriggers(QAbstractItemView::NoEditTriggers);
    vsFgViewData->setSelectionBehavior(QAbstractItemView::SelectRows);
    vsFgViewData->verticalHeader()->hide();
    vsFgViewData->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    lblInfo->setWordWrap(true);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(vsFgViewData);
    layout->addWidget(lblInfo);
    layout->addWidget(btClose, 0, Qt::AlignHCenter);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // "&Ok" is the default and the cancel button: Enter and Esc close the view as a click does.
    setDefaultButton(btClose);
    setCancelButton(btClose);
    connect(btClose, &QPushButton::clicked, this, [this] { btClose_Click(); });
}

void frmViewData::showModal(QWidget* parent) {
    FS_SUB("mnuViewStoredData_Click");
    startup::setScreenPointer(startup::ScreenPointer::Hourglass);
    frmViewData view(parent);
    view.exec();
}

void frmViewData::Form_Load() {
    FS_SUB("Form_Load");
    setWindowTitle(base::executableName + QStringLiteral(", View Currency of Stored Data"));
    lblInfo->setText(
        QStringLiteral("Date & Time in fields show when the data was last updated.  If the field "
                       "is blank, then the data has never been retrieved from the register."));
    // The model has to be attached before the widths are set, because a table header without a
    // model has no columns to resize.
    populateGrid();
    // Adds up the frame on both sides and the four columns, 2205 + 2505 + 2205 + 2205 = 9120
    // twips. Each column is converted by itself, so the sum matches the widths really set,
    // rounding included.
    int width = 2 * vsFgViewData->frameWidth();
    for (int c = 0; c < 4; ++c) {
        vsFgViewData->setColumnWidth(c, platform::twips(columnTwips[c]));
        width += platform::twips(columnTwips[c]);
    }
    const int headingHeight = vsFgViewData->horizontalHeader()->sizeHint().height();
    // The row header is hidden but still governs row height, so this makes each row as high as the
    // heading. The heading takes one of the 24 heights below, leaving about 23 for data rows.
    vsFgViewData->verticalHeader()->setDefaultSectionSize(headingHeight);
    vsFgViewData->setFixedSize(width + vsFgViewData->verticalScrollBar()->sizeHint().width(),
                               gridRows * headingHeight + platform::twips(50));
    startup::setScreenPointer(startup::ScreenPointer::Default); // the opener's hourglass
}

void frmViewData::populateGrid() {
    FS_SUB("populateGrid");
    vsFgViewData->setUpdatesEnabled(false);
    // Rows are read once, so later changes in the database appear only when the view is opened
    // again.
    model = new StoredDataModel(readStoredDataCurrency(database::dbWorking), this);
    vsFgViewData->setModel(model);
    vsFgViewData->setUpdatesEnabled(true);
}

void frmViewData::btClose_Click() {
    FS_SUB("btClose_Click");
    Unload();
}

} // namespace retrieve
