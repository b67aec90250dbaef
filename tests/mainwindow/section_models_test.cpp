// The model families that decide which send and retrieve sections a register gets, as the run's rows
// name them: a type code outside a family without a section is served by it, unknown codes included.
#include "base/ModelGroups.h"

#include <gtest/gtest.h>

#include <set>

namespace {

// Turning the list into a set makes the comparisons below independent of the order in which
// modelsWith returns the codes, and of repeats.
std::set<int> codesWith(base::Ability a) {
    const QList<int> codes = base::modelsWith(a);
    return {codes.begin(), codes.end()};
}

// The first set is taken by value, so the caller's family stays as it was; a code in both appears
// once.
std::set<int> joined(std::set<int> a, const std::set<int>& b) {
    a.insert(b.begin(), b.end());
    return a;
}

} // namespace

TEST(SectionModels, FamiliesOfTheSendAndRetrieveSections) {
    const std::set<int> noCondiments{107, 120, 130, 160, 240, 244, 254, 260, 270, 350, 370, 371, 390, 391};
    // The three families nest: 14 codes, then 17, then 26. A code added to noCondiments is
    // therefore expected in all three.
    const std::set<int> noPluMenus = joined(noCondiments, {870, 871, 872});
    const std::set<int> noTouchScreen = joined(noPluMenus, {360, 361, 362, 380, 381, 382, 890, 891, 892});
    struct Case {
        base::Ability ability;
        std::set<int> codes;
    };
    // Each family is compared whole, so a missing code fails as surely as an extra one. The last
    // two rows differ only by 890 and 5800, which noLinkedEanRead leaves out.
    const Case cases[] = {
        {base::Ability::eanFile, {244, 254, 370, 371, 390, 391}},
        {base::Ability::logoWidthSetting, {360, 380, 870, 871, 872, 890, 891, 5800, 5801}},
        {base::Ability::noSrvParameters, {107, 160}},
        {base::Ability::noFreeOrDirectKeys, {107, 160, 5800, 5801}},
        {base::Ability::noCondiments, noCondiments},
        {base::Ability::noPluMenus, noPluMenus},
        {base::Ability::noTouchScreenSent, noTouchScreen},
        {base::Ability::allFilesSection, {360, 370, 380, 390, 890, 5800}},
        {base::Ability::gluSection, {360, 370, 371, 380, 390, 391, 890, 891, 5800, 5801}},
        {base::Ability::touchScreenKeyboard, {5800, 5801}},
        {base::Ability::noEanRead,
         {107, 120, 130, 160, 240, 260, 270, 350, 360, 380, 870, 871, 872, 890, 891, 5800, 5801}},
        {base::Ability::noLinkedEanRead,
         {107, 120, 130, 160, 240, 260, 270, 350, 360, 380, 870, 871, 872, 891, 5801}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(codesWith(c.ability), c.codes) << int(c.ability);
    // Only the union is pinned here, not which of the two families holds a code.
    EXPECT_EQ(joined(codesWith(base::Ability::eanLinksB2h), codesWith(base::Ability::eanLinks0Dh)),
              (std::set<int>{370, 390, 890, 5800, 5899}));
    // 4711 stands in none of the sets above, so it represents an unknown code.
    EXPECT_FALSE(base::modelHas(4711, base::Ability::noCondiments));
}
