/*
 * Turns the program's arguments into Options and supplies the help text. parseCommandLine walks
 * the arguments once from left to right, fetches each value through one shared lambda, checks it,
 * in many cases with the small parsers at the top, and stores it at once. A repeated option
 * therefore overwrites the earlier value, and a failure leaves the options before it already
 * stored. The first bad argument ends the walk with a message in `error`; printing it is left to
 * the caller. The one rule that spans several options is checked after the walk, because they may
 * come in any order.
 */
#include "app/CommandLine.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string_view>

namespace app {
namespace {

// Accepts the text only when the number uses all of it: "12" passes, while "12x", " 12", "+12" and
// an empty text fail. std::from_chars ignores the locale, so the decimal sign is a point
// everywhere. After a failure do not rely on `out`: "12x" has already stored 12. For float it also
// accepts "inf" and "nan", which is why the callers test std::isfinite.
template <class T>
bool parseNumber(std::string_view text, T& out) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end;
}

// Splits at the first x: "540x960" gives 540 and 960. In "540x960x2" the second part is "960x2",
// which parseNumber refuses. The sizes are written before their limits are tested, so w and h may
// have changed even when the result is false.
bool parseWindowSize(std::string_view text, int& w, int& h) {
    size_t x = text.find_first_of("xX");
    if (x == std::string_view::npos) return false;
    return parseNumber(text.substr(0, x), w) && parseNumber(text.substr(x + 1), h) && w > 0 && h > 0 &&
           w <= 16384 && h <= 16384;
}

// "A-B" (both ends included) or "N" (missions 1 to N).
bool parseMissionRange(std::string_view text, int& first, int& last) {
    // Splits at the first dash, so a further one is read as a minus sign: "3--7" gives 3 and -7
    // and fails the lower bound, and "-5" fails on its empty first part. Whether the ends are in
    // order is not tested here: "7-3" returns true, and the caller has to compare them.
    const size_t dash = text.find('-');
    if (dash == std::string_view::npos) {
        first = 1;
        return parseNumber(text, last) && last >= 1;
    }
    return parseNumber(text.substr(0, dash), first) && parseNumber(text.substr(dash + 1), last) &&
           first >= 1 && last >= 1;
}

// Reads the list one number at a time, cutting each off the front of the view. For "0.2,0.5" the
// first comma is at 3, so 0.2 is stored and four characters are dropped; the rest has no comma and
// ends the loop with two skills.
bool parseSkills(std::string_view text, std::vector<float>& out) {
    // The new list replaces the old one instead of adding to it.
    out.clear();
    while (true) {
        const size_t comma = text.find(',');
        float s = 0;
        // With no comma left, substr takes the whole rest. An empty piece fails in parseNumber, so
        // "0.2," and "0.2,,0.5" are refused. The std::isfinite test matters for NaN, which would
        // pass both range comparisons.
        if (!parseNumber(text.substr(0, comma), s) || !std::isfinite(s) || s < 0 || s > 1) return false;
        // Each skill is one column of the table.
        if (std::find(out.begin(), out.end(), s) != out.end()) return false;
        out.push_back(s);
        // The limit of 16 is tested once the whole list has been read.
        if (comma == std::string_view::npos) return out.size() <= 16;
        text.remove_prefix(comma + 1);
    }
}

}  // namespace

