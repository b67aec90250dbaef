// The files the build puts beside the program, checked against the schema list they are made from.
#include "platform/Settings.h"
#include "platform/dao/Dao.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QSet>

#include <gtest/gtest.h>

namespace {

QString shipped(const QString& name) {
    return QDir(testsupport::binDir()).filePath(name);
}

// One row of the schema list. The size is compared for TEXT fields alone, and an empty key means
// that the field belongs to no listed index.
struct ListedField {
    QString table;
    QString field;
    QString type;
    int size = 0;
    QString key;
};

// Blank lines and lines starting with # are skipped, and missing columns become empty text or 0. A
// file that cannot be opened records a failure and gives an empty list, which the caller's size
// check then stops on; a fatal assertion is not possible in a function that returns a value.
QList<ListedField> listedSchema() {
    QFile file(testsupport::fixture(QStringLiteral("../../data/schema.tsv")));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly | QIODevice::Text));
    QList<ListedField> fields;
    bool header = true;
    for (const QString& line : QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'))) {
        if (line.isEmpty() || line.startsWith(QLatin1Char('#'))) continue;
        // The exchange returns the old flag and clears it, so just the first line that is neither
        // blank nor a comment is dropped as the header, however many comments stand above it.
        if (std::exchange(header, false)) continue;
        const QStringList c = line.split(QLatin1Char('\t'));
        fields.append({c.value(0), c.value(1), c.value(2), c.value(3).toInt(), c.value(4)});
    }
    return fields;
}

// An unknown word gives -1 instead of one of the listed types, so a new word in the list shows up
// as a type mismatch until it is added here.
platform::dao::DataType expectedType(const QString& word) {
    static const QHash<QString, platform::dao::DataType> types = {
        {"TEXT", platform::dao::dbText},     {"LONGTEXT", platform::dao::dbMemo},
        {"LONG", platform::dao::dbLong},     {"SMALLINT", platform::dao::dbInteger},
        {"YESNO", platform::dao::dbBoolean}, {"CURRENCY", platform::dao::dbCurrency},
        {"DATETIME", platform::dao::dbDate}, {"DOUBLE", platform::dao::dbDouble},
        {"BYTE", platform::dao::dbByte}};
    return types.value(word, platform::dao::DataType(-1));
}

// Opens the working and the reference database for each test. A missing file is a fatal failure in
// SetUp, which keeps the test body from running on databases that were never opened.
class ShippedFiles : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* name : {"Palquin.mdb", "dbUpdates.mdb", "Kelvoran.mdw"})
            ASSERT_TRUE(QFile::exists(shipped(QString::fromLatin1(name))))
                << name << " is not beside the program";
        working = ws.OpenDatabase(shipped(QStringLiteral("Palquin.mdb")));
        reference = ws.OpenDatabase(shipped(QStringLiteral("dbUpdates.mdb")));
    }
    int count(platform::dao::Database& db, const QString& sql, const platform::dao::Params& params = {}) {
        return db.scalar(sql, params).toInt();
    }

    // Declared before the databases opened from it, so it is destroyed after them.
    platform::dao::Workspace ws;
    platform::dao::Database working;
    platform::dao::Database reference;
};

// Goes from the list to the database for fields, types, sizes and keys, then back from the
// database to the list for tables, so a table added on one side alone is noticed either way.
TEST_F(ShippedFiles, EveryListedFieldExistsWithItsTypeSizeAndKey) {
    const QList<ListedField> listed = listedSchema();
    // Guards against a list that was read only in part or not at all, for which the loop below
    // would have little or nothing to check.
    ASSERT_GT(listed.size(), 700);
    QSet<QString> listedTables;
    for (const ListedField& f : listed) {
        // Kept in lower case because the check at the end compares table names without regard to
        // case.
        listedTables.insert(f.table.toLower());
        ASSERT_TRUE(working.tableExists(f.table)) << f.table.toStdString();
        const platform::dao::TableDef def = working.tableDef(f.table);
        ASSERT_TRUE(def.hasField(f.field)) << (f.table + "." + f.field).toStdString();
        const platform::dao::FieldInfo info = def.field(f.field);
        const std::string where = (f.table + "." + f.field).toStdString();
        EXPECT_EQ(info.type, expectedType(f.type)) << where;
        if (f.type == QLatin1String("TEXT")) {
            EXPECT_EQ(info.size, f.size) << where;
        }
        if (f.key.isEmpty()) continue;
        // Drops the first three characters and the last one. A key written as PK(Main) has eight
        // characters, so mid(3, 4) leaves Main; the leading PK is what marks the index as primary.
        const QString indexName = f.key.mid(3, f.key.size() - 4);
        // Stays false both when no index has that name and when the index lacks the field, so one
        // expectation after the loop covers the two cases. For a key of several fields, each
        // field's own row finds itself among the members.
        bool covered = false;
        for (const platform::dao::IndexInfo& index : def.Indexes()) {
            if (index.name.compare(indexName, Qt::CaseInsensitive) != 0) continue;
            EXPECT_EQ(index.primary, f.key.startsWith(QLatin1String("PK"))) << where;
            EXPECT_TRUE(index.unique) << where;
            for (const platform::dao::IndexField& member : index.fields)
                covered = covered || member.name.compare(f.field, Qt::CaseInsensitive) == 0;
        }
        EXPECT_TRUE(covered) << where << " is not in index " << indexName.toStdString();
    }
    for (const platform::dao::TableDef& table : working.TableDefs())
        if (!table.isSystem()) {
            EXPECT_TRUE(listedTables.contains(table.Name().toLower()))
                << table.Name().toStdString() << " is not listed";
        }
}

