/*
 * Builds databases in a work directory and checks what the DAO layer reports about their tables,
 * fields, indexes, relations and stored queries. The first tests create a schema through DDL text
 * or TableDef calls, then open the file again and compare what the new handle reads with what was
 * asked for. The later ones alter existing tables, by single field changes or by one RewriteRows
 * call, and check the resulting catalogue, rows and file contents. Refused changes are expected as
 * error numbers returned by errorOf, and several tests go on using the same table after a refusal.
 */
#include "platform/dao/Dao.h"

#include "dao_helpers.h"
#include "support/TestSupport.h"

#include <QFile>

#include <gtest/gtest.h>

using namespace platform::dao;

namespace {

// GoogleTest builds a new fixture for each test, so a test has to call CreateDatabase before it
// can open this path. The directory must stay declared above the path, because members are
// initialised in declaration order and the path is made from it.
struct DaoCatalog : ::testing::Test {
    testsupport::WorkDir dir;
    QString path = dir.file(QStringLiteral("Palquin.mdb"));
};

// Fetches the table definition afresh on each call, so the answer does not depend on a TableDef
// the test has been holding.
FieldInfo fieldOf(const Database& db, const QString& table, const QString& field) {
    return db.tableDef(table).field(field);
}

} // namespace

TEST_F(DaoCatalog, AccessDdlTypesSurviveReopen) {
    {
        // The inner scope ends the first workspace and database before the file is opened again,
        // so the checks below cannot lean on objects still held from the creation.
        Workspace ws;
        Database db = ws.CreateDatabase(path);
        // Several type words lead to one stored type: SMALLINT and SHORT are the 16-bit integer,
        // LONG and INTEGER the 32-bit one, YESNO and BIT the Boolean, LONGTEXT and MEMO the memo.
        // TEXT without a length gets 255.
        db.Execute(QStringLiteral(
            "CREATE TABLE t (f TEXT(20) NOT NULL, g LONG, h SMALLINT, i BYTE, j YESNO, k CURRENCY, l DOUBLE, "
            "m SINGLE, n DATETIME, o LONGTEXT, o2 MEMO, p COUNTER, q LONGBINARY, r INTEGER, s SHORT, u BIT, "
            "v TEXT, CONSTRAINT PrimaryKey PRIMARY KEY (f, g))"));
        db.Close();
    }
    Workspace ws;
    Database db = ws.OpenDatabase(path);
    const QList<FieldInfo> fields = db.tableDef(QStringLiteral("t")).Fields();
    struct Want {
        const char* name;
        DataType type;
        int size;
    };
    // Listed in the column order of the CREATE TABLE statement, since the loop pairs both lists by
    // position. Numeric sizes are bytes, a text size is the declared length, and the memo and long
    // binary types report 0. A column added above needs its entry at the same place here.
    const Want want[] = {{"f", dbText, 20},      {"g", dbLong, 4},    {"h", dbInteger, 2},
                         {"i", dbByte, 1},       {"j", dbBoolean, 1}, {"k", dbCurrency, 8},
                         {"l", dbDouble, 8},     {"m", dbSingle, 4},  {"n", dbDate, 8},
                         {"o", dbMemo, 0},       {"o2", dbMemo, 0},   {"p", dbLong, 4},
                         {"q", dbLongBinary, 0}, {"r", dbLong, 4},    {"s", dbInteger, 2},
                         {"u", dbBoolean, 1},    {"v", dbText, 255}};
    // Stops the test on a different count, because the loop would otherwise index past the end of
    // the shorter array.
    ASSERT_EQ(fields.size(), int(std::size(want)));
    for (int i = 0; i < fields.size(); ++i) {
        SCOPED_TRACE(want[i].name);
        EXPECT_EQ(fields[i].name, QString::fromLatin1(want[i].name));
        EXPECT_EQ(fields[i].type, want[i].type);
        EXPECT_EQ(fields[i].size, want[i].size);
        // Ordinal positions count from 0.
        EXPECT_EQ(fields[i].ordinalPosition, i);
    }
    // Position 0 is f, declared NOT NULL, and position 11 is p, the COUNTER. A counter reports the
    // type dbLong, so the autoIncrement flag is what tells it from a plain LONG.
    EXPECT_TRUE(fields[0].required);
    EXPECT_TRUE(fields[11].autoIncrement);
    // The table was created as t; asking for T shows that table names are found regardless of
    // case.
    const QList<IndexInfo> indexes = db.tableDef(QStringLiteral("T")).Indexes();
    ASSERT_EQ(indexes.size(), 1);
    EXPECT_EQ(indexes[0].name, QStringLiteral("PrimaryKey"));
    EXPECT_TRUE(indexes[0].primary);
    // The two-column key comes back as one index whose fields keep the order of the constraint, f
    // before g.
    ASSERT_EQ(indexes[0].fields.size(), 2);
    EXPECT_EQ(indexes[0].fields[1].name, QStringLiteral("g"));
}

