#include "datafiles/CsvImport.h"

#include "base/FailSafe.h"
#include "base/ProgramNames.h"
#include "database/Counts.h"
#include "database/NonCommsLog.h"
#include "database/Session.h"
#include "datafiles/DataFilesProgress.h"
#include "platform/Prompter.h"
#include "runstate/Progress.h"
#include "startup/LocalNames.h"

#include <QFile>
#include <QFileInfo>

namespace datafiles {

namespace {

constexpr int errFileNotFound = 53;
constexpr int errDialogCancelled = 32755;
constexpr int errPermissionDenied = 70;
constexpr int errPathFileAccess = 75;

const QString crlf2 = QStringLiteral("\r\n\r\n");

bool isStoreRefusal(int number) {
    return number == dao::errc::DuplicateKey || number == dao::errc::RequiredField;
}

QString storeRefusalText(const fs::RuntimeError& e) {
    if (e.number() == dao::errc::DuplicateKey)
        return QStringLiteral("a row with the same key is already stored");
    return e.description();
}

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

} // namespace

void reportImportFailure(const ImportTexts& texts, int number, const QString& path) {
    const QString& shortName = startup::programShortName;
    if (number == errDialogCancelled) {
        // the cancelled dialog is only logged
    } else if (number == errFileNotFound)
        platform::prompter().msgBox(shortName + texts.notFoundText + path.toUpper() + QStringLiteral(". "),
                                    platform::vbCritical, QStringLiteral("Error Opening File"));
    else
        platform::prompter().msgBox(shortName + QStringLiteral(" encountered error (") +
                                        QString::number(number) + QStringLiteral(") ") + texts.failedText,
                                    platform::vbCritical, shortName);
    startup::LogNonCommsMessage(texts.failedLog + QString::number(number) + u'.');
}

QString fileFilter(const QString& label, const QStringList& extensions) {
    QStringList patterns;
    for (const QString& e : extensions)
        patterns << QStringLiteral("*.") + e.toLower() << QStringLiteral("*.") + e.toUpper();
    return label + QStringLiteral(" (") + patterns.join(u' ') + u')';
}

void startImportProgress(const ImportTexts& texts) {
    int barMaximum = importLineTotal;
    comms::SetProgressBarStartValues(barMaximum);
    comms::ShowProgressForm(false);
    showProgress(QStringLiteral("Import"), texts.preparing, QString(), 0);
}

ImportProgressClosed::~ImportProgressClosed() {
    comms::ResetProgressForm(true);
}

void runImportCommand(const ImportCommand& command) {
    FS_SUB_ARGS("runImportCommand", command.dialogTitle);
    const QString path = platform::prompter().openFileName(
        {command.dialogTitle, command.dialogFolder, command.proposedName, command.filter});
    if (path.isEmpty()) {
        if (command.logCancel) reportImportFailure(command.texts(path), errDialogCancelled, path);
        return;
    }
    startup::ChangeDriveAndPath(startup::databaseFolder);

    const ImportTexts texts = command.texts(path);
    const ImportProgressClosed closed;
    ImportFile file;
    if (const int error = file.load(path)) return reportImportFailure(texts, error, path);
    if (!file.check(texts)) return;
    startImportProgress(texts);
    if (!file.confirmEmptying(texts)) return;
    {
        const database::BusyPointer busy;
        try {
            if (!command.import(file, texts)) return;
        } catch (const fs::RuntimeError& e) {
            return reportImportFailure(texts, e.number(), path);
        }
    }
    comms::ResetProgressForm(true);
    command.succeeded(file);
    database::UpdatePLUCountDisplay();
}

FieldTypes fieldTypesOf(dao::Database& db, const QString& table) {
    FieldTypes types;
    for (const dao::FieldInfo& f : db.tableDef(table).Fields())
        types.insert(f.name.toLower(), f);
    return types;
}

dao::FieldInfo fieldType(const FieldTypes& types, const QString& field) {
    const auto it = types.constFind(field.toLower());
    if (it != types.cend()) return *it;
    dao::FieldInfo f;
    f.name = field;
    return f;
}

void appendValue(const QString& text, const dao::FieldInfo& field, int column, BuiltRow& row) {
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

void buildColumns(const QList<ColumnRule>& rules, const CsvRecord& record, const InsertFields& fields,
                  qlonglong passDefault, BuiltRow& row) {
    for (int column = 0; column < rules.size() && row.ok(); ++column) {
        const ColumnRule& rule = rules[column];
        const QString text = record.field(column);
        const dao::FieldInfo& field = fields[column];
        switch (rule.kind) {
        case ColumnRule::AsRead:
            appendValue(text, field, column, row);
            break;
        case ColumnRule::EmptyGives:
        case ColumnRule::PassDefault:
            if (text.isEmpty())
                row.values.append(rule.kind == ColumnRule::PassDefault ? passDefault : rule.fallback);
            else
                appendValue(text, field, column, row);
            break;
        case ColumnRule::InRange:
        case ColumnRule::InRangeOnly:
        case ColumnRule::NumberElse: {
            const auto n = readNumber(text);
            if (!n && !text.isEmpty() && rule.kind == ColumnRule::InRangeOnly) {
                row.fail(column, valueProblemText(ValueProblem::NotANumber, field));
                break;
            }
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
    if (!info.exists() || !info.isFile()) return errFileNotFound;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return file.error() == QFileDevice::PermissionsError ? errPermissionDenied : errPathFileAccess;
    content = file.readAll();
    if (file.error() != QFileDevice::NoError) return errPathFileAccess;
    return 0;
}

bool ImportFile::check(const ImportTexts& texts) {
    FS_FUNC("ImportFile::check");
    CsvReader reader(content);
    CsvRecord record;
    recordCount = 0;
    dataRecords = 0;
    while (reader.next(record)) {
        ++recordCount;
        const QString first = record.field(0);
        const bool header = !texts.headerWord.isEmpty() && first.toLower() == texts.headerWord;
        if (recordCount == 1 && !texts.headerWord.isEmpty() && !header) {
            platform::prompter().msgBox(texts.notHeaderText, platform::vbExclamation, texts.notHeaderTitle);
            return false;
        }
        if (!header && !first.isEmpty()) ++dataRecords;
    }
    const CsvProblem& p = reader.problem();
    if (p.error != CsvError::None) {
        platform::prompter().msgBox(
            QStringLiteral("There was a problem with line ") + QString::number(p.line) +
                QStringLiteral(" of the input file. Its contents could not be understood!") + crlf2 +
                QStringLiteral("Field %1 (column %2): ").arg(p.field + 1).arg(p.column) +
                csvProblemText(p.error),
            texts.unreadableStyle);
        return false;
    }
    importLineTotal = recordCount;
    return true;
}

bool ImportFile::confirmEmptying(const ImportTexts& texts) const {
    if (dataRecords > 0) return true;
    return platform::prompter().msgBox(texts.emptyQuestion,
                                       platform::vbYesNo + platform::vbQuestion + platform::vbDefaultButton2,
                                       texts.emptyTitle) == platform::vbYes;
}

bool runImportPass(const ImportFile& file, const ImportTexts& texts, const RowBuilder& build,
                   dao::Statement& insert, const QStringList& columnNames) {
    FS_FUNC_ARGS("runImportPass", file.path());
    auto& ask = platform::prompter();
    const QString shownFile = QFileInfo(file.path()).fileName().toUpper();
    const auto progress = [&] {
        QString info = QStringLiteral("Record %1 of %2").arg(importLinesDone).arg(importLineTotal);
        if (texts.recordsWord) info += QStringLiteral(" records");
        showProgress(QStringLiteral("Import"), texts.importing + shownFile, info, importLinesDone);
    };

    importLinesDone = 0;
    QString badLines;
    int badCount = 0;
    QString firstBad;
    bool noDataShown = false;
    ProgressPacer pacer;
    CsvReader reader(file.bytes());
    CsvRecord record;
    while (reader.next(record)) {
        const QString first = record.field(0);
        if (!texts.headerWord.isEmpty() && first.toLower() == texts.headerWord) {
            // a header line, wherever it stands
        } else if (first.isEmpty()) {
            if (!noDataShown) ask.msgBox(texts.noDataText, platform::vbInformation, texts.noDataTitle);
            noDataShown = true;
        } else {
            QString detail;
            BuiltRow row = build(record);
            if (!row.ok()) {
                detail = badFieldDetail(record, row, columnNames);
            } else {
                try {
                    insert.execute(row.values);
                } catch (const fs::RuntimeError& e) {
                    if (!isStoreRefusal(e.number())) throw;
                    detail = badRowDetail(record, storeRefusalText(e));
                }
            }
            if (!detail.isEmpty()) {
                badLines += QString::number(record.line) + u' ';
                ++badCount;
                if (firstBad.isEmpty()) firstBad = detail;
                if (badCount > maxBadLines) {
                    ask.msgBox(texts.tooManyText + crlf2 + QStringLiteral("Lines: ") + badLines + crlf2 +
                                   firstBad,
                               platform::vbExclamation, texts.tooManyTitle);
                    return false;
                }
            }
        }
        ++importLinesDone;
        if (pacer.due()) progress();
    }
    progress();
    if (badCount == 0) return true;
    return ask.msgBox(QStringLiteral("The data on the following lines could not be imported") + crlf2 +
                          QStringLiteral("Lines: ") + badLines + crlf2 + firstBad + crlf2 +
                          QStringLiteral("Do you wish to import the rest anyway?"),
                      platform::vbYesNo + platform::vbExclamation + platform::vbDefaultButton2,
                      texts.questionTitle) == platform::vbYes;
}

} // namespace datafiles
