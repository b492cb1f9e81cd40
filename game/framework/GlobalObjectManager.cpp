#include "game/framework/GlobalObjectManager.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

std::vector<std::shared_ptr<IGlobalObject>>& GlobalObjectManager::globalObjects() {
    static std::vector<std::shared_ptr<IGlobalObject>> list;
    return list;
}

std::vector<eng::Ref<eng::GameObject>>& GlobalObjectManager::gameObjects() {
    static std::vector<eng::Ref<eng::GameObject>> list;
    return list;
}

void GlobalObjectManager::Retain(std::shared_ptr<IGlobalObject> obj) {
    if (obj) globalObjects().push_back(std::move(obj));
}

void GlobalObjectManager::Retain(eng::GameObject* obj) {
    if (!obj) return;
    eng::GameObject::dontDestroyOnLoad(obj);
    gameObjects().push_back(obj);
}

void GlobalObjectManager::Release() {
    // Taken out first: a Release hook may reach Instance again and retain a fresh object.
    auto objects = std::move(globalObjects());
    auto sceneObjects = std::move(gameObjects());
    globalObjects().clear();
    gameObjects().clear();
    for (auto& o : objects) o->Release();
    if (eng::Engine::exists())
        for (auto& go : sceneObjects)
            if (eng::GameObject* g = go.get()) eng::GameObject::destroy(g);
    objects.clear();
    ResourcesCleanUp();
}

void GlobalObjectManager::ResourcesCleanUp() {
    // Resources hold shared assets that are freed with their last user; there is no unused pool to drop.
}

size_t GlobalObjectManager::RetainedObjectCount() {
    return globalObjects().size();
}
