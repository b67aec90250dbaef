#pragma once

#include "datafiles/CsvCodec.h"
#include "datafiles/ImportValues.h"
#include "platform/dao/Dao.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <functional>
#include <optional>

// What the product, department and pharmacy imports share: the field types of the target table, the
// rules that turn a record into a row, the reading of the file, and one pass of rows inside the
// caller's transaction with its list of bad lines.
namespace datafiles {

// The lines of the file being imported (records, counted before the import) and those handled so far.
inline int importLineTotal = 0;
inline int importLinesDone = 0;

// The limit of bad lines: the one after it cancels the pass.
inline constexpr int maxBadLines = 20;

// Fields of a table by lower-case name, as the catalogue declares them.
using FieldTypes = QHash<QString, platform::dao::FieldInfo>;
FieldTypes fieldTypesOf(platform::dao::Database& db, const QString& table);
// The field's declaration; a field the table lacks reads as a text of the engine's default size.
platform::dao::FieldInfo fieldType(const FieldTypes& types, const QString& field);
// The declarations of the fields a row is stored into, in the order of its values, looked up once per pass.
using InsertFields = QList<platform::dao::FieldInfo>;
InsertFields insertFieldsOf(const QStringList& fields, const FieldTypes& types);

// A row to store, or the column of the record that cannot be stored and why.
struct BuiltRow {
    QVariantList values;
    int badColumn = -1;
    QString reason;
    bool ok() const { return badColumn < 0; }
    void fail(int column, const QString& why) {
        badColumn = column;
        reason = why;
    }
};

// How a column of a file becomes the value of its field.
struct ColumnRule {
    enum Kind {
        AsRead,      // the text converted to the field's type
        EmptyGives,  // as read; an empty text gives `fallback`
        InRange,     // a number within [low, high] as read, anything else `fallback`
        InRangeOnly, // as InRange, but a text that is no number makes the line bad
        NumberElse,  // a number as read, anything else `fallback`
        PassDefault, // as read; an empty text gives the default the caller passes
    };
    const char* header;
    const char* field;
    Kind kind = AsRead;
    qlonglong fallback = 0;
    double low = 0;
    double high = 0;
};

// Appends the values of `rules` for the record's columns 0.. in order, into the first fields of
// `fields`; stops at the first bad one.
void buildColumns(const QList<ColumnRule>& rules, const CsvRecord& record, const InsertFields& fields,
                  qlonglong passDefault, BuiltRow& row);
// The value of one field from a text, or the row marked bad at `column`.
void appendValue(const QString& text, const platform::dao::FieldInfo& field, int column, BuiltRow& row);

// "INSERT INTO table ([f1], [f2], ...) VALUES (?, ?, ...)"
QString insertStatement(const QString& table, const QStringList& fields);

// The texts one import shows and logs.
struct ImportTexts {
    QString preparing;     // "Preparing to import Department Data . . ."
    QString importing;     // "Importing Department Data from file " (the file name follows)
    bool recordsWord;      // the progress count ends " records"
    QString headerWord;    // first field of a header line, in lower case; empty: the file has none
    QString notHeaderText; // line 1 is no header
    QString notHeaderTitle;
    QString noDataText; // a line whose first field is empty
    QString noDataTitle;
    QString tooManyText; // the 21st bad line; "Lines: " and the list follow
    QString tooManyTitle;
    QString questionTitle; // "Do you wish to import the rest anyway?"
    int unreadableStyle;   // the unreadable line's question: OK and Cancel, or OK alone
    QString notFoundText;  // the path and ". " follow
    QString failedText;    // programShortName + " encountered error (" + n + ")" and this
    QString failedLog;     // the number and "." follow
};

// The message and log line of a failure outside the lines: 53 the file is missing, else the number.
void reportImportFailure(const ImportTexts& texts, int number, const QString& path);

// "Text Files (*.csv *.CSV *.txt *.TXT)": a dialog filter that takes either letter case.
QString fileFilter(const QString& label, const QStringList& extensions);

// Starts the progress form for a pass over the file: the bar at 0 of importLineTotal, the texts, one pump.
void startImportProgress(const ImportTexts& texts);

// Every way out of an import command: the progress form reset and closed.
class ImportProgressClosed {
public:
    ImportProgressClosed() = default;
    ~ImportProgressClosed();
    ImportProgressClosed(const ImportProgressClosed&) = delete;
    ImportProgressClosed& operator=(const ImportProgressClosed&) = delete;
};

// The chosen file, read whole, and the number of its lines.
class ImportFile {
public:
    // 0, 53 when the file does not exist, or the run-time error number of the failed read. Counts the
    // lines of the file.
    [[nodiscard]] int load(const QString& path);

