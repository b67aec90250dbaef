/*
 * Builds the register selection list: the mode flags choose a query, and each record becomes a row
 * of display text. The fourth column depends on the mode, so the query and the row building must
 * agree on which mode is in force. In conversion mode that column is a state text worked out from
 * the count of key attribute rows, and keyboardRefusedForConversion later judges a keyboard by
 * that same text.
 */
#include "registers/RegSelectList.h"

#include "base/FailSafe.h"
#include "base/ProgramNames.h"
#include "base/TlMiscNullSafe.h"

namespace registers {

namespace {

// The grouped queries of the conversion lists count each register's key attribute rows. AND binds
// before OR in the TavikSmart list: 609 to 612 rows, a 5800 with 569, or any 5801.
const QString conversionSelect = QStringLiteral(
    "SELECT r.RegisterNumber, r.RegType, r.RegisterName, COUNT(k.AttributeIndex) AS AICount "
    "FROM RegisterParameters r LEFT JOIN KeyAttribute5800 k ON r.RegisterNumber = k.RegisterNumber "
    "GROUP BY r.RegisterNumber, r.RegType, r.RegisterName ");
// Each HAVING text ends in a blank because listQuery joins the pieces as they stand.
const QString gamingHaving = QStringLiteral("HAVING r.RegType = 5800 AND COUNT(k.AttributeIndex) = 569 ");
// A 5801 passes on its type alone. The LEFT JOIN keeps one without key attributes, and COUNT skips
// the null, so it is listed with 0 and reads "No Data!".
const QString tavikSmartHaving =
    QStringLiteral("HAVING (COUNT(k.AttributeIndex) BETWEEN 609 AND 612) "
                   "OR (COUNT(k.AttributeIndex) = 569 AND r.RegType = 5800) OR r.RegType = 5801 ");
const QString byNumber = QStringLiteral("ORDER BY r.RegisterNumber");

// Exporting wins when both flags are set. Only the conversion query returns AICount, and only the
// other two can supply RegisterModemNumber.
QString listQuery(bool exporting, bool kbdConversionSelect, int32_t conversion) {
    if (exporting)
        return QStringLiteral("SELECT r.RegisterNumber, r.RegType, r.RegisterName, r.RegisterModemNumber "
                              "FROM RegisterParameters r WHERE EXISTS (SELECT 1 FROM allram a "
                              "WHERE a.RegisterNumber = r.RegisterNumber AND a.RecordNumber = 0) ") +
               byNumber;
    // Any conversion value other than kbdConversionGaming gets the TavikSmart list.
    if (kbdConversionSelect)
        return conversionSelect + (conversion == kbdConversionGaming ? gamingHaving : tavikSmartHaving) +
               byNumber;
    return QStringLiteral("SELECT * FROM RegisterParameters r ") + byNumber;
}

} // namespace

// Not every count that the TavikSmart list admits has a name here: 611 lies within 609 to 612 but
// falls to the default and reads "AI-Unknown! (611)", which keyboardRefusedForConversion then
// refuses.
QString keyboardStateText(int64_t aiCount) {
    switch (aiCount) {
    case 569:
        return QStringLiteral("Standard");
    case 571:
        return QStringLiteral("Gaming Ver A");
    case 609:
        return QStringLiteral("TavikSmart V101");
    case 610:
        return QStringLiteral("TavikSmart V101A");
    case 612:
        return QStringLiteral("TavikSmart V200A");
    case 613:
        return QStringLiteral("TavikSmart V300B");
    case 0:
        return QStringLiteral("No Data!");
    default:
        return QStringLiteral("AI-Unknown! (%1)").arg(aiCount);
    }
}

// Matches the wording made by keyboardStateText, so the two must change together. The unknown
// state is compared by its start because its count follows; "No Data!" is not refused here.
bool keyboardRefusedForConversion(const QString& state) {
    return state.startsWith(QLatin1String("AI-Unknown!")) || state == QLatin1String("Gaming Ver A");
}

QString noConvertibleRegistersText() {
    return QStringLiteral("There are no registers in the ") + base::executableName +
           QStringLiteral(" database \r\n that can have their Touch Screen Keyboards converted.");
}

QList<RegSelectRow> regSelectRows(platform::dao::Database& db, bool exporting, bool kbdConversionSelect,
                                  int32_t conversion) {
    FS_FUNC("regSelectRows");
    // Repeats the precedence of listQuery, where exporting comes first; testing
    // kbdConversionSelect alone would read AICount from the export query, which has no such
    // column.
    const bool conversionMode = !exporting && kbdConversionSelect;
    platform::dao::Recordset rs = db.OpenRecordset(listQuery(exporting, kbdConversionSelect, conversion));
    QList<RegSelectRow> rows;
    for (; !rs.eof(); rs.MoveNext()) {
        RegSelectRow row;
        row.regno = rs.value(QStringLiteral("RegisterNumber")).toString();
        row.regtype = base::NullSafeNum(rs.value(QStringLiteral("RegType"))).toString();
        row.name = base::NullSafeStr(rs.value(QStringLiteral("RegisterName"))).toString();
        // Null and empty names both arrive here as empty text, so register 000012 without a name
        // shows as "Register 000012".
        if (row.name.isEmpty()) row.name = QStringLiteral("Register ") + row.regno;
        row.fourth = conversionMode
                         ? keyboardStateText(rs.value(QStringLiteral("AICount")).toLongLong())
                         : base::NullSafeStr(rs.value(QStringLiteral("RegisterModemNumber"))).toString();
        rows.push_back(row);
    }
    rs.Close();
    return rows;
}

} // namespace registers
