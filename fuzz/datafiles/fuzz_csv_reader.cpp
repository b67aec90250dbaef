// The CSV reader over any bytes: fields stay within the limits, and every record it reads is written and
// read back to the same fields.
#include "datafiles/CsvCodec.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace datafiles;
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    CsvReader reader(bytes);
    CsvRecord record;
    int previousLine = 0;
    while (reader.next(record)) {
        if (record.count() > csvMaxFields || record.line <= previousLine) std::abort();
        previousLine = record.line;
        QStringList fields;
        for (const CsvField& f : record.fields) {
            if (f.line < record.line || f.column < 1) std::abort();
            fields << f.text;
        }
        QByteArray written;
        if (appendCsvRecord(written, fields) != -1) std::abort(); // read texts are always writable
        CsvReader again(written);
        CsvRecord back;
        if (!again.next(back)) std::abort();
        // A record without fields and one empty field are written alike.
        QStringList backFields;
        for (const CsvField& f : back.fields)
            backFields << f.text;
        if (backFields != fields && !(fields.isEmpty() && backFields == QStringList{QString()})) std::abort();
    }
    const CsvProblem& p = reader.problem();
    if (p.error != CsvError::None && (p.line < 1 || p.column < 1 || p.field > csvMaxFields)) std::abort();
    return 0;
}
