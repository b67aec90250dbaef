/*
 * Builds the tables that reports are made of, from database queries and an XML file of column
 * definitions. reportTableOf runs a query and fills in headings, types and rows; the list of
 * sources and orderedSql supply query text for it. For the member summary, readReportDefinition
 * has to come first: it checks the column names against the known fields, and memberSummaryTable
 * then puts those names straight into its SQL. Failures in the definition come back as nullopt
 * with a message, not as a partial result.
 */
#include "sales/ReportData.h"

#include "base/FailSafe.h"

#include <QFile>
#include <QRegularExpression>
#include <QXmlStreamReader>

namespace sales {

const QList<ReportSource>& reportSources() {
    // Each query text has a letter, P or L, in front of SELECT. Text that still carries it does
    // not match the pattern in shapeOf, so no column types would be found.
    static const QList<ReportSource> sources{
        {QStringLiteral("Departments"),
         QStringLiteral("PSELECT DeptNum As Dept, DEPTDescription As Description, Price FROM tblDepartments"),
         QStringLiteral("Departments from "), QStringLiteral("Department")},
        {QStringLiteral("Products - 3 Prices"),
         QStringLiteral("PSELECT Code ,Description1 AS Description, DeptNum AS Dept, Price1, Price2, Price3 FROM "
                        "tblPluRetail"),
         QStringLiteral("Products from "), QStringLiteral("Product")},
        {QStringLiteral("Products - 7 Prices"),
         QStringLiteral("LSELECT Code ,Description1 AS Description, DeptNum AS Dept, Price1, Price2, Price3, "
                        "Price4, Price5, Price6, Price7 FROM tblPluRetail"),
         QStringLiteral("Products from "), QStringLiteral("Product")},
    };
    return sources;
}

// Sorts by the column's place in the select list, counted from 1: position 2, descending, adds "
// order by 2 desc". The field "Code" ignores the position and sorts by Code14. The clause goes at
// the very end, so the query must not already have one.
QString orderedSql(const QString& sql, const QString& sortField, int position, bool ascending) {
    QString out = sql;
    if (sortField == u"Code")
        out += QStringLiteral(" order by Code14");
    else
        out += QStringLiteral(" order by ") + QString::number(position);
    return out + (ascending ? QStringLiteral(" asc") : QStringLiteral(" desc"));
}

namespace {

// The table and the source column of each entry of the select list.
struct SelectShape {
    QString table;
    QStringList columns;
};

// "SELECT DeptNum As Dept, Price FROM tblDepartments" gives the table tblDepartments and the
// columns DeptNum and Price. The list is split at commas, so its entries should be plain columns,
// with or without an alias.
std::optional<SelectShape> shapeOf(const QString& sql) {
    static const QRegularExpression select(
        QStringLiteral("^\\s*SELECT\\s+(.+?)\\s+FROM\\s+\\[?(\\w+)\\]?"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    const QRegularExpressionMatch m = select.match(sql);
    if (!m.hasMatch()) return std::nullopt;
    SelectShape shape{m.captured(2), {}};
    // The first word is the source column, which is the name the table definition knows; the alias
    // after it appears only in the recordset.
    for (const QString& item : m.captured(1).split(u','))
        shape.columns << item.trimmed().section(QRegularExpression(QStringLiteral("\\s+")), 0, 0).remove(u'[').remove(u']');
    return shape;
}

QList<QVariant> rowOf(const platform::dao::Recordset& rs) {
    QList<QVariant> row;
    row.reserve(rs.fieldCount());
    for (int f = 0; f < rs.fieldCount(); ++f)
        row << rs.value(f);
    return row;
}

} // namespace

// Headings come from the recordset and so show the aliases, while types are looked up in the table
// definition under the source column. The two lists are matched by place. A query without records
// still gives its headings.
ReportTable reportTableOf(platform::dao::Database db, const QString& sql) {
    FS_FUNC_ARGS("reportTableOf", sql);
    ReportTable t;
    platform::dao::Recordset rs = db.OpenRecordset(sql);
    t.headings = rs.fieldNames();
    const std::optional<SelectShape> shape = shapeOf(sql);
    const std::optional<platform::dao::TableDef> table =
        shape ? std::optional<platform::dao::TableDef>(db.tableDef(shape->table)) : std::nullopt;
    for (int f = 0; f < t.headings.size(); ++f) {
        // value(f) gives an empty string past the end of the list, so a heading without a matching
        // entry becomes text instead of failing.
        const QString column = shape ? shape->columns.value(f) : QString();
        t.types << (table && table->hasField(column) ? table->field(column).type : platform::dao::dbText);
        t.aligns << ReportTable::Align::ByType;
    }
    for (; !rs.eof(); rs.MoveNext())
        t.rows << rowOf(rs);
    return t;
}

// Reads on to the end of the file even after the wanted report is complete, so a syntax error
// further down still rejects the file. Reports with other names are passed over without a check of
// their columns or orientation.
std::optional<ReportDefinition> readReportDefinition(const QString& path, const QString& name,
                                                     const QStringList& fields, QString* error) {
    FS_FUNC_ARGS("readReportDefinition", path);
    const auto fail = [&](const QString& why, qint64 line = 0) -> std::optional<ReportDefinition> {
        if (error)
            *error = QStringLiteral("The report definition '") + path + u'\'' +
                     (line > 0 ? QStringLiteral(", line ") + QString::number(line) : QString()) +
                     QStringLiteral(": ") + why;
        return std::nullopt;
    };
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return fail(QStringLiteral("the file cannot be read."));
    QXmlStreamReader xml(&file);
    std::optional<ReportDefinition> found;
    bool inWanted = false, sawReports = false;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            const QString element = xml.name().toString();
            const QXmlStreamAttributes a = xml.attributes();
            const qint64 line = xml.lineNumber();
            if (element == u"reports") {
                sawReports = true;
            } else if (element == u"report") {
                // The first report with the name counts; a second one is skipped, columns
                // included, because `found` is already set.
                inWanted = !found && a.value(QLatin1StringView("name")) == name;
                if (!inWanted) continue;
                found = ReportDefinition{};
                const QStringView orientation = a.value(QLatin1StringView("orientation"));
                if (orientation != u"portrait" && orientation != u"landscape")
                    return fail(QStringLiteral("orientation must be \"portrait\" or \"landscape\"."), line);
                found->landscape = orientation == u"landscape";
                found->title = a.value(QLatin1StringView("title")).toString();
            } else if (element == u"column" && inWanted) {
                ReportDefinition::Column c;
                const QString field = a.value(QLatin1StringView("field")).toString();
                // The name must match a whole field, in capitals or small letters. Escaping makes
                // a character such as "." stand for itself.
                const qsizetype at = fields.indexOf(QRegularExpression(
                    u'^' + QRegularExpression::escape(field) + u'$', QRegularExpression::CaseInsensitiveOption));
                if (field.isEmpty() || at < 0)
                    return fail(QStringLiteral("\"") + field + QStringLiteral("\" is not a column of ") + name +
                                    u'.',
                                line);
                // Takes the spelling from the list of fields and not from the file, since this
                // name ends up in the SQL.
                c.field = fields[at];
                // A missing heading falls back to the field name, while heading="" is kept as a
                // blank heading.
                c.heading = a.hasAttribute(QLatin1StringView("heading")) ? a.value(QLatin1StringView("heading")).toString() : c.field;
                // A missing or empty align leaves the column's initial alignment untouched.
                const QStringView align = a.value(QLatin1StringView("align"));
                if (align == u"left")
                    c.align = ReportTable::Align::Left;
                else if (align == u"right")
                    c.align = ReportTable::Align::Right;
                else if (!align.isEmpty())
                    return fail(QStringLiteral("align must be \"left\" or \"right\"."), line);
                found->columns << c;
            }
        } else if (xml.isEndElement() && xml.name() == u"report") {
            inWanted = false;
        }
    }
    // A syntax error also ends the loop, so it is tested first; otherwise a broken file could be
    // reported as lacking the element or the report.
    if (xml.hasError()) return fail(xml.errorString(), xml.lineNumber());
    if (!sawReports) return fail(QStringLiteral("it holds no <reports> element."));
    if (!found) return fail(QStringLiteral("it holds no report named \"") + name + QStringLiteral("\"."));
    if (found->columns.isEmpty()) return fail(QStringLiteral("the report names no column."));
    return found;
}

// The definition must name at least one column, which readReportDefinition ensures, or the select
// list would be empty. Columns A and B give "SELECT [A], [B] FROM TLogReport ORDER BY
// RecordNumber".
ReportTable memberSummaryTable(platform::dao::Database tlog, const ReportDefinition& definition) {
    FS_FUNC("memberSummaryTable");
    QStringList columns;
    for (const ReportDefinition::Column& c : definition.columns)
        columns << u'[' + c.field + u']'; // checked against the catalogue by readReportDefinition
    ReportTable t = reportTableOf(tlog, QStringLiteral("SELECT ") + columns.join(QStringLiteral(", ")) +
                                            QStringLiteral(" FROM TLogReport ORDER BY RecordNumber"));
    // The select list was built from the same columns in the same order, so index i means the same
    // column in both. Here the definition's headings and alignments replace the field names and
    // the ByType set by reportTableOf.
    for (int i = 0; i < definition.columns.size(); ++i) {
        t.headings[i] = definition.columns[i].heading;
        t.aligns[i] = definition.columns[i].align;
    }
    return t;
}

} // namespace sales
