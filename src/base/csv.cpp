#include "base/csv.h"

#include "base/FailSafe.h"

namespace base {

bool ScanCSV(const QString& line) {
    FS_FUNC("ScanCSV");
    csvFieldCount = 0;
    csvFields.fill(vbEmpty());

    // The current field collects here and is stored when it ends; a field without characters stays empty.
    QString field;
    bool fieldHasChars = false;
    const auto storeField = [&] {
        if (fieldHasChars) csvFields[csvFieldCount] = field;
        field.clear();
        fieldHasChars = false;
    };
    const auto append = [&](QChar ch) {
        field.append(ch);
        fieldHasChars = true;
    };

    bool inQuotes = false;
    bool atFieldStart = true;
    for (const QChar ch : line) {
        if (ch == u'"') {
            if (!inQuotes && atFieldStart) {
                inQuotes = true;
                atFieldStart = false;
            } else if (inQuotes) {
                inQuotes = false;
            } else {
                atFieldStart = false;
                append(ch);
            }
        } else if (ch == u',' && !inQuotes) {
            storeField();
            atFieldStart = true;
            ++csvFieldCount;
            if (csvFieldCount > csvMaxFields - 1)
                return false; // more fields than the array holds: the rest of the line is not read
        } else {
            atFieldStart = false;
            append(ch);
        }
    }
    storeField();
    if (inQuotes) return false;
    if (!line.isEmpty()) ++csvFieldCount;
    return true;
}

} // namespace base