// Checks by sample what the upgrade leaves behind: rows that must be there in an exact number, and
// register types and key values that must be gone.
TEST_F(ShippedFiles, WorkingDatabaseIsAtTheCurrentVersionWithTheUpgradesRows) {
    EXPECT_EQ(working.scalar(QStringLiteral("SELECT DatabaseVersionNumber FROM DatabaseVersion")).toInt(),
              38);
    EXPECT_EQ(
        count(working, QStringLiteral("SELECT COUNT(*) FROM FDS160 WHERE RegType = 160 AND NumFields = 15")),
        9);
    EXPECT_EQ(count(working, QStringLiteral("SELECT COUNT(*) FROM KeyColours5800")), 16);
    EXPECT_EQ(count(working, QStringLiteral("SELECT COUNT(*) FROM tblProgramTypes")), 4);
    for (int gone : {892, 362, 382})
        EXPECT_EQ(count(working,
                        QStringLiteral("SELECT COUNT(*) FROM tblRegisterTypes WHERE RegisterCode = ?"),
                        {gone}),
                  0);
    EXPECT_EQ(
        count(working, QStringLiteral("SELECT COUNT(*) FROM FreeKeyFunction260 WHERE KeyValue = 10241 OR "
                                      "KeyValue BETWEEN 6918 AND 6922")),
        0);
    EXPECT_EQ(count(working, QStringLiteral("SELECT COUNT(*) FROM FreeKeyFunction380 WHERE KeyValue = 7689")),
              1);
    EXPECT_EQ(
        count(working, QStringLiteral("SELECT COUNT(*) FROM FreeKeyFunction890 WHERE KeyValue = 24066")), 1);
    // Nothing per register or per product is shipped.
    for (const char* table : {"RegisterParameters", "tblPluRetail", "tblDepartments", "fds", "tblTcpConfig"})
        EXPECT_EQ(count(working, QStringLiteral("SELECT COUNT(*) FROM ") + table), 0) << table;
}

// The key editors name a key-function table and a key-group table by the register's model.
TEST_F(ShippedFiles, EveryModelHasTheKeyTablesItsEditorsOpen) {
    // Some models share another model's table: 120 uses FreeKeyFunction130 and 360 uses
    // FreeKeyFunction380. A code not in the map uses the table with its own number.
    auto freeKeyTable = [](int code) {
        static const QHash<int, int> same = {{120, 130}, {254, 244}, {270, 260}, {360, 380}, {390, 370}};
        return same.value(code, code);
    };
    // Models outside the named groups fall back to SKGs, so a new model is checked against that
    // table unless it is added here. For example, 360 needs SKGb and 254 needs SKGs.
    auto keyGroupTable = [](int code) -> QString {
        if (code == 107 || code == 160) return QStringLiteral("SKG160");
        if (code == 120 || code == 130) return QStringLiteral("SKG130");
        static const QSet<int> b = {360, 361, 380, 381, 870, 871, 872, 890, 891, 5800, 5801};
        return b.contains(code) ? QStringLiteral("SKGb") : QStringLiteral("SKGs");
    };
    platform::dao::Recordset models = working.OpenRecordset(QStringLiteral("tblRegisterTypes"));
    int seen = 0;
    for (; !models.eof(); models.MoveNext(), ++seen) {
        const int code = models.value(QStringLiteral("RegisterCode")).toInt();
        const QString table = QStringLiteral("FreeKeyFunction%1").arg(freeKeyTable(code));
        ASSERT_TRUE(working.tableExists(table)) << code;
        // Exactly one such row is required, so both a missing and a doubled INHIBIT entry fail.
        // Models that share a table check it more than once, which does no harm.
        EXPECT_EQ(count(working, QStringLiteral("SELECT COUNT(*) FROM ") + table +
                                     QStringLiteral(" WHERE KeyValue = 65535 AND KeyFunction = 'INHIBIT'")),
                  1)
            << table.toStdString();
        EXPECT_TRUE(working.tableExists(keyGroupTable(code))) << code;
    }
    // The exact count also proves that the loop ran, since an empty recordset would skip each
    // check above. It has to change along with the rows of tblRegisterTypes.
    EXPECT_EQ(seen, 23);
    for (const platform::dao::TableDef& table : working.TableDefs()) {
        if (!table.Name().startsWith(QLatin1String("FreeKeyFunction"))) continue;
        // The group must be the key value divided by 256 without the remainder: 7689 gives 30 and
        // 65535 gives 255. NULL is asked for separately because a comparison with NULL is not true
        // in SQL, so such rows would go uncounted.
        EXPECT_EQ(count(working, QStringLiteral("SELECT COUNT(*) FROM ") + table.Name() +
                                     QStringLiteral(" WHERE SKG IS NULL OR SKG <> KeyValue / 256")),
                  0)
            << table.Name().toStdString();
    }
}