// A null or empty program name falls back to a fixed one. The text is kept by hand apart from the
// parser, so a new option or a changed limit has to be entered in both. It leaves out
// --balance-worker, which the parser accepts.
std::string usage(const char* program) {
    std::string p = program && *program ? program : "quiverclash";
    return "Usage: " + p +
           " [options]\n"
           "  --headless           no window and no sound device\n"
           "  --frames N           stop after N frames\n"
           "  --fixed-dt S         step every frame by S seconds instead of the measured time\n"
           "  --screenshot FILE    write the last frame as a PNG file (works with --headless)\n"
           "  --scene NAME         open this scene\n"
           "  --seed N             seed the random generator\n"
           "  --data-dir DIR       folder for saved data (default: the user's data folder)\n"
           "  --window WxH         window size in pixels (default 540x960)\n"
           "  --fullscreen         fill the screen\n"
           "  --backend NAME       channel back-end: test (placeholder ads, default), sim (the Android\n"
           "                       bridge over the desktop channel simulator), noad or ios\n"
           "  --sim-ads on|off     simulator: whether ads are available (default on)\n"
           "  --sim-network KIND   simulator: wifi, mobile or offline (default wifi)\n"
           "  --sim-video 1|0      simulator: a video is watched to the end (1) or closed early (0)\n"
           "  --sim-video-seconds S  simulator: real seconds a video plays (default 1)\n"
           "  --sim-login ok|fail  simulator: the login result (default ok)\n"
           "  --autoplay           the bot plays the hero (with --headless: as fast as it can)\n"
           "  --missions N         with --autoplay: play N missions, print a line for each, exit\n"
           "  --skill S            with --autoplay: the bot's skill from 0 to 1 (default 1)\n"
           "  --report-every N     with --autoplay: print the pools and memory every N missions\n"
           "                       (default 100) and at the end\n"
           "  --lang zh-cn|en      the language of the game's texts (kept for later starts)\n"
           "  --validate-content   check the game's data files, print the figures and exit\n"
           "  --write-icon FILE    write the game's icon as a PNG file and exit\n"
           "  --record FILE        record the run (seed, content, every input event) to FILE, from a\n"
           "                       fresh save (with --autoplay: the bot's missions)\n"
           "  --replay FILE        play a recorded run back headless and print its end state's hash\n"
           "  --balance            the balance simulator: the bot plays the missions from fresh saves at\n"
           "                       several skills (no videos, coins spent between missions) and prints\n"
           "                       the win rate per mission and skill; the user's save is not touched\n"
           "  --skills A,B,...     with --balance: the skills from 0 to 1 (default 0.2,0.5,0.8)\n"
           "  --missions A-B       with --balance: the missions played, in order (default all)\n"
           "  --runs N             with --balance: runs per skill, each from a fresh save (default 3)\n"
           "  --jobs N             with --balance: worker processes at once (default 4)\n"
           "  --plot FILE          with --balance: write the win-rate chart as a PNG file\n"
           "  --help               show this text\n";
}

