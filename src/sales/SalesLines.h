#pragma once

#include "sales/SalesState.h"

#include <QDate>
#include <QString>

#include <array>
#include <cstdint>

// The sales CSV file's lines: the header, the common twelve-column sales line and the customer line.
// Amounts are written with "." whatever the regional settings: a comma as the decimal separator would
// split every amount of a comma-separated line into two columns. Dates are written with "/".
namespace sales {

inline const QString salesFileHeader =
    QStringLiteral("Date,ECR Number,Sales Type,Level/Clerk,Item Number,Item Description,Qty 1,Dlr 1,Qty "
                   "2,Dlr 2,Qty 3,Dlr 3");

// The third column of a sales line.
enum SalesTypeCode : int {
    salesItem = 1,
    salesDepartment = 2,
    salesTransaction = 3,
    salesHourly = 4,
    salesClerk = 5,
    salesCashier = 6,
    salesCustomer = 7,
};

// One quantity and amount pair; the amount is currency in ten-thousandths.
struct SalesPair {
    int64_t quantity = 0;
    int64_t amount = 0;
};
using SalesPairs = std::array<SalesPair, 3>;

// `value` with `decimals` implied decimal places in its shortest form: 125000, 4 gives "12.5".
QString decimalText(int64_t value, int decimals);
inline QString amountText(int64_t tenThousandths) {
    return decimalText(tenThousandths, 4);
}

QString salesDateText(const QDate& date); // dd/mm/yyyy
// A sum of a result row: "$#,##0.00" (a dollar sign, thousands separators, two decimals).
QString dollarText(int64_t tenThousandths);

// The ECR Number column: with option 26 on, the last part of a dotted address as a whole number;
// a register number of any other form stays as it is.
QString ecrNumberColumn(const QString& regno, bool overrideWithTcp);
bool overrideWithTcp(); // option 26 "Override RS232 with TCP" is anything but "Don't Override"

// A text in double quotes as it is: an embedded double quote stays single, as the sales and GLU
// files have always carried it.
QString quotedText(const QString& text);

struct SalesLine {
    QDate date;
    QString ecr;
    int salesType = 0;
    QString level;
    QString item;
    QString description; // unquoted; the line quotes it
    SalesPairs pairs{};
};
QString salesLineText(const SalesLine& line);

// The line of one customer total (sales type 7).
QString customerLineText(const custSale_t& total, const QDate& date, const QString& regno);

} // namespace sales
