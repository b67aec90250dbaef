/*
 * Takes a CSV import from the Open dialog to stored rows. runImportCommand loads the file whole,
 * counts its lines for the progress bar and hands it to the command's import callback.
 * runImportPass reads the records and gives data lines to a LineStore, such as the one
 * storeBuiltRow makes from a row builder and an INSERT statement; buildColumns and appendValue
 * fill such a row. An empty optional means the import was abandoned, and it travels up to
 * runImportCommand, which then shows no success message. importLineTotal must be set before the
 * progress form starts, and importLinesDone is reset by each pass.
 */
#include "datafiles/CsvImport.h"

#include "base/FailSafe.h"
#include "base/FileRefusal.h"
#include "base/ProgramNames.h"
#include "database/Counts.h"
#include "database/NonCommsLog.h"
#include "database/Session.h"
#include "datafiles/DataFilesProgress.h"
#include "platform/Prompter.h"
#include "platform/dao/Dao.h"
#include "runstate/Progress.h"
#include "startup/LocalNames.h"

#include <QFile>
#include <QFileInfo>

namespace datafiles {

namespace {

constexpr int errDialogCancelled = 32755;

const QString crlf2 = QStringLiteral("\r\n\r\n");

// Only a duplicate key gets wording of its own; other refusals show the engine's description.
QString storeRefusalText(const base::RuntimeError& e) {
    if (e.number() == platform::dao::errc::DuplicateKey)
        return QStringLiteral("a row with the same key is already stored");
    return e.description();
}

// A column past the end of the list gives an empty name, and badFieldDetail then leaves out the
// brackets. The column must not be negative, which holds because it is asked only for rows that
// have failed.
QString columnName(const QStringList& names, int column) {
    return column < names.size() ? names[column] : QString();
}

QString badFieldDetail(const CsvRecord& record, const BuiltRow& row, const QStringList& names) {
    QString text = QStringLiteral("Line %1, field %2").arg(record.line).arg(row.badColumn + 1);
    const QString name = columnName(names, row.badColumn);
    if (!name.isEmpty()) text += QStringLiteral(" (") + name + u')';
    return text + QStringLiteral(": ") + row.reason;
}

QString badRowDetail(const CsvRecord& record, const QString& reason) {
    return QStringLiteral("Line %1: ").arg(record.line) + reason;
}

// Lines of the bytes: CR LF, CR or LF end a line, and a last line may have no end.
int lineCount(QByteArrayView bytes) {
    // A CR directly before an LF is passed over so that the pair counts once. "a", CR, LF, "b"
    // gives 1 for the LF and 1 for the unended "b", so 2; with a closing CR LF it is still 2, and
    // no bytes give 0.
    int count = 0;
    for (qsizetype i = 0; i < bytes.size(); ++i)
        if (bytes[i] == '\n' || (bytes[i] == '\r' && (i + 1 == bytes.size() || bytes[i + 1] != '\n')))
            ++count;
    const bool unended = !bytes.isEmpty() && bytes.back() != '\n' && bytes.back() != '\r';
    return count + (unended ? 1 : 0);
}

} // namespace

// Decides which errors cost one line and which stop the import: storeBuiltRow throws on whatever
// is not accepted here. Adding a number would turn that error into a bad line the user may choose
// to skip.
bool isStoreRefusal(int number) {
    return number == platform::dao::errc::DuplicateKey || number == platform::dao::errc::RequiredField;
}

// The log line is written in all three cases, after the box where there is one.
void reportImportFailure(const ImportTexts& texts, int number, const QString& path) {
    const QString& shortName = base::programShortName;
    if (number == errDialogCancelled) {
        // the cancelled dialog is only logged
    } else if (number == base::fileerr::fileNotFound)
        platform::prompter().msgBox(shortName + texts.notFoundText + path + QStringLiteral(". "),
                                    platform::vbCritical, QStringLiteral("Error Opening File"));
    else
        platform::prompter().msgBox(
            base::withDiskSentence(shortName + QStringLiteral(" encountered error (") +
                                       QString::number(number) + QStringLiteral(") ") + texts.failedText,
                                   number),
            platform::vbCritical, shortName);
    database::LogNonCommsMessage(texts.failedLog + QString::number(number) + u'.');
}

QString fileFilter(const QString& label, const QStringList& extensions) {
    QStringList patterns;
    for (const QString& e : extensions)
        patterns << QStringLiteral("*.") + e.toLower() << QStringLiteral("*.") + e.toUpper();
    return label + QStringLiteral(" (") + patterns.join(u' ') + u')';
}

void startImportProgress(const ImportTexts& texts) {
    // importLineTotal must already hold the line count of the loaded file, or the bar gets the
    // maximum of an earlier import.
    int barMaximum = importLineTotal;
    runstate::SetProgressBarStartValues(barMaximum);
    runstate::ShowProgressForm(false);
    showProgress(QStringLiteral("Import"), texts.preparing, QString(), 0);
}

ImportProgressClosed::~ImportProgressClosed() {
    runstate::ResetProgressForm(true);
}

QString stoppedReadingText(const ImportOutcome& outcome) {
    return QStringLiteral(": %1 records stored, reading stopped at line %2.")
        .arg(outcome.stored)
        .arg(outcome.stoppedAt);
}

void tellImportOutcome(const ImportFile& file, const ImportOutcome& outcome, const QString& data,
                       const std::function<void()>& afterTheBox) {
    // One flag picks the wording and icon of the box and the wording of the log, so the two agree.
    // After a whole import the log gives the file's line count, header lines included; after a
    // partial one it gives the lines stored.
    const QString from = QStringLiteral("[") + file.path() + u']';
    const bool whole = outcome.readToTheEnd();
    platform::prompter().msgBox(
        base::programShortName +
            (whole ? QStringLiteral(" database successfully updated from ") + from + u'.'
                   : QStringLiteral(" database partly updated from ") + from + stoppedReadingText(outcome)),
        whole ? platform::vbInformation : platform::vbExclamation, QStringLiteral("Database Import"));
    // The default argument is an empty function, and calling that would throw.
    if (afterTheBox) afterTheBox();
    database::LogNonCommsMessage(
        QStringLiteral("File: ") + data +
        (whole ? QStringLiteral(" successfully imported from ") + from + u' ' +
                     QString::number(file.records()) + QStringLiteral(" records.")
               : QStringLiteral(" partly imported from ") + from + stoppedReadingText(outcome)));
}

void runImportCommand(const ImportCommand& command) {
    FS_SUB_ARGS("runImportCommand", command.dialogTitle);
    const QString path = platform::prompter().openFileName(
        {command.dialogTitle, command.dialogFolder, command.proposedName, command.filter});
    // An empty path means that no file was chosen. The texts callback is then called with the
    // empty path, so it has to cope with one.
    if (path.isEmpty()) {
        if (command.logCancel) reportImportFailure(command.texts(path), errDialogCancelled, path);
        return;
    }
    startup::ChangeDriveAndPath(base::databaseFolder);

    const ImportTexts texts = command.texts(path);
    // Declared before the file is loaded, so the returns below and an exception all reset the
    // form, even where it was not yet shown.
    const ImportProgressClosed closed;
    ImportFile file;
    if (const int error = file.load(path)) return reportImportFailure(texts, error, path);
    // Has to come before startImportProgress, which takes the bar's maximum from it.
    importLineTotal = file.records();
    startImportProgress(texts);
    // Declared outside the block because the busy pointer ends with the block while the outcome is
    // still needed for the closing message.
    std::optional<ImportOutcome> outcome;
    {
        const database::BusyPointer busy;
        try {
            outcome = command.import(file, texts);
        } catch (const base::RuntimeError& e) {
            return reportImportFailure(texts, e.number(), path);
        }
    }
    // An abandoned import ends here without a closing message, and the counts are not refreshed.
    if (!outcome) return;
    // Takes the form away before succeeded shows its box. The guard resets it again on return, so
    // ResetProgressForm runs twice on this path and must stand that.
    runstate::ResetProgressForm(true);
    command.succeeded(file, *outcome);
    database::UpdatePLUCountDisplay();
}

// The keys are lowered here and the argument is lowered in fieldType, so both must change
// together; Code14 and CODE14 find the same entry.
FieldTypes fieldTypesOf(platform::dao::Database& db, const QString& table) {
    FieldTypes types;
    for (const platform::dao::FieldInfo& f : db.tableDef(table).Fields())
        types.insert(f.name.toLower(), f);
    return types;
}

platform::dao::FieldInfo fieldType(const FieldTypes& types, const QString& field) {
    const auto it = types.constFind(field.toLower());
    if (it != types.cend()) return *it;
    platform::dao::FieldInfo f;
    f.name = field;
    return f;
}

// A failed conversion appends nothing, so the row's values then fall short of its fields. Such a
// row must be dropped by testing ok() before it reaches the statement, as storeBuiltRow does.
void appendValue(const QString& text, const platform::dao::FieldInfo& field, int column, BuiltRow& row) {
    const FieldValue v = convertForField(text, field);
    if (!v.ok())
        row.fail(column, valueProblemText(v.problem, field));
    else
        row.values.append(v.value);
}

InsertFields insertFieldsOf(const QStringList& fields, const FieldTypes& types) {
    InsertFields out;
    for (const QString& f : fields)
        out << fieldType(types, f);
    return out;
}

// Appends one value for each rule it passes, which keeps the values level with the statement's
// marks. The loop ends at the first failure, so its column and reason are not overwritten.
// `fields` needs at least as many entries as `rules`.
void buildColumns(const QList<ColumnRule>& rules, const CsvRecord& record, const InsertFields& fields,
                  qlonglong passDefault, BuiltRow& row) {
    for (int column = 0; column < rules.size() && row.ok(); ++column) {
        const ColumnRule& rule = rules[column];
        const QString text = record.field(column);
        const platform::dao::FieldInfo& field = fields[column];
        switch (rule.kind) {
        case ColumnRule::AsRead:
            appendValue(text, field, column, row);
            break;
        case ColumnRule::EmptyGives:
        case ColumnRule::PassDefault:
            // The default goes in as a whole number without passing through convertForField; only
            // text from the file is converted to the field's type.
            if (text.isEmpty())
                row.values.append(rule.kind == ColumnRule::PassDefault ? passDefault : rule.fallback);
            else
                appendValue(text, field, column, row);
            break;
        case ColumnRule::InRange:
        case ColumnRule::InRangeOnly:
        case ColumnRule::NumberElse: {
            // With low 1, high 99 and fallback 0, InRange stores "50" as read and gives 0 for
            // "150", "abc" and an empty text. InRangeOnly differs only for "abc", which makes the
            // line bad. NumberElse ignores the limits and stores "150" as read.
            const auto n = readNumber(text);
            if (!n && !text.isEmpty() && rule.kind == ColumnRule::InRangeOnly) {
                row.fail(column, valueProblemText(ValueProblem::NotANumber, field));
                break;
            }
            // The limits are inclusive. The number serves only for this test: the value itself is
            // converted again from the text, so a number that is taken can still fail against the
            // field's type and make the line bad.
            const bool take =
                n && (rule.kind == ColumnRule::NumberElse || (*n >= rule.low && *n <= rule.high));
            if (take)
                appendValue(text, field, column, row);
            else
                row.values.append(rule.fallback);
            break;
        }
        }
    }
}

// One mark is written per field, so the values given to the statement must have the same order and
// number as `fields`.
QString insertStatement(const QString& table, const QStringList& fields) {
    QStringList names;
    QStringList marks;
    for (const QString& f : fields) {
        names << u'[' + f + u']';
        marks << QStringLiteral("?");
    }
    return QStringLiteral("INSERT INTO [%1] (%2) VALUES (%3)")
        .arg(table, names.join(QStringLiteral(", ")), marks.join(QStringLiteral(", ")));
}

int ImportFile::load(const QString& path) {
    FS_FUNC_ARGS("ImportFile::load", path);
    filePath = path;
    const QFileInfo info(path);
    // A folder of that name is reported in the same way as a missing file.
    if (!info.exists() || !info.isFile()) return base::fileerr::fileNotFound;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return file.error() == QFileDevice::PermissionsError ? base::fileerr::permissionDenied
                                                             : base::fileerr::pathFileAccess;
    content = file.readAll();
    // readAll returns bytes and no status, so a read that broke off shows only in the file's error
    // state.
    if (file.error() != QFileDevice::NoError) return base::fileerr::pathFileAccess;
    recordCount = lineCount(content); // a record is a line
    return 0;
}

// The builder and the names are moved into the returned function, but the statement is held by
// reference and must outlive it.
LineStore storeBuiltRow(RowBuilder build, platform::dao::Statement& insert, QStringList columnNames) {
    return [build = std::move(build), &insert, names = std::move(columnNames)](const CsvRecord& record) {
        const BuiltRow row = build(record);
        if (!row.ok()) return LineResult{LineResult::Bad, badFieldDetail(record, row, names)};
        try {
            insert.execute(row.values);
        } catch (const base::RuntimeError& e) {
            // Another engine error is no fault of the line, so it leaves the pass as an exception;
            // unless the import callback catches it, runImportCommand reports it.
            if (!isStoreRefusal(e.number())) throw;
            return LineResult{LineResult::Bad, badRowDetail(record, storeRefusalText(e))};
        }
        return LineResult{};
    };
}

std::optional<ImportOutcome> runImportPass(const ImportFile& file, const ImportTexts& texts,
                                           const LineStore& store) {
    FS_FUNC_ARGS("runImportPass", file.path());
    auto& ask = platform::prompter();
    const QString shownFile = QFileInfo(file.path()).fileName().toUpper();
    const auto progress = [&] {
        QString info = QStringLiteral("Record %1 of %2").arg(importLinesDone).arg(importLineTotal);
        if (texts.recordsWord) info += QStringLiteral(" records");
        showProgress(QStringLiteral("Import"), texts.importing + shownFile, info, importLinesDone);
    };

    // The counter is shared between passes, so a second pass over the same file has to start again
    // from 0.
    importLinesDone = 0;
    ImportOutcome outcome;
    QString badLines;
    int badCount = 0;
    QString firstBad;
    ProgressPacer pacer;
    CsvReader reader(file.bytes());
    CsvRecord record;
    for (;;) {
        // next() returns false both at the end of the file and at an unreadable line; only
        // problem() tells them apart.
        if (!reader.next(record)) {
            if (reader.problem().error == CsvError::None) break;
            // OK keeps what was stored before this line; the lines after it are not read. The paced
            // progress shows the lines handled before it while the question is open.
            progress();
            const int answer =
                ask.msgBox(QStringLiteral("There was a problem with line ") + QString::number(record.line) +
                               QStringLiteral(" of the input file. Its contents could not be "
                                              "understood!"),
                           texts.unreadableStyle);
            if (answer == platform::vbCancel) return std::nullopt;
            // A line number above 0 is what makes readToTheEnd() false. Leaving the loop rather
            // than returning means that bad lines met earlier still bring up the closing question.
            outcome.stoppedAt = record.line;
            break;
        }
        const QString first = record.field(0);
        const bool header = !texts.headerWord.isEmpty() && first.toLower() == texts.headerWord;
        if (record.line == 1 && !texts.headerWord.isEmpty() && !header) {
            ask.msgBox(texts.notHeaderText, platform::vbExclamation, texts.notHeaderTitle);
            return std::nullopt;
        }
        if (header) {
            // a header line, wherever it stands
        } else if (first.isEmpty()) {
            // Such a line is told to the user at once and counts as neither stored nor bad, so it
            // does not move the pass towards the limit.
            progress();
            ask.msgBox(texts.noDataText, platform::vbInformation, texts.noDataTitle);
        } else {
            const LineResult result = store(record);
            if (result.outcome == LineResult::Cancelled) return std::nullopt;
            if (result.outcome == LineResult::Stored) ++outcome.stored;
            if (result.outcome == LineResult::Bad) {
                badLines += QString::number(record.line) + u' ';
                ++badCount;
                // Only the first detail is kept; the messages list later bad lines by number
                // alone.
                if (firstBad.isEmpty()) firstBad = result.detail;
                // With the limit at 20, the 20th bad line lets the pass go on and the 21st ends it
                // at once, without reading the remaining lines.
                if (badCount > maxBadLines) {
                    progress();
                    ask.msgBox(texts.tooManyText + crlf2 + QStringLiteral("Lines: ") + badLines + crlf2 +
                                   firstBad,
                               platform::vbExclamation, texts.tooManyTitle);
                    return std::nullopt;
                }
            }
        }
        // Header, empty and bad lines count too, because importLineTotal counts lines of the file
        // and not rows stored.
        ++importLinesDone;
        if (pacer.due()) progress();
    }
    progress();
    if (badCount == 0) return outcome;
    // The good rows have already been executed inside the caller's transaction, so the answer only
    // decides whether they are kept. No is the default button, and it returns nothing so that the
    // caller rolls back.
    const bool importTheRest =
        ask.msgBox(QStringLiteral("The data on the following lines could not be imported") + crlf2 +
                       QStringLiteral("Lines: ") + badLines + crlf2 + firstBad + crlf2 +
                       QStringLiteral("Do you wish to import the rest anyway?"),
                   platform::vbYesNo + platform::vbExclamation + platform::vbDefaultButton2,
                   texts.questionTitle) == platform::vbYes;
    if (!importTheRest) return std::nullopt;
    return outcome;
}

} // namespace datafiles