    const QByteArray& bytes() const { return content; }
    QString path() const { return filePath; }
    int records() const { return recordCount; }

private:
    QString filePath;
    QByteArray content;
    int recordCount = 0;
};

// What an import stored: its lines stored, and the line at which an unreadable line stopped the reading
// (0 when the file was read to its end).
struct ImportOutcome {
    int stored = 0;
    int stoppedAt = 0;
    bool readToTheEnd() const { return stoppedAt == 0; }
    void add(const ImportOutcome& pass) {
        stored += pass.stored;
        if (readToTheEnd()) stoppedAt = pass.stoppedAt;
    }
};
// ": 2 records stored, reading stopped at line 4.": what the closing box and the log line of an import
// whose reading stopped say after their first words, so that it is not told as a whole success.
QString stoppedReadingText(const ImportOutcome& outcome);

// The closing box and log line of a product or department import from `file`; `data` names what the log
// says was imported ("Product Data"), `afterTheBox` runs between the two.
void tellImportOutcome(const ImportFile& file, const ImportOutcome& outcome, const QString& data,
                       const std::function<void()>& afterTheBox = {});

// One import command: the Open dialog, the file read and counted (importLineTotal), the import inside
// the busy pointer, then `succeeded` (message, log line) and the counts of the main window refreshed.
struct ImportCommand {
    QString dialogTitle;
    QString dialogFolder;
    QString proposedName;
    QString filter;
    bool logCancel = false; // a cancelled dialog writes the failure log line with 32755
    std::function<ImportTexts(const QString& path)> texts;
    // Nothing when the import was abandoned.
    std::function<std::optional<ImportOutcome>(const ImportFile& file, const ImportTexts& texts)> import;
    std::function<void(const ImportFile& file, const ImportOutcome& outcome)> succeeded;
};
void runImportCommand(const ImportCommand& command);

// How a data line was handled: stored, bad (with what the bad-line messages say of it), dropped after
// the user was asked about it, or the user cancelled the import at it.
struct LineResult {
    enum Outcome { Stored, Bad, Dropped, Cancelled };
    Outcome outcome = Stored;
    QString detail;
};
using LineStore = std::function<LineResult(const CsvRecord& record)>;

// A store refusal of a row (a key already stored, a required value missing), not a failure of the engine.
bool isStoreRefusal(int number);

using RowBuilder = std::function<BuiltRow(const CsvRecord& record)>;
// The line built into a row and stored with `insert`; a row that cannot be built or stored is a bad
// line. `columnNames` name the file's columns in the message about the first bad line.
LineStore storeBuiltRow(RowBuilder build, platform::dao::Statement& insert, QStringList columnNames);

// One pass over the lines of the file, inside a transaction the caller holds. An unreadable line is
// asked about at that line: OK ends the pass with the lines stored before it, Cancel ends the run. A
// first line that is not the header, the 21st bad line, No to importing the rest after bad lines, or a
// line whose store was cancelled end the run too: nothing, and the caller rolls back.
[[nodiscard]] std::optional<ImportOutcome> runImportPass(const ImportFile& file, const ImportTexts& texts,
                                                         const LineStore& store);

} // namespace datafiles
