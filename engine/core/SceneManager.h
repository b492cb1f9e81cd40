#pragma once
#include <functional>
#include <string>

namespace eng {

// Scenes are builder functions registered by name. A load happens at the end of the frame: every
// object not marked to survive is destroyed (with its hooks), then the builder runs and the new
// scene wakes in creation order.
class SceneManager {
public:
    static void registerScene(std::string name, std::function<void()> builder);
    static void loadScene(const std::string& name);
    static const std::string& activeSceneName();
};

}  // namespace eng
