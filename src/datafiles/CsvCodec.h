#pragma once

#include "base/AnsiText.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QStringList>

// The comma-separated files of the data files commands. The program writes them in Windows-1252 with
// CR LF line ends; it reads them as base::ImportDecoder says (UTF-8 or Windows-1252).
//
// A record is one line. Writing puts every field in double quotes and doubles an inner quote; a value
// that holds a line break, or a character Windows-1252 cannot write, is refused, so that no file is
// written that the import cannot read back. Reading takes those records and also the files older
// versions wrote without doubling: a quote that does not open a field and is not doubled inside one is
// a character of the value, and a quote followed by anything but a comma or a line end closes the
// quoted part, the rest of the field being read unquoted. A quote still open at the end of its line
// makes the line unreadable.
namespace datafiles {

inline constexpr int csvMaxFields = 256;
inline constexpr qsizetype csvMaxRecordBytes = 1024 * 1024;

// A field that a record cannot be written with, and why.
struct CsvRefusal {
    enum Kind { None, Character, LineBreak };
    Kind kind = None;
    int field = -1; // index of the field, from 0
    explicit operator bool() const { return kind != None; }
};

// Appends one record and CR LF; a refused record appends nothing.
[[nodiscard]] CsvRefusal appendCsvRecord(QByteArray& out, const QStringList& fields);

struct CsvField {
    QString text;
    int column = 0; // byte column on its line, from 1
};

struct CsvRecord {
    QList<CsvField> fields; // a blank line has none
    int line = 0;           // from 1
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
    explicit CsvReader(const base::ImportDecoder& file) : decoder(file), data(file.text()) {}
    explicit CsvReader(QByteArrayView file) : CsvReader(base::ImportDecoder(file)) {}
    // The next record; false at the end of the bytes, or on a record that cannot be read (problem()
    // says where; the reader then stays at the end).
    bool next(CsvRecord& record);
    const CsvProblem& problem() const { return fault; }

private:
    bool fail(CsvError error, int fieldColumn, int fieldIndex);
    void readLineBreak(); // at a CR or LF: steps over CR LF, CR or LF and counts the line
    base::ImportDecoder decoder;
    QByteArrayView data;
    qsizetype pos = 0;
    qsizetype lineStart = 0;
    int line = 1;
    CsvProblem fault;
};

} // namespace datafiles
