// The program: reads the command line, opens the window (or runs headless), loads a scene and runs
// the loop until the window closes, a signal arrives or the frame budget is spent.
#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <iostream>
#include <optional>

#include "app/AllocationCount.h"
#include "app/AppIcon.h"
#include "app/AutoplaySession.h"
#include "app/BalanceSession.h"
#include "app/CommandLine.h"
#include "app/DefaultScene.h"
#include "app/PlatformEvents.h"
#include "app/ServiceBackend.h"
#include "content/ContentData.h"
#include "content/ContentValidator.h"
#include "content/gameplay/GameplayScene.h"
#include "content/replay/ReplaySession.h"
#include "content/sample/SampleScene.h"
#include "content/services/StartupScene.h"
#include "content/services/ui/IdCardScene.h"
#include "content/sound/Sounds.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Application.h"
#include "engine/core/DataFolderLock.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/prefs/SaveScope.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screen.h"
#include "game/framework/Localization.h"
#include "game/match/GameManager.h"

namespace {

volatile std::sig_atomic_t gStopSignal = 0;

void onStopSignal(int signal) {
    gStopSignal = signal;
}

void installSignalHandlers() {
    struct sigaction action {};
    action.sa_handler = onStopSignal;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
    // A closed terminal sends SIGHUP: the player's progress is saved as on any other stop.
    sigaction(SIGHUP, &action, nullptr);
}

bool hasDisplay() {
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"})
        if (const char* v = std::getenv(name); v && *v) return true;
    return false;
}

// The data files: QC_DATA_DIR when set; else those installed with the program (<prefix>/bin/quiverclash
// reads <prefix>/share/quiverclash/data); else the source tree the program was built from.
std::filesystem::path dataFilesDir() {
    if (const char* env = std::getenv("QC_DATA_DIR"); env && *env) return env;
    if (char* base = SDL_GetBasePath()) {
        std::filesystem::path installed =
            std::filesystem::path(base) / ".." / "share" / "quiverclash" / "data";
        SDL_free(base);
        std::error_code ec;
        if (std::filesystem::is_directory(installed, ec)) return installed.lexically_normal();
    }
    return contentDataDir();
}

void registerContent() {
    const std::filesystem::path data = dataFilesDir();
    const int registered = registerContentData(data);
    QC_LOG_INFO("Registered {} of {} data files from '{}'", registered, contentDataFiles().size(),
                data.string());
    content::registerSounds();
    content::registerSampleScene();
    content::registerIdCardScene();
    content::registerStartupScene();
    content::registerGameplayScene();
}

// --record / --replay: the run's settings go into (or come from) the input log; its saves go to a
// private folder, so a recorded match depends on its file alone.
content::ReplaySession gReplay;

int prepareReplay(app::Options& opt) {
    std::string error;
    content::ReplaySettings s;
    if (!opt.record.empty() && !opt.replay.empty()) {
        error = "--record and --replay cannot be used together";
    } else if (!opt.replay.empty()) {
        if (gReplay.prepareReplay(opt.replay, dataFilesDir(), s, error)) {
            opt.headless = true;
            opt.autoplay = false;
            // --frames stops a replay early (a mid-match screenshot); the state is printed all the same.
            opt.frames = opt.frames ? std::min(*opt.frames, s.frames) : s.frames;
        }
    } else {
        s.seed = opt.seed.value_or(1);
        s.dt = opt.fixedDt.value_or(1.f / 60.f);
        s.width = opt.windowWidth;
        s.height = opt.windowHeight;
        s.scene = !opt.scene.empty() ? opt.scene
                  : opt.autoplay     ? std::string(content::kGamePlayScene)
                                     : std::string(app::kDefaultScene);
        s.backend = opt.backend;
        s.simAds = opt.simAds ? "on" : "off";
        s.simNetwork = opt.simNetwork;
        s.simVideo = opt.simVideo;
        s.simVideoSeconds = std::to_string(opt.simVideoSeconds);
        s.simLogin = opt.simLogin ? "ok" : "fail";
        gReplay.prepareRecord(opt.record, s, dataFilesDir(), error);
    }
    std::filesystem::path folder;
    if (error.empty() && gReplay.makeDataFolder(folder, error)) {
        opt.seed = s.seed;
        opt.fixedDt = s.dt;
        opt.windowWidth = s.width;
        opt.windowHeight = s.height;
        opt.scene = s.scene;
        opt.backend = s.backend;
        opt.simAds = s.simAds == "on";
        opt.simNetwork = s.simNetwork;
        opt.simVideo = s.simVideo;
        opt.simVideoSeconds = std::strtof(s.simVideoSeconds.c_str(), nullptr);
        opt.simLogin = s.simLogin == "ok";
        opt.dataDir = folder;
        return 0;
    }
    std::cerr << "quiverclash: " << (opt.replay.empty() ? "cannot record: " : "cannot replay: ") << error
              << "\n";
    return 2;
}

// Holds frames to 60 a second when nothing else (vsync) does; sleeps, never spins.
class FramePacer {
  public:
    FramePacer()
        : frequency_(static_cast<double>(SDL_GetPerformanceFrequency())),
          last_(SDL_GetPerformanceCounter()) {}
    // Seconds since the previous call, after waiting out the rest of a 1/60 s frame when asked.
    float next(bool cap) {
        constexpr double kFrame = 1.0 / 60.0;
        double elapsed = static_cast<double>(SDL_GetPerformanceCounter() - last_) / frequency_;
        if (cap && elapsed < kFrame) {
            SDL_Delay(static_cast<Uint32>((kFrame - elapsed) * 1000.0));
            elapsed = static_cast<double>(SDL_GetPerformanceCounter() - last_) / frequency_;
        }
        last_ = SDL_GetPerformanceCounter();
        return static_cast<float>(elapsed);
    }

