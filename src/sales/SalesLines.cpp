/*
 * Formats sales values as text and joins them into the comma-separated lines of the sales file.
 * Both line builders pass amounts through decimalText and dates through salesDateText, and both
 * yield twelve columns to match the header. Numbers are scaled with integer arithmetic, so no
 * floating-point error reaches a total. dollarText is the rounding counterpart, with grouped
 * thousands and two decimals.
 */
#include "sales/SalesLines.h"

#include "base/Config.h"
#include "linkutil/TlMiscNumbers.h"

#include <QStringList>

namespace sales {

QString decimalText(int64_t value, int decimals) {
    const bool negative = value < 0;
    // The magnitude as unsigned, so that the most negative value has one too.
    uint64_t magnitude = negative ? uint64_t(0) - uint64_t(value) : uint64_t(value);
    uint64_t scale = 1;
    for (int i = 0; i < decimals; ++i)
        scale *= 10;
    // The padding keeps zeros that follow the point: 500 with 4 decimals leaves 500, padded to
    // 0500 and trimmed to 05, giving 0.05. With 0 decimals the lone 0 is trimmed away and no point
    // is written.
    QString fraction = QString::number(magnitude % scale).rightJustified(decimals, u'0');
    while (fraction.endsWith(u'0'))
        fraction.chop(1);
    QString text = QString::number(magnitude / scale);
    if (!fraction.isEmpty()) text += u'.' + fraction;
    return negative && magnitude != 0 ? u'-' + text : text;
}

QString salesDateText(const QDate& date) {
    // An invalid date gives an empty text, so its column stays in place but blank.
    return date.toString(QStringLiteral("dd/MM/yyyy"));
}

QString dollarText(int64_t tenThousandths) {
    const bool negative = tenThousandths < 0;
    const uint64_t magnitude = negative ? uint64_t(0) - uint64_t(tenThousandths) : uint64_t(tenThousandths);
    // Rounds half a cent away from zero, as the sign is already off: 12345650 gives 123457 cents,
    // shown as $1,234.57.
    const uint64_t cents = (magnitude + 50) / 100;
    QString whole = QString::number(cents / 100);
    // Works from the right, so an insertion does not shift the positions still to come; stopping
    // above 0 avoids a leading comma.
    for (qsizetype at = whole.size() - 3; at > 0; at -= 3)
        whole.insert(at, u',');
    const QString text = u'$' + whole + u'.' + QString::number(cents % 100).rightJustified(2, u'0');
    // An amount that rounds to zero cents loses its sign: -49 gives $0.00.
    return negative && cents != 0 ? u'-' + text : text;
}

QString ecrNumberColumn(const QString& regno, bool overrideWithTcp) {
    if (!overrideWithTcp) return regno;
    const QStringList parts = regno.split(u'.');
    if (parts.size() < 4) return regno;
    bool ok = false;
    // Going through a number drops leading zeros, so a last part of 012 gives 12.
    const qulonglong last = parts[3].toULongLong(&ok);
    return ok ? QString::number(last) : regno;
}

bool overrideWithTcp() {
    return base::getConfig(base::cfgOverrideRs232WithTcp).toInt() != 0;
}

QString quotedText(const QString& text) {
    return u'"' + text + u'"';
}

QString salesLineText(const SalesLine& line) {
    QStringList columns{
        salesDateText(line.date),    line.ecr, QString::number(line.salesType), line.level, line.item,
        quotedText(line.description)};
    for (const SalesPair& pair : line.pairs)
        columns << QString::number(pair.quantity) << amountText(pair.amount);
    return columns.join(u',');
}

QString customerLineText(const custSale_t& total, const QDate& date, const QString& regno) {
    // Kinds dated with the sales date. The empty text matches a total whose kind was never set.
    static const QStringList salesDateKinds{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("F0"),
                                            QString()};
    const QString dateColumn = salesDateKinds.contains(total.kind) ? salesDateText(date) : total.text3;
    // The count is in hundredths, so 150 is written as 1.5. The four closing zeros fill the second
    // and third quantity and amount pairs, which a customer total does not have.
    const QStringList columns{dateColumn,
                              regno,
                              QString::number(salesCustomer),
                              linkutil::removeLeadingZeros(total.customer),
                              linkutil::removeLeadingZeros(total.key),
                              total.kind,
                              decimalText(total.count, 2),
                              amountText(total.amount),
                              QStringLiteral("0"),
                              QStringLiteral("0"),
                              QStringLiteral("0"),
                              QStringLiteral("0")};
    return columns.join(u',');
}

} // namespace sales
