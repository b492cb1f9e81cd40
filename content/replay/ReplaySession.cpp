/*
 * Runs one match as a recording or a replay and turns the outcome into an exit status.
 * prepareRecord or prepareReplay picks the mode and keeps the settings, makeDataFolder gives the
 * run its own save folder, and begin attaches a recorder or player to the engine's input. After
 * the last frame, end saves the recording or compares the final state with the recorded one.
 * releaseInput must follow end, which still needs the recorder or player, and cleanup comes last.
 */
#include "content/replay/ReplaySession.h"

#include <unistd.h>
#include <charconv>
#include <system_error>

#include "content/replay/ContentHash.h"
#include "content/replay/MatchStateHash.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/input/InputPlayer.h"
#include "engine/input/InputRecorder.h"
#include "engine/input/InputSystem.h"

namespace content {
namespace {

// Writes the shortest text that reads back as exactly the same float. With std::to_string, 1/60
// would become 0.016667 and the replay would run with another frame time; here it becomes
// 0.016666668.
std::string floatText(float v) {
    char buf[32];
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, r.ptr);
}

// Text fields are taken as they are. Numbers must use up the whole value: "540" is read, but
// "540px" stops at the "p" and is reported as malformed.
template <class T>
bool readField(const eng::InputLog& log, const char* name, T& out, std::string& error) {
    const std::string* v = log.field(name);
    if (!v) {
        error = std::string("the replay has no '") + name + "' field";
        return false;
    }
    if constexpr (std::is_same_v<T, std::string>) {
        out = *v;
        return true;
    } else {
        auto r = std::from_chars(v->data(), v->data() + v->size(), out);
        if (r.ec != std::errc{} || r.ptr != v->data() + v->size()) {
            error = std::string("the replay's '") + name + "' field is malformed";
            return false;
        }
        return true;
    }
}

}  // namespace

ReplaySession::ReplaySession() = default;
ReplaySession::~ReplaySession() = default;

// Rejects an unusable name before the match is played rather than when end comes to save it. The
// members change only after both checks pass.
bool ReplaySession::prepareRecord(const std::filesystem::path& file, const ReplaySettings& settings,
                                  const std::filesystem::path& dataFiles, std::string& error) {
    if (file.empty()) {
        error = "--record needs a file name";
        return false;
    }
    std::error_code ec;
    // The error_code form does not throw; a file that does not exist yet simply counts as no
    // folder.
    if (std::filesystem::is_directory(file, ec)) {
        error = "'" + file.string() + "' is a folder; --record needs a file name";
        return false;
    }
    mode_ = Mode::Record;
    file_ = file;
    settings_ = settings;
    contentHash_ = contentHash(dataFiles);
    return true;
}

// Everything is read into locals, and the members and the caller's settings are assigned only
// after the last check, so a failure leaves the session in its former mode.
bool ReplaySession::prepareReplay(const std::filesystem::path& file, const std::filesystem::path& dataFiles,
                                  ReplaySettings& settings, std::string& error) {
    eng::InputLog log;
    if (!eng::InputLog::load(file, log, error)) return false;
    std::string content;
    // The content fingerprint is compared before the other fields are read, so a file from another
    // build gets the message to record again rather than a complaint about some field.
    if (!readField(log, "content", content, error)) return false;
    const std::string& ours = contentHash(dataFiles);
    if (content != ours) {
        error = "'" + file.string() + "' was recorded with other content or another build (content " +
                content + ", this build " + ours + "); record it again with this build";
        return false;
    }
    if (log.frames < 1) {
        error = "'" + file.string() + "' holds no frames to replay";
        return false;
    }
    ReplaySettings s;
    // The frame count comes from the log itself, not from a header field; end uses it to tell
    // whether the replay ran its full length.
    s.frames = log.frames;
    if (!readField(log, "seed", s.seed, error) || !readField(log, "dt", s.dt, error) ||
        !readField(log, "width", s.width, error) || !readField(log, "height", s.height, error) ||
        !readField(log, "scene", s.scene, error) || !readField(log, "backend", s.backend, error) ||
        !readField(log, "sim-ads", s.simAds, error) || !readField(log, "sim-network", s.simNetwork, error) ||
        !readField(log, "sim-video", s.simVideo, error) ||
        !readField(log, "sim-video-seconds", s.simVideoSeconds, error) ||
        !readField(log, "sim-login", s.simLogin, error)) {
        error = "'" + file.string() + "': " + error;
        return false;
    }
    // The frame time test is written as a negated range so that NaN fails too: both comparisons
    // are false for it, and the negation rejects it.
    if (!(s.dt > 0.f && s.dt <= 1.f) || s.width < 1 || s.height < 1 || s.width > 16384 || s.height > 16384) {
        error = "'" + file.string() + "' holds an impossible frame time or view size";
        return false;
    }
    mode_ = Mode::Replay;
    file_ = file;
    settings_ = s;
    log_ = std::move(log);
    settings = s;
    return true;
}

