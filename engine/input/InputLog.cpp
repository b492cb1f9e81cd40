/*
 * Turns recorded input into a line-based text log and back, and stores it on disk. write() emits a
 * format line, the header fields, the frame and event counts, one line per event and a closing
 * checksum over all of it. parse() checks that checksum first, then reads the lines under strict
 * rules and hands over a log only if every line was accepted. save() and load() wrap these two
 * with file handling. The name tables and the number and hex helpers serve both directions, so a
 * change to one side needs the matching change on the other.
 */
#include "engine/input/InputLog.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <fstream>
#include <sstream>

#include "engine/core/Fnv1a.h"

namespace eng {
namespace {

// Indexed by the numeric value of Key, for writing and reading alike. Reordering the names, or the
// keys, would make existing logs replay different keys.
constexpr std::array<std::string_view, static_cast<size_t>(Key::Count)> kKeyNames = {
    "escape", "b", "space", "d", "return", "backspace"};
// Indexed by InputLogEvent::Kind in the same way; parseEvent() casts the position found here
// straight to the enum.
constexpr std::array<std::string_view, 6> kKindNames = {"down", "move", "up", "keydown", "keyup", "text"};
// A log bigger than this is not one the game wrote (an hour at 60 frames with an event each is ~7 MB).
constexpr uintmax_t kMaxFileBytes = 256ull << 20;

// Field names must pass this, because the name ends at the first space of its line and the line
// ends at a newline.
bool oneWord(std::string_view s) {
    if (s.empty()) return false;
    for (char c : s)
        if (c == ' ' || c == '\t' || c == '\n' || c == '\r') return false;
    return true;
}

std::string number(float v) {
    // Shortest text that reads back to the same float.
    char buf[32];
    // to_chars ignores the locale, so the decimal sign is a point everywhere, and 32 characters
    // are ample for the shortest form of any float.
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, r.ptr);
}

// The whole word must be a number: "12x", an empty word and a value too large for T all fail. For
// "12x" the output has already been set to 12, so it means nothing after a false return.
template <class T>
bool readNumber(std::string_view s, T& out) {
    auto r = std::from_chars(s.data(), s.data() + s.size(), out);
    return r.ec == std::errc{} && r.ptr == s.data() + s.size();
}

// Two spaces in a row give an empty word ("a  b" becomes three words), so the word counts tested
// by the callers reject stray spacing. The views point into the line and are valid only as long as
// it is.
std::vector<std::string_view> splitWords(std::string_view line) {
    std::vector<std::string_view> words;
    size_t i = 0;
    while (i < line.size()) {
        size_t j = line.find(' ', i);
        if (j == std::string_view::npos) j = line.size();
        words.push_back(line.substr(i, j - i));
        i = j + 1;
    }
    return words;
}

// Typed text may hold spaces or newlines, which would break the line format; as hex it stays one
// word, for example "a b" becomes "612062".
std::string toHexBytes(std::string_view s) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string out;
    out.reserve(s.size() * 2);
    for (char c : s) {
        // Plain char may be signed; without the cast a byte such as 0xc3 would give a negative
        // index.
        auto b = static_cast<unsigned char>(c);
        out += kDigits[b >> 4];
        out += kDigits[b & 15];
    }
    return out;
}

bool fromHexBytes(std::string_view hex, std::string& out) {
    if (hex.size() % 2 != 0) return false;
    out.clear();
    for (size_t i = 0; i < hex.size(); i += 2) {
        unsigned v = 0;
        auto r = std::from_chars(hex.data() + i, hex.data() + i + 2, v, 16);
        // Both digits must be consumed, so a pair like "4g" fails instead of being read as 4.
        if (r.ec != std::errc{} || r.ptr != hex.data() + i + 2) return false;
        out += static_cast<char>(v);
    }
    return true;
}

// Each kind demands an exact word count: "e 12 down 100.5 40 0" has the six a pointer event needs,
// while key and text events have four. On failure the event may be partly filled, and parse()
// drops it. Whether the frame lies within the run is checked there too.
bool parseEvent(const std::vector<std::string_view>& w, InputLogEvent& e) {
    if (w.size() < 3 || w[0] != "e" || !readNumber(w[1], e.frame)) return false;
    size_t kind = 0;
    while (kind < kKindNames.size() && kKindNames[kind] != w[2]) ++kind;
    if (kind == kKindNames.size()) return false;
    e.kind = static_cast<InputLogEvent::Kind>(kind);
    switch (e.kind) {
        case InputLogEvent::Kind::PointerDown:
        case InputLogEvent::Kind::PointerMove:
        case InputLogEvent::Kind::PointerUp:
            return w.size() == 6 && readNumber(w[3], e.position.x) && readNumber(w[4], e.position.y) &&
                   readNumber(w[5], e.pointerId);
        case InputLogEvent::Kind::KeyDown:
        case InputLogEvent::Kind::KeyUp: {
            if (w.size() != 4) return false;
            for (size_t k = 0; k < kKeyNames.size(); ++k)
                if (kKeyNames[k] == w[3]) {
                    e.key = static_cast<Key>(k);
                    return true;
                }
            return false;
        }
        case InputLogEvent::Kind::Text:
            return w.size() == 4 && fromHexBytes(w[3], e.text) && !e.text.empty();
    }
    return false;
}

}  // namespace

