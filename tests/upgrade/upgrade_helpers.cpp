/*
 * Creates small databases through the DAO layer, runs SQL files into them, and turns a database's
 * tables, rows and version into plain text that tests can compare. The makers and readers take a
 * path, open their own workspace and are done with the database before they return, so a caller
 * can hand the same file to the upgrade next. catalogue suits before-and-after comparisons of one
 * database, while schemaOf and schemaTable give one line format for a database and for a TSV file.
 * failAtCheckpoint differs from the rest: it sets a process-wide hook that stays until it is
 * replaced.
 */
#include "upgrade_helpers.h"

#include "base/FailSafe.h"
#include "database/upgrade/UpgradeSupport.h"

#include <QFile>
#include <QStringList>

#include <algorithm>

namespace upgradetest {

namespace {

// Both ends are included: base "F", 1 to 47 and "Size SMALLINT" give "F1Size SMALLINT, F2Size
// SMALLINT" and so on up to F47Size. If from is greater than to, the result is empty.
QString numbered(const QString& base, int from, int to, const QString& suffixAndType) {
    QStringList cols;
    for (int i = from; i <= to; ++i)
        cols << base + QString::number(i) + suffixAndType;
    return cols.join(QStringLiteral(", "));
}

// Creates FreeKeyFunction<code> and fills it, with the code itself as RegType in each row.
// KeyValue is the primary key, so the list must not hold the same value twice. With withSkg the
// table gets a further SKG column, set to 99 in each row.
void keyFunctionTable(platform::dao::Database& db, int code, const QList<QPair<int, QString>>& keys,
                      bool withSkg = false) {
    const QString t = QStringLiteral("FreeKeyFunction%1").arg(code);
    db.Execute(QStringLiteral("CREATE TABLE %1 (RegType SMALLINT, KeyFunction TEXT(30), KeyValue LONG%2, "
                              "CONSTRAINT MyFieldConstraint PRIMARY KEY (KeyValue))")
                   .arg(t, withSkg ? QStringLiteral(", SKG LONG") : QString()));
    for (const auto& [value, name] : keys) {
        if (withSkg)
            db.Execute(
                QStringLiteral("INSERT INTO %1 (RegType, KeyFunction, KeyValue, SKG) VALUES (?, ?, ?, ?)")
                    .arg(t),
                {code, name, value, 99});
        else
            db.Execute(
                QStringLiteral("INSERT INTO %1 (RegType, KeyFunction, KeyValue) VALUES (?, ?, ?)").arg(t),
                {code, name, value});
    }
}

// The two rows cover both states of the YESNO column, where 0 is false and -1 is true.
void keyGroupTable(platform::dao::Database& db, const QString& name) {
    db.Execute(
        QStringLiteral("CREATE TABLE %1 (SKG LONG, Description TEXT(30), SKGt TEXT(30), TavikSmart YESNO)")
            .arg(name));
    db.Execute(QStringLiteral("INSERT INTO %1 VALUES (30, 'Credits', 'C', 0)").arg(name));
    db.Execute(QStringLiteral("INSERT INTO %1 VALUES (62, 'Members', 'M', -1)").arg(name));
}

// Keeps Null apart from an empty text, which would otherwise look the same in a joined row.
QString text(const QVariant& v) {
    return v.isNull() ? QStringLiteral("<null>") : v.toString();
}

} // namespace

// Tables are created before the rows that go into them, and the options either change a column's
// type, add rows or add a table or column. sevenDigitRegister needs withFds, because one of its
// rows goes into fds. Expected values in the tests are worked out from the rows written here, so a
// changed row can break a case far away.
void makeVersion0(const QString& path, const V0Options& o) {
    platform::dao::Workspace ws;
    platform::dao::Database db = ws.CreateDatabase(path);
    const QString keyValueType = o.longKeyValues ? QStringLiteral("LONG") : QStringLiteral("TEXT(10)");
    db.Execute(
        QStringLiteral("CREATE TABLE DirectKey (RegisterNumber LONG, RegType SMALLINT, KeyNumber SMALLINT, "
                       "KeyType1 SMALLINT, KeyValue1 %1, KeyType2 SMALLINT, KeyValue2 %1, KeyType3 SMALLINT, "
                       "KeyValue3 %1, Description TEXT(20))")
            .arg(keyValueType));
    db.Execute(QStringLiteral("CREATE INDEX KeyValueIdx ON DirectKey (KeyValue1)"));
    db.Execute(QStringLiteral("INSERT INTO DirectKey VALUES (12, 370, 1, 2, 123, 0, 0, 1, 5, 'Key one')"));
    // This key has Nulls in the first value and the description, so the conversion meets gaps as
    // well as complete keys; the row for register 7 leaves its second and third pairs Null.
    db.Execute(QStringLiteral("INSERT INTO DirectKey VALUES (12, 370, 2, 2, NULL, 7, 9, 2, 42, NULL)"));
    db.Execute(
        QStringLiteral("INSERT INTO DirectKey VALUES (7, 360, 1, 2, 77, NULL, NULL, NULL, NULL, 'Seven')"));

    db.Execute(
        QStringLiteral("CREATE TABLE tblRegisterTypes (RegisterCode SMALLINT, registerType TEXT(30))"));
    // Code 892 appears twice on purpose of the data: the table has no key or unique index at
    // version 0, so both rows can be stored.
    for (const auto& [code, name] : QList<QPair<int, QString>>{
             {370, "Tavik MC-B370"}, {892, "Old 892"}, {892, "Old 892 again"}, {870, "Tavik MC-B870"}})
        db.Execute(QStringLiteral("INSERT INTO tblRegisterTypes VALUES (?, ?)"), {code, name});

    db.Execute(QStringLiteral("CREATE TABLE Defaults (PortNumber SMALLINT, baudrate LONG, parity TEXT(1), "
                              "databits SMALLINT, stopbits SMALLINT, CommsLog YESNO, logowidth TEXT(5), "
                              "retries TEXT(5))"));
    db.Execute(QStringLiteral("INSERT INTO Defaults VALUES (1, 9600, 'E', 7, 1, NULL, '24', '3')"));

    keyFunctionTable(db, 240, {{256, "CASH"}});
    keyFunctionTable(db, 260,
                     {{10241, "CLK#"}, {6918, "AUTO6"}, {6920, "AUTO8"}, {6922, "AUTO10"}, {256, "CASH"}});
    keyFunctionTable(db, 370, {{256, "CASH"}, {7689, "CREDIT 9"}});
    keyFunctionTable(db, 371, {{256, "CASH"}});
    // The value 65535 does not fit a SMALLINT, which ends at 32767; KeyValue is a LONG in these
    // tables.
    keyFunctionTable(db, 870, {{65535, "OLD INHIBIT"}});
    keyFunctionTable(db, 871, {{256, "CASH"}});

    db.Execute(
        QStringLiteral("CREATE TABLE FuncText (RegisterNumber LONG, RegType SMALLINT, FuncNumber SMALLINT, "
                       "FuncText TEXT(20))"));
    db.Execute(QStringLiteral("INSERT INTO FuncText VALUES (12, 370, 1, 'TOTAL')"));
    db.Execute(QStringLiteral("CREATE TABLE KeyTypeDescription (KeyType SMALLINT, KeyTypeDesc TEXT(20))"));
    db.Execute(QStringLiteral("CREATE TABLE Registers (regnum LONG, regtype SMALLINT, modified YESNO, "
                              "RegName TEXT(20))"));
    db.Execute(QStringLiteral("INSERT INTO Registers VALUES (12, 370, -1, 'Bar')"));
    db.Execute(QStringLiteral("INSERT INTO Registers VALUES (7, 360, 0, 'Till')"));
    db.Execute(QStringLiteral(
        "CREATE TABLE tblLogoText (RegisterNumber LONG, RegType SMALLINT, LineNumber SMALLINT, "
        "LogoText TEXT(40))"));
    // The brackets are needed because "#" is not allowed in a bare field name.
    db.Execute(QStringLiteral("CREATE TABLE tblDepartments ([Dept#] SMALLINT, Description TEXT(20), "
                              "Program SMALLINT, Tax1 SMALLINT, Tax2 SMALLINT, TareTable SMALLINT)"));
    db.Execute(QStringLiteral("INSERT INTO tblDepartments VALUES (1, 'Food', 165, 0, 0, 90)"));
    db.Execute(QStringLiteral("INSERT INTO tblDepartments VALUES (2, NULL, NULL, 0, 0, NULL)"));
    // A null departmentField leaves the table as it is. Otherwise that one column is there before
    // the ladder starts; KeyAttribute is numeric and any other name becomes a text column. qstrcmp
    // compares the characters, where == would compare pointers.
    if (o.departmentField)
        db.Execute(QStringLiteral("ALTER TABLE tblDepartments ADD COLUMN %1 %2")
                       .arg(QString::fromLatin1(o.departmentField),
                            qstrcmp(o.departmentField, "KeyAttribute") == 0 ? QStringLiteral("SMALLINT")
                                                                            : QStringLiteral("TEXT(20)")));

    db.Execute(QStringLiteral("CREATE TABLE tblPluRetail (Code TEXT(14), Code14 TEXT(14), Barcode TEXT(14), "
                              "Description TEXT(20), [Dept#] SMALLINT, Price1 CURRENCY, Program SMALLINT, "
                              "TareTable SMALLINT, HourlyGroupNo LONG)"));
    db.Execute(QStringLiteral("CREATE UNIQUE INDEX CodeIdx ON tblPluRetail (Code)"));
    db.Execute(QStringLiteral("CREATE INDEX CodeDesc ON tblPluRetail (Code, Description)"));
    db.Execute(QStringLiteral("CREATE INDEX Barcode ON tblPluRetail (Barcode)"));
    if (o.longProductCodes)
        db.Execute(QStringLiteral(
            "INSERT INTO tblPluRetail VALUES ('123456789012', NULL, NULL, 'Long', 1, 1, 0, 0, 0)"));
    // 182 is 0xB6, and 10203 stands for the hourly groups 1, 2 and 3 once it is padded to 010203
    // and cut into pairs.
    db.Execute(
        QStringLiteral("INSERT INTO tblPluRetail VALUES ('42', NULL, NULL, 'Cola', 1, 2.5, 182, 9, 10203)"));
    // A product without a code still has to be converted. Its number 121314 gives the pairs 12, 13
    // and 14, which read as hex are 18, 19 and 20.
    db.Execute(QStringLiteral(
        "INSERT INTO tblPluRetail VALUES (NULL, NULL, NULL, 'No code', 1, 0, NULL, NULL, 121314)"));

    if (o.withFds) {
        db.Execute(
            QStringLiteral("CREATE TABLE fds (RegisterNumber LONG, RegType SMALLINT, FileNumber SMALLINT, "
                           "NumFields SMALLINT, NumRecords SMALLINT, LabelSize SMALLINT, ") +
            numbered(QStringLiteral("F"), 1, 47, QStringLiteral("Size SMALLINT")) + QStringLiteral(")"));
        db.Execute(QStringLiteral("CREATE INDEX NumRecords ON fds (NumRecords)"));
        // Only the first six columns are named, so F1Size to F47Size stay Null. The label size 3
        // in the entry for file 17 is what version 12 uses for the length of this register's key
        // codes.
        db.Execute(
            QStringLiteral("INSERT INTO fds (RegisterNumber, RegType, FileNumber, NumFields, NumRecords, "
                           "LabelSize) VALUES (12, 370, 17, 10, 2000, 3)"));
    }
    // The number has seven digits, one more than the six-character register numbers the version
    // tests use, and its label size of 7 differs from the 3 of register 12.
    if (o.sevenDigitRegister) {
        db.Execute(QStringLiteral("INSERT INTO Registers VALUES (1234567, 380, 0, 'Long')"));
        db.Execute(
            QStringLiteral("INSERT INTO DirectKey VALUES (1234567, 380, 1, 2, 123, 0, 0, 1, 5, 'Long')"));
        db.Execute(
            QStringLiteral("INSERT INTO fds (RegisterNumber, RegType, FileNumber, NumFields, NumRecords, "
                           "LabelSize) VALUES (1234567, 380, 17, 10, 500, 7)"));
    }
    db.Execute(QStringLiteral("CREATE TABLE CondimentHeader (CondoTable SMALLINT)"));
    if (o.mixedCaseMyobTable) {
        db.Execute(QStringLiteral("CREATE TABLE tblmyobsalestrans (RegisterNumber LONG, TransNumber LONG, "
                                  "SaleQty DOUBLE, SaleDlrs CURRENCY)"));
        db.Execute(QStringLiteral("INSERT INTO tblmyobsalestrans VALUES (12, 4711, 1, 2)"));
    }
    db.Close();
}

// The table codes here do not overlap with those makeVersion0 creates, so copying them into a
// fresh version-0 database meets no table of the same name.
void makeReference(const QString& path) {
    platform::dao::Workspace ws;
    platform::dao::Database db = ws.CreateDatabase(path);
    // The code is part of the CASH text, for example "CASH 380", so a copied row shows which table
    // it came from.
    for (int code : {244, 350, 380, 872, 890})
        keyFunctionTable(db, code, {{256, QStringLiteral("CASH %1").arg(code)}, {7689, "CREDIT 9"}});
    for (int code : {107, 130, 891, 5800, 5801})
        keyFunctionTable(db, code, {{255, "LOW"}, {256, "CASH"}, {7689, "CREDIT 9"}});
    keyFunctionTable(db, 160, {{256, "CASH"}}, true);
    for (const char* name : {"SKGs", "SKGb", "SKG160", "SKG130"})
        keyGroupTable(db, QString::fromLatin1(name));
    db.Close();
}

// A table gives a line such as "Registers: regnum 4/4", with type and size as numbers, and an
// index one such as "tblPluRetail index CodeIdx(Code) unique". Fields keep their order within the
// line, so a moved field counts as a change. Queries and relations start with their own word,
// which lets a caller filter for them.
QStringList catalogue(const QString& path) {
    platform::dao::Workspace ws;
    platform::dao::Database db = ws.OpenDatabase(path);
    QStringList out;
    for (const auto& td : db.TableDefs()) {
        if (td.isSystem()) continue;
        QStringList fields;
        for (const auto& f : td.Fields())
            fields << QStringLiteral("%1 %2/%3%4")
                          .arg(f.name)
                          .arg(f.type)
                          .arg(f.size)
                          .arg(f.allowZeroLength ? "z" : "");
        out << td.Name() + QStringLiteral(": ") + fields.join(QStringLiteral(", "));
        for (const auto& ix : td.Indexes()) {
            QStringList names;
            for (const auto& f : ix.fields)
                names << f.name;
            out << td.Name() + QStringLiteral(" index ") + ix.name + QStringLiteral("(") +
                       names.join(QStringLiteral(",")) + QStringLiteral(")") +
                       (ix.primary ? " primary" : "") + (ix.unique ? " unique" : "");
        }
    }
    for (const auto& q : db.QueryDefs())
        out << QStringLiteral("query ") + q.name;
    for (const auto& r : db.Relations())
        out << QStringLiteral("relation ") + r.name;
    // Sorting makes two catalogues equal whatever order the collections were listed in.
    std::sort(out.begin(), out.end());
    db.Close();
    return out;
}

// The query is wrapped as a subquery, so it must be a single SELECT without a closing semicolon.
// No rows give an empty list, and a "|" inside a value is not escaped.
QStringList rows(const QString& path, const QString& sql) {
    platform::dao::Workspace ws;
    platform::dao::Database db = ws.OpenDatabase(path);
    platform::dao::Recordset rs =
        db.OpenRecordset(QStringLiteral("SELECT * FROM (") + sql + QStringLiteral(")"));
    QStringList out;
    for (; !rs.eof(); rs.MoveNext()) {
        QStringList cells;
        for (int i = 0; i < rs.fieldCount(); ++i)
            cells << text(rs.value(i));
        out << cells.join(QLatin1Char('|'));
    }
    rs.Close();
    db.Close();
    return out;
}

// Returns 0 both when the DatabaseVersion table is missing, as in a fresh version-0 database, and
// when it has no row.
int version(const QString& path) {
    {
        // The inner block lets go of this connection before rows opens the same file again.
        platform::dao::Workspace ws;
        platform::dao::Database db = ws.OpenDatabase(path);
        if (!db.tableExists(QStringLiteral("DatabaseVersion"))) return 0;
    }
    const QStringList r = rows(path, QStringLiteral("SELECT DatabaseVersionNumber FROM DatabaseVersion"));
    return r.isEmpty() ? 0 : r.first().toInt();
}

// The code has to match in full: "db1" does not fire at "db1-CRNFTT" or "db11". The hook outlives
// this call, so it captures copies of both texts, and it keeps firing until setFaultHook is given
// an empty one.
void failAtCheckpoint(const QString& code, const QString& text) {
    database::upgrade::setFaultHook([code, text](const QString& c) {
        if (c == code) base::raise(3000, text);
    });
}

QString dataFile(const QString& name) {
    // PALQUIN_FIXTURES must be defined as a string literal by the build, because it is joined to
    // the rest of the path at compile time.
    return QStringLiteral(PALQUIN_FIXTURES "/../../data/") + name;
}

// The source is opened first, so an unreadable file throws before a database is created. An
// existing database is added to and not replaced.
void loadSqlFile(const QString& dbPath, const QString& sqlPath) {
    QFile f(sqlPath);
    if (!f.open(QIODevice::ReadOnly)) throw std::runtime_error("cannot read " + sqlPath.toStdString());
    platform::dao::Workspace ws;
    platform::dao::Database db = QFile::exists(dbPath) ? ws.OpenDatabase(dbPath) : ws.CreateDatabase(dbPath);
    QString statement;
    for (const QString& line : QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'))) {
        // Comment lines are dropped before the semicolon test, otherwise a comment ending in ";"
        // would close the statement being collected.
        if (line.trimmed().startsWith(QLatin1String("--"))) continue;
        statement += line + QLatin1Char('\n');
        if (line.trimmed().endsWith(QLatin1Char(';'))) {
            // Trimming comes first because the text ends in a newline; only then is the last
            // character the semicolon that chopped(1) removes. A statement is run only once its
            // closing semicolon is reached.
            db.Execute(statement.trimmed().chopped(1));
            statement.clear();
        }
    }
    db.Close();
}

namespace {
// The words have to match the type column of schema.tsv. A type not listed comes out as "TYPE"
// with its number, so it appears in a failed comparison and is not lost.
QString typeWord(platform::dao::DataType t) {
    switch (t) {
    case platform::dao::dbBoolean:
        return QStringLiteral("YESNO");
    case platform::dao::dbByte:
        return QStringLiteral("BYTE");
    case platform::dao::dbInteger:
        return QStringLiteral("SMALLINT");
    case platform::dao::dbLong:
        return QStringLiteral("LONG");
    case platform::dao::dbCurrency:
        return QStringLiteral("CURRENCY");
    case platform::dao::dbSingle:
        return QStringLiteral("SINGLE");
    case platform::dao::dbDouble:
        return QStringLiteral("DOUBLE");
    case platform::dao::dbDate:
        return QStringLiteral("DATETIME");
    case platform::dao::dbText:
        return QStringLiteral("TEXT");
    case platform::dao::dbMemo:
        return QStringLiteral("LONGTEXT");
    default:
        return QStringLiteral("TYPE%1").arg(int(t));
    }
}
} // namespace

QMap<QString, QStringList> schemaTable(const QString& tsvPath) {
    QFile f(tsvPath);
    if (!f.open(QIODevice::ReadOnly)) throw std::runtime_error("cannot read " + tsvPath.toStdString());
    QMap<QString, QStringList> out;
    bool header = true;
    for (const QString& line : QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'))) {
        // Comments and blank lines are skipped before the header test, so the header is the first
        // line with content even when comments stand above it.
        if (line.startsWith(QLatin1Char('#')) || line.trimmed().isEmpty()) continue;
        if (header) {
            header = false; // the column names
            continue;
        }
        // value() gives an empty text for a column the line does not have, and simplified() closes
        // the gaps that empty columns leave, so a field without size or key becomes just "Program
        // SMALLINT".
        const QStringList c = line.split(QLatin1Char('\t'));
        out[c.value(0)]
            << QStringLiteral("%1 %2 %3 %4").arg(c.value(1), c.value(2), c.value(3), c.value(4)).simplified();
    }
    return out;
}

// Must produce the same text as schemaTable for the same field. For instance, Code in the
// version-0 product table reads "Code TEXT 14 UQ(CodeIdx)".
QMap<QString, QStringList> schemaOf(const QString& dbPath) {
    platform::dao::Workspace ws;
    platform::dao::Database db = ws.OpenDatabase(dbPath);
    QMap<QString, QStringList> out;
    for (const auto& td : db.TableDefs()) {
        if (td.isSystem()) continue;
        const QList<platform::dao::IndexInfo> indexes = td.Indexes();
        for (const auto& f : td.Fields()) {
            QString key;
            for (const auto& ix : indexes) {
                // Plain indexes leave no mark in the key column. If a field belongs to several
                // unique indexes, the last one listed is shown.
                if (!ix.unique) continue;
                for (const auto& ixf : ix.fields)
                    if (ixf.name.compare(f.name, Qt::CaseInsensitive) == 0)
                        key = (ix.primary ? QStringLiteral("PK(") : QStringLiteral("UQ(")) + ix.name +
                              QLatin1Char(')');
            }
            // Only text fields carry a size; for the others the type word already settles it.
            const QString size = f.type == platform::dao::dbText ? QString::number(f.size) : QString();
            out[td.Name()]
                << QStringLiteral("%1 %2 %3 %4").arg(f.name, typeWord(f.type), size, key).simplified();
        }
    }
    db.Close();
    return out;
}

} // namespace upgradetest
