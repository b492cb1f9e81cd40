/*
 * Turns a marked-up string into styled text runs. parseMarkup() cuts the string at each bracketed
 * tag, passes the text before it to Builder::append() and the tag body to Builder::tag(). The
 * builder keeps the open colours, sizes and bold count, and append() stamps the current style on
 * the text it receives. RichText::parse() runs this over the label's own text.
 */
#include "engine/ui/RichText.h"

#include <array>
#include <charconv>
#include <cstdint>
#include <utility>

namespace eng {
namespace {

struct NamedColor {
    std::string_view name;
    uint32_t rgba;
};
// Names are matched exactly, so Red with a capital is not found. Values are packed with red in the
// top byte and alpha in the lowest.
constexpr std::array<NamedColor, 22> kNamedColors{{
    {"aqua", 0x00ffffff},    {"black", 0x000000ff},    {"blue", 0x0000ffff},      {"brown", 0xa52a2aff},
    {"cyan", 0x00ffffff},    {"darkblue", 0x0000a0ff}, {"fuchsia", 0xff00ffff},   {"green", 0x008000ff},
    {"grey", 0x808080ff},    {"gray", 0x808080ff},     {"lightblue", 0xadd8e6ff}, {"lime", 0x00ff00ff},
    {"magenta", 0xff00ffff}, {"maroon", 0x800000ff},   {"navy", 0x000080ff},      {"olive", 0x808000ff},
    {"orange", 0xffa500ff},  {"purple", 0x800080ff},   {"red", 0xff0000ff},       {"silver", 0xc0c0c0ff},
    {"white", 0xffffffff},   {"yellow", 0xffff00ff},
}};

Color fromRgba(uint32_t v) {
    return {((v >> 24) & 0xff) / 255.f, ((v >> 16) & 0xff) / 255.f, ((v >> 8) & 0xff) / 255.f,
            (v & 0xff) / 255.f};
}

std::string_view unquote(std::string_view v) {
    // At least two characters are needed, or a lone quote would count as both ends.
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
        return v.substr(1, v.size() - 2);
    return v;
}

bool parseColor(std::string_view v, Color& out) {
    v = unquote(v);
    if (v.empty()) return false;
    if (v[0] != '#') {
        for (const auto& n : kNamedColors)
            if (n.name == v) {
                out = fromRgba(n.rgba);
                return true;
            }
        return false;
    }
    std::string_view hex = v.substr(1);
    uint32_t x = 0;
    auto [end, ec] = std::from_chars(hex.data(), hex.data() + hex.size(), x, 16);
    // The end check refuses trailing characters, as in #12g; ec refuses a missing number or one
    // beyond 32 bits.
    if (ec != std::errc() || end != hex.data() + hex.size()) return false;
    switch (hex.size()) {
        case 3:  // #rgb
            // Multiplying a digit by 0x11 doubles it: #f80 becomes 0xff8800ff, with full alpha.
            x = ((x >> 8 & 0xf) * 0x11u) << 24 | ((x >> 4 & 0xf) * 0x11u) << 16 | ((x & 0xf) * 0x11u) << 8 |
                0xffu;
            break;
        case 4:  // #rgba
            x = ((x >> 12 & 0xf) * 0x11u) << 24 | ((x >> 8 & 0xf) * 0x11u) << 16 |
                ((x >> 4 & 0xf) * 0x11u) << 8 | ((x & 0xf) * 0x11u);
            break;
        case 6:
            x = x << 8 | 0xffu;
            break;
        case 8:
            break;
        default:
            return false;
    }
    out = fromRgba(x);
    return true;
}

bool parseSize(std::string_view v, int& out) {
    v = unquote(v);
    int n = 0;
    auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), n);
    // Trailing text such as 20px is refused too, and out is written only on success.
    if (ec != std::errc() || end != v.data() + v.size() || n <= 0 || n > 1000) return false;
    out = n;
    return true;
}

// Colours and sizes are separate stacks and bold is a counter, so tags of different kinds may
// close in any order, and closing one brings back the enclosing value. The output vector is held
// by reference and must outlive the builder.
class Builder {
  public:
    explicit Builder(std::vector<TextRun>& out) : out_(out) {}

    void append(std::string_view s) {
        // Tags that follow each other directly add no empty run.
        if (s.empty()) return;
        TextRun style;
        if (!colors_.empty()) {
            style.color = colors_.back();
            style.hasColor = true;
        }
        if (!sizes_.empty()) style.size = sizes_.back();
        style.bold = bold_ > 0;
        // A tag that is not read cuts the text into two calls with one style; joining them here
        // keeps it a single run.
        if (!out_.empty() && sameStyle(out_.back(), style)) {
            out_.back().text.append(s);
            return;
        }
        style.text.assign(s);
        out_.push_back(std::move(style));
    }

    // True when the tag was read and applied.
    bool tag(std::string_view body) {
        bool closing = !body.empty() && body[0] == '/';
        if (closing) {
            std::string_view name = body.substr(1);
            if (name == "color") return pop(colors_);
            if (name == "size") return pop(sizes_);
            if (name == "b" && bold_ > 0) {
                --bold_;
                return true;
            }
            return false;
        }
        if (body == "b") {
            ++bold_;
            return true;
        }
        size_t eq = body.find('=');
        if (eq == std::string_view::npos) return false;
        std::string_view name = body.substr(0, eq), value = body.substr(eq + 1);
        if (name == "color") {
            Color c;
            if (!parseColor(value, c)) return false;
            colors_.push_back(c);
            return true;
        }
        if (name == "size") {
            int n = 0;
            if (!parseSize(value, n)) return false;
            sizes_.push_back(n);
            return true;
        }
        return false;
    }

  private:
    template <class V>
    static bool pop(V& v) {
        // A closing tag with nothing open gives false and so stays visible as text.
        if (v.empty()) return false;
        v.pop_back();
        return true;
    }
    static bool sameStyle(const TextRun& a, const TextRun& b) {
        return a.hasColor == b.hasColor && (!a.hasColor || a.color == b.color) && a.size == b.size &&
               a.bold == b.bold;
    }

    std::vector<TextRun>& out_;
    std::vector<Color> colors_;
    std::vector<int> sizes_;
    int bold_ = 0;
};

}  // namespace

void RichText::parseMarkup(std::string_view s, std::vector<TextRun>& out) {
    out.clear();
    Builder b(out);
    // plainFrom marks the start of the text not yet appended; i is the scan position and never
    // falls behind it.
    size_t plainFrom = 0, i = 0;
    while (i < s.size()) {
        if (s[i] != '<') {
            ++i;
            continue;
        }
        size_t close = s.find('>', i + 1);
        if (close == std::string_view::npos) break;  // no tag can follow: the rest is text
        std::string_view body = s.substr(i + 1, close - i - 1);
        if (body.find('<') != std::string_view::npos) {  // "a < b <b>": the first '<' is text
            ++i;
            continue;
        }
        // The text before the tag goes out first, while the old style still holds.
        b.append(s.substr(plainFrom, i - plainFrom));
        if (b.tag(body)) {
            plainFrom = close + 1;
        } else {
            plainFrom = i;  // not a tag we read: shown as it is
        }
        i = close + 1;
    }
    // Reached from both exits of the loop to carry the tail. When the string ends in a tag that
    // was read, the tail is empty and append() drops it.
    b.append(s.substr(plainFrom));
}

void RichText::parse() {
    parseMarkup(text(), runs_);
}

}  // namespace eng