  private:
    double frequency_;
    Uint64 last_;
};

// The bot's missions: one line each, then a summary and the run's figures. Allocations and memory
// are counted from the end of the first mission, when the pools are warm.
int autoplay(const app::Options& opt, eng::Engine& engine, const std::function<bool()>& frame) {
    long frames = 0, roundFrames = 0;
    uint64_t roundAllocs = 0, roundSaveAllocs = 0;
    bool warm = false;  // the first mission is over
    auto counted = [&] {
        const bool fighting = GameManager::is_gameStart;
        const uint64_t before = app::allocationCount(), savesBefore = app::saveAllocationCount();
        if (!frame()) return false;
        ++frames;
        // Frames wholly inside a round: no mission starts or ends in them.
        if (warm && fighting && GameManager::is_gameStart) {
            roundAllocs += app::allocationCount() - before;
            roundSaveAllocs += app::saveAllocationCount() - savesBefore;
            ++roundFrames;
        }
        return true;
    };
    app::AutoplaySession session(engine, opt.skill, opt.seed.value_or(1), counted);
    // A mission that cannot finish has the game scene loaded again, which builds the scene and warms its
    // pools anew, as at the start: from that load to the end of the new scene's first mission the
    // allocations are filed apart from play.
    auto playAllocations = [] { return app::allocationCount() - app::saveAllocationCount(); };
    bool rewarming = false;
    uint64_t rewarmFrom = 0, reloadAllocs = 0;
    int reloads0 = 0;
    session.onReload([&] {
        if (!warm || rewarming) return;
        rewarming = true;
        rewarmFrom = playAllocations();
    });
    if (!session.begin()) {
        std::cerr << "quiverclash: the game scene could not be started for the bot\n";
        return 1;
    }
    int wins = 0, played = 0;
    long shots = 0, hits = 0, heads = 0, coins = 0;
    double seconds = 0;
    uint64_t allocs0 = 0, saveAllocs0 = 0;
    unsigned long saves0 = 0;
    long frames0 = 0;
    double rssStart = app::residentMb();
    auto wall0 = std::chrono::steady_clock::now();
    int reported = -1;
    // The pools and memory between two missions; a soak run watches them stay bounded.
    char pools[320];
    // What the run's own printing allocates (the memory reading, stdout's buffer) is not the game's.
    uint64_t ownAllocs = 0;
    auto report = [&] {
        const uint64_t a = app::allocationCount();
        session.poolReport(pools, sizeof pools);
        std::printf("report missions %d %s rss_mb %.1f\n", played, pools, app::residentMb());
        reported = played;
        ownAllocs += app::allocationCount() - a;
    };
    for (int i = 0; i < opt.missions && !gStopSignal; ++i) {
        app::MissionResult r;
        const int reloadsBefore = session.reloads();
        if (!session.playMission(r)) break;
        if (rewarming) {
            reloadAllocs += playAllocations() - rewarmFrom;
            // Open until a whole mission has been played on the new scene.
            rewarming = session.reloads() != reloadsBefore;
        }
        ++played;
        wins += r.won ? 1 : 0;
        shots += r.shots, hits += r.hits, heads += r.headHits, coins += r.coins;
        seconds += r.seconds;
        const uint64_t a = app::allocationCount();
        char line[192];
        r.write(line, sizeof line);
        std::printf("%s\n", line);
        ownAllocs += app::allocationCount() - a;
        if (played % opt.reportEvery == 0) report();
        std::fflush(stdout);
        if (i == 0) {
            warm = true;
            rssStart = app::residentMb();  // before the count starts: reading it allocates
            ownAllocs = 0;
            allocs0 = app::allocationCount();
            saveAllocs0 = app::saveAllocationCount();
            saves0 = eng::SaveScope::saves();
            frames0 = frames;
            reloads0 = session.reloads();
        }
        if (rewarming) rewarmFrom = playAllocations();  // the run's own printing stays out of it
    }
    if (rewarming) reloadAllocs += playAllocations() - rewarmFrom;
    if (reported != played) report();
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wall0).count();
    const uint64_t saveAllocs = app::saveAllocationCount() - saveAllocs0;
    // Play and saves; the scene loads are apart.
    const uint64_t allocs = app::allocationCount() - allocs0 - ownAllocs - reloadAllocs;
    const unsigned long saves = eng::SaveScope::saves() - saves0;
    const long laterFrames = frames - frames0;
    auto perFrame = [](uint64_t n, long f) {
        return f > 0 ? static_cast<double>(n) / static_cast<double>(f) : 0.0;
    };
    const double rssEnd = app::residentMb();
    std::printf("missions %d wins %d losses %d shots %ld hits %ld head_hits %ld coins %ld seconds %.1f\n",
                played, wins, played - wins, shots, hits, heads, coins, seconds);
    std::printf("frames %ld\n", frames);
    std::printf("frames_per_s %.0f\n", wall > 0 ? static_cast<double>(frames) / wall : 0.0);
    // Saving the records (a won mission, a collected gift, the end of a match) must allocate (SQLite, the
    // record's text): counted apart from play.
    std::printf("allocs_per_frame %.3f (after the first mission, %s, saves apart)\n",
                perFrame(allocs - saveAllocs, laterFrames),
                !app::allocationsCounted() ? "not counted in a sanitizer build"
                : app::mallocCounted()     ? "malloc and new"
                                           : "new only");
    std::printf("allocs_after_first_mission %llu (saves apart)\n",
                static_cast<unsigned long long>(allocs - saveAllocs));
    std::printf("allocs_per_round_frame %.3f (%ld frames inside rounds, saves apart)\n",
                perFrame(roundAllocs - roundSaveAllocs, roundFrames), roundFrames);
    std::printf("save_allocs %llu in %lu saves (after the first mission; %llu of them inside rounds)\n",
                static_cast<unsigned long long>(saveAllocs), saves,
                static_cast<unsigned long long>(roundSaveAllocs));
    std::printf("allocs_per_frame_with_saves %.3f\n", perFrame(allocs, laterFrames));
    std::printf(
        "scene_reloads %d (after the first mission; %llu allocations building the scene again and "
        "in its first mission, apart from the figures above)\n",
        session.reloads() - reloads0, static_cast<unsigned long long>(reloadAllocs));
    std::printf("rss_mb_start %.1f\nrss_mb_end %.1f\nrss_mb_growth %.1f\n", rssStart, rssEnd,
                rssEnd - rssStart);
    return played > 0 ? 0 : 1;
}

