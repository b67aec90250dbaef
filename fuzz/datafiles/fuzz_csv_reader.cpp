// The CSV reader over any bytes: fields stay within the limits, a record is one line, and every record
// it reads that the program can write is written and read back to the same fields.
#include "datafiles/CsvCodec.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace datafiles;
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const base::ImportDecoder file(bytes);
    CsvReader reader(file);
    CsvRecord record;
    int previousLine = 0;
    while (reader.next(record)) {
        if (record.count() > csvMaxFields || record.line != previousLine + 1) std::abort();
        previousLine = record.line;
        QStringList fields;
        for (const CsvField& f : record.fields) {
            if (f.column < 1) std::abort();
            fields << f.text;
        }
        QByteArray written;
        const CsvRefusal refused = appendCsvRecord(written, fields);
        if (refused.kind == CsvRefusal::LineBreak) std::abort(); // no value read holds one
        // Only a UTF-8 file holds characters the code page has not.
        if (refused) {
            if (!file.utf8()) std::abort();
            continue;
        }
        // Windows-1252 bytes that happen to be UTF-8 read as UTF-8: nothing to compare then.
        if (base::ImportDecoder(written).utf8()) continue;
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
    if (p.error != CsvError::None && (p.line != previousLine + 1 || p.column < 1 || p.field > csvMaxFields))
        std::abort();
    return 0;
}
