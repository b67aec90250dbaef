/*
 * Checks the rules that decide which register types, targets and things a copy may offer. A
 * RegTypeTable holds type codes; pickSource narrows them to the source's family, tick and untick
 * add and lift exclusions, and allowedTypes reports what is left in table order. familyOf and
 * thingExclusions are compared with tables written out again here, so a changed rule has to be
 * changed in both places. The checks on targetRows and thingOffered read the database of a
 * CopyFixture.
 */
#include "copydata/CopyRules.h"

#include "copydata_helpers.h"

#include <QMap>
#include <QPair>

#include <gtest/gtest.h>

using namespace copydata;

namespace {

// Order counts: allowedTypes() is compared with this list element by element. Codes such as 361,
// 500 and 5899 belong to no family.
QList<int32_t> allCodes() {
    return {107, 120, 130, 160, 240, 244, 254, 260, 270, 350, 360, 361, 370, 371,  380,  381,
            390, 391, 500, 600, 700, 800, 870, 871, 872, 890, 891, 900, 950, 5800, 5801, 5899};
}

struct FamilyCase {
    int32_t source;
    QList<int> ticks;
    QList<int32_t> allowed;
};

// Kept ascending like the table, so it can be compared directly and reduced to a smaller expected
// list without sorting.
const QList<int32_t> touchFamily = {360, 380, 870, 871, 872, 890, 891, 5800, 5801};

} // namespace

TEST(CopyRules, FamilyAndTicksDecideTheAllowedTypes) {
    // Exclusions are not symmetric: with the free keys, 870 keeps 870, 871 and 872, but 871 keeps
    // only itself. A row may also remove nothing: the TCP settings exclude the touch family for
    // 370, and none of those types is in 370's family.
    const QList<FamilyCase> cases = {
        {107, {}, {107, 160}},
        {160, {}, {107, 160}},
        {254, {}, {240, 244, 254}},
        {350, {}, {350}},
        {371, {}, {370, 371, 390, 391}},
        {371, {thingFreeKeys}, {371, 391}},
        {370, {thingTcpConfig}, {370, 371, 390, 391}},
        {871, {}, touchFamily},
        {871, {thingFreeKeys}, {871}},
        {870, {thingFreeKeys}, {870, 871, 872}},
        {890, {thingFreeKeys}, {890, 891}},
        {5800, {thingFreeKeys}, touchFamily}, // no free-key row for the KV-5800s
        {5801, {thingTouchScreen}, {5801}},
        {5800, {thingAutoKeys}, {5800, 5801}},
        {870, {thingPluMenus}, touchFamily},
        {890, {thingPluMenus}, {360, 380, 890, 891, 5800, 5801}},
        {360, {thingSrvParameters}, {360, 380}},
        {871, {thingCondiments, thingLogo}, touchFamily},
        {5899, {}, allCodes()}, // outside every family: every type of the table
        {999, {thingFreeKeys}, allCodes()},
    };
    for (const FamilyCase& c : cases) {
        // A table per case, so that no exclusion carries over from the case before.
        RegTypeTable types(allCodes());
        types.pickSource(c.source);
        for (int thing : c.ticks)
            types.tick(thing, c.source);
        EXPECT_EQ(types.allowedTypes(), c.allowed) << "source " << c.source << " ticks " << c.ticks.size();
    }
}

// Every source type of the families and every row of the exclusion table, as the form's table of types
// leaves them: a source outside the families excludes nothing, a thing without a row for the source adds
// no exclusion.
TEST(CopyRules, EveryFamilyAndEveryExclusionRow) {
    const QList<QList<int32_t>> families = {{107, 160}, {120, 130},           {240, 244, 254}, {260, 270},
                                            {350},      {370, 371, 390, 391}, touchFamily};
    for (int32_t source : allCodes()) {
        // Stays empty for a source in no family, and familyOf has to return an empty list for it
        // too.
        QList<int32_t> family;
        for (const QList<int32_t>& f : families)
            if (f.contains(source)) family = f;
        EXPECT_EQ(familyOf(source), family) << source;
    }
    // Takes the list by value and keeps its order, so the shared constants stay unchanged and the
    // results compare equal.
    const auto without = [](QList<int32_t> types, const QList<int32_t>& out) {
        for (int32_t t : out)
            types.removeAll(t);
        return types;
    };
    const QList<int32_t> kv380s = {360, 380}, mc870s = {870, 871, 872}, kv890s = {890, 891},
                         kv5800s = {5800, 5801};
    // Keyed by thing and source. A pair that is not entered reads as an empty list through
    // value(), which stands for "excludes nothing".
    QMap<QPair<int, int32_t>, QList<int32_t>> rows;
    rows[{thingFreeKeys, 371}] = rows[{thingFreeKeys, 391}] = {370, 390};
    rows[{thingFreeKeys, 360}] = rows[{thingFreeKeys, 380}] = without(touchFamily, kv380s);
    rows[{thingFreeKeys, 870}] = without(touchFamily, mc870s);
    // These sources keep only their own type, while 890 below also keeps 891.
    for (int32_t own : {871, 872, 891})
        rows[{thingFreeKeys, own}] = without(touchFamily, {own});
    rows[{thingFreeKeys, 890}] = without(touchFamily, kv890s);
    // For these things each of the four groups keeps to itself: source 360 excludes the seven
    // types other than 360 and 380.
    for (int thing : {int(thingAutoKeys), int(thingSrvParameters), int(thingFunctionText)})
        for (const QList<int32_t>& group : {kv380s, mc870s, kv890s, kv5800s})
            for (int32_t source : group)
                rows[{thing, source}] = without(touchFamily, group);
    // One way only: 890 excludes the 870s for the menus, but an 870 source has no row and so still
    // allows 890.
    for (int32_t source : {360, 380, 890, 891, 5800, 5801})
        rows[{thingPluMenus, source}] = mc870s;
    for (int32_t source : kv5800s)
        rows[{thingTouchScreen, source}] = without(touchFamily, {source});
    rows[{thingTcpConfig, 370}] = rows[{thingTcpConfig, 390}] = touchFamily;
    // Walks the whole grid of things and sources, so a row too many in the rules fails just as a
    // missing one does.
    for (int thing = 1; thing <= thingCount; ++thing)
        for (int32_t source : allCodes())
            EXPECT_EQ(thingExclusions(thing, source), rows.value({thing, source}))
                << "thing " << thing << " source " << source;
}

