/*
 * Finds a label's picture by a 64-bit hash of its runs, layout and font generation, and has
 * LabelRenderer draw it when no stored entry matches. Both get() and numberLead() go through
 * lookup(), which stores the result as an SDL texture or as CPU pixels, depending on keepPixels_.
 * numberLead() also tests whether strip glyphs placed after the picture give the same coverage as
 * shaping the whole text. pixels_ tracks the area held, and endFrame() uses it with the frame
 * counter to drop stale entries. Until setRenderer() has supplied a renderer, no label is looked
 * up at all.
 */
#include "engine/text/LabelCache.h"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <cstring>

#include "engine/core/Log.h"
#include "engine/text/FontLibrary.h"

namespace eng {
namespace {
constexpr uint64_t kFnvOffset = 1469598103934665603ull;
constexpr uint64_t kFnvPrime = 1099511628211ull;

void mix(uint64_t& h, const void* data, size_t n) {
    auto* p = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < n; ++i) h = (h ^ p[i]) * kFnvPrime;
}
template <class T>
void mixValue(uint64_t& h, const T& v) {
    // Hashes the value's bytes as they lie in memory, which suits plain numbers, bools and enums;
    // a struct with padding could hash differently for equal values.
    mix(h, &v, sizeof v);
}
}  // namespace

LabelCache::LabelCache(FontLibrary& fonts) : fonts_(fonts), renderer_(fonts) {}

LabelCache::~LabelCache() {
    // The cache has to go before the SDL renderer that owns its textures: SDL_DestroyRenderer
    // frees them itself and would leave these pointers dangling.
    clear();
}

void LabelCache::setRenderer(SDL_Renderer* renderer) {
    if (renderer == sdl_) return;
    clear();
    sdl_ = renderer;
}

void LabelCache::setKeepPixels(bool keep) {
    if (keep == keepPixels_) return;
    // Neither the hash nor matches() includes this mode, so an entry kept across the change would
    // be returned in the wrong form.
    clear();
    keepPixels_ = keep;
}

void LabelCache::release(Stored& s) {
    // The area is taken off before the entry is reset to 0 × 0, so releasing it twice subtracts
    // nothing more; the min keeps the unsigned total from wrapping.
    pixels_ -= std::min(pixels_, static_cast<size_t>(s.entry.width) * static_cast<size_t>(s.entry.height));
    if (s.entry.texture) SDL_DestroyTexture(s.entry.texture);
    s.entry = {};
}

void LabelCache::clear() {
    for (auto& [h, s] : entries_) release(s);
    entries_.clear();
    pixels_ = 0;
}

uint64_t LabelCache::hashOf(std::span<const LabelRun> runs, const LabelLayout& layout,
                            uint32_t fontGeneration) {
    uint64_t h = kFnvOffset;
    for (const LabelRun& r : runs) {
        mix(h, r.text.data(), r.text.size());
        // The length marks where the run's text ends, so the same characters divided differently
        // between runs feed different bytes to the hash.
        mixValue(h, r.text.size());
        mixValue(h, r.color.r);
        mixValue(h, r.color.g);
        mixValue(h, r.color.b);
        mixValue(h, r.color.a);
        mixValue(h, r.pixelSize);
        mixValue(h, r.bold);
    }
    mixValue(h, layout.align);
    mixValue(h, layout.lineSpacing);
    mixValue(h, layout.wrapWidth);
    mixValue(h, fontGeneration);
    return h;
}

// Two labels can share a hash, and this full comparison keeps one from being shown as the other.
// Comparing the run counts first keeps s.runs[i] in range below.
bool LabelCache::matches(const Stored& s, std::span<const LabelRun> runs, const LabelLayout& layout,
                         uint32_t fontGeneration) {
    if (s.runs.size() != runs.size() || s.fontGeneration != fontGeneration) return false;
    if (s.layout.align != layout.align || s.layout.lineSpacing != layout.lineSpacing ||
        s.layout.wrapWidth != layout.wrapWidth)
        return false;
    for (size_t i = 0; i < runs.size(); ++i) {
        const StoredRun& a = s.runs[i];
        const LabelRun& b = runs[i];
        if (a.text != b.text || !(a.color == b.color) || a.pixelSize != b.pixelSize || a.bold != b.bold)
            return false;
    }
    return true;
}

