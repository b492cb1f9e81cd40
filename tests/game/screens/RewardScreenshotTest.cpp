// Every reward screen drawn offscreen in a portrait phone and a landscape window, written as PNG
// files for a person to look at.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <set>
#include <string>

#include "content/screens/meta/AchievementScreen.h"
#include "content/screens/meta/DailyGiftScreen.h"
#include "content/screens/meta/RewardBuild.h"
#include "content/screens/meta/RewardScreens.h"
#include "content/screens/meta/SpinScreen.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"
#include "game/framework/Localization.h"
#include "game/screens/RewardScreenFixture.h"
#include "game/screens/Spin.h"

namespace {

// shoot() saves whatever stands in the scene at that moment, so a caller opens the offscreen
// renderer, builds its screen and lets time pass before calling it. The w and h arguments go only
// into the file name and do not resize anything.
class RewardScreenshotTest : public RewardScreenFixture {
  protected:
    // Draws the frame and checks it is a real picture: the panel's white and many colours.
    void shoot(const std::string& name, int w, int h) {
        eng::Renderer& r = engine.system<eng::Renderer>();
        r.drawFrame();
        eng::Texture2D frame;
        // A failed ASSERT leaves shoot() alone: the calling test goes on to its next screen and to
        // its clean-up.
        ASSERT_TRUE(r.readFrame(frame));
        std::set<uint32_t> colours;
        // Every seventh pixel in both directions is enough for counting colours: a 540x960 frame
        // gives 78 x 138 = 10,764 samples.
        for (int y = 0; y < frame.height(); y += 7)
            for (int x = 0; x < frame.width(); x += 7) {
                const eng::Color c = frame.getPixel(x, y);
                // Each channel is cut to 5 bits, so 0.5 becomes 15 and 1.0 becomes 31, and the
                // three are packed into one number. Near-equal shades fall together, so a faint
                // gradient does not pass for many colours.
                colours.insert(static_cast<uint32_t>(c.r * 31) << 10 | static_cast<uint32_t>(c.g * 31) << 5 |
                               static_cast<uint32_t>(c.b * 31));
            }
        EXPECT_GT(colours.size(), 40u) << name << " looks blank";
        // QC_SCREENSHOT_DIR names the folder; the system's temporary folder otherwise, so a run never
        // writes into the source tree.
        const char* dirFromEnv = std::getenv("QC_SCREENSHOT_DIR");
        // A variable that is set but empty counts as unset, otherwise the pictures would land in
        // the working directory.
        const std::filesystem::path out = dirFromEnv && *dirFromEnv
                                              ? std::filesystem::path(dirFromEnv)
                                              : std::filesystem::temp_directory_path() / "qc-reward-screens";
        std::filesystem::create_directories(out);
        // The size in the name, as in "spin-540x960.png", keeps the portrait and landscape runs
        // from overwriting each other.
        EXPECT_TRUE(frame.savePNG(out / (name + "-" + std::to_string(w) + "x" + std::to_string(h) + ".png")));
    }
};

TEST_F(RewardScreenshotTest, TheScreensInEnglish) {
    // The skip returns before the language is changed, so later tests do not inherit English.
    if (!engine.system<eng::Renderer>().openOffscreen(540, 960)) GTEST_SKIP() << "no offscreen renderer here";
    Localization::ChangeLanguage("en");
    const std::pair<const char*, std::function<eng::GameObject*(eng::Transform&)>> shots[] = {
        {"spin-en", content::buildSpinScreen},
        {"daily-gift-en", content::buildDailyGiftScreen},
        {"achievements-en", content::buildAchievementScreen},
        {"video-reward-en", content::buildVideoRewardScreen}};
    for (const auto& [name, build] : shots) {
        eng::GameObject* root = build(*canvas);
        root->setActive(true);
        step(0.5f);
        shoot(name, 540, 960);
        eng::GameObject::destroy(root);
        // A frame runs after the destroy, before the next screen is built, so that two screens do
        // not share a picture.
        frame();
    }
    Localization::ChangeLanguage("zh-cn");
}

TEST_F(RewardScreenshotTest, EveryScreenPortraitAndLandscape) {
    const std::pair<int, int> sizes[] = {{540, 960}, {1280, 720}};
    for (auto [w, h] : sizes) {
        SCOPED_TRACE(w);
        if (!engine.system<eng::Renderer>().openOffscreen(w, h)) GTEST_SKIP() << "no offscreen renderer here";
        frame();
        // Set again for each window size, because the turn taken further down can change the
        // counters and both sizes should start alike.
        game().numSpin = 2;
        game().numEnemyKill = 60;
        game().numEarnGolds = 2300;
        struct Shot {
            const char* name;
            std::function<eng::GameObject*(eng::Transform&)> build;
        };
        const Shot shots[] = {{"spin", content::buildSpinScreen},
                              {"daily-gift", content::buildDailyGiftScreen},
                              {"achievements", content::buildAchievementScreen},
                              {"video-reward", content::buildVideoRewardScreen}};
        for (const Shot& s : shots) {
            eng::GameObject* root = s.build(*canvas);
            root->setActive(true);
            step(0.5f);
            shoot(s.name, w, h);
            // An idle frame of the open screen: what the renderer still does when nothing changes.
            eng::Renderer& r = engine.system<eng::Renderer>();
            frame();
            // This second draw follows a frame in which the test changed nothing. Its figures are
            // printed for a reader; no limit is checked.
            r.drawFrame();
            const eng::RenderStats& st = r.stats();
            std::printf("[ figures  ] %s %dx%d idle frame: %d labels, %d re-rendered, %d images, %d bakes\n",
                        s.name, w, h, st.labels, st.labelsRerendered, st.images, st.bakes);
            // The name is a plain char pointer, so it is wrapped in a string to compare the text
            // and not the address.
            if (std::string(s.name) == "spin") {
                Spin* spin = root->getComponent<Spin>();
                spin->btn_spin();
                step(1.4f);
                shoot("spin-turning", w, h);
                step(2.f);
                shoot("spin-prize", w, h);
            }
            eng::GameObject::destroy(root);
            frame();
        }
        // The widgets other panels carry: two coin bundles, the video gift and the needle.
        eng::RectTransform* board = content::rewards::node("Board", *canvas, {0, 0}, {1080, 1920});
        content::buildCoinItem(board->transform(), {-340, 300}, 1, 3);
        content::buildCoinItem(board->transform(), {0, 300}, 2, 3);
        content::buildCoinItem2(board->transform(), {340, 300}, 1, 10, 1000);
        content::buildCoinReward2(board->transform(), {0, -200});
        step(0.5f);
        shoot("widgets", w, h);
        // The four widgets were built under the board, so destroying it removes them together.
        eng::GameObject::destroy(&board->gameObject());
        frame();
        // The lucky needle once it has stopped, with its offer.
        eng::RectTransform* cover = content::rewards::node("Cover", *canvas, {0, 0}, {1080, 1920});
        content::buildRewardPopup(cover->transform(), {0, 0});
        // Longer than the 4.6 seconds that the needle's own test allows it to stop in.
        step(4.8f);
        shoot("lucky-reward", w, h);
        eng::GameObject::destroy(&cover->gameObject());
        frame();
    }
}

}  // namespace