TEST(CopyRules, AnExclusionStaysWhileAnyThingThatAddsItIsTicked) {
    RegTypeTable types(allCodes());
    types.pickSource(871);
    types.tick(thingFreeKeys, 871); // keeps 871 only
    types.tick(thingAutoKeys, 871); // also excludes 890: shared with the free keys
    EXPECT_EQ(types.allowedTypes(), QList<int32_t>{871});
    // Lifts 870 and 872, which only the free keys excluded. 890 was excluded by both things and
    // stays out until the second is unticked.
    types.untick(thingFreeKeys);
    EXPECT_EQ(types.allowedTypes(), (QList<int32_t>{870, 871, 872}));
    EXPECT_FALSE(types.isAllowedRegType(890));
    types.untick(thingAutoKeys);
    EXPECT_EQ(types.allowedTypes(), touchFamily);
    // A new source clears every exclusion of the last one.
    types.tick(thingFreeKeys, 871);
    types.pickSource(107);
    EXPECT_EQ(types.allowedTypes(), (QList<int32_t>{107, 160}));
}

TEST(CopyRules, ATypeTheTableDoesNotHoldIsNeverAllowed) {
    RegTypeTable types({370, 371});
    // A source outside the families allows whatever the table holds, so a refusal here can only
    // come from the code not being in the table.
    types.pickSource(5899);
    EXPECT_TRUE(types.isAllowedRegType(371));
    EXPECT_FALSE(types.isAllowedRegType(390));
    EXPECT_FALSE(types.isAllowedRegType(0));
    RegTypeTable none;
    none.pickSource(370);
    EXPECT_TRUE(none.allowedTypes().isEmpty());
}

TEST(CopyRules, TheTableHoldsEveryRegisterTypeOfTheDatabase) {
    CopyFixture f;
    RegTypeTable types = RegTypeTable::load(f.db());
    // Has to stop the test on failure, since last() must not be called on an empty list.
    ASSERT_EQ(types.entries().size(), 32);
    EXPECT_EQ(types.entries().last().code, 5899);
    types.pickSource(5899);
    EXPECT_EQ(types.allowedTypes(), allCodes());
}

TEST(CopyRules, TargetsAreTheOtherRegistersOfTheAllowedTypesInNumberOrder) {
    CopyFixture f;
    const QList<TargetRow> rows = targetRows(f.db(), reg::r390, {370, 371, 390, 391});
    QStringList listed;
    for (const TargetRow& r : rows)
        listed << r.regno + ":" + QString::number(r.regtype) + (r.ticked ? "+" : "");
    EXPECT_EQ(listed, (QStringList{"000001:370", "000002:371", "000004:391"})); // the source is left out

    const QList<TargetRow> fromOther = targetRows(f.db(), reg::r370, {390});
    ASSERT_EQ(fromOther.size(), 1);
    EXPECT_TRUE(fromOther[0].ticked); // RegisterTicked shows as a mark

    EXPECT_TRUE(targetRows(f.db(), reg::r370, {}).isEmpty()); // no types: no query at all
    // The text equals no register number, so no row is left out as the source and both registers
    // of type 871 are listed.
    EXPECT_EQ(targetRows(f.db(), QStringLiteral("1' OR '1'='1"), {871}).size(), 2); // a value, not SQL
}

TEST(CopyRules, ThingsAreOfferedByTheSourcesRows) {
    CopyFixture f;
    EXPECT_TRUE(thingOffered(f.db(), thingTouchScreen, reg::r5801, 5801));
    EXPECT_FALSE(thingOffered(f.db(), thingTouchScreen, reg::r890, 890)); // it has rows, but no touch screen
    EXPECT_TRUE(thingOffered(f.db(), thingFreeKeys, reg::r890, 890));
    f.exec("DELETE FROM tblLogoText WHERE RegisterNumber = ?", {reg::r890});
    EXPECT_TRUE(thingOffered(f.db(), thingLogo, reg::r890, 890)); // offered without logo lines too
    // No register has this number, so there are no auto keys to offer.
    EXPECT_FALSE(thingOffered(f.db(), thingAutoKeys, QStringLiteral("999999"), 890));
}
