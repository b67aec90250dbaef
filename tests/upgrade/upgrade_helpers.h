#pragma once

#include "platform/dao/Dao.h"
#include "support/QtPrinters.h"

#include <QMap>
#include <QString>
#include <QStringList>

#include <ostream>

// Fixtures of the schema-upgrade tests: version-0 databases in the variants the cases need, a small
// reference database, and a text form of a database's catalogue for before/after comparisons.
namespace upgradetest {

struct V0Options {
    bool withFds = true;
    bool longKeyValues = true;       // DirectKey.KeyValue1..3 as Long (else already Text)
    bool longProductCodes = false;   // the first product's code has more than six digits
    bool mixedCaseMyobTable = false; // tblMYOBsalesTRANS held as "tblmyobsalestrans" with Long TransNumber
    bool sevenDigitRegister = false; // register 1234567 with a direct key and a PLU file entry (label 7)
    const char* departmentField = nullptr; // tblDepartments already holds this one of the KV-5800 fields
};

// A version-0 working database with a few rows in the tables the version steps convert.
void makeVersion0(const QString& path, const V0Options& options = {});
// The reference database "dbUpdates.mdb" with the key-function and key-group tables the ladder copies.
void makeReference(const QString& path);

// Every table with its fields (name, type, size, zero-length flag) and indexes, one line each, sorted.
QStringList catalogue(const QString& path);
// Rows of a query as text lines "a|b|c", Null as "<null>".
QStringList rows(const QString& path, const QString& sql);
int version(const QString& path);

// Makes the upgrade raise error 3000 with `text` when it reaches the checkpoint `code`.
void failAtCheckpoint(const QString& code, const QString& text);

// A file of data/ (the shipped databases' sources).
QString dataFile(const QString& name);
// Runs the statements of an SQL source of data/ (statements end with ";" at a line end, "--" comments).
void loadSqlFile(const QString& dbPath, const QString& sqlPath);
// Per table, its fields in order as "field TYPE size key" lines: from data/schema.tsv, and from a database.
QMap<QString, QStringList> schemaTable(const QString& tsvPath);
QMap<QString, QStringList> schemaOf(const QString& dbPath);

} // namespace upgradetest