bool ReplaySession::makeDataFolder(std::filesystem::path& out, std::string& error) {
    std::error_code ec;
    const std::filesystem::path base = std::filesystem::temp_directory_path(ec);
    if (ec) {
        error = "no temporary folder for the match's saves (" + ec.message() + ")";
        return false;
    }
    // create_directory returns false for a folder that already exists, so a taken name moves on to
    // the next number and only a newly made folder is accepted. The process id keeps runs going on
    // at the same time apart.
    for (int i = 0; i < 1000; ++i) {
        std::filesystem::path p =
            base / ("quiverclash-replay-" + std::to_string(::getpid()) + "-" + std::to_string(i));
        if (std::filesystem::create_directory(p, ec)) {
            dataFolder_ = out = p;
            return true;
        }
    }
    error = "could not create a folder for the match's saves under '" + base.string() + "'";
    return false;
}

void ReplaySession::begin(eng::Engine& engine) {
    eng::InputSystem& input = engine.system<eng::InputSystem>();
    if (mode_ == Mode::Record) {
        recorder_ = std::make_unique<eng::InputRecorder>(input);
    } else if (mode_ == Mode::Replay) {
        // The log moves into the player, leaving log_ spent; end reads the recorded fields through
        // player_->log(). A session therefore begins playback only once.
        player_ = std::make_unique<eng::InputPlayer>(input, std::move(log_));
    }
}

// Returns 0 on success and 1 when saving fails, input is left over or the end state differs. After
// a failed save it returns without printing the state line.
int ReplaySession::end(std::ostream& out, std::ostream& err) {
    const MatchState state = matchState();
    if (mode_ == Mode::Record && recorder_) {
        // These names must match the ones prepareReplay reads, as a missing field makes the file
        // unusable there. The frame count needs no field because the log carries it.
        eng::InputLog& log = recorder_->finish();
        log.setField("content", contentHash_);
        log.setField("seed", std::to_string(settings_.seed));
        log.setField("dt", floatText(settings_.dt));
        log.setField("width", std::to_string(settings_.width));
        log.setField("height", std::to_string(settings_.height));
        log.setField("scene", settings_.scene);
        log.setField("backend", settings_.backend);
        log.setField("sim-ads", settings_.simAds);
        log.setField("sim-network", settings_.simNetwork);
        log.setField("sim-video", settings_.simVideo);
        log.setField("sim-video-seconds", settings_.simVideoSeconds);
        log.setField("sim-login", settings_.simLogin);
        log.setField("state", state.hex());  // for a person comparing files; the replay recomputes it
        std::string error;
        if (!log.save(file_, error)) {
            err << "quiverclash: the recording was not saved: " << error << "\n";
            return 1;
        }
        out << "recorded " << log.frames << " frames and " << log.events.size() << " events to "
            << file_.string() << "\n";
    }
    // A replay stopped early on purpose (--frames) has nothing more to prove.
    const bool whole = eng::Engine::get().system<eng::InputSystem>().frameIndex() >= settings_.frames;
    // If a replay of 600 recorded frames is stopped at 200, whole is false, so this check and the
    // state comparison are skipped and the status is 0.
    if (mode_ == Mode::Replay && whole && player_ && !player_->done()) {
        err << "quiverclash: the replay ended before all of its input was played\n";
        out << state.line() << "\n";
        return 1;
    }
    out << state.line() << "\n";
    // The state line is already printed, so a mismatch still shows the state reached. A file
    // without a "state" field is not compared.
    if (mode_ == Mode::Replay && whole && player_)
        if (const std::string* recorded = player_->log().field("state");
            recorded && *recorded != state.hex()) {
            err << "quiverclash: the replay ended in another state than its recording (" << *recorded
                << "): either the recorded run did something its input does not show (a scene loaded by a "
                   "tool, not by a tap) or the game did not repeat itself\n";
            return 1;
        }
    return 0;
}

// Resetting an empty pointer does nothing, so cleanup can call this again after an earlier
// release.
void ReplaySession::releaseInput() {
    recorder_.reset();
    player_.reset();
}

void ReplaySession::cleanup() {
    releaseInput();
    // No folder was made, or it has already been dealt with. The path is cleared below even if
    // removal fails, so a second call does not try again.
    if (dataFolder_.empty()) return;
    std::error_code ec;
    std::filesystem::remove_all(dataFolder_, ec);
    if (ec)
        QC_LOG_WARN("Could not remove the match's save folder '{}' ({})", dataFolder_.string(), ec.message());
    dataFolder_.clear();
}

}  // namespace content