// The same word means two widths: the constant dbInteger is a 16-bit field, while INTEGER in DDL
// text makes a 32-bit dbLong. Mixing the two routes up would change the stored type.
TEST_F(DaoCatalog, AppendedIntegerIsSixteenBitAndSqlLongIsThirtyTwo) {
    Workspace ws;
    Database db = ws.CreateDatabase(path);
    db.Execute(QStringLiteral("CREATE TABLE tblPluRetail (Code TEXT(14), Price LONG)"));
    TableDef td = db.tableDef(QStringLiteral("tblPluRetail"));
    td.AppendField({QStringLiteral("Qty"), dbInteger});
    // A text size of 0 asks for the default, read back below as 255. The last value allows
    // zero-length strings, which the Code column made by DDL does not.
    td.AppendField({QStringLiteral("Note"), dbText, 0, true});
    db.Execute(QStringLiteral("ALTER TABLE tblPluRetail ADD COLUMN Big INTEGER"));
    db.Close();

    Database again = ws.OpenDatabase(path);
    EXPECT_EQ(fieldOf(again, QStringLiteral("tblPluRetail"), QStringLiteral("Qty")).type, dbInteger);
    EXPECT_EQ(fieldOf(again, QStringLiteral("tblPluRetail"), QStringLiteral("Qty")).size, 2);
    EXPECT_EQ(fieldOf(again, QStringLiteral("tblPluRetail"), QStringLiteral("Big")).type, dbLong);
    EXPECT_EQ(fieldOf(again, QStringLiteral("tblPluRetail"), QStringLiteral("Price")).type, dbLong);
    const FieldInfo note = fieldOf(again, QStringLiteral("tblPluRetail"), QStringLiteral("Note"));
    EXPECT_TRUE(note.allowZeroLength);
    EXPECT_EQ(note.size, 255);
    EXPECT_FALSE(fieldOf(again, QStringLiteral("tblPluRetail"), QStringLiteral("Code")).allowZeroLength);
    // Fields added later follow the existing ones in the order they were added, whether they came
    // from AppendField or from ALTER TABLE.
    QStringList order;
    for (const FieldInfo& f : again.tableDef(QStringLiteral("tblPluRetail")).Fields())
        order << f.name;
    EXPECT_EQ(order.join(','), QStringLiteral("Code,Price,Qty,Note,Big"));
}

