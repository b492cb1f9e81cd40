/*
 * Checks the look each enemy carries in the roster: hat, body and weapon colours, size, mark and
 * boss flag. The fixture loads the shipped roster through eng::Resources and holds it to rules the
 * art depends on, such as drawable values, visible differences between neighbours and bosses that
 * stand out. The remaining tests feed small JSON texts straight to loadFromText, without the
 * registry, to see how absent or unusable fields are filled in and logged.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

#include "content/ContentData.h"
#include "engine/core/Resources.h"
#include "game/data/EnemyRoster.h"
#include "game/data/MissionData.h"
#include "support/LogCapture.h"

namespace {

// Accepts exactly '#' and six hex digits in either case. "#12345" is only 6 characters long and
// fails on its length.
bool isColour(const std::string& s) {
    return s.size() == 7 && s[0] == '#' && std::all_of(s.begin() + 1, s.end(), [](char c) {
               return std::isxdigit(static_cast<unsigned char>(c));
           });
}

bool knownHat(std::string_view hat) {
    return std::ranges::find(EnemyLook::kHats, hat) != std::end(EnemyLook::kHats);
}

int differences(const EnemyLook& a, const EnemyLook& b) {
    return (a.hat != b.hat) + (a.body != b.body) + (a.weapon != b.weapon) +
           (std::abs(a.size - b.size) >= 0.05f);
}

class EnemyLookTest : public ::testing::Test {
  protected:
    void SetUp() override {
        eng::Resources::clear();
        registerContentData();
        // A fatal failure in SetUp makes gtest skip the test body, so the tests can use the roster
        // without checking the load again.
        ASSERT_TRUE(roster.loadFromResources());
    }
    void TearDown() override { eng::Resources::clear(); }
    EnemyRoster roster;
};

TEST_F(EnemyLookTest, ShippedLooksAreCompleteAndShowWhatEachVariantDoes) {
    ASSERT_FALSE(roster.enemies.empty());
    for (const EnemyStats& e : roster.enemies) {
        SCOPED_TRACE(e.name);
        EXPECT_TRUE(knownHat(e.look.hat)) << e.look.hat;
        EXPECT_TRUE(isColour(e.look.body)) << e.look.body;
        EXPECT_TRUE(isColour(e.look.weapon)) << e.look.weapon;
        EXPECT_GT(e.look.size, 0.8f);
        EXPECT_LT(e.look.size, 1.6f);
        // The mark has to agree with the variant and the fire skill, so that a player can see what
        // the enemy does.
        EXPECT_EQ(e.look.mark, EnemyRoster::markOf(e.variant, e.addFireArrowSkill));
    }
}

TEST_F(EnemyLookTest, NeighboursDifferInAtLeastTwoWays) {
    for (size_t i = 1; i < roster.enemies.size(); ++i) {
        const EnemyStats &a = roster.enemies[i - 1], &b = roster.enemies[i];
        EXPECT_GE(differences(a.look, b.look), 2) << a.name << " / " << b.name;
    }
}

// The last entry of a mission's enemyInfos is its boss, and the set merges bosses shared by
// several missions. The largest size among all other enemies becomes the bar, which each boss must
// exceed, not merely equal.
TEST_F(EnemyLookTest, EveryMissionBossLooksLikeOne) {
    MissionData missions;
    ASSERT_TRUE(missions.loadFromResources());
    std::set<std::string> bosses;
    for (const Mission& m : missions.missions)
        if (!m.enemyInfos.empty()) bosses.insert(m.enemyInfos.back()._name);
    float ordinaryMax = 0;
    for (const EnemyStats& e : roster.enemies)
        if (!bosses.contains(e.name)) ordinaryMax = std::max(ordinaryMax, e.look.size);
    for (const std::string& name : bosses) {
        SCOPED_TRACE(name);
        const EnemyStats* e = roster.find(name);
        ASSERT_TRUE(e);
        EXPECT_TRUE(e->look.boss);
        EXPECT_TRUE(e->look.hat == "crown" || e->look.hat == "horned") << e->look.hat;
        EXPECT_GT(e->look.size, ordinaryMax);
    }
}

// Loads one text into two rosters to show that derived looks depend on the data alone and not on
// chance. Gaps are normal and log nothing. A size of 0 and an empty mark count as gaps too: they
// become 1 and, for the fire-arrow enemy, "fire".
TEST(EnemyLookDefaults, AMissingOrPartLookIsDerivedQuietlyAndStably) {
    const char* text = R"({"enemies":[
        {"name":"Nobody","variant":"Gumbor"},
        {"name":"Painted","variant":"Ironpike","look":{"body":"#123456","size":0}},
        {"name":"Torch","variant":"Enemy","addFireArrowSkill":true,"look":{"mark":""}}]})";
    LogCapture log;
    EnemyRoster a, b;
    ASSERT_TRUE(a.loadFromText(text));
    ASSERT_TRUE(b.loadFromText(text));
    EXPECT_TRUE(log.lines().empty());
    ASSERT_EQ(a.enemies.size(), 3u);
    const EnemyLook& nobody = a.enemies[0].look;
    EXPECT_TRUE(knownHat(nobody.hat));
    EXPECT_NE(nobody.hat, "crown");
    EXPECT_TRUE(isColour(nobody.body));
    EXPECT_TRUE(isColour(nobody.weapon));
    EXPECT_EQ(nobody.size, 1.f);
    EXPECT_EQ(nobody.mark, "triple");
    EXPECT_FALSE(nobody.boss);
    EXPECT_EQ(nobody.hat, b.enemies[0].look.hat);
    EXPECT_EQ(nobody.body, b.enemies[0].look.body);
    // What the data gives is kept; only the gaps are filled.
    EXPECT_EQ(a.enemies[1].look.body, "#123456");
    EXPECT_EQ(a.enemies[1].look.size, 1.f);
    EXPECT_EQ(a.enemies[1].look.mark, "shield");
    EXPECT_EQ(a.enemies[2].look.mark, "fire");
}

// Unlike a gap, a value that cannot be used is replaced and also named in the log once. "triple"
// is a valid mark but contradicts the Glacor1 variant, so "fire" takes its place. The second enemy
// shows that usable values pass unchanged and unlogged.
TEST(EnemyLookDefaults, LooksTheArtCannotDrawAreNamedAndReplaced) {
    const char* text = R"({"enemies":[
        {"name":"Oddball","variant":"Glacor1","look":{"hat":"sombrero","body":"green","weapon":"#12345","mark":"triple"}},
        {"name":"Fine","variant":"Enemy","look":{"hat":"cap","body":"#102030","weapon":"#405060"}}]})";
    LogCapture log;
    EnemyRoster roster;
    ASSERT_TRUE(roster.loadFromText(text));
    const EnemyLook& odd = roster.enemies[0].look;
    EXPECT_TRUE(knownHat(odd.hat));
    EXPECT_TRUE(isColour(odd.body));
    EXPECT_TRUE(isColour(odd.weapon));
    EXPECT_EQ(odd.mark, "fire");
    EXPECT_EQ(log.count("sombrero"), 1);
    EXPECT_EQ(log.count("'green'"), 1);
    EXPECT_EQ(log.count("'#12345'"), 1);
    EXPECT_EQ(log.count("'triple'"), 1);
    EXPECT_EQ(log.count("Fine"), 0);
    EXPECT_EQ(roster.enemies[1].look.body, "#102030");
}

}  // namespace
