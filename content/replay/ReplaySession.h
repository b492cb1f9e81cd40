#pragma once
// A recorded match: the program's run with its input written down (--record), or played back from
// such a file (--replay). Both run on a fresh, private data folder, so a match depends on nothing but
// its file: the seed, the frame time, the view, the scene, the channel back-end and the input. The
// end state's fingerprint is printed; the same file on the same build gives the same one.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <ostream>
#include <string>

#include "engine/input/InputLog.h"

namespace eng {
class Engine;
class InputPlayer;
class InputRecorder;
}  // namespace eng

namespace content {

// What a run needs to start the same way again. Stored in the file's header fields.
struct ReplaySettings {
    uint64_t seed = 1;
    float dt = 1.f / 60.f;
    int width = 540, height = 960;
    std::string scene;
    std::string backend = "test";
    std::string simAds = "on", simNetwork = "wifi", simVideo = "1", simVideoSeconds = "1", simLogin = "ok";
    long frames = 0;  // replay only: the frames the run lasted
};

class ReplaySession {
  public:
    ReplaySession();
    ~ReplaySession();

    // Readies a recording to `file` of a run with `settings`; `dataFiles` is the folder the game
    // reads its data files from (for the content fingerprint).
    bool prepareRecord(const std::filesystem::path& file, const ReplaySettings& settings,
                       const std::filesystem::path& dataFiles, std::string& error);
    // Reads `file` and fills `settings` from it. False, with the reason, when the file is damaged,
    // truncated, out of order or from other content; nothing has been touched then.
    bool prepareReplay(const std::filesystem::path& file, const std::filesystem::path& dataFiles,
                       ReplaySettings& settings, std::string& error);
    bool active() const { return mode_ != Mode::None; }
    bool replaying() const { return mode_ == Mode::Replay; }

    // A new empty folder for the run's saves, removed by cleanup().
    bool makeDataFolder(std::filesystem::path& out, std::string& error);

    // Once the scene is loaded, before the first frame: starts recording or playback.
    void begin(eng::Engine& engine);
    // After the last frame: writes the recording, prints the state line; the exit status (a replay
    // that ran to its end must have played all its input and reached the recorded state).
    int end(std::ostream& out, std::ostream& err);
    // Lets go of the engine's input system; called before the engine is destroyed.
    void releaseInput();
    // Removes the private data folder (after the game has closed its store).
    void cleanup();

  private:
    enum class Mode { None, Record, Replay };

    Mode mode_ = Mode::None;
    std::filesystem::path file_;
    std::filesystem::path dataFolder_;
    ReplaySettings settings_;
    std::string contentHash_;
    eng::InputLog log_;
    std::unique_ptr<eng::InputRecorder> recorder_;
    std::unique_ptr<eng::InputPlayer> player_;
};

}  // namespace content
