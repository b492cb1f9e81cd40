/*
 * Loads the sample scene on null back-ends and checks what it shows, how its button answers and
 * how its bodies settle. The fixture loads the scene and runs one frame before each test, which
 * then finds its objects and moves time on only by stepping the engine. Injected pointer input is
 * therefore checked after the step that follows it.
 */
#include <gtest/gtest.h>

#include "content/sample/SampleScene.h"
#include "content/sound/Sounds.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

using namespace eng;

namespace {

class SampleSceneTest : public ::testing::Test {
  protected:
    // The back-ends, the sounds and the scene are set up before the load by name; a failed load
    // ends the set-up before the frame is run.
    void SetUp() override {
        AudioSystem::useNullBackend();
        content::registerSounds();
        engine.system<Renderer>();  // the null back-end; it gives the UI the screen and the camera
        content::registerSampleScene();
        ASSERT_TRUE(engine.loadSceneNow(content::kSampleSceneName));
        engine.step(1 / 60.f);
    }
    Transform& ui(const char* path) {
        Transform* t = GameObject::find("Canvas")->transform().find(path);
        EXPECT_NE(t, nullptr) << path;
        return *t;
    }
    Engine engine;
};

TEST_F(SampleSceneTest, ShowsTheChineseLabelTheBarAndTheMirroredArrow) {
    EXPECT_EQ(ui("Header/Title").gameObject().getComponent<Text>()->text(), "关卡 : 3  金币 : 120");
    EXPECT_FLOAT_EQ(ui("Bar/Fill").gameObject().getComponent<Image>()->fillAmount(), 0.35f);
    EXPECT_EQ(ui("Volume").gameObject().getComponent<Text>()->text(), "音量 : 50%");
    Transform& arrow = GameObject::find("Mirrored Arrow")->transform();
    // A negative world x scale is what mirrors the arrow; its turn of 25 degrees must survive the
    // flip.
    EXPECT_LT(arrow.lossyScale().x, 0);
    EXPECT_NEAR(arrow.rotationZ(), 25, 1e-3f);
}

TEST_F(SampleSceneTest, ClickingTheButtonChangesTheLabelAndPlaysTheSound) {
    Text* status = ui("Status").gameObject().getComponent<Text>();
    auto* sound = ui("Button").gameObject().getComponent<AudioSource>();
    ASSERT_NE(sound->clip(), nullptr);
    EXPECT_EQ(status->text(), "点击次数 : 0");
    Vec2 centre = ui("Button").gameObject().getComponent<RectTransform>()->screenRect().center();
    // Press and release fall in separate frames, and the label is checked after each click, so a
    // first click counted twice would show at once as 2.
    for (int click = 1; click <= 2; ++click) {
        Input::injectPointerDown(centre);
        engine.step(1 / 60.f);
        Input::injectPointerUp(centre);
        engine.step(1 / 60.f);
        EXPECT_EQ(status->text(), "点击次数 : " + std::to_string(click));
        EXPECT_TRUE(sound->isPlaying());
    }
    // A press elsewhere clicks nothing.
    Input::injectPointerDown({5, 5});
    Input::injectPointerUp({5, 5});
    engine.step(1 / 60.f);
    EXPECT_EQ(status->text(), "点击次数 : 2");
}

TEST_F(SampleSceneTest, TheBodiesFallAndComeToRestOnTheGround) {
    std::vector<Rigidbody2D*> bodies;
    // The pointers collected here are used again after the run, so the bodies must outlive it.
    engine.forEachObject([&](GameObject& go) {
        if (auto* rb = go.getComponent<Rigidbody2D>()) bodies.push_back(rb);
    });
    ASSERT_GE(bodies.size(), 5u);
    std::vector<float> startY;
    for (auto* b : bodies) startY.push_back(b->transform().position().y);
    // 240 steps of 1/60 s make four seconds of simulated time for the bodies to land and settle.
    engine.run(240, 1 / 60.f);
    for (size_t i = 0; i < bodies.size(); ++i) {
        float y = bodies[i]->transform().position().y;
        EXPECT_LT(y, startY[i] - 0.1f) << i;  // it fell
        EXPECT_GT(y, -3.2f) << i;             // and stands on the ground (its top is at -3.1)
        EXPECT_LT(bodies[i]->velocity().length(), 0.3f) << i;
    }
}

}  // namespace