// The reference points into the map. Later insertions leave it valid, as unordered_map does not
// move its elements, but clear(), an endFrame() that drops the entry or a colliding label that
// takes its slot do not.
const LabelCache::Entry& LabelCache::get(std::span<const LabelRun> runs, const LabelLayout& layout) {
    if (!sdl_) return none_;
    return lookup(runs, layout).entry;
}

LabelCache::Stored& LabelCache::lookup(std::span<const LabelRun> runs, const LabelLayout& layout) {
    uint32_t generation = fonts_.generation();
    uint64_t h = hashOf(runs, layout, generation);
    auto it = entries_.find(h);
    if (it != entries_.end() && matches(it->second, runs, layout, generation)) {
        it->second.lastUsed = frame_;
        return it->second;
    }
    // A miss (or, rarely, a different label with the same hash, which takes the slot over).
    Stored& s = entries_[h];
    release(s);
    s.runs.clear();
    // The runs only view the caller's text, so it is copied here to be comparable in later calls.
    for (const LabelRun& r : runs) s.runs.push_back({std::string(r.text), r.color, r.pixelSize, r.bold});
    s.layout = layout;
    s.fontGeneration = generation;
    s.lastUsed = frame_;
    s.leadChecked = false;
    ++rerenders_;
    ++frameRerenders_;
    // An empty or failed result stays stored as a 0 × 0 entry, so the label is not rendered again
    // while that entry lasts.
    if (!renderer_.render(runs, layout, scratch_) || scratch_.width == 0 || scratch_.height == 0) return s;
    if (keepPixels_) {
        // A software target draws from the pixels alone.
        s.entry = {nullptr, scratch_.width, scratch_.height, scratch_.rgba};
        pixels_ += static_cast<size_t>(scratch_.width) * static_cast<size_t>(scratch_.height);
        return s;
    }
    // RGBA32 means the bytes R, G, B, A in memory, which on a little-endian machine is how
    // LabelRenderer packs a pixel: red lowest, alpha in the top 8 bits.
    SDL_Texture* tex = SDL_CreateTexture(sdl_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC,
                                         scratch_.width, scratch_.height);
    if (!tex) {
        QC_LOG_ERROR("Could not create a label texture of {}x{} ({})", scratch_.width, scratch_.height,
                     SDL_GetError());
        return s;
    }
    SDL_UpdateTexture(tex, nullptr, scratch_.rgba.data(), scratch_.width * 4);
    SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(tex, SDL_ScaleModeLinear);
    s.entry = {tex, scratch_.width, scratch_.height, {}};
    pixels_ += static_cast<size_t>(scratch_.width) * static_cast<size_t>(scratch_.height);
    return s;
}

const LabelCache::Entry* LabelCache::numberLead(std::string_view text, int pixelSize, bool bold,
                                                float lineSpacing) {
    if (!sdl_ || !keepPixels_ || text.empty()) return nullptr;
    const GlyphStrip* strip = glyphStrip(pixelSize, bold);
    if (!strip) return nullptr;
    const LabelRun run{text, Color::white(), pixelSize, bold};
    const LabelLayout layout{HAlign::Left, lineSpacing, 0};
    Stored& s = lookup(std::span<const LabelRun>(&run, 1), layout);
    if (!s.leadChecked) {
        // lookup() resets this flag whenever it renders, so the costly check runs once for each
        // picture made, whether it passes or not.
        s.leadChecked = true;
        s.entry.leads = checkLead(s.entry, text, pixelSize, bold, lineSpacing, *strip, s.entry.lead);
        if (!s.entry.leads)
            QC_LOG_DEBUG(
                "Numbers after '{}' at {} px are shaped with it: placed after its picture they "
                "would not look the same",
                text, pixelSize);
    }
    // A lead that failed the check is returned too, so the caller has to look at leads before
    // placing a number after it.
    return &s.entry;
}

