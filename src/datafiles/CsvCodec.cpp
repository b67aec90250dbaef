#include "datafiles/CsvCodec.h"

namespace datafiles {

namespace {

inline bool isLineBreak(char b) {
    return b == '\r' || b == '\n';
}

inline bool isLineBreak(QChar ch) {
    return ch == u'\r' || ch == u'\n';
}

} // namespace

CsvRefusal appendCsvRecord(QByteArray& out, const QStringList& fields) {
    const qsizetype start = out.size();
    for (int i = 0; i < fields.size(); ++i) {
        if (i > 0) out.append(',');
        out.append('"');
        for (const QChar ch : fields[i]) {
            const int b = base::ansiCode(ch);
            // A line break would end the record inside its quotes: the import could not read the line.
            const CsvRefusal::Kind refused =
                b < 0 ? CsvRefusal::Character : (isLineBreak(ch) ? CsvRefusal::LineBreak : CsvRefusal::None);
            if (refused != CsvRefusal::None) {
                out.truncate(start);
                return {refused, i};
            }
            if (b == '"') out.append('"');
            out.append(char(b));
        }
        out.append('"');
    }
    out.append("\r\n");
    return {};
}

QString csvProblemText(CsvError error) {
    switch (error) {
    case CsvError::OpenQuote:
        return QStringLiteral("a quote is not closed");
    case CsvError::TooManyFields:
        return QStringLiteral("more than %1 fields").arg(csvMaxFields);
    case CsvError::TooLong:
        return QStringLiteral("longer than %1 bytes").arg(csvMaxRecordBytes);
    case CsvError::None:
        break;
    }
    return {};
}

bool CsvReader::fail(CsvError error, int fieldColumn, int fieldIndex) {
    fault = {error, line, fieldColumn, fieldIndex};
    pos = data.size();
    return false;
}

void CsvReader::readLineBreak() {
    if (data[pos] == '\r' && pos + 1 < data.size() && data[pos + 1] == '\n') ++pos;
    ++pos;
    ++line;
    lineStart = pos;
}

bool CsvReader::next(CsvRecord& record) {
    record.fields.clear();
    record.line = line;
    if (pos >= data.size()) return false;
    const qsizetype size = data.size();
    if (isLineBreak(data[pos])) { // a blank line: a record without fields
        readLineBreak();
        return true;
    }
    for (;;) {
        const int fieldIndex = int(record.fields.size());
        const int fieldColumn = int(pos - lineStart) + 1;
        if (fieldIndex == csvMaxFields) return fail(CsvError::TooManyFields, fieldColumn, fieldIndex);
        QString text;
        bool unquotedPart = true;
        if (pos < size && data[pos] == '"') {
            unquotedPart = false;
            qsizetype run = ++pos; // the bytes since the last quote, decoded at the next one
            for (;;) {
                // A quote still open at the end of the line: the record is that line, and it cannot be
                // read. Taking the line break into the value would swallow the next lines into it.
                if (pos >= size || isLineBreak(data[pos]))
                    return fail(CsvError::OpenQuote, fieldColumn, fieldIndex);
                if (pos - lineStart >= csvMaxRecordBytes)
                    return fail(CsvError::TooLong, fieldColumn, fieldIndex);
                if (data[pos] != '"') {
                    ++pos;
                    continue;
                }
                text += decoder.decode(data.sliced(run, pos - run));
                if (pos + 1 < size && data[pos + 1] == '"') { // a doubled quote
                    text += QLatin1Char('"');
                    pos += 2;
                    run = pos;
                    continue;
                }
                ++pos; // the closing quote
                unquotedPart = pos < size && data[pos] != ',' && !isLineBreak(data[pos]);
                break;
            }
        }
        if (unquotedPart) { // up to the next comma or line end; a quote here is a character
            const qsizetype run = pos;
            while (pos < size && data[pos] != ',' && !isLineBreak(data[pos])) {
                if (pos - lineStart >= csvMaxRecordBytes)
                    return fail(CsvError::TooLong, fieldColumn, fieldIndex);
                ++pos;
            }
            text += decoder.decode(data.sliced(run, pos - run));
        }
        record.fields.append({text, fieldColumn});
        if (pos < size && data[pos] == ',') {
            ++pos;
            continue;
        }
        if (pos < size) readLineBreak();
        return true;
    }
}

} // namespace datafiles
