#include "runstate/ModelGroups.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

using namespace comms;

namespace {

std::set<int> codesWith(Ability a) {
    const QList<int> codes = modelsWith(a);
    return {codes.begin(), codes.end()};
}

std::set<int> codesIn(LayoutGroup g) {
    std::set<int> out;
    for (const ModelTraits& m : registerModels)
        if (m.layout == g) out.insert(m.code);
    return out;
}

} // namespace

TEST(ModelTraits, EachTypeCodeHasOneRow) {
    std::set<int> seen;
    for (const ModelTraits& m : registerModels)
        EXPECT_TRUE(seen.insert(m.code).second) << m.code;
    EXPECT_EQ(modelTraitsOf(1234), nullptr);
    EXPECT_FALSE(modelHas(1234, Ability::terminalGroup));
    EXPECT_EQ(layoutGroupOf(1234), LayoutGroup::none);
}

TEST(ModelTraits, LayoutGroupsAreTheRecordDecodersSevenSets) {
    EXPECT_EQ(codesIn(LayoutGroup::A), (std::set<int>{107, 160}));
    EXPECT_EQ(codesIn(LayoutGroup::B), (std::set<int>{120, 130}));
    EXPECT_EQ(codesIn(LayoutGroup::C), (std::set<int>{240, 244, 254, 260, 270}));
    EXPECT_EQ(codesIn(LayoutGroup::D), (std::set<int>{350}));
    EXPECT_EQ(codesIn(LayoutGroup::E), (std::set<int>{370, 371, 390, 391}));
    EXPECT_EQ(codesIn(LayoutGroup::F), (std::set<int>{360, 380, 870, 871, 872}));
    EXPECT_EQ(codesIn(LayoutGroup::G), (std::set<int>{890, 891, 5800, 5801, 5899}));
    for (int code : {361, 362, 381, 382, 892})
        EXPECT_EQ(layoutGroupOf(code), LayoutGroup::none) << code;
}

// The model lists as the program's sections, senders and handlers name them.
TEST(ModelTraits, AbilitiesHoldTheListedModels) {
    const std::set<int> terminal{360, 380, 870, 871, 872, 890, 891, 5800, 5801, 5899};
    struct Case {
        Ability ability;
        std::set<int> codes;
    };
    const Case cases[] = {
        {Ability::terminalGroup, terminal},
        {Ability::largePackets, {107, 120, 130, 160, 244, 254, 360, 380, 872, 890, 891, 5800, 5801, 5899}},
        {Ability::descriptionsByWidth, {360, 380, 890, 891}},
        {Ability::kv5800Family, {5800, 5801, 5899}},
        {Ability::condimentsRead, {360, 361, 362, 380, 381, 382, 870, 871, 872, 890, 891, 892, 5800, 5801}},
        {Ability::condimentsSent, terminal},
        {Ability::pluMenusSent, {360, 380, 890, 891, 5800, 5801, 5899}},
        {Ability::gluSection, {360, 370, 371, 380, 390, 391, 890, 891, 5800, 5801}},
        {Ability::gluBuffer, {370, 371, 390, 391, 870, 871, 872, 890, 891, 5800, 5801}},
        {Ability::eanLinksB2h, {370, 390}},
        {Ability::eanLinks0Dh, {890, 5800, 5899}},
        {Ability::hasSmartCardType, {370, 390, 870, 890, 5800}},
        {Ability::deptPromoGroup, {361, 371, 381, 391, 871, 891, 5801, 5899}},
        {Ability::mayMoveToTcp, {370, 390, 890, 5800, 5899, 360, 380}},
        {Ability::supportedModel, {107, 160, 120, 130, 240, 244, 254, 260,  270,  350,  370, 371,
                                   390, 391, 870, 871, 872, 890, 891, 5800, 5801, 5899, 360, 380}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(codesWith(c.ability), c.codes) << int(c.ability);
}

TEST(ModelTraits, RamLogoLinesAndKeyTwins) {
    for (int code : {107, 120, 130, 240, 244, 254, 260, 270})
        EXPECT_EQ(ramLogoCharsOf(code), 24) << code;
    EXPECT_EQ(ramLogoCharsOf(160), 30);
    for (int code : {350, 370, 371, 390, 391})
        EXPECT_EQ(ramLogoCharsOf(code), 21) << code;
    for (int code : {360, 5899, 361, 892})
        EXPECT_EQ(ramLogoCharsOf(code), 0) << code;
    const std::pair<int, int> twins[] = {{120, 130}, {254, 244}, {270, 260}, {360, 380}, {390, 370}};
    for (const auto& [code, twin] : twins)
        EXPECT_EQ(modelTraitsOf(code)->keyTwin, twin) << code;
}
