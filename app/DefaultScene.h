#pragma once

namespace app {

// The scene the program opens without --scene: the start-up scene, which goes on to "GamePlay".
inline constexpr const char* kDefaultScene = "FirstIn";

}  // namespace app
