/*
 * Checks how volumes travel between the saved record, the sound manager and the audio sources. The
 * manager takes its volumes from the record on waking and starts the music in the first frame. Its
 * setters then change the record's values at once, while save is a separate call. The music source
 * follows its setter directly; the click and the gift sound take the effects volume when they
 * play.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "game/framework/GiftSuccessSound.h"
#include "game/framework/SoundManager.h"

namespace {

// Stands in for the saved game record: the volumes it holds and what its last save wrote.
struct RecordVolumes : ISoundSettings {
    // The two volumes differ so that a mix-up of music and sound shows. The saved values start at
    // -1, which no test sets as a volume, to tell "not saved yet" from a saved 0.
    float music = 0.8f, sound = 0.6f;
    float savedMusic = -1, savedSound = -1;
    int saves = 0;
    float musicVolume() const override { return music; }
    float soundVolume() const override { return sound; }
    void setMusicVolume(float v) override { music = v; }
    void setSoundVolume(float v) override { sound = v; }
    void save() override {
        savedMusic = music;
        savedSound = sound;
        ++saves;
    }
};

eng::AudioClipPtr tone(const char* name) {
    // 44100 mono samples at 44100 Hz last one second, far longer than the single 1/60 s frame the
    // tests run, so a clip is still playing when it is checked.
    return eng::AudioClip::fromPcm(name, std::vector<int16_t>(44100, 1000), 44100, 1);
}

class SoundManagerTest : public ::testing::Test {
  protected:
    eng::Engine engine;
    // Shared with the manager, so a test can read what the manager wrote into it.
    std::shared_ptr<RecordVolumes> record = std::make_shared<RecordVolumes>();
    SoundManager* manager = nullptr;
    eng::AudioSource* music = nullptr;
    eng::AudioSource* click = nullptr;

    void SetUp() override {
        eng::BuildScope build;  // as the scene does: fields are wired before the manager wakes
        auto* go = eng::GameObject::create("SoundManager");
        music = go->addComponent<eng::AudioSource>();
        music->setClip(tone("music"));
        music->setLoop(true);
        click = eng::GameObject::create("Click", &go->transform())->addComponent<eng::AudioSource>();
        click->setClip(tone("click"));
        manager = go->addComponent<SoundManager>();
        manager->bg_audioSource = music;
        manager->audioClick = click;
        manager->dataHolder = record;
    }
    void frames(int n) { engine.run(n, 1 / 60.f); }
};

}  // namespace

TEST_F(SoundManagerTest, WakingTakesTheSavedVolumesAndStartingPlaysTheMusicAtItsVolume) {
    // No frame has run yet: the instance and both volumes must be in place from waking alone,
    // while the music needs the first frame.
    EXPECT_EQ(SoundManager::ins.get(), manager);
    EXPECT_FLOAT_EQ(manager->volumeSound, 0.6f);
    EXPECT_FLOAT_EQ(manager->volumeMusic, 0.8f);
    frames(1);
    EXPECT_TRUE(music->isPlaying());
    EXPECT_FLOAT_EQ(music->volume(), 0.8f);
}

TEST_F(SoundManagerTest, TheEffectsSliderSavesItsValueAndTheNextClickUsesIt) {
    frames(1);
    manager->setVolumeSound(0.3f);  // slider moved
    manager->save();                // slider released
    EXPECT_EQ(record->saves, 1);
    EXPECT_FLOAT_EQ(record->savedSound, 0.3f);
    EXPECT_FLOAT_EQ(record->savedMusic, 0.8f) << "the music volume is unchanged";
    EXPECT_FLOAT_EQ(SoundManager::CurrentVolumeSound(), 0.3f);
    // The click source gets its volume as it is played, so its volume is checked only after this
    // call.
    manager->play_audioClick();
    EXPECT_TRUE(click->isPlaying());
    EXPECT_FLOAT_EQ(click->volume(), 0.3f);
}

TEST_F(SoundManagerTest, TheMusicFollowsItsSliderBeforeItIsReleased) {
    frames(1);
    // Unlike the click, the music is already sounding, so the setter has to reach the source
    // itself.
    manager->setVolumeBgMusic(0.25f);
    EXPECT_FLOAT_EQ(music->volume(), 0.25f);
    EXPECT_FLOAT_EQ(manager->volumeMusic, 0.25f);
    EXPECT_FLOAT_EQ(record->music, 0.25f);
    EXPECT_EQ(record->saves, 0) << "saved only on release";
    EXPECT_TRUE(music->isPlaying());
}

TEST_F(SoundManagerTest, AGiftOpeningAfterTheEffectsWereMutedPlaysSilently) {
    manager->setVolumeSound(0.f);
    auto* gift = eng::GameObject::create("GiftPopup");
    // Kept inactive while it is put together, so that enabling finds the source already wired.
    gift->setActive(false);
    // The sound component comes before its source, so the source is enabled after it.
    auto* sound = gift->addComponent<GiftSuccessSound>();
    auto* source = gift->addComponent<eng::AudioSource>();
    source->setClip(tone("gift"));
    sound->audioSource = source;
    gift->setActive(true);
    frames(1);
    // Muted means played at volume 0, not left out.
    EXPECT_TRUE(source->isPlaying());
    EXPECT_FLOAT_EQ(source->volume(), 0.f);

    manager->setVolumeSound(0.7f);
    // Switching off and on again counts as a new showing, which must pick up 0.7 in place of the 0
    // from the first.
    gift->setActive(false);
    gift->setActive(true);
    frames(1);
    EXPECT_FLOAT_EQ(source->volume(), 0.7f) << "each showing takes the current volume";
}
