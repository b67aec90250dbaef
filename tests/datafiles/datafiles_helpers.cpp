/*
 * Gives a test its own working copy of the database and short ways to query it. The constructor
 * copies the file, points the program's global names and paths at the copy's folder and then opens
 * it; the destructor closes the log and the database and resets the shared workspace and progress
 * form. Because this state is global, one fixture may be live at a time. The free functions build
 * products and CSV lines and run SQL source files without needing a fixture.
 */
#include "datafiles_helpers.h"

#include "base/Config.h"
#include "base/ProgramNames.h"
#include "database/CommsLog.h"
#include "database/Session.h"
#include "datafiles/CsvCodec.h"
#include "datafiles/ProductCsv.h"
#include "runstate/Progress.h"

#include <QBuffer>
#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

// The line is read before the scripted answer is given, so entry i belongs to the i-th message
// box.
int ProgressNotingPrompter::msgBox(const QString& prompt, int style, const QString& title) {
    progressAtMessages << runstate::ProgressForm::instance().info();
    return ScriptedPrompter::msgBox(prompt, style, title);
}

DataFilesFixture::DataFilesFixture() {
    const QString copy = dir.file(QStringLiteral("Palquin.mdb"));
    EXPECT_TRUE(QFile::copy(QDir(testsupport::binDir()).filePath(QStringLiteral("Palquin.mdb")), copy));
    // QFile::copy carries the source's permissions over, so a read-only source would otherwise
    // give a copy that cannot be written.
    QFile::setPermissions(copy, QFile::ReadOwner | QFile::WriteOwner);
    base::databasePath = copy;
    base::databaseFolder = dir.path();
    base::programFolder = dir.path();
    base::programShortName = QStringLiteral("Palquin");
    base::programDisplayName = QStringLiteral("Palquin Link");
    base::programFamilyName = QStringLiteral("Palquin");
    base::versionText = QStringLiteral("2.01 [build 0007]");
    database::commsLogPath = QStringLiteral("PalquinLog.Txt");
    database::WantToCommsLog = false;
    setOptions({});
    // Whatever an earlier test left open is closed and the workspace replaced before the new copy
    // is opened.
    database::CloseTavikDbase();
    database::dbWorkspace = platform::dao::Workspace();
    EXPECT_TRUE(database::OpenTavikDbase(false));
}

DataFilesFixture::~DataFilesFixture() {
    // This body runs before the member dir is destroyed, so log and database are closed first.
    database::CloseTheLogFile();
    database::CloseTavikDbase();
    database::dbWorkspace = platform::dao::Workspace();
    runstate::ResetProgressForm(true);
}

platform::dao::Database& DataFilesFixture::db() {
    return database::dbWorking;
}

void DataFilesFixture::exec(const QString& sql, const QVariantList& params) {
    db().Execute(sql, params);
}

int DataFilesFixture::count(const QString& table, const QString& where, const QVariantList& params) {
    QString sql = QStringLiteral("SELECT count(*) FROM ") + table;
    if (!where.isEmpty()) sql += QStringLiteral(" WHERE ") + where;
    return db().scalar(sql, params).toInt();
}

QVariant DataFilesFixture::value(const QString& sql, const QVariantList& params) {
    return db().scalar(sql, params);
}

QStringList DataFilesFixture::rows(const QString& sql, const QVariantList& params) {
    QStringList out;
    platform::dao::Recordset rs = db().OpenRecordset(sql, params);
    for (; !rs.eof(); rs.MoveNext()) {
        QStringList fields;
        for (int i = 0; i < rs.fieldCount(); ++i) {
            const QVariant v = rs.value(i);
            // Null and empty text stay apart: a row of 1, Null and an empty text becomes
            // "1|<null>|".
            fields << (v.isNull() ? QStringLiteral("<null>") : v.toString());
        }
        out << fields.join(u'|');
    }
    return out;
}

void DataFilesFixture::setOptions(const QByteArray& lines) {
    // QBuffer works on a modifiable byte array, hence the copy of the const argument.
    QByteArray bytes = lines;
    QBuffer device(&bytes);
    device.open(QIODevice::ReadOnly);
    EXPECT_TRUE(base::readConfigDevice(device, false, QStringLiteral("Palquin.cfg")));
}

QString DataFilesFixture::commsLog() const {
    return QString::fromLatin1(dir.read(QStringLiteral("PalquinLog.Txt")));
}

QStringList DataFilesFixture::titles() const {
    QStringList out;
    for (const auto& m : prompts.messages())
        out << m.title;
    return out;
}

QStringList DataFilesFixture::texts() const {
    QStringList out;
    for (const auto& m : prompts.messages())
        out << m.prompt;
    return out;
}

// For i = 21 the row has Code 1021, Code14 00000000001021 (the last 14 characters of the padded
// text), department 2 and the name P21. n must be at least 1, since the recursion emits i = 0
// before it tests the limit.
void addProducts(platform::dao::Database& db, int n) {
    // One set-based statement: tests add up to 100,000 products.
    db.Execute(
        QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i + 1 < ?) "
                       "INSERT INTO tblPluRetail (Code, Code14, DeptNum, Description1, Price1) "
                       "SELECT 1000 + i, substr('00000000000000' || (1000 + i), -14), 1 + i % 20, 'P' || i, "
                       "1.25 FROM n"),
        {n});
}

// Positions run from 0 to 49; a column given for position 0 replaces the code.
QByteArray productLine(const QString& code, const QList<QPair<int, QString>>& columns) {
    QStringList fields(50);
    fields[0] = code;
    for (const auto& [i, text] : columns)
        fields[i] = text;
    QByteArray out;
    (void)datafiles::appendCsvRecord(out, fields);
    return out;
}

QByteArray productHeaderLine() {
    QByteArray out;
    (void)datafiles::appendCsvRecord(out, datafiles::productHeaders());
    return out;
}

void loadSqlFile(const QString& dbPath, const QString& sqlPath) {
    QFile f(sqlPath);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << sqlPath.toStdString();
    platform::dao::Workspace ws;
    platform::dao::Database db = QFile::exists(dbPath) ? ws.OpenDatabase(dbPath) : ws.CreateDatabase(dbPath);
    QString statement;
    for (const QString& line : QString::fromUtf8(f.readAll()).split(u'\n')) {
        // Comment lines are dropped before gathering, so they may also stand inside a statement.
        if (line.trimmed().startsWith(QLatin1String("--"))) continue;
        statement += line + u'\n';
        // A semicolon ends a statement only as the last character of a line, so one in the middle
        // of a line is kept as text. Whatever follows the last such line is never run.
        if (line.trimmed().endsWith(u';')) {
            db.Execute(statement.trimmed().chopped(1));
            statement.clear();
        }
    }
    db.Close();
}
