#pragma once
// Draws the frame: the camera's background, the world's sprite and line renderers in sorting order,
// then every canvas's UI in hierarchy order (images, labels, and the world sprites placed under UI
// panels), clipped by scroll views and faded by canvas groups. With the null back-end (the default)
// nothing is drawn and everything else runs the same; the accelerated renderer (a window or
// offscreen) draws through SDL_RenderGeometry, and a software target (the offscreen surface, or a
// window on SDL's software renderer) is drawn on the CPU by the engine's own rasteriser. Vector sprites are
// baked at the pixel size they are shown at: once at the largest size seen, again only after the view changes
// size.
#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <unordered_map>
#include <vector>

#include "engine/core/EngineSystem.h"
#include "engine/core/Math.h"
#include "engine/core/Transform.h"
#include "engine/render/SdlBackend.h"
#include "engine/render/SoftwareRasterizer.h"
#include "engine/render/Sprite.h"
#include "engine/text/LabelCache.h"
#include "engine/text/LabelRenderer.h"

struct SDL_Texture;
struct SDL_Vertex;

namespace eng {

class Canvas;
class GameObject;
class Camera;
class Graphic;
class Image;
class LineRenderer;
class SpriteRenderer;
class Text;
class Texture2D;

struct RenderStats {
    int sprites = 0;
    int lines = 0;
    int images = 0;
    int labels = 0;
    int labelsRerendered = 0;
    int bakes = 0;         // vector sprites baked during the frame
    int bakedSprites = 0;  // sprite textures held after the frame
    uint64_t frames = 0;
    uint64_t totalBakes = 0;
};

class Renderer final : public EngineSystem {
  public:
    enum class Backend { Null, Window, Offscreen };
    static constexpr int kOrder = 1000;  // draws after every other system's render hook

    Renderer();
    ~Renderer() override;
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    int order() const override { return kOrder; }
    void beginFrame() override;
    void render() override;

    // Opens a window; false (logged) when it cannot be made, and the renderer keeps its back-end.
    bool openWindow(const WindowOptions& options);
    // Draws offscreen at this size (the screen takes its shape): through the accelerated renderer
    // when asked and available (smooth sampling, as a window draws), otherwise in software.
    bool openOffscreen(int width, int height, bool preferAccelerated = false);
    void useNullBackend();
    Backend backend() const;
    SdlBackend* sdl() const { return sdl_.get(); }

    // Whether the render hook draws each frame (on by default when there is a back-end). A headless
    // run turns it off and draws only the frame it keeps.
    void setDrawEachFrame(bool on) { drawEachFrame_ = on; }
    bool drawEachFrame() const { return drawEachFrame_; }
    // Draws the current scene now (and shows it, in a window).
    void drawFrame();

    // The game view of the last frame drawn, read back. For a window, read before the frame is
    // shown, so ask with requestScreenshot(); an offscreen frame can be read at any time.
    bool readFrame(Texture2D& out);
    // Writes the next drawn frame to this PNG file.
    void requestScreenshot(std::filesystem::path file);
    // Result of the last requested screenshot: written, or failed with a log line.
    bool lastScreenshotWritten() const { return screenshotOk_; }

    // Bakes now, outside any frame, the sprites a stretch of play will show at the largest size it
    // shows them: the world's shown sprites, with the inactive objects under hiddenWorld too (pooled
    // enemies), as the camera shows them at this orthographic size; the shown UI, with the inactive
    // objects under hiddenUi too, at the canvas's scale. A sprite seen only while an animator grows it
    // is baked at the largest scale its clips give it. Their labels are made (numbers: their glyph
    // strips). The frames that later show them then neither bake nor shape. Nothing happens without a
    // back-end.
    // A pooled object shown under another parent, at scale 1 there (a hit burst on the zone it hit):
    // its sprites are baked as they will show there.
    struct Placed {
        GameObject* pooled = nullptr;
        const Transform* parent = nullptr;
    };
    // A transform that code, not an animator, scales up for a moment (a pop) to this local scale: the
    // sprites under it that also show at rest get a second bake at that size for the frames it lasts.
    struct Grown {
        const Transform* transform = nullptr;
        Vec2 scale{1, 1};
    };
    void prebake(float orthographicSize, std::span<GameObject* const> hiddenWorld = {},
                 std::span<GameObject* const> hiddenUi = {}, std::span<const Placed> placed = {},
                 std::span<const Grown> grown = {});
    // Asks for a sprite that a world renderer will be given later (a bow or digit picked when shown)
    // at the size that renderer would show it; baked by the next prebake() or frame.
    void prebakeLike(const SpritePtr& sprite, const SpriteRenderer& like, float orthographicSize);

    const RenderStats& stats() const { return stats_; }
    LabelCache& labels() { return labels_; }
    // The pixel size a sprite's texture has now; false when it has none.
    bool bakedSize(const Sprite& sprite, int& width, int& height) const;
    // Releases every texture (baked sprites, labels); they are made again when next drawn.
    void releaseTextures();

