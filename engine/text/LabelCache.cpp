#include "engine/text/LabelCache.h"

#include <SDL.h>

#include <algorithm>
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
    mix(h, &v, sizeof v);
}
}  // namespace

LabelCache::LabelCache(FontLibrary& fonts) : fonts_(fonts), renderer_(fonts) {}

LabelCache::~LabelCache() {
    clear();
}

void LabelCache::setRenderer(SDL_Renderer* renderer) {
    if (renderer == sdl_) return;
    clear();
    sdl_ = renderer;
}

void LabelCache::setKeepPixels(bool keep) {
    if (keep == keepPixels_) return;
    clear();
    keepPixels_ = keep;
}

void LabelCache::release(Stored& s) {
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

const LabelCache::Entry& LabelCache::get(std::span<const LabelRun> runs, const LabelLayout& layout) {
    if (!sdl_) return none_;
    uint32_t generation = fonts_.generation();
    uint64_t h = hashOf(runs, layout, generation);
    auto it = entries_.find(h);
    if (it != entries_.end() && matches(it->second, runs, layout, generation)) {
        it->second.lastUsed = frame_;
        return it->second.entry;
    }
    // A miss (or, rarely, a different label with the same hash, which takes the slot over).
    Stored& s = entries_[h];
    release(s);
    s.runs.clear();
    for (const LabelRun& r : runs) s.runs.push_back({std::string(r.text), r.color, r.pixelSize, r.bold});
    s.layout = layout;
    s.fontGeneration = generation;
    s.lastUsed = frame_;
    ++rerenders_;
    ++frameRerenders_;
    if (!renderer_.render(runs, layout, scratch_) || scratch_.width == 0 || scratch_.height == 0)
        return s.entry;
    if (keepPixels_) {
        // A software target draws from the pixels alone.
        s.entry = {nullptr, scratch_.width, scratch_.height, scratch_.rgba};
        pixels_ += static_cast<size_t>(scratch_.width) * static_cast<size_t>(scratch_.height);
        return s.entry;
    }
    SDL_Texture* tex = SDL_CreateTexture(sdl_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC,
                                         scratch_.width, scratch_.height);
    if (!tex) {
        QC_LOG_ERROR("Could not create a label texture of {}x{} ({})", scratch_.width, scratch_.height,
                     SDL_GetError());
        return s.entry;
    }
    SDL_UpdateTexture(tex, nullptr, scratch_.rgba.data(), scratch_.width * 4);
    SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(tex, SDL_ScaleModeLinear);
    s.entry = {tex, scratch_.width, scratch_.height, {}};
    pixels_ += static_cast<size_t>(scratch_.width) * static_cast<size_t>(scratch_.height);
    return s.entry;
}

const GlyphStrip* LabelCache::glyphStrip(int pixelSize, bool bold) {
    if (fonts_.generation() != stripGeneration_) {
        strips_.clear();
        stripGeneration_ = fonts_.generation();
    }
    auto [it, inserted] = strips_.try_emplace({pixelSize, bold});
    if (inserted) {
        it->second = std::make_unique<GlyphStrip>();
        it->second->build(fonts_.font(pixelSize, bold));
    }
    return it->second->built() ? it->second.get() : nullptr;
}

void LabelCache::endFrame() {
    ++frame_;
    frameRerenders_ = 0;
    if (frame_ % 30 != 0 || pixels_ <= kKeepPixels) return;
    for (auto it = entries_.begin(); it != entries_.end() && pixels_ > kKeepPixels;) {
        if (frame_ - it->second.lastUsed > kKeepFrames) {
            release(it->second);
            it = entries_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace eng
