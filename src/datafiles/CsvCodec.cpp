#include "datafiles/CsvCodec.h"

#include "base/AnsiText.h"

namespace datafiles {

namespace {

// Windows-1252 agrees with Unicode below 0x80 and from 0xA0 to 0xFF; only the rest needs the table.
inline bool sameInUnicode(char16_t u) {
    return u < 0x80 || (u >= 0xA0 && u <= 0xFF);
}

inline QChar charOf(char b) {
    const auto u = static_cast<unsigned char>(b);
    return sameInUnicode(u) ? QChar(char16_t(u)) : base::ansiChar(u);
}

inline int byteOf(QChar ch) {
    const char16_t u = ch.unicode();
    return sameInUnicode(u) ? int(u) : base::ansiCode(ch);
}

QString decode(QByteArrayView bytes) {
    QString text(bytes.size(), Qt::Uninitialized);
    QChar* out = text.data();
    for (const char b : bytes)
        *out++ = charOf(b);
    return text;
}

inline bool isLineBreak(char b) {
    return b == '\r' || b == '\n';
}

} // namespace

int appendCsvRecord(QByteArray& out, const QStringList& fields) {
    const qsizetype start = out.size();
    for (int i = 0; i < fields.size(); ++i) {
        if (i > 0) out.append(',');
        out.append('"');
        for (const QChar ch : fields[i]) {
            const int b = byteOf(ch);
            if (b < 0) {
                out.truncate(start);
                return i;
            }
            if (b == '"') out.append('"');
            out.append(char(b));
        }
        out.append('"');
    }
    out.append("\r\n");
    return -1;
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

bool CsvReader::fail(CsvError error, int fieldLine, int fieldColumn, int fieldIndex) {
    fault = {error, fieldLine, fieldColumn, fieldIndex};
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
    const qsizetype recordStart = pos;
    const qsizetype size = data.size();
    if (isLineBreak(data[pos])) { // a blank line: a record without fields
        readLineBreak();
        return true;
    }
    for (;;) {
        const int fieldIndex = int(record.fields.size());
        const int fieldLine = line;
        const int fieldColumn = int(pos - lineStart) + 1;
        if (fieldIndex == csvMaxFields)
            return fail(CsvError::TooManyFields, fieldLine, fieldColumn, fieldIndex);
        QString text;
        bool unquotedPart = true;
        if (pos < size && data[pos] == '"') {
            unquotedPart = false;
            qsizetype run = ++pos; // the bytes since the last quote, decoded at the next one
            for (;;) {
                if (pos >= size) return fail(CsvError::OpenQuote, fieldLine, fieldColumn, fieldIndex);
                if (pos - recordStart >= csvMaxRecordBytes)
                    return fail(CsvError::TooLong, fieldLine, fieldColumn, fieldIndex);
                const char b = data[pos];
                if (isLineBreak(b)) { // kept in the value, counted as a line
                    readLineBreak();
                    continue;
                }
                if (b != '"') {
                    ++pos;
                    continue;
                }
                text += decode(data.sliced(run, pos - run));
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
                if (pos - recordStart >= csvMaxRecordBytes)
                    return fail(CsvError::TooLong, fieldLine, fieldColumn, fieldIndex);
                ++pos;
            }
            text += decode(data.sliced(run, pos - run));
        }
        record.fields.append({text, fieldLine, fieldColumn});
        if (pos < size && data[pos] == ',') {
            ++pos;
            continue;
        }
        if (pos < size) readLineBreak();
        return true;
    }
}

} // namespace datafiles