  private:
    struct Quad {
        Vec2 corner[4];  // window pixels: top left, top right, bottom right, bottom left
        float u0 = 0, v0 = 0, u1 = 1, v1 = 1;
    };
    struct Baked {
        std::weak_ptr<const Sprite> owner;
        SDL_Texture* texture = nullptr;
        int width = 0, height = 0;
        unsigned screenGeneration = 0;
        int wantW = 0, wantH = 0;
        bool touched = false;
        const PixelImage* pixels = nullptr;  // a fixed-pixel sprite's picture, uploaded once
        // The texture's pixels kept on the CPU for a software target, which draws them itself.
        std::vector<uint32_t> cpu;
        std::vector<PictureRow> cpuRows;
        // The same sprite baked ahead at the largest size an animation or a pop shows it, for a sprite
        // also shown at rest; the frames that show it larger than its rest bake draw from this one.
        std::unique_ptr<Baked> grown;
        // Drawable by a frame on the CPU (from the copy) or through SDL (from the texture).
        bool ready(bool onCpu) const { return onCpu ? !cpu.empty() : texture != nullptr; }
    };
    struct Item {
        enum class Kind : uint8_t { Sprite, Line, Image, Label };
        Kind kind = Kind::Sprite;
        int order = 0;
        float z = 0;
        uint64_t sequence = 0;
        const void* component = nullptr;
        const SpritePtr* sprite = nullptr;
        Baked* baked = nullptr;
        SDL_Texture* texture = nullptr;  // labels
        CpuPicture labelPixels;          // labels, on a software target
        static constexpr size_t kNoGlyphs = ~size_t{0};
        size_t glyphPixels = kNoGlyphs;  // where a label placed from the number strip lies in glyphArena_
        bool counted = true;             // false for the leading text's part of a label drawn in two
        Quad quad;
        Color tint;
        const Canvas* canvas = nullptr;  // UI items and world renderers under a canvas
        bool clipped = false;
        int clip[4] = {0, 0, 0, 0};  // x, y, w, h in window pixels
    };

    void syncScreen();
    bool cpuTarget() const;
    void prebakeUi(GameObject& go, const Canvas& canvas, bool hidden);
    // Wants the rest size now, or, when an animation grows the picture, notes both for the prebake.
    void wantAnimated(const SpritePtr& sprite, const Quad& rest, const Quad& largest, bool ui);
    // The label's runs in labelRuns_, at the canvas's scale times factor; true when a run has its own colour.
    bool fillLabelRuns(const Text& text, float scale, float factor);
    static LabelLayout labelLayout(const Text& text, float scale);
    const LabelCache::Entry* shapeLabel(const Text& text, float scale, int& width, int& height,
                                        int& glyphCount);
    void collectUi();
    void collectWorld(const Camera* camera);
    void addSprite(const SpriteRenderer& r, const Affine2D& worldToWindow, const Canvas* canvas,
                   std::vector<Item>& out);
    void addLine(const LineRenderer& r, const Canvas* canvas, std::vector<Item>& out);
    void addImage(const Image& image, const Canvas& canvas);
    void addLabel(const Text& text, const Canvas& canvas);
    Baked* want(const SpritePtr& sprite, const Quad& q, bool ui = false);
    static void pictureSize(const Quad& q, int& w, int& h);
    void touch(Baked& b, int w, int h);
    // Asks, in a prebake, for the grown bake of a sprite already wanted at rest.
    void wantGrown(const SpritePtr& sprite, const Quad& q, bool ui);
    void destroyTextures(Baked& b);
    void bakeWanted();
    void drawItems(const std::vector<Item>& items, const Affine2D& worldToWindow);
    void drawQuad(SDL_Texture* texture, const Quad& q, Color tint);
    void drawQuadCpu(const CpuPicture* picture, const Quad& q, Color tint,
                     SoftwareRasterizer::Placement placement);
    void clearCpu(const PixelRect& view, int outW, int outH, Color background);
    void clearSdl(const PixelRect& view, int outW, int outH, const Camera* camera);
    void drawLine(const LineRenderer& r, const Affine2D& worldToWindow, float alpha);
    void setClip(const Item& item);
    void setClipFrom(Item& item, const Graphic& graphic);
    void forgetBackendTextures();
    void releaseExpiredSprites();
    Affine2D screenToWindow() const;
    bool capture(Texture2D& out) const;

    std::unique_ptr<SdlBackend> sdl_;
    bool drawEachFrame_ = true;
    RenderStats stats_;
    LabelCache labels_;
    // A sprite shown both in the world and as a UI picture (a fighter's hit point bar and the boss
    // bar) is baked once for each, so the small one is not sampled down from the large one.
    std::unordered_map<const Sprite*, Baked> baked_, bakedUi_;
    std::vector<Baked*> touched_;
    std::vector<Item> world_, ui_;
    std::vector<SDL_Vertex> vertices_;
    std::vector<int> indices_;
    std::vector<Vec2> linePoints_;
    std::vector<float> lineAlong_;
    std::vector<LabelRun> labelRuns_;
    struct AnimatedWant {
        SpritePtr sprite;
        Quad rest, largest;
        bool ui = false;
        bool shownAtRest = false;
    };
    std::vector<AnimatedWant> animatedWants_;
    std::span<const Grown> prebakeGrown_;  // during a prebake
    // This frame's labels placed from number strips, one picture after another (offsets, as it may
    // grow while the first frames warm it up).
    std::vector<uint32_t> glyphArena_;
    size_t glyphArenaUsed_ = 0;
    std::array<GlyphStrip::Placement, 64> glyphPlaced_{};
    int glyphLeadX_ = 0;  // where the leading text's picture goes in the label placed last
    std::vector<uint32_t> bakePixels_;
    uint64_t frame_ = 0;
    int prebakeRerenders_ = 0;  // labels made by a prebake since the last frame, not by the frame
    int currentClip_[4] = {-1, -1, -1, -1};
    // This frame is drawn on the CPU (SDL's software geometry allocates per quad and scans every
    // triangle's bounding box).
    bool cpuFrame_ = false;
    SoftwareRasterizer raster_;
    std::filesystem::path screenshotFile_;
    bool screenshotOk_ = false;
};

}  // namespace eng