// Done once per leading text and face, so it may shape and allocate: the text followed by each strip
// character (and digits after it, at every phase of the pen) against the same placed after its picture.
bool LabelCache::checkLead(const Entry& entry, std::string_view text, int pixelSize, bool bold,
                           float lineSpacing, const GlyphStrip& strip, GlyphStrip::Lead& lead) {
    if (entry.pixels.empty()) return false;
    if (!strip.measureLead(fonts_.font(pixelSize, bold), text, entry.width, entry.height, lead)) return false;
    const CpuPicture picture{entry.pixels.data(), entry.width, entry.height, nullptr};
    const LabelLayout layout{HAlign::Left, lineSpacing, 0};
    PixelImage shaped;
    std::vector<uint32_t> placed;
    std::array<GlyphStrip::Placement, 16> glyphs{};
    std::string whole, number;
    // The rightmost inked column of the text's picture, and the leftmost one of a glyph.
    auto inkColumns = [](const uint32_t* pixels, int w, int h, int& first, int& last) {
        // Without ink these stay at w and -1, so last >= 0 tells whether there was any.
        first = w;
        last = -1;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                if (pixels[static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)] >> 24) {
                    first = std::min(first, x);
                    last = std::max(last, x);
                }
    };
    int leadFirst = 0, leadLast = 0;
    inkColumns(entry.pixels.data(), entry.width, entry.height, leadFirst, leadLast);
    lead.apart = true;
    for (char first : GlyphStrip::kCharacters) {
        if (first == ' ') continue;
        // For '+' this gives "+1234567890", 11 glyphs, which fit the 16 places in glyphs.
        number.assign(1, first).append("1234567890");
        whole.assign(text).append(number);
        const LabelRun run{whole, Color::white(), pixelSize, bold};
        int count = 0, width = 0, height = 0, leadX = 0;
        if (!renderer_.render(std::span<const LabelRun>(&run, 1), layout, shaped) ||
            !strip.layOutAfter(lead, number, lineSpacing, 0, glyphs, count, width, height, leadX) ||
            width != shaped.width || height != shaped.height)
            return false;
        placed.resize(static_cast<size_t>(width) * static_cast<size_t>(height));
        GlyphStrip::compose(std::span(glyphs.data(), static_cast<size_t>(count)), width, height,
                            placed.data(), &picture, leadX);
        // Both pictures are white, so comparing alpha is enough; a single differing pixel rejects
        // the lead.
        for (size_t i = 0; i < placed.size(); ++i)
            if ((placed[i] >> 24) != (shaped.rgba[i] >> 24)) return false;
        for (int i = 0; i < count; ++i) {
            const GlyphStrip::Glyph& g = *glyphs[static_cast<size_t>(i)].glyph;
            int inkFirst = 0, inkLast = 0;
            inkColumns(g.pixels.data(), g.width, g.height, inkFirst, inkLast);
            // With leadX 0 and the lead's last ink in column 40, a glyph at x 38 whose ink starts
            // at its column 3 begins at 41 and stays apart; starting at column 2 it would reach 40
            // and clear the flag.
            if (inkLast >= 0 && glyphs[static_cast<size_t>(i)].x + inkFirst <= leadX + leadLast)
                lead.apart = false;
        }
    }
    return true;
}

const GlyphStrip* LabelCache::glyphStrip(int pixelSize, bool bold) {
    if (fonts_.generation() != stripGeneration_) {
        // Pointers handed out by earlier calls die here, so callers should ask again rather than
        // keep one across a font change.
        strips_.clear();
        stripGeneration_ = fonts_.generation();
    }
    auto [it, inserted] = strips_.try_emplace({pixelSize, bold});
    if (inserted) {
        it->second = std::make_unique<GlyphStrip>();
        // A strip that fails to build stays in the map unbuilt, so later calls return nullptr
        // without another attempt until the font generation changes.
        it->second->build(fonts_.font(pixelSize, bold));
    }
    return it->second->built() ? it->second.get() : nullptr;
}

void LabelCache::endFrame() {
    ++frame_;
    frameRerenders_ = 0;
    // The sweep runs on every 30th frame and only above 1,048,576 pixels (4 MiB). It follows the
    // map's order, not age, and stops as soon as the total is back within the limit.
    if (frame_ % 30 != 0 || pixels_ <= kKeepPixels) return;
    for (auto it = entries_.begin(); it != entries_.end() && pixels_ > kKeepPixels;) {
        // An entry last used in frame 100 survives the sweep at 210 (110 frames) and goes at 240
        // (140 frames).
        if (frame_ - it->second.lastUsed > kKeepFrames) {
            release(it->second);
            it = entries_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace eng
