#pragma once
// Rendered labels kept as textures, keyed by everything that shapes the picture (text, pixel size,
// colour, weight, wrap width, alignment, line spacing, font). An unchanged label is a lookup that
// neither renders nor allocates; entries no frame has used for a while are released once the cache
// holds more than kKeepPixels, so a screen shown again (the start panel after a mission) is not
// rendered anew.
#include <cstdint>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/render/Sprite.h"
#include "engine/text/GlyphStrip.h"
#include "engine/text/LabelRenderer.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace eng {

class FontLibrary;

class LabelCache {
  public:
    struct Entry {
        SDL_Texture* texture = nullptr;  // nullptr for an empty label, without a font, or with pixels kept
        int width = 0, height = 0;
        std::vector<uint32_t> pixels;  // the picture on the CPU instead of a texture, when asked for
        // For a picture kept on the CPU that numbers from the strip may follow (see numberLead).
        bool leads = false;
        GlyphStrip::Lead lead;
    };
    // Frames an entry survives without being used.
    static constexpr uint64_t kKeepFrames = 120;
    // Pixels (4 bytes each) of pictures kept even when unused.
    static constexpr size_t kKeepPixels = size_t{1} << 20;

    explicit LabelCache(FontLibrary& fonts);
    ~LabelCache();
    LabelCache(const LabelCache&) = delete;
    LabelCache& operator=(const LabelCache&) = delete;

    // Textures belong to one SDL renderer; changing it drops every entry.
    void setRenderer(SDL_Renderer* renderer);
    // Keeps each label's picture on the CPU instead of in a texture, for a target drawn in software;
    // changing it drops every entry.
    void setKeepPixels(bool keep);
    // The label's texture, rendered now if no entry matches.
    const Entry& get(std::span<const LabelRun> runs, const LabelLayout& layout);
    // The number strip of this face, built the first time it is asked for (kept until the font
    // changes); nullptr when it cannot be built.
    const GlyphStrip* glyphStrip(int pixelSize, bool bold);
    // The CPU picture of a plain one-line leading text that numbers placed from its face's strip may
    // follow (a score's "得分 : "), made now if no entry matches. Whether the two together are the
    // picture the whole label would have shaped is checked once, when the entry is made, against the
    // label renderer with every strip character first after the text; where they differ (a kerned
    // pair at the join) the entry has leads false and the label is shaped whole. nullptr without
    // pictures on the CPU or a strip for the face.
    const Entry* numberLead(std::string_view text, int pixelSize, bool bold, float lineSpacing);
    // Ends the frame: counts restart, stale entries go.
    void endFrame();
    void clear();

    uint64_t rerenderCount() const { return rerenders_; }
    int rerendersThisFrame() const { return frameRerenders_; }
    size_t size() const { return entries_.size(); }

  private:
    struct StoredRun {
        std::string text;
        Color color;
        int pixelSize;
        bool bold;
    };
    struct Stored {
        std::vector<StoredRun> runs;
        LabelLayout layout;
        uint32_t fontGeneration = 0;
        Entry entry;
        uint64_t lastUsed = 0;
        bool leadChecked = false;
    };
    Stored& lookup(std::span<const LabelRun> runs, const LabelLayout& layout);
    bool checkLead(const Entry& entry, std::string_view text, int pixelSize, bool bold, float lineSpacing,
                   const GlyphStrip& strip, GlyphStrip::Lead& lead);
    static uint64_t hashOf(std::span<const LabelRun> runs, const LabelLayout& layout,
                           uint32_t fontGeneration);
    static bool matches(const Stored& s, std::span<const LabelRun> runs, const LabelLayout& layout,
                        uint32_t fontGeneration);
    void release(Stored& s);

    FontLibrary& fonts_;
    LabelRenderer renderer_;
    SDL_Renderer* sdl_ = nullptr;
    bool keepPixels_ = false;
    std::unordered_map<uint64_t, Stored> entries_;
    std::map<std::pair<int, bool>, std::unique_ptr<GlyphStrip>> strips_;
    uint32_t stripGeneration_ = 0;
    PixelImage scratch_;
    Entry none_;
    uint64_t frame_ = 0;
    uint64_t rerenders_ = 0;
    size_t pixels_ = 0;  // of every entry's picture
    int frameRerenders_ = 0;
};

}  // namespace eng