TEST_F(ShippedFiles, ReferenceDatabaseHoldsWhatTheUpgradeAndTheKeyboardConversionRead) {
    // The tables with the columns that must exist in each. They must also hold at least one row,
    // since a table with the right columns but no content would give its reader nothing.
    struct Need {
        const char* table;
        QStringList fields;
    } needs[] = {
        {"SKGs", {"skg", "description", "SKGt", "TavikSmart"}},
        {"SKGb", {"skg", "description", "SKGt", "TavikSmart"}},
        {"SKG160", {"skg", "description", "SKGt", "TavikSmart"}},
        {"SKG130", {"skg", "description", "SKGt", "TavikSmart"}},
        {"FreeKeyFunction160", {"regtype", "keyvalue", "skg", "KeyFunction"}},
        {"GamingNewAttrs", {"AttributeIndex", "Attribute", "KeyName", "V0_1"}},
        {"TavikSmartNewAttrs", {"AttributeIndex", "Attribute", "KeyName", "V0_1", "V1_2", "V2_3", "V3_4"}},
    };
    for (const Need& need : needs) {
        ASSERT_TRUE(reference.tableExists(QString::fromLatin1(need.table))) << need.table;
        for (const QString& field : need.fields)
            EXPECT_TRUE(reference.tableDef(QString::fromLatin1(need.table)).hasField(field)) << need.table;
        EXPECT_GT(count(reference, QStringLiteral("SELECT COUNT(*) FROM ") + need.table), 0) << need.table;
    }
    // Each of these tables may hold rows of its own register type only, so the number in the table
    // name and RegType must agree.
    for (int code : {380, 5800, 5801, 891, 130, 107, 890, 872, 350, 244}) {
        const QString table = QStringLiteral("FreeKeyFunction%1").arg(code);
        ASSERT_TRUE(reference.tableExists(table)) << code;
        EXPECT_EQ(
            count(reference,
                  QStringLiteral("SELECT COUNT(*) FROM ") + table + QStringLiteral(" WHERE RegType <> ?"),
                  {code}),
            0);
    }
    // The keyboard conversion recognises a keyboard by its number of attributes: 569 becomes 571 with
    // the Gaming set, 609, 610, 612 and 613 along the TavikSmart steps.
    EXPECT_EQ(count(reference, QStringLiteral("SELECT COUNT(*) FROM GamingNewAttrs WHERE V0_1 <> 0")), 2);
    // A nonzero entry marks an attribute that the step adds. Starting from 569, the four steps add
    // 40, 1, 2 and 1, which gives 609, 610, 612 and 613, so a row too many or too few would break
    // the recognition by number.
    for (auto [column, added] : {std::pair{"V0_1", 40}, {"V1_2", 1}, {"V2_3", 2}, {"V3_4", 1}})
        EXPECT_EQ(count(reference,
                        QStringLiteral("SELECT COUNT(*) FROM TavikSmartNewAttrs WHERE %1 <> 0").arg(column)),
                  added);
}

// Takes the default user and password from the settings file in the data folder, checks them
// against the shipped workgroup file and then opens the working database through that login.
TEST_F(ShippedFiles, WorkgroupAccountIsTheDefaultOneAndOpensTheWorkingDatabase) {
    platform::setSettingsPath(testsupport::fixture(QStringLiteral("../../data/settings.ini")));
    const QString user = platform::setting(QStringLiteral("Workgroup"), QStringLiteral("DefaultUser"));
    const QString password =
        platform::setting(QStringLiteral("Workgroup"), QStringLiteral("DefaultPassword"));
    const QString mdw = shipped(QStringLiteral("Kelvoran.mdw"));
    EXPECT_TRUE(platform::dao::Workgroup::verify(mdw, user, password));
    // The same password with one more letter must fail, which shows that verify() really looks at
    // the password.
    EXPECT_FALSE(platform::dao::Workgroup::verify(mdw, user, password + QStringLiteral("x")));
    platform::dao::Workspace login = platform::dao::Workspace::login(mdw, user, password);
    platform::dao::Database db = login.OpenDatabase(shipped(QStringLiteral("Palquin.mdb")));
    EXPECT_TRUE(db.isOpen());
    db.Close();
    // The settings path is shared by the process, so it is put back for later tests. The checks
    // above are not fatal, so a failed one still lets this line run.
    platform::setSettingsPath({});
}

} // namespace
