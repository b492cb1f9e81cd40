/*
 * Checks how a service component stays single and which objects outlive their scene. Duplicates
 * are settled by the time a frame has run, and a lookup that finds none creates one.
 */
#include "ServiceTestBed.h"
#include "game/services/KeepAcrossScenes.h"
#include "support/LogCapture.h"

namespace {

class SingletonComponentTest : public ServiceTestBed {};

TEST_F(SingletonComponentTest, OfTwoGameSettingsOnlyTheOneTheLookupReturnsSurvives) {
    {
        eng::BuildScope build;
        eng::GameObject::create("Setting A")->addComponent<GameSetting>()->appChannelType = ChannelType::Oppo;
        eng::GameObject::create("Setting B")->addComponent<GameSetting>()->appChannelType = ChannelType::Vivo;
    }
    frame();
    std::vector<GameSetting*> all;
    eng::findObjectsOfType(all, true);
    ASSERT_EQ(all.size(), 1u);
    EXPECT_EQ(&GameSetting::Instance(), all[0]);
    // Oppo was set on "Setting A", so the survivor is the one created first.
    EXPECT_TRUE(GameSetting::Instance().IsOppo());
    EXPECT_NE(eng::GameObject::find("Setting B"), nullptr) << "only the component goes, not its object";
}

TEST_F(SingletonComponentTest, WithoutOneALoggedFreshObjectCarriesANewComponent) {
    LogCapture log;
    GameSetting& setting = GameSetting::Instance();
    EXPECT_TRUE(log.contains("GameSettingis nothing"));
    EXPECT_EQ(setting.gameObject().name(), "GameSetting");
    EXPECT_EQ(&GameSetting::Instance(), &setting);
    // The second lookup has to find the component just made; a count of 2 would mean it was
    // created again.
    EXPECT_EQ(log.count("is nothing"), 1);
}

TEST_F(SingletonComponentTest, KeepAcrossScenesKeepsOnlyObjectsOfTheFirstScene) {
    auto* kept = eng::GameObject::create("Kept");
    kept->addComponent<KeepAcrossScenes>();
    // "Kept" got its component while the bed's reset had left this flag true. Clearing it
    // afterwards affects "Later" but not "Kept".
    GameTool::IsFirstIntoGame = false;
    auto* later = eng::GameObject::create("Later");
    later->addComponent<KeepAcrossScenes>();
    EXPECT_TRUE(kept->isPersistent());
    EXPECT_FALSE(later->isPersistent());
}

}  // namespace