// Starts at argv[1], as argv[0] is the program. On false, `error` holds the message and `out` may
// be partly filled; on true, `error` is left as it was.
bool parseCommandLine(int argc, const char* const* argv, Options& out, std::string& error) {
    bool missionRange = false;
    for (int i = 1; i < argc; ++i) {
        std::string_view arg = argv[i];
        std::string_view value;
        // Both "--opt value" and "--opt=value" are accepted.
        if (size_t eq = arg.find('='); arg.starts_with("--") && eq != std::string_view::npos) {
            // Cuts at the first equals sign, so the value may contain more of them:
            // "--plot=a=b.png" gives the file "a=b.png".
            value = arg.substr(eq + 1);
            arg = arg.substr(0, eq);
        }
        // After the cut, arg.size() is the position of the equals sign; without a cut it is that
        // of the terminating zero, so the read stays inside the string. Testing `value` for being
        // empty would not do: "--plot=" does carry a value, an empty one, and must not swallow the
        // next argument.
        bool inlineValue = argv[i][arg.size()] == '=';
        // Yields the value from either form. It holds `i` by reference, and moving it on keeps the
        // loop from reading the value as an option. The next argument is taken whatever it looks
        // like: "--plot --headless" names a file "--headless".
        auto takeValue = [&](std::string_view& v) {
            if (inlineValue) {
                v = value;
                return true;
            }
            if (i + 1 >= argc) {
                error = std::string(arg) + " needs a value";
                return false;
            }
            v = argv[++i];
            return true;
        };
        std::string_view v;
        if (arg == "--headless") {
            out.headless = true;
        } else if (arg == "--fullscreen") {
            out.fullscreen = true;
        } else if (arg == "--validate-content") {
            out.validateContent = true;
        } else if (arg == "--autoplay") {
            out.autoplay = true;
        } else if (arg == "--balance") {
            out.balance = true;
        } else if (arg == "--missions") {
            if (!takeValue(v)) return false;
            // A dash anywhere selects the range form, so "-5" is refused with the range message
            // and not the count message.
            if (v.find('-') != std::string_view::npos) {
                if (!parseMissionRange(v, out.missionFirst, out.missionLast) ||
                    out.missionLast < out.missionFirst) {
                    error = "--missions needs A-B, two mission numbers from 1 with A <= B, not '" +
                            std::string(v) + "'";
                    return false;
                }
                // Only noted here, as --balance may still follow.
                missionRange = true;
                // Skips the count form below; out.missions keeps its value after a range.
                continue;
            }
            if (!parseNumber(v, out.missions) || out.missions < 1 || out.missions > 100000) {
                error = "--missions needs a whole number from 1 to 100000 (or A-B with --balance), not '" +
                        std::string(v) + "'";
                return false;
            }
            // A plain count fills the range too: "--missions 5" means five missions for --autoplay
            // and missions 1 to 5 for --balance.
            out.missionFirst = 1;
            out.missionLast = out.missions;
        } else if (arg == "--report-every") {
            if (!takeValue(v)) return false;
            if (!parseNumber(v, out.reportEvery) || out.reportEvery < 1 || out.reportEvery > 100000) {
                error = "--report-every needs a whole number from 1 to 100000, not '" + std::string(v) + "'";
                return false;
            }
        } else if (arg == "--skill") {
            if (!takeValue(v)) return false;
            float s = 0;
            // Parsed into a local first, so a refused value leaves out.skill unchanged. NaN needs
            // the std::isfinite test here as well.
            if (!parseNumber(v, s) || !std::isfinite(s) || s < 0 || s > 1) {
                error = "--skill needs a number from 0 to 1, not '" + std::string(v) + "'";
                return false;
            }
            out.skill = s;
        } else if (arg == "--skills") {
            if (!takeValue(v)) return false;
            if (!parseSkills(v, out.skills)) {
                error = "--skills needs up to 16 different numbers from 0 to 1 separated by commas, not '" +
                        std::string(v) + "'";
                return false;
            }
        } else if (arg == "--runs" || arg == "--jobs") {
            if (!takeValue(v)) return false;
            int n = 0;
            // Both options share these limits; the value goes to the field picked by the option's
            // name once it has passed.
            if (!parseNumber(v, n) || n < 1 || n > 256) {
                error =
                    std::string(arg) + " needs a whole number from 1 to 256, not '" + std::string(v) + "'";
                return false;
            }
            (arg == "--runs" ? out.runs : out.jobs) = n;
        } else if (arg == "--plot" || arg == "--balance-worker") {
            if (!takeValue(v)) return false;
            // An empty name is refused because an empty path stands for "not given": the check
            // after the loop reads balanceWorker that way.
            if (v.empty()) {
                error = std::string(arg) + " needs a file name";
                return false;
            }
            (arg == "--plot" ? out.plot : out.balanceWorker) = std::filesystem::path(v);
        } else if (arg == "--lang") {
            if (!takeValue(v)) return false;
            // The match is exact, so "EN" or "zh-CN" is refused.
            if (v != "zh-cn" && v != "en") {
                error = "--lang needs zh-cn or en, not '" + std::string(v) + "'";
                return false;
            }
            out.lang = std::string(v);
        } else if (arg == "--write-icon") {
            if (!takeValue(v)) return false;
            if (v.empty()) {
                error = "--write-icon needs a file name";
                return false;
            }
            out.writeIcon = std::filesystem::path(v);
        } else if (arg == "--record" || arg == "--replay") {
            if (!takeValue(v)) return false;
            if (v.empty()) {
                error = std::string(arg) + " needs a file name";
                return false;
            }
            (arg == "--record" ? out.record : out.replay) = std::filesystem::path(v);
        } else if (arg == "--help" || arg == "-h") {
            out.help = true;
        } else if (arg == "--frames") {
            long n = 0;
            if (!takeValue(v)) return false;
            // The upper limit is the range of long, beyond which parseNumber fails.
            if (!parseNumber(v, n) || n < 1) {
                error = "--frames needs a whole number of at least 1, not '" + std::string(v) + "'";
                return false;
            }
            out.frames = n;
        } else if (arg == "--fixed-dt") {
            if (!takeValue(v)) return false;
            float s = 0;
            // Zero is refused, unlike for --skill, as a step of no length would never move time
            // on; a full second is still allowed.
            if (!parseNumber(v, s) || !std::isfinite(s) || s <= 0 || s > 1) {
                error = "--fixed-dt needs seconds in (0, 1], not '" + std::string(v) + "'";
                return false;
            }
            out.fixedDt = s;
        } else if (arg == "--screenshot") {
            if (!takeValue(v)) return false;
            if (v.empty()) {
                error = "--screenshot needs a file name";
                return false;
            }
            out.screenshot = std::string(v);
        } else if (arg == "--scene") {
            if (!takeValue(v)) return false;
            if (v.empty()) {
                error = "--scene needs a scene name";
                return false;
            }
            out.scene = std::string(v);
        } else if (arg == "--seed") {
            if (!takeValue(v)) return false;
            // For an unsigned type std::from_chars takes no minus sign, so "-1" is refused instead
            // of wrapping to a huge seed. Every other 64-bit value, 0 included, is valid.
            uint64_t seed = 0;
            if (!parseNumber(v, seed)) {
                error = "--seed needs a non-negative whole number, not '" + std::string(v) + "'";
                return false;
            }
            out.seed = seed;
        } else if (arg == "--data-dir") {
            if (!takeValue(v)) return false;
            if (v.empty()) {
                error = "--data-dir needs a folder";
                return false;
            }
            out.dataDir = std::string(v);
        } else if (arg == "--window") {
            if (!takeValue(v)) return false;
            if (!parseWindowSize(v, out.windowWidth, out.windowHeight)) {
                error = "--window needs WIDTHxHEIGHT in pixels (like 540x960), not '" + std::string(v) + "'";
                return false;
            }
        } else if (arg == "--backend") {
            if (!takeValue(v)) return false;
            if (v != "test" && v != "sim" && v != "noad" && v != "ios") {
                error = "--backend needs test, sim, noad or ios, not '" + std::string(v) + "'";
                return false;
            }
            out.backend = std::string(v);
            // Lets later code tell "--backend test" from the same back-end used by default.
            out.backendGiven = true;
        } else if (arg == "--sim-ads" || arg == "--sim-login") {
            if (!takeValue(v)) return false;
            // The two switches differ only in their words: "on" and "ok" store true, "off" and
            // "fail" store false, and the message names the pair that belongs to the option.
            std::string_view yes = arg == "--sim-ads" ? "on" : "ok";
            std::string_view no = arg == "--sim-ads" ? "off" : "fail";
            if (v != yes && v != no) {
                error = std::string(arg) + " needs " + std::string(yes) + " or " + std::string(no) +
                        ", not '" + std::string(v) + "'";
                return false;
            }
            (arg == "--sim-ads" ? out.simAds : out.simLogin) = v == yes;
        } else if (arg == "--sim-network") {
            if (!takeValue(v)) return false;
            if (v != "wifi" && v != "mobile" && v != "offline") {
                error = "--sim-network needs wifi, mobile or offline, not '" + std::string(v) + "'";
                return false;
            }
            out.simNetwork = std::string(v);
        } else if (arg == "--sim-video") {
            if (!takeValue(v)) return false;
            if (v != "1" && v != "0") {
                error = "--sim-video needs 1 or 0, not '" + std::string(v) + "'";
                return false;
            }
            // Kept as the text "1" or "0", not turned into a bool like the two switches above.
            out.simVideo = std::string(v);
        } else if (arg == "--sim-video-seconds") {
            if (!takeValue(v)) return false;
            float s = 0;
            // Zero is allowed here, for a video that takes no time.
            if (!parseNumber(v, s) || !std::isfinite(s) || s < 0 || s > 60) {
                error = "--sim-video-seconds needs seconds in [0, 60], not '" + std::string(v) + "'";
                return false;
            }
            out.simVideoSeconds = s;
        } else {
            // Quotes argv[i] and not `arg`, so the message shows the argument as typed, with any
            // "=value". Words without dashes end up here too, since the program takes no
            // positional arguments.
            error = "unknown option '" + std::string(argv[i]) + "'";
            return false;
        }
    }
    // Done after the loop so that "--missions 2-5 --balance" works in either order. A balance
    // worker may take a range as well. With --autoplay alone a range would go unused, because the
    // range form never sets out.missions.
    if (missionRange && !out.balance && out.balanceWorker.empty()) {
        error = "--missions A-B is a range for --balance; --autoplay takes a number of missions";
        return false;
    }
    return true;
}

}  // namespace app
