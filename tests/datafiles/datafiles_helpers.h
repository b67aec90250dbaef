#pragma once

#include "platform/ScriptedPrompter.h"
#include "platform/dao/Dao.h"
#include "support/QtPrinters.h"
#include "support/TestSupport.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <ostream>

// A scripted prompter that also notes the progress form's information line at each message box, as
// the user sees it while the box is open.
struct ProgressNotingPrompter : platform::ScriptedPrompter {
    QStringList progressAtMessages;
    int msgBox(const QString& prompt, int style, const QString& title) override;
};

// A copy of the shipped working database in a fresh folder, opened as the session's working database,
// with the program's names and folders pointed at it and a scripted prompter installed.
struct DataFilesFixture {
    testsupport::WorkDir dir;
    ProgressNotingPrompter prompts;
    platform::ScopedPrompter scoped{&prompts};

    DataFilesFixture();
    ~DataFilesFixture();

    platform::dao::Database& db();
    void exec(const QString& sql, const QVariantList& params = {});
    int count(const QString& table, const QString& where = {}, const QVariantList& params = {});
    QVariant value(const QString& sql, const QVariantList& params = {});
    // The rows of a query as texts, fields joined by "|", Null as "<null>".
    QStringList rows(const QString& sql, const QVariantList& params = {});

    // Options file lines ("Qld Pharmacy Code = QLD").
    void setOptions(const QByteArray& lines);
    QString commsLog() const; // the comms log's text so far

    // The titles and the texts of the message boxes asked so far.
    QStringList titles() const;
    QStringList texts() const;
};

// n products "P<i>" with codes 1000 + i, in department 1 + i % 20.
void addProducts(platform::dao::Database& db, int n);

// A 50-column product line: the code and the columns given by position, the rest empty.
QByteArray productLine(const QString& code, const QList<QPair<int, QString>>& columns = {});
QByteArray productHeaderLine();

// Runs the statements of an SQL source such as data/base_v0.sql into a new or existing database file
// (statements end with ";" at a line end, lines starting "--" are comments).
void loadSqlFile(const QString& dbPath, const QString& sqlPath);
