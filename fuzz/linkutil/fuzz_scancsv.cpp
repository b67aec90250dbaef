// ScanCSV over any line: never writes past the 256 fields, and a true result counts what it stored.
#include "base/AnsiText.h"
#include "base/VbValues.h"
#include "base/csv.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString line =
        base::fromAnsi(QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)));
    const bool ok = base::ScanCSV(line);
    if (base::csvFieldCount < 0 || base::csvFieldCount > base::csvMaxFields) std::abort();
    if (ok) {
        for (int i = base::csvFieldCount; i < base::csvMaxFields; ++i)
            if (!base::isVbEmpty(base::csvFields[i])) std::abort();
        qsizetype stored = 0;
        for (int i = 0; i < base::csvFieldCount; ++i)
            stored += base::csvFields[i].toString().size();
        if (stored > line.size()) std::abort();
    }
    return 0;
}
