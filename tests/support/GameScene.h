#pragma once
// What a test needs before it loads "GamePlay" headless: null audio, a fresh store, the content's data,
// sounds and scene, and the renderer system (the null back-end gives the UI its screen and camera).
#include "content/ContentData.h"
#include "content/gameplay/GameplayScene.h"
#include "content/sound/Sounds.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/Renderer.h"

namespace qc_test {

inline void registerGameScene(eng::Engine& engine) {
    eng::AudioSystem::useNullBackend();
    eng::PlayerPrefs::deleteAll();
    registerContentData();
    content::registerSounds();
    engine.system<eng::Renderer>();
    content::registerGameplayScene();
}

}  // namespace qc_test