int run(const app::Options& opt) {
    // From here on a signal ends the run through the normal exit, which saves.
    installSignalHandlers();
    std::filesystem::path dataDir = opt.dataDir.empty() ? eng::Application::defaultDataPath() : opt.dataDir;
    std::error_code ec;
    std::filesystem::create_directories(dataDir, ec);
    if (ec)
        QC_LOG_ERROR("Could not create the data folder '{}' ({}); saves stay in memory", dataDir.string(),
                     ec.message());
    eng::Application::setPersistentDataPath(dataDir);
    // Held until the program ends: a second copy on the same folder would overwrite this one's saves.
    const eng::DataFolderLock folderLock(dataDir);
    if (folderLock.state() == eng::DataFolderLock::State::HeldElsewhere) {
        std::cerr << "quiverclash: the game is already running on the data folder '" << dataDir.string()
                  << "'";
        if (folderLock.holder()) std::cerr << " (process " << folderLock.holder() << ")";
        std::cerr << "; close that copy first, or give this one another --data-dir\n";
        return 3;
    }
    if (folderLock.state() == eng::DataFolderLock::State::Unavailable)
        QC_LOG_WARN("Could not lock the data folder ({}); a second copy of the game would not be stopped",
                    folderLock.error());
    if (opt.seed) eng::Random::seed(*opt.seed);

    eng::Engine engine;
    // Chosen once the engine exists, so the device opens now and not on the first sound (a stall of
    // that frame, often the first click).
    if (opt.headless)
        eng::AudioSystem::useNullBackend();
    else
        eng::AudioSystem::useSdlBackend();
    eng::PlayerPrefs::open(dataDir / "prefs.sqlite");
    // Stored like the settings' switch, so the table is read in this language when it loads.
    if (!opt.lang.empty()) Localization::ChangeLanguage(opt.lang);
    registerContent();
    app::chooseServiceBackend(opt);

    eng::Renderer& renderer = engine.system<eng::Renderer>();
    bool windowed = false;
    if (!opt.headless) {
        eng::WindowOptions window;
        window.width = opt.windowWidth;
        window.height = opt.windowHeight;
        window.fullscreen = opt.fullscreen;
        windowed = renderer.openWindow(window);
        if (!windowed) {
            std::cerr << "quiverclash: could not open a window (see the log above)";
            if (!opt.frames) {
                std::cerr << "; try --headless\n";
                eng::PlayerPrefs::close();
                return 1;
            }
            std::cerr << "; running the " << *opt.frames << " frames without one\n";
        }
    }
    if (!windowed) {
        eng::Screen::setWindowSize(opt.windowWidth, opt.windowHeight);
        // Nobody sees a headless frame: only the one kept as a screenshot is drawn.
        renderer.setDrawEachFrame(false);
        // The software renderer: the accelerated offscreen path costs far more memory and start-up time
        // than the one frame it draws.
        if (!opt.screenshot.empty() && !renderer.openOffscreen(opt.windowWidth, opt.windowHeight, false))
            QC_LOG_ERROR("No offscreen surface; the screenshot cannot be taken");
    }

    // The bot goes straight to the match: the start-up scene's splash and login are no part of its play.
    const std::string scene = !opt.scene.empty() ? opt.scene
                              : opt.autoplay     ? std::string(content::kGamePlayScene)
                                                 : app::kDefaultScene;
    if (!engine.hasScene(scene)) {
        std::cerr << "quiverclash: there is no scene named '" << scene << "'\n";
        eng::PlayerPrefs::close();
        return 2;
    }
    engine.loadSceneNow(scene);
    if (gReplay.active()) gReplay.begin(engine);

    std::optional<app::PlatformEvents> events;
    if (windowed) events.emplace();
    FramePacer pacer;
    // Headless runs with a fixed step go as fast as they can; everything else keeps real time. The
    // bot's headless missions always step 1/60 s.
    const bool botHeadless = opt.autoplay && !windowed;
    bool cap = !(opt.headless && opt.fixedDt) && !botHeadless;
    float dt = opt.fixedDt.value_or(1.f / 60.f);
    long frame = 0;
    auto oneFrame = [&] {
        if (gStopSignal || engine.quitRequested()) return false;
        if (events) {
            if (!events->pump()) return false;
            bool paused = false;
            if (events->takePauseChange(paused)) {
                engine.broadcastApplicationPause(paused);
                if (paused) eng::PlayerPrefs::save();
            }
        }
        engine.step(dt);
        ++frame;
        float measured = pacer.next(cap);
        if (!opt.fixedDt && !botHeadless) dt = measured;
        return true;
    };
    int status = 0;
    if (!opt.balanceWorker.empty()) {
        status = app::BalanceSession::work(opt, engine, oneFrame);
    } else if (opt.autoplay) {
        status = autoplay(opt, engine, oneFrame);
    } else {
        while (oneFrame())
            if (opt.frames && frame >= *opt.frames) break;
    }
    if (gStopSignal) QC_LOG_INFO("Stopping on signal {}", static_cast<int>(gStopSignal));
    if (gReplay.active()) status = std::max(status, gReplay.end(std::cout, std::cerr));
    // The recorder and player hold the engine's input system, which goes with the engine below.
    gReplay.releaseInput();

    if (!opt.screenshot.empty()) {
        // The state the last frame left, drawn once more and kept.
        renderer.requestScreenshot(opt.screenshot);
        renderer.drawFrame();
        if (!renderer.lastScreenshotWritten()) {
            std::cerr << "quiverclash: the screenshot '" << opt.screenshot.string() << "' was not written\n";
            status = 1;
        }
    }
    engine.broadcastApplicationQuit();
    if (!eng::PlayerPrefs::save() && eng::PlayerPrefs::isPersistent())
        QC_LOG_ERROR("The preference store could not be saved");
    QC_LOG_INFO("QuiverClash ran {} frames", frame);
    eng::PlayerPrefs::close();
    return status;
}

}  // namespace

