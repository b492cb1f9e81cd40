/*
 * Static front for the engine's scene functions, holding no state itself; loadScene only files a
 * request, so the current scene is still there when it returns.
 */
#include "engine/core/SceneManager.h"

#include "engine/core/Engine.h"

namespace eng {

void SceneManager::registerScene(std::string name, std::function<void()> builder) {
    Engine::get().registerScene(std::move(name), std::move(builder));
}
void SceneManager::loadScene(const std::string& name) { Engine::get().requestSceneLoad(name); }
const std::string& SceneManager::activeSceneName() { return Engine::get().activeSceneName(); }

}  // namespace eng
