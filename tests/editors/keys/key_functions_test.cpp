// Which key-function and key-group tables serve each register model, and the reads of those tables,
// on rows in a real database file.
#include "editors/keys/FreeKeys.h"
#include "editors/keys/KeyFunctions.h"
#include "editors/keys/KeysFixture.h"

#include <gtest/gtest.h>

namespace {

using namespace editors::keys;

// Both lookups give a table name from the model number alone; no database is opened in this test.
// A maintainer changing one mapping must keep the other in step only where the rows below agree.
TEST(KeyTables, EachEditorNamesItsOwnKeyFunctionTableByModel) {
    // The two editors differ on purpose: the free-key editor reads the MC-B870's functions for the
    // models that share its keyboard, the auto-key editor each model's own table.
    struct Case {
        int regtype;
        const char* freeKeys;
        const char* autoKeys;
    };
    // The first five rows are the models for which the free-key editor reads FreeKeyFunction870;
    // of these, 870 alone gets the same answer from both editors. From 120 down the editors agree,
    // either on another model's table, as 254 on FreeKeyFunction244, or on one with the model's
    // own number, as 871.
    const Case cases[] = {
        {107, "FreeKeyFunction870", "FreeKeyFunction107"},
        {160, "FreeKeyFunction870", "FreeKeyFunction160"},
        {870, "FreeKeyFunction870", "FreeKeyFunction870"},
        {5800, "FreeKeyFunction870", "FreeKeyFunction5800"},
        {5801, "FreeKeyFunction870", "FreeKeyFunction5801"},
        {120, "FreeKeyFunction130", "FreeKeyFunction130"},
        {130, "FreeKeyFunction130", "FreeKeyFunction130"},
        {254, "FreeKeyFunction244", "FreeKeyFunction244"},
        {270, "FreeKeyFunction260", "FreeKeyFunction260"},
        {360, "FreeKeyFunction380", "FreeKeyFunction380"},
        {390, "FreeKeyFunction370", "FreeKeyFunction370"},
        {871, "FreeKeyFunction871", "FreeKeyFunction871"},
        {5899, "FreeKeyFunction5899", "FreeKeyFunction5899"},
        {0, "FreeKeyFunction0", "FreeKeyFunction0"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(freeKeyFunctionTable(c.regtype), c.freeKeys) << c.regtype;
        EXPECT_EQ(autoKeyFunctionTable(c.regtype), c.autoKeys) << c.regtype;
    }
}

TEST(KeyTables, KeyGroupTablesByModelAndNoneOutsideTheFourFamilies) {
    // A nullptr means the lookup must give no table at all. Neighbouring numbers differ: 360 has
    // SKGb but 362 has none, and 5801 has SKGb but 5899 has none, so a model cannot be placed by
    // its leading digits.
    const std::pair<int, const char*> cases[] = {
        {107, "SKG160"}, {160, "SKG160"}, {120, "SKG130"}, {130, "SKG130"}, {240, "SKGs"},  {391, "SKGs"},
        {360, "SKGb"},   {5801, "SKGb"},  {362, nullptr},  {382, nullptr},  {892, nullptr}, {5899, nullptr}};
    for (const auto& [regtype, table] : cases) {
        const std::optional<QString> named = keyGroupTableFor(regtype);
        // For a model that should have a table, a missing one compares as an empty text and fails
        // with the model number, so the loop goes on to the remaining models.
        if (table)
            EXPECT_EQ(named.value_or(QString()), table) << regtype;
        else
            EXPECT_FALSE(named.has_value()) << regtype;
    }
}

struct KeyTableReads : KeysDatabase, ::testing::Test {
    const QString t = QStringLiteral("FreeKeyFunction370");
    KeyTableReads() {
        // Codes 1537 to 1541 are 6 * 256 + 1 to 6 * 256 + 5, the rows expected under group 6
        // below; 257, 258 and 65535 fall outside it. Several names hold characters that act as
        // wildcards in searches.
        setFunctions(t, {{257, "1     KEY"},
                         {258, "2     KEY"},
                         {1537, "TL/CASH"},
                         {1538, "10% OFF"},
                         {1539, "TAX*2"},
                         {1540, "PLU_LINK"},
                         {1541, "Plu Link"},
                         {65535, "INHIBIT"}});
    }
    static QStringList names(const QList<KeyFunctionEntry>& list) {
        QStringList out;
        for (const KeyFunctionEntry& e : list)
            out << e.keyFunction;
        return out;
    }
};

TEST_F(KeyTableReads, SearchTakesEveryCharacterLiterallyAndIgnoresCase) {
    // As a LIKE wildcard, % or _ would match far more than the single row expected here. The space
    // in "u l" finds "Plu Link" but not "PLU_LINK", and a lone quote must give an empty list, not
    // a broken statement.
    const std::pair<const char*, QStringList> cases[] = {
        {"%", {"10% OFF"}},
        {"*", {"TAX*2"}},
        {"_", {"PLU_LINK"}},
        {"u l", {"Plu Link"}},
        {"key", {"1     KEY", "2     KEY"}},
        {"'", {}},
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(names(keyFunctionsContaining(t, QString::fromLatin1(text))), expected) << text;
}

TEST_F(KeyTableReads, GroupsAndTheRowReadAgain) {
    // The order is by text without regard to case, not by code: 1537 comes last. A case-sensitive
    // sort would put "PLU_LINK" before "Plu Link".
    EXPECT_EQ(names(keyFunctionsOfGroup(t, 6)),
              QStringList({"10% OFF", "Plu Link", "PLU_LINK", "TAX*2", "TL/CASH"}));
    EXPECT_EQ(keyFunction(t, 1537).value_or(KeyFunctionEntry{}).keyFunction, "TL/CASH");
    EXPECT_FALSE(keyFunction(t, 1600).has_value());

    // Group 96 carries the flag that keeps it out of the list when keyGroups gets false. Its place
    // before "Tender" shows that the order follows the description, not the number.
    setGroups(QStringLiteral("SKGs"), {{1, "Numeric"}, {6, "Tender"}, {96, "Smart card", true}});
    QStringList all, plain;
    for (const KeyGroupEntry& g : keyGroups(QStringLiteral("SKGs"), true))
        all << g.description;
    for (const KeyGroupEntry& g : keyGroups(QStringLiteral("SKGs"), false))
        plain << g.description;
    EXPECT_EQ(all, QStringList({"Numeric", "Smart card", "Tender"}));
    EXPECT_EQ(plain, QStringList({"Numeric", "Tender"}));
}

TEST_F(KeyTableReads, AMissingTableReadsAsEmptyWhateverItsName) {
    // FreeKeyFunction5899 is a name the lookups really give, so readers must cope with a named
    // table that does not exist. The third name would drop FreeKey if it were ever run as SQL; the
    // last check of the test looks for that table.
    for (const QString& missing :
         {QStringLiteral("FreeKeyFunction362"), QStringLiteral("FreeKeyFunction5899"),
          QStringLiteral("x; DROP TABLE FreeKey"), QString()}) {
        EXPECT_FALSE(keyTableExists(missing));
        EXPECT_TRUE(keyFunctions(missing).isEmpty());
        EXPECT_TRUE(keyFunctionsContaining(missing, QStringLiteral("K")).isEmpty());
        EXPECT_TRUE(keyGroups(missing, true).isEmpty());
    }
    // A key whose function table is missing still loads: it keeps its value 257 and gets an empty
    // function text.
    addFreeKey(QStringLiteral("000001"), 3, 257);
    const QList<FreeKeyEntry> loaded =
        loadFreeKeys(QStringLiteral("000001"), QStringLiteral("FreeKeyFunction362"));
    ASSERT_EQ(loaded.size(), 1);
    EXPECT_EQ(loaded[0].keyValue, 257);
    EXPECT_EQ(loaded[0].keyFunction, "");
    EXPECT_TRUE(db().tableExists(QStringLiteral("FreeKey")));
}

} // namespace
