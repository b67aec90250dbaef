/*
 * Drives a report form with a list of sources, a sort choice and a preview. Choosing a table
 * source opens its rows from the working database and fills the sort fields from their headings;
 * Execute opens them again with the chosen order and hands them to the layout. The member summary
 * takes another path: its table is rebuilt in the T-Log database, read there and kept apart from
 * the table rows. Both paths keep their last rows in the form, so that a page setup can lay them
 * out again without a query. The item data of the source box ties the parts together, as it
 * indexes the stored SQL and the report sources alike.
 */
#include "sales/frmReportPrint.h"

#include "base/Config.h"
#include "base/FailSafe.h"
#include "base/ProgramNames.h"
#include "database/Session.h"
#include "platform/Prompter.h"
#include "platform/gui/FormDialog.h"
#include "platform/gui/FormFit.h"
#include "sales/QtReportPreview.h"
#include "sales/mdlTLog.h"

#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace sales {

namespace {

// Must equal the number of entries in reportSources(), because the member summary is added right
// after them: with three sources at 0, 1 and 2 it gets 3. Adding or removing a source without
// changing this sends a choice down the wrong path.
constexpr int memberSummaryPosition = 3;

} // namespace

// Builds the widgets, opens the database, fills the source box and only then connects its signal,
// since cbSource_Click needs the sort widgets, the preview, the open database and the complete
// source list.
frmReportPrint::frmReportPrint(QWidget* parent) : QDialog(parent) {
    platform::fitOnFirstShow(this);
    FS_SUB("Form_Load");
    setObjectName(QStringLiteral("frmReportPrint"));
    setWindowTitle(QStringLiteral("KelvoLink Reports"));
    resize(622, 553);

    Frame1 = new QGroupBox(QStringLiteral("Select Report"), this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    cbSource = new QComboBox(Frame1);
    cbSource->setObjectName(QStringLiteral("cbSource"));
    cbSource->setMinimumWidth(161);
    lblSortBy = new QLabel(QStringLiteral("Sort By:"), Frame1);
    lblSortBy->setObjectName(QStringLiteral("lblSortBy"));
    cboSortField = new QComboBox(Frame1);
    cboSortField->setObjectName(QStringLiteral("cboSortField"));
    cboSortField->setMinimumWidth(105);
    fraSortOrder = new QGroupBox(QStringLiteral("Sort Order"), Frame1);
    fraSortOrder->setObjectName(QStringLiteral("fraSortOrder"));
    auto* orderLayout = new QHBoxLayout(fraSortOrder);
    for (int i = 0; i < 2; ++i) {
        // Index 0 is ascending; btnExecute_Click reads only that button and takes descending when
        // it is not checked.
        optSortOrder[i] =
            new QRadioButton(i == 0 ? QStringLiteral("Asc") : QStringLiteral("Desc"), fraSortOrder);
        optSortOrder[i]->setObjectName(QStringLiteral("optSortOrder(%1)").arg(i));
        orderLayout->addWidget(optSortOrder[i]);
    }
    btnExecute = new QPushButton(QStringLiteral("Execute"), Frame1);
    btnExecute->setObjectName(QStringLiteral("btnExecute"));
    btnExecute->setToolTip(QStringLiteral("Run the report . . ."));
    auto* frameLayout = new QHBoxLayout(Frame1);
    frameLayout->addWidget(cbSource);
    frameLayout->addWidget(lblSortBy);
    frameLayout->addWidget(cboSortField);
    frameLayout->addWidget(fraSortOrder);
    frameLayout->addWidget(btnExecute);
    frameLayout->addStretch();

    vsPrnReport = new ReportPreview(this);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Frame1);
    layout->addWidget(vsPrnReport, 1);

    ToolButtonBox* picBtn = vsPrnReport->toolButton();
    picBtn->setPressed(false);
    connect(picBtn, &ToolButtonBox::mouseDown, this,
            [this](Qt::MouseButton b, QPointF) { picBtn_MouseDown(b); });
    connect(picBtn, &ToolButtonBox::mouseMove, this, &frmReportPrint::picBtn_MouseMove);
    connect(picBtn, &ToolButtonBox::mouseUp, this, [this](Qt::MouseButton b, QPointF) { picBtn_MouseUp(b); });
    connect(picBtn, &ToolButtonBox::doubleClicked, this, &frmReportPrint::picBtn_DblClick);

    // The data control follows the working database of the moment; it only reads.
    datReport = datReportWorkspace.OpenDatabase(base::databasePath, false, true);

    for (const ReportSource& s : reportSources())
        (void)addCBOItem(cbSource, s.caption, s.stored);
    (void)addCBOItem(cbSource, memberSummaryCaption, QStringLiteral("P"));
    connect(cbSource, &QComboBox::currentIndexChanged, this, [this] { cbSource_Click(); });
    connect(btnExecute, &QPushButton::clicked, this, &frmReportPrint::btnExecute_Click);
    // The box already made its first row current when that was added, so this call changes nothing
    // and sends no signal; the handler is therefore called directly to load the first source.
    cbSource->setCurrentIndex(0);
    cbSource_Click();
    optSortOrder[0]->setChecked(true);
    setWindowState(Qt::WindowMaximized);
}

