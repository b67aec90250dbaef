#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QStringList>

// The comma-separated files of the data files commands, as bytes in Windows-1252 with CR LF line ends.
//
// Writing: every field in double quotes, an inner quote doubled, commas and line breaks kept inside the
// quotes (RFC 4180). Reading takes those records (a quoted line break continues the record) and also the
// files older versions wrote without doubling: a quote that does not open a field and is not doubled
// inside one is a character of the value, and a quote followed by anything but a comma or a line end
// closes the quoted part, the rest of the field being read unquoted.
namespace datafiles {

inline constexpr int csvMaxFields = 256;
inline constexpr qsizetype csvMaxRecordBytes = 1024 * 1024;

// Appends one record and CR LF. Returns -1, or the index of the first field holding a character that
// Windows-1252 cannot write (nothing is appended then).
[[nodiscard]] int appendCsvRecord(QByteArray& out, const QStringList& fields);

struct CsvField {
    QString text;
    int line = 0;   // where the field starts, from 1
    int column = 0; // byte column on that line, from 1
};

struct CsvRecord {
    QList<CsvField> fields; // a blank line has none
    int line = 0;           // the line the record starts on
    int count() const { return int(fields.size()); }
    QString field(int i) const { return i < fields.size() ? fields[i].text : QString(); } // "" if missing
};

enum class CsvError { None, OpenQuote, TooManyFields, TooLong };

struct CsvProblem {
    CsvError error = CsvError::None;
    int line = 0;
    int column = 0;
    int field = 0; // index of the field, from 0
};

// "a quote is not closed", "more than 256 fields", ...
QString csvProblemText(CsvError error);

// Reads records one after the other from bytes that stay alive while it reads.
class CsvReader {
public:
    explicit CsvReader(QByteArrayView bytes) : data(bytes) {}
    // The next record; false at the end of the bytes, or on a record that cannot be read (problem()
    // says where; the reader then stays at the end).
    bool next(CsvRecord& record);
    const CsvProblem& problem() const { return fault; }

private:
    bool fail(CsvError error, int fieldLine, int fieldColumn, int fieldIndex);
    void readLineBreak(); // at a CR or LF: steps over CR LF, CR or LF and counts the line
    QByteArrayView data;
    qsizetype pos = 0;
    qsizetype lineStart = 0;
    int line = 1;
    CsvProblem fault;
};

} // namespace datafiles
