#pragma once
// A scene with the identity-number check: an input field, a button and the verdict label.
#include <string_view>

namespace content {

inline constexpr std::string_view kIdCardSceneName = "IdCard";

void registerIdCardScene();

}  // namespace content