TEST_F(DaoCatalog, IndexesRelationsAndQueriesSurviveReopen) {
    {
        // Nothing is closed by hand here: leaving the scope ends both objects, and the schema must
        // be in the file by then.
        Workspace ws;
        Database db = ws.CreateDatabase(path);
        db.Execute(
            QStringLiteral("CREATE TABLE RegisterParameters (RegisterNumber TEXT(15), RegType SMALLINT, "
                           "CONSTRAINT MyFieldConstraint PRIMARY KEY (RegisterNumber))"));
        db.Execute(QStringLiteral("CREATE TABLE fds (RegisterNumber TEXT(15), FileNumber LONG)"));
        // Named PrimaryKey but created without WITH PRIMARY, to show that the name alone does not
        // make an index primary.
        db.Execute(QStringLiteral("CREATE UNIQUE INDEX PrimaryKey ON fds (RegisterNumber, FileNumber DESC)"));
        // Same index name on another table: names are per table.
        db.Execute(QStringLiteral("CREATE INDEX RegisterNumber ON fds (RegisterNumber)"));
        db.Execute(QStringLiteral("CREATE INDEX RegisterNumber ON RegisterParameters (RegType)"));
        // The referenced column is the primary key of RegisterParameters, and the constraint's
        // name becomes the name of the relation.
        db.Execute(QStringLiteral("ALTER TABLE fds ADD CONSTRAINT RegFds FOREIGN KEY (RegisterNumber) "
                                  "REFERENCES RegisterParameters (RegisterNumber)"));
        db.CreateQueryDef(QStringLiteral("qryCodes"),
                          QStringLiteral("SELECT 'FC' & Format([FileNumber],'0000') AS Code FROM fds;"));
    }
    Workspace ws;
    Database db = ws.OpenDatabase(path);
    const QList<IndexInfo> fdsIx = db.tableDef(QStringLiteral("fds")).Indexes();
    // Just the two indexes created by hand: the foreign key adds none of its own to this list.
    ASSERT_EQ(fdsIx.size(), 2);
    EXPECT_EQ(fdsIx[0].name, QStringLiteral("PrimaryKey"));
    EXPECT_TRUE(fdsIx[0].unique);
    EXPECT_FALSE(fdsIx[0].primary); // a unique index without WITH PRIMARY
    EXPECT_TRUE(fdsIx[0].fields[1].descending);
    EXPECT_EQ(fdsIx[1].name, QStringLiteral("RegisterNumber"));
    const QList<IndexInfo> regIx = db.tableDef(QStringLiteral("RegisterParameters")).Indexes();
    ASSERT_EQ(regIx.size(), 2);
    EXPECT_EQ(regIx[0].name, QStringLiteral("MyFieldConstraint"));
    EXPECT_TRUE(regIx[0].primary);

    const QList<RelationInfo> rels = db.Relations();
    ASSERT_EQ(rels.size(), 1);
    EXPECT_EQ(rels[0].name, QStringLiteral("RegFds"));
    // In a relation, table is the referenced side and foreignTable the one that carries the
    // foreign key.
    EXPECT_EQ(rels[0].table, QStringLiteral("RegisterParameters"));
    EXPECT_EQ(rels[0].foreignTable, QStringLiteral("fds"));
    EXPECT_EQ(rels[0].fields[0].foreignName, QStringLiteral("RegisterNumber"));

    ASSERT_EQ(db.QueryDefs().size(), 1);
    // RegisterParameters has no rows at this point, so the insert relies on the relation not
    // refusing a register number without a parent.
    db.Execute(QStringLiteral("INSERT INTO fds (RegisterNumber, FileNumber) VALUES (?, ?)"), {"000001", 7});
    Recordset rs = db.OpenRecordset(QStringLiteral("qryCodes"));
    ASSERT_FALSE(rs.eof());
    // Format pads 7 to 0007 and the query puts FC before it. The column is asked for as code
    // although its alias is Code, so result columns are matched without regard to case too.
    EXPECT_EQ(rs.value(QStringLiteral("code")).toString(), QStringLiteral("FC0007"));

    // System tables are marked with a star, so one list shows both that the relations table is
    // present and that it is flagged as system. A stored query must not appear among the tables.
    QStringList tables;
    for (const TableDef& td : db.TableDefs())
        tables << td.Name() + (td.isSystem() ? "*" : "");
    EXPECT_TRUE(tables.contains(QStringLiteral("fds")));
    EXPECT_TRUE(tables.contains(QStringLiteral("MSysRelationships*")));
    EXPECT_FALSE(tables.contains(QStringLiteral("qryCodes")));
}

