#pragma once
// The game's desktop icon, drawn from its vector art (a target struck by an arrow on the sky) and
// written as a PNG at install time, so no bitmap is kept in the sources.
#include <filesystem>

namespace app {

// false with a log line when the file cannot be written.
bool writeAppIcon(const std::filesystem::path& file, int pixels = 256);

}  // namespace app
