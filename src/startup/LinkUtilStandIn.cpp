/*
 * Cuts text at a separator string or at the commas of a CSV line, keeping empty pieces so that
 * columns stay in place.
 */
#include "startup/LinkUtilStandIn.h"

namespace startup::standin {

QStringList SSplit(QString s1, const QString& s2) {
    if (!s1.contains(s2, Qt::CaseSensitive)) s1.append(s2);
    return s1.split(s2, Qt::KeepEmptyParts, Qt::CaseSensitive);
}

bool ScanCSV(const QString& line, QStringList& fields) {
    constexpr int kMaxFields = 256;
    fields.clear();
    QString field;
    bool inQuotes = false;
    bool fieldStart = true;
    for (const QChar c : line) {
        if (inQuotes) {
            if (c == QLatin1Char('"'))
                inQuotes = false;
            else
                field.append(c);
            continue;
        }
        if (c == QLatin1Char(',')) {
            fields.append(field);
            // 255 commas still pass, as the 256th field is added after the loop.
            if (fields.size() >= kMaxFields) return false;
            field.clear();
            fieldStart = true;
            continue;
        }
        // A quote opens a quoted part only as a field's first character; in 5"x it stays as text.
        if (c == QLatin1Char('"') && fieldStart)
            inQuotes = true;
        else
            field.append(c);
        fieldStart = false;
    }
    fields.append(field);
    return !inQuotes;
}

} // namespace startup::standin
