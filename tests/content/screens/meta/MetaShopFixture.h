#pragma once
// The real "GamePlay" scene over a store file of its own, with the hero screen or the bow shop built
// on its canvas; helpers read what the store file holds (not what memory holds) and pick the
// rewarded-video back-end.

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>

#include "engine/core/FindObject.h"
#include "engine/core/Time.h"
#include "engine/json/JsonRecord.h"
#include "engine/ui/Button.h"
#include "game/data/GameTool.h"
#include "game/framework/Localization.h"
#include "game/services/U8SDKInterface.h"
#include "game/services/UiCanvas_RewardVideo.h"
#include "tests/content/gameplay/GameplaySceneFixture.h"
#include "tests/support/LogCapture.h"
#include "tests/support/StoreFile.h"

class MetaShopFixture : public GameplaySceneFixture {
  protected:
    void SetUp() override {
        dir_ = std::filesystem::temp_directory_path() /
               ("qc_meta_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        eng::PlayerPrefs::open(dir_ / "prefs.db");
        U8SDKInterface::UseBackend(U8SDKInterface::Backend::NoAd);
        load([this] { prepare(); });
    }
    void TearDown() override {
        GameplaySceneFixture::TearDown();
        Localization::ChangeLanguage(Localization::kDefaultLanguage);
        eng::Time::setTimeScale(1);
        U8SDKInterface::UseBackend(std::nullopt);
        eng::PlayerPrefs::deleteAll();
        eng::PlayerPrefs::close();
        std::filesystem::remove_all(dir_);
    }
    // Runs on the fresh store before the scene reads it.
    virtual void prepare() {}

    eng::Transform& canvas() { return eng::GameObject::find("Canvas")->transform(); }

    // The text stored under `key` in the store file, read through a connection of its own.
    std::optional<std::string> stored(std::string_view key) const {
        return qc_test::storedText(dir_ / "prefs.db", key);
    }
    // A saved record as the store file holds it.
    template <class Record>
    std::unique_ptr<Record> storedRecord() const {
        auto r = std::make_unique<Record>();
        // The hero roster is kept under a key of its installation.
        if constexpr (std::is_same_v<Record, HeroData>) r->namePre = HeroData::rosterKey();
        std::string error;
        const auto text = stored(r->namePre);
        EXPECT_TRUE(text.has_value()) << r->namePre << " is not in the store file";
        if (text) {
            EXPECT_TRUE(r->overwriteFromText(*text, &error)) << error;
        }
        return r;
    }
    int storedInt(std::string_view key) const {
        const auto v = stored(key);
        return v ? std::stoi(*v) : 0;
    }

    // The test back-end shows its placeholder; closing it completes the video.
    void useVideoPlaceholder() {
        U8SDKInterface::UseBackend(U8SDKInterface::Backend::Test);
        eng::GameObject* root = eng::GameObject::create("UiCanvas_RewardVideo");
        eng::GameObject* panel = eng::GameObject::create("Panel", &root->transform());
        eng::GameObject* ad = eng::GameObject::create("AD", &panel->transform());
        eng::GameObject::create("Close", &ad->transform())->addComponent<eng::Button>();
        placeholder_ = root->addComponent<UiCanvas_RewardVideo>();
    }
    void finishPlaceholderVideo() {
        ASSERT_TRUE(placeholder_ && placeholder_->BtnClose);
        placeholder_->BtnClose->click();
        step(0.5f);
    }
    // The test back-end without its placeholder (the scene's own is removed): every video fails.
    void useFailingVideos() {
        U8SDKInterface::UseBackend(U8SDKInterface::Backend::Test);
        if (auto* canvas = eng::findObjectOfType<UiCanvas_RewardVideo>(true))
            eng::GameObject::destroy(&canvas->gameObject());
        frame();
    }

    std::filesystem::path dir_;
    eng::Ref<UiCanvas_RewardVideo> placeholder_;
};
