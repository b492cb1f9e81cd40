#pragma once
// The program's options.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace app {

struct Options {
    bool headless = false;
    std::optional<long> frames;        // stop after this many frames
    std::optional<float> fixedDt;      // seconds per frame instead of the measured time
    std::filesystem::path screenshot;  // PNG of the last frame
    std::string scene;                 // empty: the default scene
    std::optional<uint64_t> seed;
    std::filesystem::path dataDir;  // empty: the user's data folder
    int windowWidth = 540, windowHeight = 960;
    bool fullscreen = false;
    bool validateContent = false;
    bool help = false;
};

// Parses argv; false with a message for the user when an option is unknown or its value is bad.
bool parseCommandLine(int argc, const char* const* argv, Options& out, std::string& error);
std::string usage(const char* program);

}  // namespace app
