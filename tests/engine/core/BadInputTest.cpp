// Bad input at run time (a scene nobody builds, a resource path nobody registered, a message for an
// object that is not there) gives one log line and a safe result; nothing else changes.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/MainThreadDispatcher.h"
#include "engine/core/Resources.h"

#include "support/LogCapture.h"

using namespace eng;

namespace {

// Counts its own destruction, so the test can notice a level that was torn down even if the scene
// name stayed the same.
struct Keeper : Behaviour {
    int destroyed = 0;
    void onDestroy() override { ++destroyed; }
};

// The action takes the engine as an argument, so the table's lambdas need no captures and one loop
// can run them all.
struct BadInputCase {
    const char* what;
    const char* mentions;  // the log line names the culprit
    std::function<void(Engine&)> act;
};

}  // namespace

TEST(BadInput, EachGivesOneLogLineAndLeavesTheSceneAsItWas) {
    Engine engine;
    int builds = 0;
    // The builder counts its runs; after the load below the count is 1 and must stay there, which
    // rules out a silent rebuild of the scene.
    engine.registerScene("Game", [&] {
        ++builds;
        GameObject::create("level")->addComponent<Keeper>();
    });
    ASSERT_TRUE(engine.loadSceneNow("Game"));
    // A Ref can be tested for whether its object still exists, which the loop does before reading
    // the counter; a plain pointer could not tell.
    Ref<Keeper> level = GameObject::find("level")->getComponent<Keeper>();

    const BadInputCase cases[] = {
        {"requested scene without a builder", "Nowhere",
         [](Engine& e) {
             e.requestSceneLoad("Nowhere");
             e.step(0.016f);
         }},
        {"scene loaded at once without a builder", "Nowhere2",
         [](Engine& e) { EXPECT_FALSE(e.loadSceneNow("Nowhere2")); }},
        {"unknown template", "Enemies/Nobody",
         [](Engine&) { EXPECT_EQ(Resources::instantiate("Enemies/Nobody"), nullptr); }},
        {"unknown text", "Texts/None", [](Engine&) { EXPECT_FALSE(Resources::loadText("Texts/None")); }},
        {"unknown sprite", "Archery/Spr/archery_99",
         [](Engine&) {
             // Unlike the other lookups, which give null or false, a missing sprite yields a
             // usable object marked as a placeholder.
             SpritePtr s = Resources::loadSprite("Archery/Spr/archery_99");
             ASSERT_TRUE(s);
             EXPECT_TRUE(s->placeholder);
         }},
        {"unknown sound", "Sounds/none",
         [](Engine&) { EXPECT_EQ(Resources::loadAudioClip("Sounds/none"), nullptr); }},
        {"message for an absent object", "NoSuchReceiver",
         [](Engine& e) {
             // The step after the send keeps delivery inside the capture, so a line logged at
             // either point is counted.
             MainThreadDispatcher::sendMessage("NoSuchReceiver", "recieveMessageFromAndroid", "{}");
             e.step(0.016f);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The count is taken anew for each case, just before its action, so an object left behind
        // is blamed on the right one.
        size_t objects = engine.objectCount();
        std::vector<std::string> lines;
        {
            // The lines are copied out before this scope ends the capture, so the checks that
            // follow do not run under it.
            LogCapture log;
            c.act(engine);
            lines = log.lines();
        }
        // This has to be an ASSERT, since the next check reads lines[0], which does not exist when
        // nothing was logged.
        ASSERT_EQ(lines.size(), 1u) << testing::PrintToString(lines);
        EXPECT_NE(lines[0].find(c.mentions), std::string::npos) << lines[0];
        EXPECT_EQ(engine.objectCount(), objects);
        EXPECT_EQ(engine.activeSceneName(), "Game");
        ASSERT_TRUE(level) << "the loaded scene stays";
        EXPECT_EQ(level->destroyed, 0);
        EXPECT_EQ(builds, 1);
    }
    // A missing resource is reported once, not once a frame.
    LogCapture again;
    // The loop above has already asked for this same path and logged it, so this second request
    // must stay silent.
    Resources::loadSprite("Archery/Spr/archery_99");
    EXPECT_TRUE(again.lines().empty());
}

TEST(Clock, TestsSetTheDateAndFromDateFillsTheWeekday) {
    LocalDateTime saturday = Clock::fromDate(2024, 6, 1, 9, 30);
    EXPECT_EQ(saturday.weekday, 6);
    EXPECT_EQ(saturday.hour, 9);
    EXPECT_EQ(saturday.minute, 30);
    // February 2024 has 29 days, so day 30 rolls over to 1 March, a Friday. Weekdays count from
    // Sunday as 0, which makes Friday 5 and the Saturday above 6.
    LocalDateTime leap = Clock::fromDate(2024, 2, 30);  // normalised to the first of March
    EXPECT_EQ(leap.month, 3);
    EXPECT_EQ(leap.day, 1);
    EXPECT_EQ(leap.weekday, 5);
    // Both dates leave out the time and so share the same default, which puts them exactly one
    // day, 86400 seconds, apart.
    EXPECT_EQ(Clock::fromDate(2024, 6, 2).unixSeconds - Clock::fromDate(2024, 6, 1).unixSeconds, 86400);

    Clock::setOverride(saturday);
    LocalDateTime now = Clock::now();
    EXPECT_EQ(now.year, 2024);
    EXPECT_EQ(now.day, 1);
    EXPECT_EQ(now.weekday, 6);
    // The override is static and would outlast this test, so it must be cleared or later code
    // would keep reading June 2024.
    Clock::setOverride(std::nullopt);
    EXPECT_GE(Clock::now().year, 2024) << "without an override the system clock is read";
}
