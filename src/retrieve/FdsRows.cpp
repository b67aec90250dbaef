/*
 * Defines the columns of table fds and builds matching rows. Both functions run to
 * runstate::maxFdsFields, which keeps names and values the same in number.
 */
#include "retrieve/FdsRows.h"

#include "linkutil/TlMiscFds.h"
#include "runstate/FDSEntry.h"

#include <QDateTime>

namespace retrieve {

QStringList fdsColumns() {
    QStringList columns{QStringLiteral("RegisterNumber"), QStringLiteral("RegType"),
                        QStringLiteral("FileNumber"),     QStringLiteral("NumFields"),
                        QStringLiteral("NumRecords"),     QStringLiteral("LabelSize")};
    for (int k = 1; k <= runstate::maxFdsFields; ++k)
        columns << linkutil::fdsSizeColumn(k);
    columns << QStringLiteral("DateUpdated");
    return columns;
}

// NumFields comes from the length of fieldSizes. With three sizes it is 3, the first three size
// columns are filled and the others get a null QVariant, so DateUpdated still lands in the last
// column.
QVariantList fdsRow(const QString& registerNumber, int regtype, int file, int records, int labelSize,
                    const QList<int>& fieldSizes) {
    QVariantList row{registerNumber, regtype, file, int(fieldSizes.size()), records, labelSize};
    for (int k = 0; k < runstate::maxFdsFields; ++k)
        row << (k < fieldSizes.size() ? QVariant(fieldSizes[k]) : QVariant());
    row << QDateTime::currentDateTime();
    return row;
}

} // namespace retrieve
