#pragma once

#include "platform/dao/Dao.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <optional>

// What the report form prints: its sources (the department and product lists, and the member
// summary of the T-Log database), the ordering it adds, and the table a source gives.
namespace sales {

// The rows of a report in memory, with the type of each column (which decides its alignment and,
// for Currency, its form) and, where a definition says so, a column's own alignment.
struct ReportTable {
    enum class Align { ByType, Left, Right };
    QStringList headings;
    QList<platform::dao::DataType> types;
    QList<Align> aligns;
    QList<QList<QVariant>> rows;
};

// The three table sources in list order: caption, orientation letter and SQL as stored ("P" or "L"
// followed directly by the SQL), the title prefix and the data name of the no-data message.
struct ReportSource {
    QString caption;
    QString stored;
    QString titlePrefix;
    QString dataName;
};
const QList<ReportSource>& reportSources();
// The fourth entry of the source list: the member summary, drawn from its report definition.
inline const QString memberSummaryCaption = QStringLiteral("Member Summary");

// The source's SQL with the ordering of the chosen sort column: "Code" orders the products by
// Code14, any other by its 1-based position in the select list.
QString orderedSql(const QString& sql, const QString& sortField, int position, bool ascending);

// The rows of a SELECT of one table's columns ("SELECT col [AS name], ... FROM table ..."), the
// type of each column taken from the table's catalogue.
ReportTable reportTableOf(platform::dao::Database db, const QString& sql);

// ---- The member summary's report definition, "MemberSummary.xml" in the T-Log folder:
// <reports><report name="TLogReport" orientation="portrait|landscape" title="...">
//   <column field="..." heading="..." align="left|right"/>...</report></reports>

inline const QString memberSummaryFile = QStringLiteral("MemberSummary.xml");
inline const QString memberSummaryReport = QStringLiteral("TLogReport");

struct ReportDefinition {
    bool landscape = false;
    QString title;
    struct Column {
        QString field;
        QString heading;
        ReportTable::Align align = ReportTable::Align::ByType;
    };
    QList<Column> columns;
};

// The report `name` of the definition file at `path`, its fields checked against `fields` (the
// columns of TLogReport, matched without regard to case and given their catalogue spelling). On
// failure *error says what is wrong and, where the file is at fault, on which line.
std::optional<ReportDefinition> readReportDefinition(const QString& path, const QString& name,
                                                     const QStringList& fields, QString* error);

// The TLogReport rows of a definition's columns, in RecordNumber order.
ReportTable memberSummaryTable(platform::dao::Database tlog, const ReportDefinition& definition);

} // namespace sales
