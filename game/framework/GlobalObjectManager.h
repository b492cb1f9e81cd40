#pragma once
// Keeps the process-wide objects (and persistent scene objects) alive until Release.
#include <memory>
#include <vector>

#include "engine/core/Ref.h"
#include "game/framework/IGlobalObject.h"

namespace eng {
class GameObject;
}

class GlobalObjectManager {
  public:
    static void Retain(std::shared_ptr<IGlobalObject> obj);
    // Marks the object to survive scene changes and keeps it until Release.
    static void Retain(eng::GameObject* obj);
    // Releases every kept object in order, destroys every kept scene object in order, forgets both.
    static void Release();
    static void ResourcesCleanUp();

    static size_t RetainedObjectCount();

  private:
    static std::vector<std::shared_ptr<IGlobalObject>>& globalObjects();
    static std::vector<eng::Ref<eng::GameObject>>& gameObjects();
};