frmReportPrint::~frmReportPrint() {
    // The database is closed before the workspace that opened it.
    datReport.Close();
    datReportWorkspace.Close();
}

// The form has no cancel and no default button: its close box closes it, Esc does not, and Enter presses
// only a button that has the focus (Qt made Execute the default button of the dialog).
void frmReportPrint::keyPressEvent(QKeyEvent* event) {
    if (!platform::pressFormKey(event, this, nullptr, nullptr)) QDialog::keyPressEvent(event);
}

// Stores the data text in sourceSql and its index there as the item data, so both must grow
// together. The first character of the text is the orientation and the rest is the SQL. An empty
// caption adds nothing and returns 0, which is also the row of the first entry.
int16_t frmReportPrint::addCBOItem(QComboBox* cbo, const QString& item, const QString& itemData) {
    if (item.isEmpty()) return 0;
    sourceSql << itemData;
    cbo->addItem(item, int(sourceCount));
    ++sourceCount;
    return int16_t(cbo->count() - 1);
}

bool frmReportPrint::memberSummaryChosen() const {
    return cbSource->currentData().toInt() == memberSummaryPosition;
}

void frmReportPrint::openRecordSource(const QString& sql) {
    datReportSource = sql;
    datReportRows = reportTableOf(datReport, sql);
}

void frmReportPrint::cbSource_Click() {
    FS_SUB("cbSource_Click");
    const int position = cbSource->currentData().toInt();
    const QString stored = sourceSql.value(position);
    const bool tableSource = position != memberSummaryPosition;
    // Without a sort field the current index is -1, and Execute then runs the SQL unordered.
    cboSortField->clear();
    lblSortBy->setEnabled(tableSource);
    cboSortField->setEnabled(tableSource);
    fraSortOrder->setEnabled(tableSource);
    if (!tableSource) return; // its rows come from Execute; the table source's record set stays
    openRecordSource(stored.mid(1));
    reportTitlePrefix = reportSources()[position].titlePrefix;
    reportDataName = reportSources()[position].dataName;
    // A stored text "LSELECT ..." gives landscape (1) and the SQL "SELECT ..."; another first
    // letter gives portrait.
    vsPrnReport->setOrientation(stored.startsWith(u'L') ? 1 : 0);
    // The item data is the field's number counted from 1, which orderedSql receives along with the
    // heading.
    for (int f = 0; f < datReportRows->headings.size(); ++f)
        cboSortField->addItem(datReportRows->headings[f], f + 1);
    if (cboSortField->count() > 0) cboSortField->setCurrentIndex(0);
}

void frmReportPrint::btnExecute_Click() {
    FS_SUB("btnExecute_Click");
    database::BusyPointer busy;
    if (memberSummaryChosen()) return executeMemberSummary();
    // Starts from the stored SQL and not from datReportSource, so that a second Execute does not
    // add an ordering to one already there.
    QString sql = sourceSql.value(cbSource->currentData().toInt()).mid(1);
    if (cboSortField->currentIndex() >= 0) {
        sql = orderedSql(sql, cboSortField->currentText(), cboSortField->currentData().toInt(),
                         optSortOrder[0]->isChecked());
        sortCaption = QStringLiteral(" - sorted by ") + cboSortField->currentText() + u'.';
    }
    openRecordSource(sql);
    RenderRecordset(vsPrnReport, datReportRows, 0);
}

QString frmReportPrint::pageTitle() const {
    if (memberSummaryChosen()) return memberSummaryTitle;
    return reportTitlePrefix + base::databasePath + sortCaption;
}

void frmReportPrint::RenderRecordset(ReportPreview* preview, const std::optional<ReportTable>& rs,
                                     float maxh) {
    FS_SUB("RenderRecordset");
    std::optional<database::BusyPointer> busy(std::in_place);
    if (!rs || rs->rows.isEmpty()) {
        busy.reset(); // the message comes with the default pointer
        platform::prompter().msgBox(
            QStringLiteral("I'm going to have trouble producing a report on ") + reportTitlePrefix +
                base::databasePath + QStringLiteral(", as there doesn't appear to be any ") + reportDataName +
                QStringLiteral(" data."),
            platform::vbOKOnly + platform::vbCritical, QStringLiteral("Reporting Error"));
        // The caller usually passes datReportRows itself as rs, so rs is empty from here on and
        // must not be read again.
        datReportRows.reset();
        preview->setDocument(std::nullopt);
        return;
    }
    preview->setDocument(layoutReport(*rs, preview->pageLayout(), pageTitle(), maxh));
}

