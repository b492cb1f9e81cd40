#pragma once

namespace app {

// The scene the program opens without --scene.
inline constexpr const char* kDefaultScene = "sample";

}  // namespace app