// The value may contain spaces but no line break, since it runs to the end of its line. An
// existing name keeps its position and gets the new value, so names stay unique; a refused pair
// leaves the fields as they were.
bool InputLog::setField(std::string_view name, std::string_view value) {
    if (!oneWord(name) || value.find_first_of("\r\n") != std::string_view::npos) return false;
    for (auto& [n, v] : fields)
        if (n == name) {
            v = value;
            return true;
        }
    fields.emplace_back(name, value);
    return true;
}

// The result points into this log's own storage and is null when the name is absent, which differs
// from a field with an empty value.
const std::string* InputLog::field(std::string_view name) const {
    for (const auto& [n, v] : fields)
        if (n == name) return &v;
    return nullptr;
}

std::string InputLog::write() const {
    std::string out;
    out.reserve(64 + fields.size() * 32 + events.size() * 32);
    out.append(kMagic).append(" ").append(std::to_string(kFormat)).append("\n");
    for (const auto& [n, v] : fields) out.append("field ").append(n).append(" ").append(v).append("\n");
    // The frame count goes before the events because parse() checks each event against it as it
    // reads.
    out.append("frames ").append(std::to_string(frames)).append("\n");
    out.append("events ").append(std::to_string(events.size())).append("\n");
    for (const InputLogEvent& e : events) {
        out.append("e ").append(std::to_string(e.frame)).append(" ");
        out.append(kKindNames[static_cast<size_t>(e.kind)]);
        switch (e.kind) {
            case InputLogEvent::Kind::PointerDown:
            case InputLogEvent::Kind::PointerMove:
            case InputLogEvent::Kind::PointerUp:
                out.append(" ").append(number(e.position.x)).append(" ").append(number(e.position.y));
                out.append(" ").append(std::to_string(e.pointerId));
                break;
            case InputLogEvent::Kind::KeyDown:
            case InputLogEvent::Kind::KeyUp:
                out.append(" ").append(kKeyNames[static_cast<size_t>(e.key)]);
                break;
            case InputLogEvent::Kind::Text:
                out.append(" ").append(toHexBytes(e.text));
                break;
        }
        out.append("\n");
    }
    // Hashed before the check line is added, so it covers exactly the bytes parse() takes as the
    // body, the last newline included.
    const std::string check = Fnv1a().add(std::string_view(out)).hex();
    out.append("check ").append(check).append("\n");
    return out;
}