int main(int argc, char** argv) {
    app::Options opt;
    std::string error;
    if (!app::parseCommandLine(argc, argv, opt, error)) {
        std::cerr << "quiverclash: " << error << "\n" << app::usage(argv[0]);
        return 2;
    }
    if (opt.help) {
        std::cout << app::usage(argv[0]);
        return 0;
    }
    if (!opt.writeIcon.empty()) return app::writeAppIcon(opt.writeIcon) ? 0 : 1;
    if (opt.validateContent) {
        ContentValidation v = validateContent(dataFilesDir());
        std::cout << v.report();
        return v.ok() ? 0 : 1;
    }
    if (opt.balance && opt.balanceWorker.empty()) {
        // Workers are this same program; /proc names it even when started through a relative path.
        std::error_code ec;
        std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
        if (ec) self = std::filesystem::absolute(argv[0], ec);
        return app::BalanceSession(opt, dataFilesDir(), self).run(std::cout, std::cerr);
    }
    if (!opt.record.empty() || !opt.replay.empty())
        if (int rc = prepareReplay(opt)) return rc;
    if (!opt.headless && !hasDisplay()) {
        std::cerr << "quiverclash: no display found (neither DISPLAY nor WAYLAND_DISPLAY is set).\n"
                     "Run it on a desktop, under xvfb-run, or with --headless.\n";
        return 1;
    }
    const int status = run(opt);
    gReplay.cleanup();
    return status;
}