TEST_F(DaoCatalog, SchemaChangesAndTheirErrors) {
    Workspace ws;
    Database db = ws.CreateDatabase(path);
    db.Execute(QStringLiteral("CREATE TABLE DirectKey (KeyValue1 LONG, Other TEXT(5))"));
    TableDef td = db.tableDef(QStringLiteral("DirectKey"));
    db.Execute(QStringLiteral("INSERT INTO DirectKey VALUES (?, ?)"), {12, "ab"});
    // Changes a field's type in steps: add a temporary text field, copy the converted values,
    // delete the old field, then give the new one its name. The copy has to come before the
    // deletion or the values are lost.
    td.AppendField({QStringLiteral("TempKeyValue1"), dbText, 0, true});
    db.Execute(QStringLiteral("UPDATE DirectKey SET TempKeyValue1 = CStr(KeyValue1)"));
    td.CreateIndex({QStringLiteral("KV"), {{QStringLiteral("KeyValue1")}}, false, false});
    // The index was added just for this check: a field that an index covers cannot be deleted
    // until that index is gone.
    EXPECT_EQ(errorOf([&] { td.DeleteField(QStringLiteral("KeyValue1")); }), errc::FieldInIndex);
    td.DeleteIndex(QStringLiteral("kv"));
    td.DeleteField(QStringLiteral("KeyValue1"));
    td.RenameField(QStringLiteral("TempKeyValue1"), QStringLiteral("KeyValue1"));
    // The same TableDef is used through all the changes, so it must report the field as it is now:
    // text, with the zero-length flag of the temporary field, and the number 12 turned into the
    // string 12.
    const FieldInfo kv = td.field(QStringLiteral("KeyValue1"));
    EXPECT_EQ(kv.type, dbText);
    EXPECT_TRUE(kv.allowZeroLength);
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT KeyValue1 FROM DirectKey")).toString(), QStringLiteral("12"));

    struct Case {
        const char* what;
        int number;
        std::function<void()> run;
    };
    // The cases run in this order on one database and are not independent. The primary key case
    // leaves index a on Other, which the duplicate key case needs: the table already holds the
    // value ab, so a second one is refused. The DROP CONSTRAINT after the loop needs index a as
    // well. An unknown column is reported as a missing parameter, because an unresolved name in a
    // query is taken for one.
    const Case cases[] = {
        {"table exists", errc::TableExists,
         [&] { db.Execute(QStringLiteral("CREATE TABLE directkey (a LONG)")); }},
        {"field exists", errc::FieldExists,
         [&] {
             // Differs from the existing Other in case alone, and still counts as the same field.
             td.AppendField({QStringLiteral("OTHER"), dbLong});
         }},
        {"no such table", errc::NoSuchTable, [&] { db.Execute(QStringLiteral("DROP TABLE Missing")); }},
        {"no such table in DML", errc::NoSuchTable,
         [&] { db.Execute(QStringLiteral("DELETE * FROM Missing")); }},
        {"missing field", errc::ItemNotFound, [&] { td.field(QStringLiteral("Nope")); }},
        {"missing index", errc::ItemNotFound,
         [&] { db.Execute(QStringLiteral("DROP INDEX Nope ON DirectKey")); }},
        {"bad DDL", errc::CreateTableSyntax,
         [&] { db.Execute(QStringLiteral("CREATE TABLE x (a WIBBLE)")); }},
        {"unknown column", errc::TooFewParameters,
         [&] { db.Execute(QStringLiteral("UPDATE DirectKey SET Zz = 1")); }},
        {"second primary key", errc::PrimaryKeyExists,
         [&] {
             // This first statement has to succeed, since errorOf would otherwise report its error
             // instead of the one from the second.
             db.Execute(QStringLiteral("CREATE INDEX a ON DirectKey (Other) WITH PRIMARY"));
             db.Execute(QStringLiteral("CREATE INDEX b ON DirectKey (KeyValue1) WITH PRIMARY"));
         }},
        {"duplicate key", errc::DuplicateKey,
         [&] { db.Execute(QStringLiteral("INSERT INTO DirectKey (Other) VALUES ('ab')")); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(errorOf(c.run), c.number);
    }
    // Removes the index made by CREATE INDEX, so an index can be dropped as a constraint by its
    // name.
    db.Execute(QStringLiteral("ALTER TABLE DirectKey DROP CONSTRAINT a"));
    db.Execute(QStringLiteral("ALTER TABLE DirectKey ADD COLUMN TransNumber TEXT"));
    db.Execute(QStringLiteral("ALTER TABLE DirectKey DROP COLUMN TransNumber"));
    // The column was added and dropped through SQL, and the TableDef obtained earlier must agree
    // that it is gone.
    EXPECT_FALSE(td.hasField(QStringLiteral("TransNumber")));
    td.Rename(QStringLiteral("DirectKeyOld"));
    EXPECT_TRUE(db.tableExists(QStringLiteral("directkeyold")));
    db.DropTable(QStringLiteral("DirectKeyOld"));
    EXPECT_FALSE(db.tableExists(QStringLiteral("DirectKeyOld")));
}

TEST_F(DaoCatalog, ZeroLengthPropertyOfAnExistingFieldChangesAndIsKept) {
    Workspace ws;
    {
        Database db = ws.CreateDatabase(path);
        db.Execute("CREATE TABLE tblDepartments (DEPTDispDesc TEXT(20))");
        EXPECT_FALSE(fieldOf(db, "tblDepartments", "DEPTDispDesc").allowZeroLength);
        TableDef td = db.tableDef("tblDepartments");
        // The field name is matched without regard to case here as well.
        td.SetAllowZeroLength("deptdispdesc", true);
        td.SetAllowZeroLength("DEPTDispDesc", true); // twice changes nothing
        EXPECT_EQ(errorOf([&] { td.SetAllowZeroLength("Missing", true); }), 3265);
        db.Close();
    }
    Database db = ws.OpenDatabase(path);
    EXPECT_TRUE(fieldOf(db, "tblDepartments", "DEPTDispDesc").allowZeroLength);
    // Switches the flag back through the reopened database, so the property can be changed in both
    // directions.
    db.tableDef("tblDepartments").SetAllowZeroLength("DEPTDispDesc", false);
    EXPECT_FALSE(fieldOf(db, "tblDepartments", "DEPTDispDesc").allowZeroLength);
}

namespace {

// What the catalogue and the rows say of a table, to compare two tables field by field.
QStringList describe(Database& db, const QString& table) {
    // Holds one line per field, then one per index, then one per row. The table's own name is left
    // out, so that two tables with equal content give equal lists; the order of fields and indexes
    // counts.
    QStringList out;
    for (const FieldInfo& f : db.tableDef(table).Fields())
        out << QStringLiteral("field %1 %2 %3 %4 %5 %6")
                   .arg(f.name)
                   .arg(int(f.type))
                   .arg(f.size)
                   .arg(f.required)
                   .arg(f.allowZeroLength)
                   .arg(f.ordinalPosition);
    for (const IndexInfo& ix : db.tableDef(table).Indexes()) {
        QString line = QStringLiteral("index %1 %2 %3:").arg(ix.name).arg(ix.unique).arg(ix.primary);
        for (const IndexField& f : ix.fields)
            line += QStringLiteral(" %1%2").arg(f.name, f.descending ? QStringLiteral(" desc") : QString());
        out << line;
    }
    // The rowid is selected by name because SQLite's star does not include it. It comes first in
    // each line and fixes the order, so a rewrite that renumbered rows would show up as a
    // difference.
    for (Recordset rs = db.OpenRecordset(QStringLiteral("SELECT rowid, * FROM %1 ORDER BY rowid").arg(table));
         !rs.eof(); rs.MoveNext()) {
        QStringList cells;
        // Writes NULL as a word, so a null cell differs from an empty string, which gives an empty
        // cell.
        for (int i = 0; i < rs.fieldCount(); ++i)
            cells << (rs.value(i).isNull() ? QStringLiteral("NULL") : rs.value(i).toString());
        out << cells.join(u'|');
    }
    return out;
}

} // namespace

// One rewrite of the rows leaves a table as the single changes leave it: values set from the old row,
// a field dropped, fields moved to the end with a new definition or their own, indexes, flags and row
// ids kept.
TEST_F(DaoCatalog, RewriteOfTheRowsLeavesTheTableAsTheSingleChangesWould) {
    Workspace ws;
    Database db = ws.CreateDatabase(path);
    // Both tables start out identical; a then goes through the single changes and b through the
    // one rewrite.
    for (const char* t : {"a", "b"}) {
        db.Execute(
            QStringLiteral("CREATE TABLE %1 (Code TEXT(14) NOT NULL, Price CURRENCY, Program SMALLINT, "
                           "Note TEXT(20), Flag YESNO, Extra LONG, CONSTRAINT PrimaryKey PRIMARY KEY "
                           "(Code))")
                .arg(QLatin1String(t)));
        db.Execute(QStringLiteral("CREATE INDEX ByNote ON %1 (Note DESC, Code)").arg(QLatin1String(t)));
        db.Execute(QStringLiteral("CREATE INDEX ByPrice ON %1 (Price)").arg(QLatin1String(t)));
        db.tableDef(QLatin1String(t)).SetAllowZeroLength(QStringLiteral("Note"), true);
        // Gives nulls in different places: Program is null for the even rows and Note for row 3.
        // Row 1, for example, is 1, 1.5, 1, n1, 10.
        for (int i = 1; i <= 5; ++i)
            db.Execute(
                QStringLiteral("INSERT INTO %1 (Code, Price, Program, Note, Extra) VALUES (?, ?, ?, ?, ?)")
                    .arg(QLatin1String(t)),
                {QString::number(i), i * 1.5, i % 2 == 0 ? QVariant() : QVariant(i),
                 i == 3 ? QVariant() : QVariant(QStringLiteral("n%1").arg(i)), i * 10});
        // Leaves a gap, row ids 1, 3, 4 and 5, which the rewrite has to keep.
        db.Execute(QStringLiteral("DELETE FROM %1 WHERE Code = '2'").arg(QLatin1String(t)));
    }

    TableDef a = db.tableDef(QStringLiteral("a"));
    // Reads Program, so it must run before that field is deleted below. Row 4 gets 0; rows 1, 3
    // and 5 get -1.
    db.Execute(QStringLiteral("UPDATE a SET Flag = CASE WHEN Program IS NULL THEN 0 ELSE -1 END"));
    a.AppendField({QStringLiteral("TempNote"), dbText, 0, false});
    db.Execute(QStringLiteral("UPDATE a SET TempNote = Note & '!'"));
    // ByNote covers Note, so it has to go before the field and is built again once the new Note
    // has its name.
    a.DeleteIndex(QStringLiteral("ByNote"));
    a.DeleteField(QStringLiteral("Note"));
    a.RenameField(QStringLiteral("TempNote"), QStringLiteral("Note"));
    a.CreateIndex({QStringLiteral("ByNote"), {{QStringLiteral("Note"), true}, {QStringLiteral("Code")}}});
    a.DeleteField(QStringLiteral("Program"));
    // Moves Extra to the end by the same add, copy, delete and rename. The final order is Code,
    // Price, Flag, Note, Extra.
    a.AppendField({QStringLiteral("TempExtra"), dbLong});
    db.Execute(QStringLiteral("UPDATE a SET TempExtra = Extra"));
    a.DeleteField(QStringLiteral("Extra"));
    a.RenameField(QStringLiteral("TempExtra"), QStringLiteral("Extra"));

    TableDef b = db.tableDef(QStringLiteral("b"));
    FieldChanges changes;
    changes.drop = {QStringLiteral("program")};
    // The expression reads Program although the same call drops it, which works because values are
    // computed from the old row.
    changes.set = {{QStringLiteral("flag"), QStringLiteral("CASE WHEN Program IS NULL THEN 0 ELSE -1 END")}};
    // The entries are appended in list order, Note before Extra, to match the order reached in a.
    // Field names are given in a different case from the table's on purpose.
    changes.moveToEnd = {{QStringLiteral("NOTE"), FieldSpec{QStringLiteral("Note"), dbText, 0, false},
                          QStringLiteral("Note & '!'")},
                         {QStringLiteral("extra"), std::nullopt, {}}}; // its own definition and value
    b.RewriteRows(changes);
    EXPECT_EQ(describe(db, QStringLiteral("b")), describe(db, QStringLiteral("a")));
    // No table of this name may be left behind once the rewrite is done.
    EXPECT_FALSE(db.tableExists(QStringLiteral("b~rewrite")));

    // What a dropped field refuses, it refuses here too, and the table stays as it was.
    db.CreateQueryDef(QStringLiteral("qExtra"), QStringLiteral("SELECT Code, Extra FROM b"));
    // Taken after the query is created and before the refusals, so the comparison further down
    // shows that none of them altered the table.
    const QStringList before = describe(db, QStringLiteral("b"));
    const auto drop = [&](const char* field) {
        FieldChanges c;
        c.drop = {QLatin1String(field)};
        return errorOf([&] { b.RewriteRows(c); });
    };
    EXPECT_EQ(drop("Price"), errc::FieldInIndex) << "an index covers it";
    EXPECT_EQ(drop("Extra"), errc::FieldInIndex) << "a stored query reads it";
    EXPECT_EQ(drop("Missing"), errc::ItemNotFound);
    FieldChanges setMissing;
    setMissing.set = {{QStringLiteral("Missing"), QStringLiteral("'unclosed")}};
    EXPECT_EQ(errorOf([&] { b.RewriteRows(setMissing); }), errc::ItemNotFound)
        << "the field is looked up before its value is read";
    EXPECT_EQ(describe(db, QStringLiteral("b")), before);
    // Four rows: five were inserted and the one with code 2 deleted. The stored query still runs
    // after the refused rewrites.
    EXPECT_EQ(db.OpenRecordset(QStringLiteral("qExtra")).RecordCount(), 4);
}

// A counter goes on from where it was, not from the highest row left.
TEST_F(DaoCatalog, RewriteOfTheRowsKeepsACounterGoingOn) {
    Workspace ws;
    Database db = ws.CreateDatabase(path);
    db.Execute(QStringLiteral("CREATE TABLE c (ID COUNTER, Name TEXT(10), Old LONG)"));
    for (const char* name : {"x", "y", "z"})
        db.Execute(QStringLiteral("INSERT INTO c (Name) VALUES (?)"), {QLatin1String(name)});
    // Leaves 2 as the highest ID while the counter has already given out 3, so the next insert
    // must get 4.
    db.Execute(QStringLiteral("DELETE FROM c WHERE ID = 3"));
    FieldChanges changes;
    changes.drop = {QStringLiteral("Old")};
    changes.set = {{QStringLiteral("Name"), QStringLiteral("UCase(Name)")}};
    db.tableDef(QStringLiteral("c")).RewriteRows(changes);
    db.Execute(QStringLiteral("INSERT INTO c (Name) VALUES ('w')"));
    // Skips the two field lines, ID and Name; the table has no index lines. Each row reads rowid,
    // ID, Name. The last name stays in lower case because it was inserted after the rewrite had
    // applied UCase.
    EXPECT_EQ(describe(db, QStringLiteral("c")).mid(2), (QStringList{"1|1|X", "2|2|Y", "4|4|w"}));
    EXPECT_TRUE(db.tableDef(QStringLiteral("c")).field(QStringLiteral("ID")).autoIncrement);
}

// The old copy's pages are freed without zeroing, but a row deleted afterwards is still wiped from the
// file as the connection's own setting asks, the pages its long text took included.
TEST_F(DaoCatalog, RewriteOfTheRowsLeavesLaterDeletesWipingTheFile) {
    const QByteArray marker("wiped-after-the-rewrite");
    // About 24,000 characters, more than a SQLite page of the default size holds, so the text
    // spills onto further pages that the delete has to wipe too.
    const QString longNote = QString::fromLatin1(marker + ' ').repeated(1000);
    {
        Workspace ws;
        Database db = ws.CreateDatabase(path);
        // Zero means that SQLite does not overwrite deleted content, and then there is nothing to
        // test.
        if (db.scalar(QStringLiteral("PRAGMA secure_delete")).toInt() == 0)
            GTEST_SKIP() << "this SQLite leaves deleted rows in the file";
        db.Execute(QStringLiteral("CREATE TABLE t (Code TEXT(14), Note MEMO, Old LONG)"));
        db.Execute(QStringLiteral("INSERT INTO t (Code, Note, Old) VALUES ('1', 'kept', 1)"));
        FieldChanges changes;
        changes.drop = {QStringLiteral("Old")};
        db.tableDef(QStringLiteral("t")).RewriteRows(changes);
        // Inserted after the rewrite, so the marker was never in the old copy, whose pages are
        // freed without zeroing.
        db.Execute(QStringLiteral("INSERT INTO t (Code, Note) VALUES ('2', ?)"), {longNote});
        db.Execute(QStringLiteral("DELETE FROM t WHERE Code = '2'"));
        // The database must be closed before the raw file is read, so that the delete has reached
        // it.
        db.Close();
    }
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_FALSE(file.readAll().contains(marker));
}