bool InputLog::parse(std::string_view text, InputLog& out, std::string& error) {
    // The checksum line first: it vouches for everything else, so nothing below can be half-read.
    if (text.empty() || text.back() != '\n') {
        error = "the input log is truncated (it does not end with its checksum line)";
        return false;
    }
    // The search starts before the final newline to find the one that ends the body. In "ab\ncheck
    // 1\n" (11 characters) it finds index 2, so the body is the first 3 characters and the last
    // line is the 7 of "check 1".
    const size_t lastStart = text.rfind('\n', text.size() - 2);
    const size_t bodyEnd = lastStart == std::string_view::npos ? 0 : lastStart + 1;
    const std::string_view last = text.substr(bodyEnd, text.size() - 1 - bodyEnd);
    if (!last.starts_with("check ")) {
        error = "the input log is truncated (its checksum line is missing)";
        return false;
    }
    const std::string_view body = text.substr(0, bodyEnd);
    if (last.substr(6) != Fnv1a().add(body).hex()) {
        error = "the input log is damaged (its checksum does not match its contents)";
        return false;
    }

    // Everything is read into a local log, so the caller's log is untouched when any line fails.
    InputLog log;
    std::istringstream in{std::string(body)};
    std::string line;
    auto fail = [&](std::string why) {
        error = std::move(why);
        return false;
    };
    if (!std::getline(in, line)) return fail("the input log is empty");
    {
        auto w = splitWords(line);
        int format = 0;
        if (w.size() != 2 || w[0] != kMagic) return fail("not an input log of this game");
        if (!readNumber(w[1], format) || format != kFormat)
            return fail("the input log has format " + std::string(w[1]) + "; this build reads format " +
                        std::to_string(kFormat));
    }
    // Stays -1 until an events line is read, which tells a missing count from a count of 0.
    long expected = -1;
    long lineNo = 1;
    while (std::getline(in, line)) {
        ++lineNo;
        const std::string where = " (line " + std::to_string(lineNo) + ")";
        if (line.starts_with("field ")) {
            const std::string_view rest = std::string_view(line).substr(6);
            // Only the first space separates: "field map old town" gives the name "map" and the
            // value "old town".
            const size_t sp = rest.find(' ');
            if (sp == std::string_view::npos || !log.setField(rest.substr(0, sp), rest.substr(sp + 1)))
                return fail("a malformed header field" + where);
            continue;
        }
        auto w = splitWords(line);
        if (w.size() == 2 && w[0] == "frames") {
            if (!readNumber(w[1], log.frames) || log.frames < 0)
                return fail("a malformed frame count" + where);
        } else if (w.size() == 2 && w[0] == "events") {
            if (!readNumber(w[1], expected) || expected < 0) return fail("a malformed event count" + where);
            // The announced count is just a hint for memory. It is capped at 1048576 entries, so a
            // huge number cannot force a huge allocation; the list still grows past that if the
            // events are there.
            log.events.reserve(static_cast<size_t>(std::min<long>(expected, 1 << 20)));
        } else if (!w.empty() && w[0] == "e") {
            InputLogEvent e;
            if (!parseEvent(w, e)) return fail("a malformed event" + where);
            if (e.frame < 1 || e.frame > log.frames)
                return fail("an event at frame " + std::to_string(e.frame) + " outside the run's " +
                            std::to_string(log.frames) + " frames" + where);
            // Equal frames are allowed, and events of one frame keep their order in the log.
            if (!log.events.empty() && e.frame < log.events.back().frame)
                return fail("events out of order: frame " + std::to_string(e.frame) + " after frame " +
                            std::to_string(log.events.back().frame) + where);
            log.events.push_back(std::move(e));
        } else {
            return fail("an unknown line" + where);
        }
    }
    if (expected < 0) return fail("the input log has no event count");
    if (static_cast<long>(log.events.size()) != expected)
        return fail("the input log holds " + std::to_string(log.events.size()) + " events, not the " +
                    std::to_string(expected) + " it announces");
    out = std::move(log);
    return true;
}

bool InputLog::save(const std::filesystem::path& file, std::string& error) const {
    // Written beside and renamed over, so an interrupted save never leaves half a log.
    std::filesystem::path tmp = file;
    // Appending to the full name keeps the temporary file in the same directory, so the rename
    // does not have to cross file systems.
    tmp += ".part";
    {
        // Binary mode keeps newlines as written; a translation to "\r\n" would change the bytes
        // the checksum covers. The enclosing block closes the stream before the rename, which
        // Windows can refuse for an open file.
        std::ofstream f(tmp, std::ios::binary | std::ios::trunc);
        const std::string text = write();
        // The explicit flush brings out write errors, such as a full disk, while they can still be
        // reported and before the old log is replaced.
        if (!f || !f.write(text.data(), static_cast<std::streamsize>(text.size())) || !f.flush()) {
            error = "could not write '" + tmp.string() + "'";
            return false;
        }
    }
    std::error_code ec;
    std::filesystem::rename(tmp, file, ec);
    if (ec) {
        error = "could not write '" + file.string() + "' (" + ec.message() + ")";
        std::filesystem::remove(tmp, ec);
        return false;
    }
    return true;
}

bool InputLog::load(const std::filesystem::path& file, InputLog& out, std::string& error) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) {
        error = "'" + file.string() + "' is not a readable file";
        return false;
    }
    // The size is read before ec is tested, so a failed size query is turned away here too.
    if (std::filesystem::file_size(file, ec) > kMaxFileBytes || ec) {
        error = "'" + file.string() + "' is too large to be an input log";
        return false;
    }
    std::ifstream f(file, std::ios::binary);
    std::ostringstream text;
    text << f.rdbuf();
    // Catches a file that could not be opened or read. An empty file passes and is then refused by
    // parse() as truncated.
    if (!f && !f.eof()) {
        error = "could not read '" + file.string() + "'";
        return false;
    }
    if (!parse(text.str(), out, error)) {
        error = "'" + file.string() + "': " + error;
        return false;
    }
    return true;
}

}  // namespace eng