// Rebuilds the summary table, reads it with the report definition and draws it. A run that stops
// before the definition is read leaves the title and rows of the last summary in place for
// picBtn_DblClick.
void frmReportPrint::executeMemberSummary() {
    bool rebuilt = false;
    (void)doTLogReport(&rebuilt);
    if (!rebuilt) return; // a missing T-Log database or a stop at a location: nothing new to show
    const QString folder = base::getConfig(base::cfgLocationOfTheTLogDatabase).toString();
    const QString tlogPath = findTLogDatabase(folder);
    platform::dao::Workspace ws;
    platform::dao::Database tlog = ws.OpenDatabase(tlogPath, false, true);
    QStringList fields;
    // The definition is read against the field names the rebuilt table really has.
    for (const platform::dao::FieldInfo& f : tlog.tableDef(memberSummaryReport).Fields())
        fields << f.name;
    QString error;
    const std::optional<ReportDefinition> definition =
        readReportDefinition(QDir(folder).filePath(memberSummaryFile), memberSummaryReport, fields, &error);
    if (!definition) {
        platform::prompter().msgBox(error, platform::vbOKOnly + platform::vbCritical,
                                    QStringLiteral("Reporting Error"));
        tlog.Close();
        return;
    }
    ReportTable table = memberSummaryTable(tlog, *definition);
    tlog.Close();
    memberSummaryTitle = definition->title;
    vsPrnReport->setOrientation(definition->landscape ? 1 : 0);
    if (table.rows.isEmpty()) {
        platform::prompter().msgBox(
            QStringLiteral("I'm going to have trouble producing a report on ") + definition->title +
                QStringLiteral(", as there doesn't appear to be any ") + memberSummaryCaption +
                QStringLiteral(" data."),
            platform::vbOKOnly + platform::vbCritical, QStringLiteral("Reporting Error"));
        memberSummaryRows.reset();
        vsPrnReport->setDocument(std::nullopt);
        return;
    }
    // Kept in the member before the layout, since picBtn_DblClick draws from it after a page
    // setup.
    memberSummaryRows = std::move(table);
    vsPrnReport->setDocument(layoutReport(*memberSummaryRows, vsPrnReport->pageLayout(), memberSummaryTitle));
}

void frmReportPrint::picBtn_MouseDown(Qt::MouseButton button) {
    if (button != Qt::LeftButton) return;
    ToolButtonBox* b = vsPrnReport->toolButton();
    // The tag "*" means that a release will open the page setup; picBtn_MouseMove takes it away
    // and gives it back.
    b->tag = QStringLiteral("*");
    b->setPressed(true);
}

void frmReportPrint::picBtn_MouseMove(Qt::MouseButtons buttons, QPointF at) {
    if (!(buttons & Qt::LeftButton)) return;
    ToolButtonBox* b = vsPrnReport->toolButton();
    // The edges count as inside: on a button 24 wide, x = 24 keeps it pressed, while x = 25 clears
    // the tag and a release there does nothing.
    const bool inside = at.x() >= 0 && at.x() <= b->width() && at.y() >= 0 && at.y() <= b->height();
    b->tag = inside ? QStringLiteral("*") : QString();
    b->setPressed(inside);
}

void frmReportPrint::picBtn_MouseUp(Qt::MouseButton button) {
    if (button != Qt::LeftButton) return;
    ToolButtonBox* b = vsPrnReport->toolButton();
    // Runs before the tag and the pressed look are reset, so the button stays down until the page
    // setup and the new layout are done.
    if (b->tag == u"*") picBtn_DblClick();
    b->tag.clear();
    b->setPressed(false);
}

// Page setup, then the current report again, whatever the dialog's answer: a table source's record
// set as last opened (by Execute, or unordered by the source choice), the member summary as last drawn.
void frmReportPrint::picBtn_DblClick() {
    FS_SUB("picBtn_DblClick");
    (void)ReportPreview::pageSetupDialog()(vsPrnReport->printer(), this);
    // Column widths and page breaks hold for one page layout only, so either branch lays its rows
    // out anew with the preview's present one.
    if (memberSummaryChosen()) {
        if (memberSummaryRows)
            vsPrnReport->setDocument(
                layoutReport(*memberSummaryRows, vsPrnReport->pageLayout(), memberSummaryTitle));
        return;
    }
    if (!datReportRows) return; // after the no-data message the record set is closed: nothing to render
    RenderRecordset(vsPrnReport, datReportRows, 0);
}

} // namespace sales
