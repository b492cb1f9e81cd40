/*
 * Drives the toast banner with hand-stepped frames of 0.02 seconds. A request takes effect at the
 * next frame, so the tests step before reading the text.
 */
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/FindObject.h"
#include "game/services/ToastMgr.h"

namespace {

// A new engine for each test means that no banner is left from an earlier one.
class ToastMgrTest : public ::testing::Test {
  protected:
    eng::Engine engine;
};

}  // namespace

TEST_F(ToastMgrTest, ASecondToastReplacesTheTextInTheSameBanner) {
    ToastMgr::Show("暂时没有广告！");
    engine.step(0.02f);
    ASSERT_TRUE(ToastMgr::HasInstance());
    ToastMgr& toast = ToastMgr::Instance();
    EXPECT_TRUE(toast.isShowing());
    EXPECT_EQ(toast.shownText(), "暂时没有广告！");
    const eng::Ref<eng::GameObject> banner = toast.panel;

    ToastMgr::Show("请连接网络！");
    ToastMgr::Show("金币不足");
    // Both requests fall into one frame, and the later text wins.
    engine.step(0.02f);
    EXPECT_EQ(toast.shownText(), "金币不足");
    EXPECT_TRUE(toast.panel == banner);
    std::vector<ToastMgr*> all;
    eng::Engine::get().forEachObject([&](eng::GameObject& go) { go.getComponents(all); });
    EXPECT_EQ(all.size(), 1u);
}

TEST_F(ToastMgrTest, AToastFromAnotherThreadShowsOnTheMainThreadNextFrame) {
    std::thread worker([] { ToastMgr::Show("请连接网络！"); });
    // Joining first ensures the request was made, so a missing instance is not just a matter of
    // timing.
    worker.join();
    // Nothing was built or changed on the worker thread.
    EXPECT_FALSE(ToastMgr::HasInstance());
    engine.step(0.02f);
    ASSERT_TRUE(ToastMgr::HasInstance());
    EXPECT_TRUE(ToastMgr::Instance().isShowing());
    EXPECT_EQ(ToastMgr::Instance().shownText(), "请连接网络！");
}

TEST_F(ToastMgrTest, TheBannerHidesAfterItsRealTimeEvenWhileTheGameStandsStill) {
    engine.setTimeScale(0);
    ToastMgr::Show("暂时没有广告！");
    // Stops five frames, 0.1 seconds, short of the limit. After the restart the same count must
    // still show the banner, and ten more frames pass the limit.
    const int almost = static_cast<int>(ToastMgr::kShowSeconds / 0.02f) - 5;
    engine.run(almost, 0.02f);
    ToastMgr& toast = ToastMgr::Instance();
    EXPECT_TRUE(toast.isShowing());

    ToastMgr::Show("请连接网络！");  // starts the time again
    engine.run(almost, 0.02f);
    EXPECT_TRUE(toast.isShowing());
    engine.run(10, 0.02f);
    EXPECT_FALSE(toast.isShowing());
    EXPECT_TRUE(toast.gameObject().isPersistent());

    ToastMgr::Show("again");
    engine.step(0.02f);
    EXPECT_TRUE(toast.isShowing());
}
