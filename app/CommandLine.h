#pragma once
// The program's options.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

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
    // The channel back-end: "test" (placeholder ad canvases), "sim" (the Android bridge over the
    // desktop channel simulator), "noad" or "ios".
    std::string backend = "test";
    bool backendGiven = false;  // --backend was on the command line
    // The simulator's answers (with --backend sim).
    bool simAds = true;
    std::string simNetwork = "wifi";  // wifi, mobile or offline
    std::string simVideo = "1";       // the video outcome: 1 watched, 0 closed early
    float simVideoSeconds = 1.0f;
    bool simLogin = true;
    bool validateContent = false;
    // The bot plays `missions` missions from the current save at `skill` (0..1), then the program exits.
    bool autoplay = false;
    int missions = 1;
    float skill = 1.f;
    // Missions between two reports of the pools and memory (with --autoplay).
    int reportEvery = 100;
    bool help = false;
    std::string lang;                 // zh-cn or en: the language of every text, kept for later starts
    std::filesystem::path writeIcon;  // write the desktop icon here and exit
    std::filesystem::path record;     // write the run's input log here
    std::filesystem::path replay;     // play this input log back headless
    // --balance: the bot plays missions missionFirst..missionLast (1-based; 0 for the whole table) at
    // each skill, `runs` times each, from fresh saves in `jobs` worker processes at once.
    bool balance = false;
    std::vector<float> skills{0.2f, 0.5f, 0.8f};
    int missionFirst = 0, missionLast = 0;
    int runs = 3;
    int jobs = 4;
    std::filesystem::path plot;           // the win-rate chart as a PNG file
    std::filesystem::path balanceWorker;  // a worker's results file (set by the balance run itself)
};

// Parses argv; false with a message for the user when an option is unknown or its value is bad.
bool parseCommandLine(int argc, const char* const* argv, Options& out, std::string& error);
std::string usage(const char* program);

}  // namespace app
