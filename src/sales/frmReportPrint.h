#pragma once

#include "platform/dao/Dao.h"
#include "sales/ReportData.h"

#include <QDialog>

class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;

namespace sales {

class ReportPreview;

// The report form, "KelvoLink Reports" in every edition: table reports of the department and product
// lists of the working database, and the member summary of the T-Log database, previewed and printed.
class frmReportPrint : public QDialog {
    Q_OBJECT
public:
    explicit frmReportPrint(QWidget* parent);
    ~frmReportPrint() override;

    // Builds the document of `table` in the preview; the no-data message for a table without rows.
    // maxh: the greatest row height in twips, 0 or less for none.
    void RenderRecordset(ReportPreview* vsPrnReport, const std::optional<ReportTable>& rs, float maxh);

    // What the data control opened last (the source's SQL with its ordering), for the trace and tests.
    QString recordSource() const { return datReportSource; }
    QString pageTitle() const;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    int16_t addCBOItem(QComboBox* cbo, const QString& item, const QString& itemData);
    void cbSource_Click();
    void btnExecute_Click();
    void picBtn_MouseDown(Qt::MouseButton button);
    void picBtn_MouseMove(Qt::MouseButtons buttons, QPointF at);
    void picBtn_MouseUp(Qt::MouseButton button);
    void picBtn_DblClick();
    void openRecordSource(const QString& sql);
    void executeMemberSummary();
    bool memberSummaryChosen() const;

    QGroupBox* Frame1 = nullptr;
    QComboBox* cbSource = nullptr;
    QLabel* lblSortBy = nullptr;
    QComboBox* cboSortField = nullptr;
    QGroupBox* fraSortOrder = nullptr;
    QRadioButton* optSortOrder[2] = {};
    QPushButton* btnExecute = nullptr;
    ReportPreview* vsPrnReport = nullptr;

    QStringList sourceSql;
    int16_t sourceCount = 0;
    QString reportTitlePrefix, reportDataName, sortCaption;
    QString memberSummaryTitle; // the title of the member summary last rendered

    platform::dao::Workspace datReportWorkspace; // the data control: the working database, read-only
    platform::dao::Database datReport;
    QString datReportSource;
    std::optional<ReportTable> datReportRows;     // none after the no-data message
    std::optional<ReportTable> memberSummaryRows; // the member summary last drawn
};

} // namespace sales
