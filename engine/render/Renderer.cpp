/*
 * Draws a frame in three steps: it collects the visible canvas graphics and world objects into two
 * item lists, bakes the sprite pictures those items want at the size they are shown, and then
 * draws the world list followed by the UI list. Items and the bake queue hold pointers to cache
 * entries, so baking has to fall between collecting and drawing. Canvases are collected first,
 * because they stamp their sprites and lines with the frame number and the world pass skips what
 * is stamped. cpuFrame_ chooses between SDL textures and pixels for the software rasteriser, and
 * must be set before anything is collected. Prebaking sends expected sizes through the same queue
 * ahead of time.
 */
#include "engine/render/Renderer.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Screen.h"
#include "engine/render/SpriteBaker.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture2D.h"
#include "engine/text/FontLibrary.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiEventSystem.h"

namespace eng {
namespace {

// Clamped before the conversion, since a colour above 1 would otherwise wrap round in eight bits.
// Rounds to the nearest step: 0.5 gives 127.5 and so 128.
uint8_t channel(float v) {
    return static_cast<uint8_t>(std::lround(std::clamp(v, 0.f, 1.f) * 255.f));
}
SDL_Color sdlColor(Color c) {
    return {channel(c.r), channel(c.g), channel(c.b), channel(c.a)};
}

// The constructor hands this to Input. The camera is looked up on each call, so a change of main
// camera takes effect at once; without one the screen point comes back unchanged.
Vec2 screenMappingToWorld(Vec2 screen) {
    const Camera* cam = Camera::main();
    return cam ? cam->screenToWorldPoint({screen, 0}).xy() : screen;
}

// The share of the rect's free width that goes to the left of the text: with 40 units free, a
// centred label starts 20 units in. The right-hand anchors take the default.
float horizontalFactor(TextAnchor a) {
    switch (a) {
        case TextAnchor::UpperLeft:
        case TextAnchor::MiddleLeft:
        case TextAnchor::LowerLeft:
            return 0.f;
        case TextAnchor::UpperCenter:
        case TextAnchor::MiddleCenter:
        case TextAnchor::LowerCenter:
            return 0.5f;
        default:
            return 1.f;
    }
}

// 1 for top, 0.5 for middle, 0 for bottom: where the block sits in the rect's free height.
float verticalFactor(TextAnchor a) {
    switch (a) {
        case TextAnchor::UpperLeft:
        case TextAnchor::UpperCenter:
        case TextAnchor::UpperRight:
            return 1.f;
        case TextAnchor::MiddleLeft:
        case TextAnchor::MiddleCenter:
        case TextAnchor::MiddleRight:
            return 0.5f;
        default:
            return 0.f;
    }
}

HAlign hAlign(TextAnchor a) {
    // Comparing floats exactly works here because horizontalFactor() returns just the literals 0,
    // 0.5 and 1.
    float f = horizontalFactor(a);
    return f == 0.f ? HAlign::Left : f == 0.5f ? HAlign::Center : HAlign::Right;
}

// Two triangles that share the diagonal from corner 0 to corner 2. Corners go round the quad: top
// left, top right, bottom right, bottom left of the picture.
constexpr int kQuadIndices[6] = {0, 1, 2, 0, 2, 3};
// How often textures of sprites that no longer exist are looked for.
constexpr uint64_t kExpiredSweepFrames = 120;

}  // namespace

Renderer::Renderer() : labels_(FontLibrary::shared()) {
    world_.reserve(512);
    ui_.reserve(256);
    touched_.reserve(256);
    vertices_.reserve(256);
    indices_.reserve(512);
    Input::setScreenToWorld(screenMappingToWorld);
    // No back-end is open yet, so this only passes Screen's present size on to Input.
    syncScreen();
}

Renderer::~Renderer() {
    // SDL textures belong to the renderer that made them, so they and the labels' hold on that
    // renderer go before the back-end itself.
    releaseTextures();
    labels_.setRenderer(nullptr);
    sdl_.reset();
}

Renderer::Backend Renderer::backend() const {
    if (!sdl_) return Backend::Null;
    return sdl_->kind() == SdlBackend::Kind::Window ? Backend::Window : Backend::Offscreen;
}

// Frees the textures of an entry and of its grown copy, but leaves CPU pixels and sizes alone. The
// pointer is cleared, so a second call on the same entry does nothing.
void Renderer::destroyTextures(Baked& b) {
    if (b.texture) SDL_DestroyTexture(b.texture);
    b.texture = nullptr;
    if (b.grown) destroyTextures(*b.grown);
}

// Has to run while the back-end that made the textures still exists; the functions that replace or
// drop sdl_ call it first. Emptying the maps discards the CPU pixels as well, so each sprite is
// baked again when it is next wanted.
void Renderer::forgetBackendTextures() {
    for (auto* map : {&baked_, &bakedUi_}) {
        for (auto& [sprite, b] : *map) destroyTextures(b);
        map->clear();
    }
    labels_.clear();
}

void Renderer::releaseTextures() {
    forgetBackendTextures();
}

// Most sprites are assets that live as long as the program, but one made at run time (a picture of
// the screen) can go; its texture goes with it instead of waiting for a sprite at the same address.
void Renderer::releaseExpiredSprites() {
    for (auto* map : {&baked_, &bakedUi_})
        for (auto it = map->begin(); it != map->end();) {
            // The entry holds only a weak reference, so it does not keep its sprite alive.
            // drawFrame() calls this after bakeWanted() has emptied touched_, so the queue holds
            // no pointer to an entry erased here.
            if (it->second.owner.expired()) {
                destroyTextures(it->second);
                it = map->erase(it);
            } else {
                ++it;
            }
        }
}

bool Renderer::openWindow(const WindowOptions& options) {
    // The new window is opened before anything old is dropped: if it fails, the present back-end
    // goes on with its textures intact.
    auto window = SdlBackend::openWindow(options);
    if (!window) return false;
    forgetBackendTextures();
    labels_.setRenderer(nullptr);
    sdl_ = std::move(window);
    labels_.setRenderer(sdl_->renderer());
    Screen::setFullScreen(options.fullscreen);
    QC_LOG_INFO("Window open: {} renderer ({}{})", sdl_->rendererName(),
                sdl_->accelerated() ? "accelerated" : "software", sdl_->vsync() ? ", vsync" : "");
    syncScreen();
    return true;
}

bool Renderer::openOffscreen(int width, int height, bool preferAccelerated) {
    // An offscreen target that already has the asked size and kind of renderer is kept along with
    // its baked pictures, so asking for the same size again costs no new bakes.
    if (sdl_ && sdl_->kind() == SdlBackend::Kind::Offscreen && sdl_->accelerated() == preferAccelerated) {
        int w = 0, h = 0;
        sdl_->outputSize(w, h);
        if (w == width && h == height) return true;
    }
    // Unlike openWindow(), the old back-end goes before the new one is made. If opening fails, the
    // renderer is left with no back-end and render() does nothing.
    forgetBackendTextures();
    labels_.setRenderer(nullptr);
    sdl_.reset();
    sdl_ = SdlBackend::openOffscreen(width, height, preferAccelerated);
    if (!sdl_) return false;
    labels_.setRenderer(sdl_->renderer());
    syncScreen();
    return true;
}

void Renderer::useNullBackend() {
    // Textures first, then the labels' renderer, then the back-end: the same order as in the
    // destructor, for the same reason.
    forgetBackendTextures();
    labels_.setRenderer(nullptr);
    sdl_.reset();
}

void Renderer::syncScreen() {
    if (sdl_) {
        int w = 0, h = 0;
        sdl_->outputSize(w, h);
        // Screen learns the output size first, so that the width and height read below already
        // follow a resized window.
        Screen::setWindowSize(w, h);
    }
    Vec2 size{static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
    // Input is told only of a real change, not once per frame.
    if (!(Input::screenSize() == size)) Input::setScreenSize(size);
}

void Renderer::beginFrame() {
    syncScreen();
}

void Renderer::render() {
    // A waiting screenshot forces a frame even when drawing each frame is turned off. drawFrame()
    // clears the file name afterwards, so one request draws one such frame.
    if (sdl_ && (drawEachFrame_ || !screenshotFile_.empty())) drawFrame();
}

void Renderer::requestScreenshot(std::filesystem::path file) {
    // Only notes the request; the picture is taken at the end of the next drawn frame. The result
    // is reset, so that an earlier success does not pass for this one.
    screenshotFile_ = std::move(file);
    screenshotOk_ = false;
}

Affine2D Renderer::screenToWindow() const {
    // Screen points count y upwards from the bottom of the view, window points downwards from the
    // top. For a view at y 60 with height 600, screen y 0 lands at 660 and screen y 600 at 60.
    PixelRect v = Screen::viewRect();
    return {1, 0, 0, -1, static_cast<float>(v.x), static_cast<float>(v.y + v.h)};
}

bool Renderer::bakedSize(const Sprite& sprite, int& width, int& height) const {
    for (const auto* map : {&baked_, &bakedUi_}) {
        auto it = map->find(&sprite);
        // An entry may have been wanted but not baked yet; without a texture or pixels its size
        // means nothing, and the search goes on to the UI map.
        if (it == map->end() || (!it->second.texture && it->second.cpu.empty())) continue;
        width = it->second.width;
        height = it->second.height;
        return true;
    }
    return false;
}

// ---- collecting -------------------------------------------------------------------------------

Renderer::Baked* Renderer::want(const SpritePtr& sprite, const Quad& q, bool ui) {
    // World and UI sprites have separate maps, so one sprite used in both places is baked at a
    // size for each. The key is the sprite's address, which can be used again after its death; the
    // weak owner shows whether it still means the same sprite.
    auto [it, inserted] = (ui ? bakedUi_ : baked_).try_emplace(sprite.get());
    Baked& b = it->second;
    if (!inserted && b.owner.expired()) {
        // The sprite died and another took its address: start over.
        destroyTextures(b);
        b = Baked{};
        inserted = true;
    }
    if (inserted) b.owner = sprite;
    int w = 0, h = 0;
    pictureSize(q, w, h);
    // Shown larger than at rest, where a bake made ahead at a grown size covers it: drawn from that.
    if (b.grown && b.ready(cpuFrame_) && (w > b.width + 1 || h > b.height + 1)) {
        // The grown copy serves only if it is ready in this frame's form, was baked for the
        // present screen generation and is large enough on both axes to within a pixel. Otherwise
        // the ordinary entry is queued below and grows itself.
        const Baked& g = *b.grown;
        if (g.ready(cpuFrame_) && g.screenGeneration == Screen::generation() && w <= g.width + 1 &&
            h <= g.height + 1)
            return b.grown.get();
    }
    touch(b, w, h);
    return &b;
}

void Renderer::pictureSize(const Quad& q, int& w, int& h) {
    // The quad may show just a part of the picture, so its size is divided by the share shown: 50
    // pixels covering u from 0 to 0.25 ask for a picture 200 pixels wide. The lower bound keeps an
    // empty range from dividing by zero. Measuring along the edges makes the result independent of
    // rotation.
    float du = std::max(1e-3f, std::fabs(q.u1 - q.u0)), dv = std::max(1e-3f, std::fabs(q.v1 - q.v0));
    w = static_cast<int>(std::lround((q.corner[1] - q.corner[0]).length() / du));
    h = static_cast<int>(std::lround((q.corner[3] - q.corner[0]).length() / dv));
}

void Renderer::touch(Baked& b, int w, int h) {
    // The first want since the last bake queues the entry and sets its size; later ones raise each
    // axis separately. Wants of 40x60 and 80x20 give one bake of 80x60. The flag keeps an entry
    // from being queued twice, and bakeWanted() clears it.
    if (!b.touched) {
        b.touched = true;
        b.wantW = w;
        b.wantH = h;
        touched_.push_back(&b);
    } else {
        b.wantW = std::max(b.wantW, w);
        b.wantH = std::max(b.wantH, h);
    }
}

void Renderer::wantGrown(const SpritePtr& sprite, const Quad& q, bool ui) {
    auto& map = ui ? bakedUi_ : baked_;
    auto it = map.find(sprite.get());
    // A fixed picture is drawn at its own size, however large it shows.
    if (it == map.end() || (sprite->pixels && !sprite->draw)) return;
    Baked& b = it->second;
    if (!b.grown) b.grown = std::make_unique<Baked>();
    // A new entry's weak owner counts as expired, so this also sets it the first time. Without an
    // owner bakeWanted() would skip the copy.
    if (b.grown->owner.expired()) b.grown->owner = sprite;
    int w = 0, h = 0;
    pictureSize(q, w, h);
    touch(*b.grown, w, h);
}

namespace {
// Tests the box around the four corners, so a rotated quad near a corner of the view may be kept
// though none of it shows. A quad that just touches the edge counts as inside.
bool outside(const Vec2 c[4], const PixelRect& v) {
    float x0 = std::min({c[0].x, c[1].x, c[2].x, c[3].x}), x1 = std::max({c[0].x, c[1].x, c[2].x, c[3].x});
    float y0 = std::min({c[0].y, c[1].y, c[2].y, c[3].y}), y1 = std::max({c[0].y, c[1].y, c[2].y, c[3].y});
    return x1 < static_cast<float>(v.x) || y1 < static_cast<float>(v.y) ||
           x0 > static_cast<float>(v.x + v.w) || y0 > static_cast<float>(v.y + v.h);
}
}  // namespace

void Renderer::addSprite(const SpriteRenderer& r, const Affine2D& worldToWindow, const Canvas* canvas,
                         std::vector<Item>& out) {
    // The item borrows the component, its sprite handle and the canvas by address, so it is good
    // only for the frame that collects it; drawFrame() empties both lists before filling them.
    Item it;
    it.kind = Item::Kind::Sprite;
    it.order = r.sortingOrder();
    it.z = r.transform().position().z;
    it.sequence = r.creationSequence();
    it.component = &r;
    it.sprite = &r.sprite();
    it.tint = r.color();
    it.canvas = canvas;
    if (canvas) it.tint.a *= CanvasGroup::groupAlpha(r.gameObject());
    Vec2 local[4];
    r.localCorners(local);
    Affine2D m = worldToWindow * r.transform().worldMatrix();
    for (int i = 0; i < 4; ++i) it.quad.corner[i] = m.apply(local[i]);
    // Dropped before want() is called, so a sprite outside the view causes no bake and does not
    // make its picture grow.
    if (outside(it.quad.corner, Screen::viewRect())) return;
    it.baked = want(r.sprite(), it.quad);
    out.push_back(it);
}

void Renderer::addLine(const LineRenderer& r, const Canvas* canvas, std::vector<Item>& out) {
    Item it;
    it.kind = Item::Kind::Line;
    it.order = r.sortingOrder();
    it.z = r.transform().position().z;
    it.sequence = r.creationSequence();
    it.component = &r;
    it.canvas = canvas;
    // The tint carries only the canvas group's alpha; the colours are read from the line when it
    // is drawn, and so are its points. Nothing is culled here.
    it.tint = Color::white();
    if (canvas) it.tint.a = CanvasGroup::groupAlpha(r.gameObject());
    out.push_back(it);
}

void Renderer::setClipFrom(Item& it, const Graphic& g) {
    Rect clip;
    if (!g.clipRect(clip)) return;
    PixelRect v = Screen::viewRect();
    it.clipped = true;
    // Low edges are rounded down and high edges up, so pixels that are partly covered stay inside:
    // a clip from x 10.4 to 20.2 starts at 10 and is 21 - 10 = 11 wide. The top edge comes from
    // yMax, because window y runs downwards.
    it.clip[0] = v.x + static_cast<int>(std::floor(clip.x));
    it.clip[1] = v.y + v.h - static_cast<int>(std::ceil(clip.yMax()));
    it.clip[2] = static_cast<int>(std::ceil(clip.xMax())) - static_cast<int>(std::floor(clip.x));
    it.clip[3] = static_cast<int>(std::ceil(clip.yMax())) - static_cast<int>(std::floor(clip.y));
}

void Renderer::addImage(const Image& image, const Canvas& canvas) {
    Rect local, uv;
    image.drawRect(local, uv);
    if (local.empty()) return;
    Item it;
    it.kind = Item::Kind::Image;
    it.component = &image;
    it.canvas = &canvas;
    it.tint = image.effectiveColor();
    // A fully transparent image leaves before it can ask for a bake.
    if (it.tint.a <= 0) return;
    Affine2D m = screenToWindow() * image.rectTransform().screenMatrix();
    // Screen y runs upwards, so yMax is the top edge. This is the corner order that the index
    // table and pictureSize() rely on.
    it.quad.corner[0] = m.apply({local.xMin(), local.yMax()});
    it.quad.corner[1] = m.apply({local.xMax(), local.yMax()});
    it.quad.corner[2] = m.apply({local.xMax(), local.yMin()});
    it.quad.corner[3] = m.apply({local.xMin(), local.yMin()});
    it.quad.u0 = uv.xMin();
    it.quad.u1 = uv.xMax();
    // The uv rect counts y from the bottom and the picture's rows run from the top, so v is turned
    // over: y from 0.25 to 1 becomes v from 0 to 0.75.
    it.quad.v0 = 1.f - uv.yMax();
    it.quad.v1 = 1.f - uv.yMin();
    if (outside(it.quad.corner, Screen::viewRect())) return;
    setClipFrom(it, image);
    // Without a sprite the item keeps a null sprite pointer, which drawItems() draws as a plain
    // tinted rectangle.
    if (image.sprite()) {
        it.sprite = &image.sprite();
        it.baked = want(image.sprite(), it.quad, true);
    }
    ui_.push_back(it);
}

bool Renderer::fillLabelRuns(const Text& text, float scale, float factor) {
    const auto& runs = text.runs();
    // One run with a colour of its own makes the whole label coloured: every run's colour then
    // goes into the picture, and addLabel() tints with white.
    const bool coloured = std::any_of(runs.begin(), runs.end(), [](const TextRun& r) { return r.hasColor; });
    labelRuns_.clear();
    for (const TextRun& r : runs) {
        // Plain labels render white and take their colour as a tint, so a colour change costs nothing.
        Color c = coloured ? text.runColor(r) : Color::white();
        // The label's own alpha arrives later through the tint. Runs without a colour are
        // therefore written opaque, or that alpha would count twice.
        if (coloured) c.a = r.hasColor ? r.color.a : 1.f;
        // Font size 24 at scale 1.5 and factor 0.9 is 32.4, hence 32 pixels. At least one pixel is
        // asked for.
        int px =
            std::max(1, static_cast<int>(std::lround(static_cast<float>(text.runSize(r)) * scale * factor)));
        labelRuns_.push_back({r.text, c, px, r.bold || text.bold()});
    }
    return coloured;
}

LabelLayout Renderer::labelLayout(const Text& text, float scale) {
    const Rect rect = text.rectTransform().rect();
    // The wrap width is in pixels, and 0 means that lines are not wrapped. A wrapped label gets at
    // least 1, so that a rect of no width is not mistaken for one without wrapping.
    return {hAlign(text.alignment()), text.lineSpacing(),
            text.wrap() ? std::max(1, static_cast<int>(std::lround(rect.width * scale))) : 0};
}

// Shapes the label (or lays it out from its number strip, glyphCount >= 0, after the picture of its
// leading text when the entry is not nullptr) at the canvas's scale, shrunk to fit its rect when
// asked; width and height 0 when nothing shows.
const LabelCache::Entry* Renderer::shapeLabel(const Text& text, float scale, int& width, int& height,
                                              int& glyphCount) {
    const auto& runs = text.runs();
    const bool coloured = std::any_of(runs.begin(), runs.end(), [](const TextRun& r) { return r.hasColor; });
    const Rect rect = text.rectTransform().rect();
    const LabelLayout layout = labelLayout(text, scale);
    Text::FitMemo& memo = text.fitMemo();
    // The kept factor holds for one text version, rect size and scale. If any of them differs, the
    // search starts again from full size.
    const bool memoValid = text.shrinkToFit() && memo.version == text.version() && memo.width == rect.width &&
                           memo.height == rect.height && memo.scale == scale;
    float factor = memoValid ? memo.factor : 1.f;
    // On a CPU frame a plain label of digits and signs is placed from the number strip, and one of a
    // fixed text and a number is the text's kept picture with the number placed after it: a changing
    // score neither shapes text nor makes a picture to keep.
    const bool plain = cpuFrame_ && !coloured && runs.size() == 1;
    const bool numeric = plain && GlyphStrip::covers(runs[0].text);
    std::string_view leadText, number;
    const bool led = plain && !numeric && GlyphStrip::splitNumber(runs[0].text, leadText, number);
    const LabelCache::Entry* entry = nullptr;
    width = height = 0;
    glyphCount = -1;
    // Tries the cheap ways first: the number strip alone, then a kept leading text with the number
    // after it, and last the label cache. The shrinking loop calls it once per factor, so it
    // resets entry and refills labelRuns_ each time.
    auto shape = [&] {
        fillLabelRuns(text, scale, factor);
        const LabelRun& r = labelRuns_[0];
        entry = nullptr;
        const GlyphStrip* strip = numeric || led ? labels_.glyphStrip(r.pixelSize, r.bold) : nullptr;
        if (strip && numeric &&
            strip->layOut(r.text, layout.lineSpacing, layout.wrapWidth, glyphPlaced_, glyphCount, width,
                          height))
            return;
        if (strip && led) {
            const LabelCache::Entry* lead =
                labels_.numberLead(leadText, r.pixelSize, r.bold, layout.lineSpacing);
            if (lead && lead->leads &&
                strip->layOutAfter(lead->lead, number, layout.lineSpacing, layout.wrapWidth, glyphPlaced_,
                                   glyphCount, width, height, glyphLeadX_)) {
                entry = lead;
                return;
            }
        }
        // Discards any count the attempts above left behind: -1 tells callers that the entry is a
        // finished picture of the whole label and that no glyphs need placing.
        glyphCount = -1;
        entry = &labels_.get(labelRuns_, layout);
        width = entry->width;
        height = entry->height;
    };
    shape();
    if (text.shrinkToFit() && !memoValid) {
        // Steps of 10 % until the block fits; the result is kept, so this runs once per change.
        const float maxW = rect.width * scale + 0.5f, maxH = rect.height * scale + 0.5f;
        // Half a pixel of tolerance absorbs rounding. A block 200 wide against 150 goes through
        // about 180 and 162 to 146. The factor is tested before it is multiplied, so after at most
        // seven steps it ends near 0.48, whether the block fits by then or not.
        while (width > 0 && factor > 0.5f &&
               (static_cast<float>(width) > maxW || static_cast<float>(height) > maxH)) {
            factor *= 0.9f;
            shape();
        }
        memo = {text.version(), rect.width, rect.height, scale, factor};
    }
    // An entry with neither texture nor pixels has nothing to draw; size 0 makes addLabel() drop
    // the label.
    if (glyphCount < 0 && !entry->texture && entry->pixels.empty()) width = height = 0;
    return entry;
}

void Renderer::addLabel(const Text& text, const Canvas& canvas) {
    const auto& runs = text.runs();
    if (runs.empty()) return;
    Color tint = text.effectiveColor();
    if (tint.a <= 0) return;
    const float scale = canvas.scaleFactor();
    const bool coloured = std::any_of(runs.begin(), runs.end(), [](const TextRun& r) { return r.hasColor; });
    const Rect rect = text.rectTransform().rect();
    int width = 0, height = 0, glyphCount = -1;
    const LabelCache::Entry* entry = shapeLabel(text, scale, width, height, glyphCount);
    if (width <= 0 || height <= 0) return;

    // The picture is measured in pixels and the rect in canvas units, so the size is divided by
    // the scale before the free space is shared out by the anchor.
    float tw = static_cast<float>(width) / scale, th = static_cast<float>(height) / scale;
    float x0 = rect.x + (rect.width - tw) * horizontalFactor(text.alignment());
    float y0 = rect.y + (rect.height - th) * verticalFactor(text.alignment());
    Item it;
    it.kind = Item::Kind::Label;
    it.component = &text;
    it.canvas = &canvas;
    if (entry && glyphCount < 0) {
        it.texture = entry->texture;
        if (!entry->pixels.empty()) it.labelPixels = {entry->pixels.data(), width, height};
    }
    // Coloured runs already carry their colours in the picture, so only the alpha is left to
    // apply.
    it.tint = coloured ? Color(1, 1, 1, tint.a) : tint;
    Affine2D m = screenToWindow() * text.rectTransform().screenMatrix();
    it.quad.corner[0] = m.apply({x0, y0 + th});
    it.quad.corner[1] = m.apply({x0 + tw, y0 + th});
    it.quad.corner[2] = m.apply({x0 + tw, y0});
    it.quad.corner[3] = m.apply({x0, y0});
    // Snap an upright label to whole pixels, so its glyphs are not resampled.
    const bool upright = std::fabs(m.b) < 1e-4f && std::fabs(m.c) < 1e-4f;
    if (upright) {
        // All four corners move by the same amount, so the size is kept: a top left corner at x
        // 10.3 shifts the whole label by -0.3.
        Vec2 c0 = it.quad.corner[0];
        Vec2 snap{std::round(c0.x) - c0.x, std::round(c0.y) - c0.y};
        for (Vec2& c : it.quad.corner) c += snap;
    }
    if (outside(it.quad.corner, Screen::viewRect())) return;
    setClipFrom(it, text);
    // The columns [from, from + w) of the label's picture, as a quad of their own.
    auto columns = [&](int from, int w) {
        Quad q = it.quad;
        // One picture pixel along the top edge, in window coordinates. The left corners are set
        // first, because the right ones are measured from them.
        const Vec2 across = (it.quad.corner[1] - it.quad.corner[0]) * (1.f / static_cast<float>(width));
        for (int i : {0, 3}) q.corner[i] = it.quad.corner[i] + across * static_cast<float>(from);
        for (int i : {1, 2}) q.corner[i] = q.corner[i == 1 ? 0 : 3] + across * static_cast<float>(w);
        return q;
    };
    if (glyphCount > 0 && entry && entry->lead.apart && upright) {
        // The leading text's ink never meets the number's: its kept picture is drawn as it is, and only
        // the number is put together.
        Item lead = it;
        lead.labelPixels = {entry->pixels.data(), entry->width, entry->height};
        lead.quad = columns(glyphLeadX_, entry->width);
        // The label becomes two items, and only the number's is counted, so the statistics still
        // show one label.
        lead.counted = false;
        ui_.push_back(lead);
        // Finds the number's leftmost column, then moves its glyphs left by that much so that only
        // their part is composed. In a label 120 wide whose number begins at column 80, the glyphs
        // move by 80 and the second picture is 40 wide.
        int from = width;
        for (int i = 0; i < glyphCount; ++i)
            from = std::min(from, std::max(0, glyphPlaced_[static_cast<size_t>(i)].x));
        for (int i = 0; i < glyphCount; ++i) glyphPlaced_[static_cast<size_t>(i)].x -= from;
        it.quad = columns(from, width - from);
        width -= from;
        // The leading text has its own item now; with entry still set, compose() would be given it
        // again.
        entry = nullptr;
    }
    if (glyphCount >= 0) {
        // Glyphs are composed into one arena shared by all labels of the frame. It must happen
        // here, since glyphPlaced_ is overwritten by the next label.
        const size_t need = static_cast<size_t>(width) * static_cast<size_t>(height);
        if (glyphArenaUsed_ + need > glyphArena_.size())
            glyphArena_.resize(
                std::max({glyphArenaUsed_ + need, glyphArena_.size() * 2, glyphArena_.capacity()}));
        const CpuPicture lead =
            entry ? CpuPicture{entry->pixels.data(), entry->width, entry->height, nullptr} : CpuPicture{};
        GlyphStrip::compose(std::span(glyphPlaced_.data(), static_cast<size_t>(glyphCount)), width, height,
                            glyphArena_.data() + glyphArenaUsed_, entry ? &lead : nullptr, glyphLeadX_);
        // The item keeps an offset and not a pointer, because the arena may move when a later
        // label makes it grow. drawItems() turns it into an address once collecting is over.
        it.glyphPixels = glyphArenaUsed_;
        it.labelPixels = {nullptr, width, height};
        glyphArenaUsed_ += need;
    }
    ui_.push_back(it);
}

void Renderer::collectUi() {
    if (!Engine::exists()) return;
    UiEventSystem* ui = Engine::get().findSystem<UiEventSystem>();
    if (!ui) return;
    ui->syncCanvases();
    Affine2D toWindow = screenToWindow();
    for (Canvas* canvas : ui->canvases()) {
        if (!canvas || !canvas->isActiveAndEnabled() || canvas->gameObject().isPendingDestroy()) continue;
        Affine2D worldToWindow = toWindow * canvas->worldToScreen();
        canvas->forEachInDrawOrder([&](GameObject& go) {
            const auto& comps = go.components();
            for (size_t i = 0; i < comps.size(); ++i) {
                Component* c = comps[i].get();
                if (c->pendingDestroy()) continue;
                if (auto* sr = dynamic_cast<SpriteRenderer*>(c)) {
                    // Stamped before the visibility test, so collectWorld() leaves out whatever
                    // this walk has met, drawn or not.
                    sr->canvasFrame_ = frame_;
                    // ui_ keeps the order of this walk: only the world list is sorted, so sorting
                    // orders do not rearrange objects on a canvas.
                    if (sr->isVisible()) addSprite(*sr, worldToWindow, canvas, ui_);
                } else if (auto* lr = dynamic_cast<LineRenderer*>(c)) {
                    lr->canvasFrame_ = frame_;
                    if (lr->isVisible()) addLine(*lr, canvas, ui_);
                } else if (auto* g = dynamic_cast<Graphic*>(c)) {
                    if (!g->isActiveAndEnabled()) continue;
                    if (auto* image = dynamic_cast<Image*>(g))
                        addImage(*image, *canvas);
                    else if (auto* text = dynamic_cast<Text*>(g))
                        addLabel(*text, *canvas);
                }
            }
        });
    }
}

void Renderer::collectWorld(const Camera* camera) {
    Affine2D worldToWindow = screenToWindow() * camera->worldToScreenMatrix();
    for (SpriteRenderer* r : SpriteRenderer::all())
        if (r->canvasFrame_ != frame_ && r->isVisible()) addSprite(*r, worldToWindow, nullptr, world_);
    for (LineRenderer* r : LineRenderer::all())
        if (r->canvasFrame_ != frame_ && r->isVisible()) addLine(*r, nullptr, world_);
    // std::sort does not keep equal items in place, so the creation sequence has to settle ties;
    // otherwise overlapping sprites could swap places between frames. Order 0 at z 5 is drawn
    // before order 0 at z 1, and both before order 1.
    std::sort(world_.begin(), world_.end(), [](const Item& a, const Item& b) {
        if (a.order != b.order) return a.order < b.order;
        if (a.z != b.z) return a.z > b.z;  // farther from the camera first
        return a.sequence < b.sequence;
    });
}

// ---- baking -----------------------------------------------------------------------------------

bool Renderer::cpuTarget() const {
    if (!sdl_) return false;
    int outW = 0, outH = 0;
    sdl_->outputSize(outW, outH);
    const SDL_Surface* cpu = sdl_->cpuTarget();
    // The rasteriser writes straight into the surface's memory, so the surface must match the
    // output's size and have four bytes per pixel. In any other case SDL draws the frame.
    return cpu && cpu->w == outW && cpu->h == outH && cpu->format->BytesPerPixel == 4;
}

namespace {

// The largest scale a level reaches: its own now, the largest an animator on it or above it gives it,
// and the scale code pops it to.
Vec2 largestAt(const Transform& level, Vec3 now, std::span<const Renderer::Grown> grown) {
    Vec2 largest{std::fabs(now.x), std::fabs(now.y)};
    for (const Transform* owner = &level; owner; owner = owner->parent())
        if (const Animator* a = owner->gameObject().getComponent<Animator>()) {
            const Vec2 m = a->largestScale(level);
            largest = {std::max(largest.x, m.x), std::max(largest.y, m.y)};
        }
    for (const Renderer::Grown& g : grown)
        if (g.transform == &level)
            largest = {std::max(largest.x, std::fabs(g.scale.x)), std::max(largest.y, std::fabs(g.scale.y))};
    // The largest of the candidates, not their product: a level at 1 with an animator reaching 1.2
    // and a pop to 1.5 gives 1.5. Magnitudes are used because a mirrored picture needs as many
    // pixels.
    return largest;
}

// The product of the scales (per axis, by magnitude) from t up: each level's own now or, with
// animated, the largest it reaches. With root and parent, the chain is taken as if root were placed
// under parent at scale 1 (a pooled effect put where it shows).
Vec2 chainScale(const Transform& t, bool animated, const Transform* root = nullptr,
                const Transform* parent = nullptr, std::span<const Renderer::Grown> grown = {}) {
    Vec2 out{1, 1};
    for (const Transform* level = &t; level;) {
        const Vec3 now = level == root ? Vec3{1, 1, 1} : level->localScale();
        const Vec2 largest =
            animated ? largestAt(*level, now, grown) : Vec2{std::fabs(now.x), std::fabs(now.y)};
        out = {out.x * largest.x, out.y * largest.y};
        // At root the walk jumps to the given parent instead of the real one. An object at scale 2
        // in a root to be placed under a parent at 0.5 gives 2 * 1 * 0.5 = 1.
        level = level == root ? parent : level->parent();
    }
    return out;
}

// Whether code pops t or a level above it (with root and parent as chainScale takes them).
bool popped(const Transform& t, std::span<const Renderer::Grown> grown, const Transform* root = nullptr,
            const Transform* parent = nullptr) {
    for (const Transform* level = &t; level; level = level == root ? parent : level->parent())
        for (const Renderer::Grown& g : grown)
            if (g.transform == level) return true;
    return false;
}

// How much larger than now animators or pops may make t, per axis (a level at scale 0 counts as 1).
Vec2 animatedGrowth(const Transform& t, std::span<const Renderer::Grown> grown) {
    Vec2 out{1, 1};
    for (const Transform* level = &t; level; level = level->parent()) {
        const Vec3 now = level->localScale();
        const Vec2 largest = largestAt(*level, now, grown);
        // A ratio, as the caller's sizes already contain the present scale: 0.8 now and 1.2 at
        // most gives 1.5. Near zero there is no usable ratio, and dividing would blow the size up.
        out.x *= std::fabs(now.x) > 1e-3f ? largest.x / std::fabs(now.x) : 1.f;
        out.y *= std::fabs(now.y) > 1e-3f ? largest.y / std::fabs(now.y) : 1.f;
    }
    return out;
}

// The object and everything below it, active or not.
template <class F>
void visitSubtree(GameObject& go, F&& f) {
    f(go);
    const auto& kids = go.transform().children();
    for (size_t i = 0; i < kids.size(); ++i) visitSubtree(kids[i]->gameObject(), f);
}

// The quad of a w × h pixel picture, as want() reads one.
void sizedQuad(float w, float h, Vec2 corner[4]) {
    // want() takes only edge lengths from these corners, so neither the position nor the direction
    // of y matters.
    corner[0] = {0, 0};
    corner[1] = {w, 0};
    corner[2] = {w, h};
    corner[3] = {0, h};
}

}  // namespace

void Renderer::prebakeLike(const SpritePtr& sprite, const SpriteRenderer& like, float orthographicSize) {
    if (!sdl_ || !sprite || Canvas::rootCanvasOf(like.transform())) return;
    // A view 720 pixels high at orthographic size 5 has 72 pixels per unit, so a sprite 1.5 units
    // wide at scale 2 is wanted 216 pixels wide.
    const float pxPerUnit =
        static_cast<float>(Screen::viewRect().h) / (2.f * std::max(1e-3f, orthographicSize));
    const Vec2 scale = chainScale(like.transform(), true);
    Quad q;
    sizedQuad(sprite->size.x * scale.x * pxPerUnit, sprite->size.y * scale.y * pxPerUnit, q.corner);
    // Only queued; the picture is made by the next bakeWanted(), whether from a drawn frame or
    // from prebake().
    want(sprite, q);
}

void Renderer::wantAnimated(const SpritePtr& sprite, const Quad& rest, const Quad& largest, bool ui) {
    const float grownW = (largest.corner[1] - largest.corner[0]).length(),
                grownH = (largest.corner[3] - largest.corner[0]).length();
    const float restW = (rest.corner[1] - rest.corner[0]).length(),
                restH = (rest.corner[3] - rest.corner[0]).length();
    // Growth of a pixel or less is no growth: the rest size is wanted at once, unless it is under
    // a pixel. Real growth waits in animatedWants_, because the size to bake depends on whether
    // anything else shows the sprite at rest, which is known only after everything has been
    // visited.
    if (grownW <= restW + 1.f && grownH <= restH + 1.f) {
        if (restW >= 1.f && restH >= 1.f) want(sprite, rest, ui);
        return;
    }
    animatedWants_.push_back({sprite, rest, largest, ui});
}

void Renderer::prebake(float orthographicSize, std::span<GameObject* const> hiddenWorld,
                       std::span<GameObject* const> hiddenUi, std::span<const Placed> placed,
                       std::span<const Grown> grown) {
    syncScreen();
    if (!sdl_ || !Engine::exists()) return;
    // want() and shapeLabel() read cpuFrame_, so it must foretell how frames will be drawn;
    // pictures made in the other form would have to be made again. The old value is put back at
    // the end.
    const bool wasCpu = cpuFrame_;
    cpuFrame_ = cpuTarget();
    labels_.setKeepPixels(cpuFrame_);
    animatedWants_.clear();
    // Borrowed from the caller for prebakeUi() to read, and cleared again before returning so that
    // the span does not outlive its data.
    prebakeGrown_ = grown;
    const float pxPerUnit =
        static_cast<float>(Screen::viewRect().h) / (2.f * std::max(1e-3f, orthographicSize));
    auto wantWorld = [&](const SpriteRenderer& r, const Transform* root, const Transform* parent) {
        if (!r.sprite() || r.pendingDestroy() || r.gameObject().isPendingDestroy()) return;
        // With a parent given, the object's place in the hierarchy now says nothing about where it
        // will be shown, so the canvas test is skipped.
        if (!parent && Canvas::rootCanvasOf(r.transform())) return;  // drawn at the canvas's scale
        const Vec2 size{r.sprite()->size.x * pxPerUnit, r.sprite()->size.y * pxPerUnit};
        const Vec2 now = chainScale(r.transform(), false, root, parent);
        const Vec2 largest = chainScale(r.transform(), true, root, parent, grown);
        Quad rest, large;
        sizedQuad(size.x * now.x, size.y * now.y, rest.corner);
        sizedQuad(size.x * largest.x, size.y * largest.y, large.corner);
        // Code pops what it otherwise shows at rest.
        if (popped(r.transform(), grown, root, parent)) want(r.sprite(), rest);
        wantAnimated(r.sprite(), rest, large, false);
    };
    // Hidden objects only where they were named: a pooled effect is shown under another parent, at
    // a scale its place in the pool does not tell.
    for (SpriteRenderer* r : SpriteRenderer::all())
        if (r->gameObject().activeInHierarchy()) wantWorld(*r, nullptr, nullptr);
    for (GameObject* root : hiddenWorld)
        if (root && !root->activeInHierarchy())
            visitSubtree(*root, [&](GameObject& go) {
                for (const auto& c : go.components())
                    if (const auto* r = dynamic_cast<const SpriteRenderer*>(c.get()))
                        wantWorld(*r, nullptr, nullptr);
            });
    for (const Placed& p : placed)
        if (p.pooled && p.parent)
            visitSubtree(*p.pooled, [&](GameObject& go) {
                for (const auto& c : go.components())
                    if (const auto* r = dynamic_cast<const SpriteRenderer*>(c.get()))
                        wantWorld(*r, &p.pooled->transform(), p.parent);
            });
    if (UiEventSystem* ui = Engine::get().findSystem<UiEventSystem>()) {
        ui->syncCanvases();
        for (Canvas* canvas : ui->canvases())
            if (canvas && !canvas->gameObject().isPendingDestroy())
                prebakeUi(canvas->gameObject(), *canvas, false);
        for (GameObject* root : hiddenUi)
            if (const Canvas* canvas = root ? Canvas::rootCanvasOf(root->transform()) : nullptr)
                prebakeUi(*root, *canvas, true);
    }
    // A sprite that something also shows at rest is baked at its rest size, so the still picture is not
    // sampled down from a larger one, and once more at the largest size its animation or pop gives it,
    // which the frames showing it grown draw from; a sprite seen only while animated (a hit burst) is
    // baked at the largest size its clips reach.
    // Whether it is shown at rest is read before any of these wants, so that one placement's want
    // does not pass for a still showing and keep the later, larger placements from counting.
    for (AnimatedWant& a : animatedWants_) {
        const auto& map = a.ui ? bakedUi_ : baked_;
        auto it = map.find(a.sprite.get());
        // touched stays set until bakeWanted() runs, so here it means that something in this round
        // has already wanted the sprite at a still size.
        a.shownAtRest = it != map.end() && it->second.touched;
    }
    for (const AnimatedWant& a : animatedWants_) {
        want(a.sprite, a.shownAtRest ? a.rest : a.largest, a.ui);
        // Must follow the want() above, since wantGrown() adds its copy only to an entry that
        // exists.
        if (a.shownAtRest) wantGrown(a.sprite, a.largest, a.ui);
    }
    animatedWants_.clear();
    prebakeGrown_ = {};
    bakeWanted();
    cpuFrame_ = wasCpu;
    // Labels rendered here would be counted with the next frame; drawFrame() subtracts this
    // number.
    prebakeRerenders_ = labels_.rerendersThisFrame();
}

// What is shown, and with hidden, the inactive objects too (the bars a round opens later); not every
// pop-up of the game.
void Renderer::prebakeUi(GameObject& go, const Canvas& canvas, bool hidden) {
    // Without hidden, an inactive object ends the walk for everything below it too.
    if (go.isPendingDestroy() || (!hidden && !go.activeSelf())) return;
    const float scale = canvas.scaleFactor();
    for (const auto& c : go.components()) {
        if (const auto* image = dynamic_cast<const Image*>(c.get()); image && image->sprite()) {
            Rect local, uv;
            image->drawRect(local, uv);
            if (local.empty()) continue;
            const Affine2D m = image->rectTransform().screenMatrix();
            // The width and height below are measured through the screen matrix and so include the
            // present scale; growth adds only what animators or pops may put on top.
            const Vec2 growth = animatedGrowth(image->transform(), prebakeGrown_);
            const float w =
                (m.apply({local.xMax(), local.yMax()}) - m.apply({local.xMin(), local.yMax()})).length();
            const float h =
                (m.apply({local.xMin(), local.yMin()}) - m.apply({local.xMin(), local.yMax()})).length();
            Quad rest, large;
            sizedQuad(w, h, rest.corner);
            sizedQuad(w * growth.x, h * growth.y, large.corner);
            // Both quads need the part of the picture shown, because pictureSize() divides by it.
            // An image cropped to half its picture needs a bake twice as wide as its rect.
            for (Quad* q : {&rest, &large}) {
                q->u0 = uv.xMin();
                q->u1 = uv.xMax();
                q->v0 = 1.f - uv.yMax();
                q->v1 = 1.f - uv.yMin();
            }
            if (popped(image->transform(), prebakeGrown_)) want(image->sprite(), rest, true);
            wantAnimated(image->sprite(), rest, large, true);
        } else if (const auto* text = dynamic_cast<const Text*>(c.get()); text && text->runs().empty()) {
            // A label whose text comes when it is first shown: its face at least is opened now.
            FontLibrary::shared().font(
                std::max(1, static_cast<int>(std::lround(static_cast<float>(text->fontSize()) * scale))),
                text->bold());
        } else if (text) {
            int width = 0, height = 0, glyphCount = 0;
            // The results are not used. The call is made for what it leaves behind: the label
            // cache's entries and the remembered shrink factor.
            shapeLabel(*text, scale, width, height, glyphCount);
        }
    }
    const auto& kids = go.transform().children();
    for (size_t i = 0; i < kids.size(); ++i) prebakeUi(kids[i]->gameObject(), canvas, hidden);
}

void Renderer::bakeWanted() {
    SDL_Renderer* r = sdl_->renderer();
    int limit = sdl_->maxTextureSize();
    unsigned generation = Screen::generation();
    for (Baked* b : touched_) {
        b->touched = false;
        // Locking keeps the sprite alive while it is baked. One that died since it was wanted is
        // skipped, though its touched flag is cleared first.
        SpritePtr sprite = b->owner.lock();
        if (!sprite) continue;
        int tw = 0, th = 0;
        const std::vector<uint32_t>* pixels = nullptr;
        if (sprite->pixels && !sprite->draw) {
            // Fixed pictures are uploaded once, at their own size.
            if (b->ready(cpuFrame_) && b->pixels == sprite->pixels.get()) continue;
            tw = sprite->pixels->width;
            th = sprite->pixels->height;
            // The pixel list must hold exactly width times height entries, because the upload and
            // the rasteriser read that many from a bare pointer.
            if (tw <= 0 || th <= 0 || sprite->pixels->rgba.size() != static_cast<size_t>(tw) * th) {
                QC_LOG_ERROR("Sprite '{}' has a malformed picture; not drawn", sprite->name);
                b->pixels = sprite->pixels.get();
                continue;
            }
            pixels = &sprite->pixels->rgba;
            b->pixels = sprite->pixels.get();
        } else {
            // Fresh means no picture in the form this frame draws from, or one made for an earlier
            // screen generation. It is then baked at exactly the wanted size, which may be smaller
            // than before; otherwise an entry only grows.
            bool fresh = !b->ready(cpuFrame_) || b->screenGeneration != generation;
            if (fresh) {
                tw = b->wantW;
                th = b->wantH;
            } else {
                // One pixel of slack, since the rounded size of a moving or turning quad can vary
                // by that much and would cause endless bakes.
                if (b->wantW <= b->width + 1 && b->wantH <= b->height + 1) continue;
                // Growing: leave headroom so a zoom or pulse re-bakes a few times, not every frame.
                tw = std::max(b->width, b->wantW > b->width + 1 ? std::max(b->wantW, b->width * 5 / 4) : 0);
                th =
                    std::max(b->height, b->wantH > b->height + 1 ? std::max(b->wantH, b->height * 5 / 4) : 0);
            }
            tw = std::clamp(tw, 1, limit);
            th = std::clamp(th, 1, limit);
            // At the texture size limit the clamp gives the old size back. Without this test a
            // sprite shown still larger would be baked again every frame.
            if (!fresh && tw == b->width && th == b->height) continue;
            // If baking fails, the entry keeps whatever picture and size it had.
            if (!SpriteBaker::bake(*sprite, tw, th, bakePixels_)) continue;
            pixels = &bakePixels_;
            b->screenGeneration = generation;
            ++stats_.bakes;
            ++stats_.totalBakes;
        }
        if (cpuFrame_) {
            // Drawn from the CPU copy alone: no SDL texture to make or fill.
            if (b->texture) SDL_DestroyTexture(b->texture);
            b->texture = nullptr;
            if (pixels == &bakePixels_)
                b->cpu.swap(bakePixels_);  // the old copy's storage serves the next bake
            else
                b->cpu = *pixels;
            // The row descriptions belong to these exact pixels and are handed to the rasteriser
            // with them, so they are rebuilt whenever the pixels change.
            SoftwareRasterizer::describeRows(b->cpu.data(), tw, th, b->cpuRows);
        } else {
            // A texture of the right size is kept and refilled; only a change of size needs a new
            // one.
            if (b->texture && (b->width != tw || b->height != th)) {
                SDL_DestroyTexture(b->texture);
                b->texture = nullptr;
            }
            if (!b->texture) {
                b->texture = SDL_CreateTexture(r, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, tw, th);
                if (!b->texture) {
                    QC_LOG_ERROR("Could not create a {}x{} texture for sprite '{}' ({})", tw, th,
                                 sprite->name, SDL_GetError());
                    continue;
                }
                SDL_SetTextureBlendMode(b->texture, SDL_BLENDMODE_BLEND);
                SDL_SetTextureScaleMode(b->texture, SDL_ScaleModeLinear);
            }
            SDL_UpdateTexture(b->texture, nullptr, pixels->data(), tw * 4);
            // An entry keeps one form at a time, so the CPU copy goes once the texture is filled.
            b->cpu.clear();
            b->cpuRows.clear();
        }
        b->width = tw;
        b->height = th;
    }
    touched_.clear();
}

// ---- drawing ----------------------------------------------------------------------------------

void Renderer::setClip(const Item& item) {
    PixelRect v = Screen::viewRect();
    int c[4] = {v.x, v.y, v.w, v.h};
    if (item.clipped) {
        // The item's clip is cut down to the view. Where the two do not meet, the width or height
        // would be negative and becomes 0, so nothing is drawn.
        int x0 = std::max(v.x, item.clip[0]), y0 = std::max(v.y, item.clip[1]);
        int x1 = std::min(v.x + v.w, item.clip[0] + item.clip[2]),
            y1 = std::min(v.y + v.h, item.clip[1] + item.clip[3]);
        c[0] = x0;
        c[1] = y0;
        c[2] = std::max(0, x1 - x0);
        c[3] = std::max(0, y1 - y0);
    }
    // Neighbouring items often share a clip, and setting it again would be wasted work.
    // drawFrame() fills currentClip_ with -1, a width no real clip has, so the first item sets its
    // own.
    if (std::equal(c, c + 4, currentClip_)) return;
    std::copy(c, c + 4, currentClip_);
    if (cpuFrame_) {
        raster_.setClip(c[0], c[1], c[2], c[3]);
        return;
    }
    SDL_Rect rect{c[0], c[1], c[2], c[3]};
    SDL_RenderSetClipRect(sdl_->renderer(), &rect);
}

void Renderer::drawQuad(SDL_Texture* texture, const Quad& q, Color tint) {
    SDL_Color color = sdlColor(tint);
    if (color.a == 0) return;
    const float us[4] = {q.u0, q.u1, q.u1, q.u0}, vs[4] = {q.v0, q.v0, q.v1, q.v1};
    SDL_Vertex v[5];
    for (int i = 0; i < 4; ++i) v[i] = SDL_Vertex{{q.corner[i].x, q.corner[i].y}, color, {us[i], vs[i]}};
    // SDL's software renderer turns two triangles that form an upright rectangle into a blit, and
    // that blit cannot turn the picture a quarter turn. Such a quad goes as a fan around its centre.
    bool quarterTurn =
        std::fabs(q.corner[0].x - q.corner[1].x) < 0.5f && std::fabs(q.corner[0].y - q.corner[3].y) < 0.5f;
    if (texture && quarterTurn && !sdl_->accelerated()) {
        // The fifth vertex sits at the centre with the middle texture coordinate, so the four
        // triangles around it show the same picture as two would, without forming the pair SDL
        // looks for.
        v[4] = SDL_Vertex{{(q.corner[0].x + q.corner[2].x) * 0.5f, (q.corner[0].y + q.corner[2].y) * 0.5f},
                          color,
                          {(q.u0 + q.u1) * 0.5f, (q.v0 + q.v1) * 0.5f}};
        static constexpr int kFan[12] = {4, 0, 1, 4, 1, 2, 4, 2, 3, 4, 3, 0};
        SDL_RenderGeometry(sdl_->renderer(), texture, v, 5, kFan, 12);
        return;
    }
    bool upright =
        std::fabs(q.corner[0].y - q.corner[1].y) < 0.01f && std::fabs(q.corner[0].x - q.corner[3].x) < 0.01f;
    if (texture && upright && !sdl_->accelerated()) {
        // The software renderer blits an upright quad quickly only at whole pixels and, when it is
        // not to be stretched, at exactly the texture's size; a sprite is baked at that size anyway.
        int tw = 0, th = 0;
        SDL_QueryTexture(texture, nullptr, nullptr, &tw, &th);
        float x0 = std::min(q.corner[0].x, q.corner[1].x), x1 = std::max(q.corner[0].x, q.corner[1].x);
        float y0 = std::min(q.corner[0].y, q.corner[3].y), y1 = std::max(q.corner[0].y, q.corner[3].y);
        // The size in texels of the part shown. Within a pixel of it the quad takes that size, so
        // a sprite 63.6 pixels wide on a 64 pixel texture is drawn 64 wide and copied without
        // stretching.
        float fw = static_cast<float>(tw) * std::fabs(q.u1 - q.u0),
              fh = static_cast<float>(th) * std::fabs(q.v1 - q.v0);
        float w = std::fabs(x1 - x0 - fw) <= 1.f ? fw : std::round(x1 - x0);
        float h = std::fabs(y1 - y0 - fh) <= 1.f ? fh : std::round(y1 - y0);
        float left = std::round(x0), top = std::round(y0);
        // Canonical corner order (a mirror shows in the texture coordinates, not in the winding),
        // which is the only form SDL recognises as a blit.
        SDL_Vertex ordered[4];
        for (int i = 0; i < 4; ++i) {
            bool atLeft = std::fabs(q.corner[i].x - x0) < std::fabs(q.corner[i].x - x1);
            bool atTop = std::fabs(q.corner[i].y - y0) < std::fabs(q.corner[i].y - y1);
            // Each vertex goes to the slot of the corner it lies at and takes its texture
            // coordinate along, so a mirrored quad stays mirrored although its corners are now in
            // the usual order.
            int slot = atTop ? (atLeft ? 0 : 1) : (atLeft ? 3 : 2);
            ordered[slot] = v[i];
            ordered[slot].position = {atLeft ? left : left + w, atTop ? top : top + h};
        }
        std::copy(ordered, ordered + 4, v);
    }
    SDL_RenderGeometry(sdl_->renderer(), texture, v, 4, kQuadIndices, 6);
}

namespace {
Rgba8 rgba8(Color c) {
    return {channel(c.r), channel(c.g), channel(c.b), channel(c.a)};
}
}  // namespace

void Renderer::drawQuadCpu(const CpuPicture* picture, const Quad& q, Color tint,
                           SoftwareRasterizer::Placement placement) {
    raster_.drawQuad(picture, q.corner, q.u0, q.v0, q.u1, q.v1, rgba8(tint), placement);
}

// Bars beside the view black, the view the camera's background: each pixel written once.
void Renderer::clearCpu(const PixelRect& view, int outW, int outH, Color background) {
    const Rgba8 black{0, 0, 0, 255};
    // Clamped to the target, with each far edge no less than its near edge, so a view reaching
    // outside gives empty rectangles and not negative ones. With an output of 1280x720 and a view
    // 960 wide at x 160, the side bars are 160 wide each and the top and bottom ones empty.
    const int vx0 = std::clamp(view.x, 0, outW), vx1 = std::clamp(view.x + view.w, vx0, outW);
    const int vy0 = std::clamp(view.y, 0, outH), vy1 = std::clamp(view.y + view.h, vy0, outH);
    raster_.clearRect(0, 0, outW, vy0, black);
    raster_.clearRect(0, vy1, outW, outH - vy1, black);
    raster_.clearRect(0, vy0, vx0, vy1 - vy0, black);
    raster_.clearRect(vx1, vy0, outW - vx1, vy1 - vy0, black);
    raster_.clearRect(vx0, vy0, vx1 - vx0, vy1 - vy0, rgba8(background));
}

void Renderer::drawLine(const LineRenderer& line, const Affine2D& worldToWindow, float alpha) {
    int n = line.positionCount();
    if (n < 2) return;
    // Widths follow the matrix's scale along x for every direction of the line.
    float pxPerUnit = worldToWindow.applyVector({1, 0}).length();
    float maxWidth = pxPerUnit * std::max(line.startWidth(), line.endWidth());
    // SDL's software renderer scans the whole bounding box of every triangle, so a long diagonal
    // segment costs the area it spans; cut into short pieces it costs about what it covers.
    float piece = sdl_->accelerated() || cpuFrame_ ? 0.f : std::max(24.f, 2.f * maxWidth);
    linePoints_.clear();
    lineAlong_.clear();
    float total = 0;
    Vec2 prev = worldToWindow.apply(line.worldPoint(0));
    linePoints_.push_back(prev);
    lineAlong_.push_back(0);
    for (int i = 1; i < n; ++i) {
        Vec2 p = worldToWindow.apply(line.worldPoint(i));
        float len = (p - prev).length();
        // A segment of 100 pixels with pieces of 24 gets 4 cuts and so 5 parts of 20 pixels. The
        // cap bounds the vertices made for a line that runs far outside the view. A piece of 0
        // turns cutting off.
        int cuts = piece > 0 ? std::min(256, static_cast<int>(len / piece)) : 0;
        for (int k = 1; k <= cuts; ++k) {
            float f = static_cast<float>(k) / static_cast<float>(cuts + 1);
            linePoints_.push_back(prev + (p - prev) * f);
            lineAlong_.push_back(total + len * f);
        }
        total += len;
        linePoints_.push_back(p);
        lineAlong_.push_back(total);
        prev = p;
    }
    vertices_.clear();
    indices_.clear();
    size_t count = linePoints_.size();
    Vec2 lastNormal{0, 1};
    for (size_t i = 0; i < count; ++i) {
        // Width and colour follow the distance covered, not the point's index, so uneven points
        // and the cuts above do not distort the blend. A line of no length uses its start values.
        float t = total > 0 ? lineAlong_[i] / total : 0;
        float half = 0.5f * pxPerUnit * mathf::lerp(line.startWidth(), line.endWidth(), t);
        Color c = Color::lerp(line.startColor(), line.endColor(), t);
        c.a *= alpha;
        // Mitred joins: the offset bisects the two segments' normals, limited so sharp turns stay short.
        Vec2 in = i > 0 ? (linePoints_[i] - linePoints_[i - 1]).normalized() : Vec2{};
        Vec2 out = i + 1 < count ? (linePoints_[i + 1] - linePoints_[i]).normalized() : Vec2{};
        Vec2 dir = (in + out).normalized();
        // When the line doubles back on itself the two directions cancel out, and the incoming one
        // is used, or the outgoing one at the start.
        if (dir.sqrLength() == 0) dir = in.sqrLength() > 0 ? in : out;
        // Repeated points give no direction at all; the previous normal is carried on so that the
        // band keeps its width.
        Vec2 normal = dir.sqrLength() > 0 ? Vec2{-dir.y, dir.x} : lastNormal;
        float scale = 1;
        Vec2 segment = in.sqrLength() > 0 ? in : out;
        if (segment.sqrLength() > 0) {
            // At a bend the offset must be longer than half the width for the edges to stay
            // parallel. A right angle gives a cosine of about 0.71 and a factor of 1.41; bends
            // sharper than 120 degrees stop at 2.
            float cosHalf = std::fabs(Vec2::dot(normal, Vec2{-segment.y, segment.x}));
            scale = std::min(2.f, 1.f / std::max(cosHalf, 0.5f));
        }
        lastNormal = normal;
        SDL_Color sc = sdlColor(c);
        Vec2 a = linePoints_[i] + normal * (half * scale), b = linePoints_[i] - normal * (half * scale);
        vertices_.push_back(SDL_Vertex{{a.x, a.y}, sc, {0, 0}});
        vertices_.push_back(SDL_Vertex{{b.x, b.y}, sc, {0, 0}});
        if (i > 0) {
            int k = 2 * static_cast<int>(i);
            // Each point adds two vertices, 2i and 2i + 1, and each point after the first closes a
            // strip with two triangles. For point 1 these are 0, 1, 2 and 1, 3, 2.
            indices_.insert(indices_.end(), {k - 2, k - 1, k, k - 1, k + 1, k});
        }
    }
    if (cpuFrame_) {
        for (size_t i = 0; i + 2 < indices_.size(); i += 3) {
            Vec2 p[3];
            Rgba8 c[3];
            for (int k = 0; k < 3; ++k) {
                const SDL_Vertex& v = vertices_[static_cast<size_t>(indices_[i + static_cast<size_t>(k)])];
                p[k] = {v.position.x, v.position.y};
                c[k] = {v.color.r, v.color.g, v.color.b, v.color.a};
            }
            raster_.drawTriangle(p, c);
        }
        return;
    }
    SDL_RenderGeometry(sdl_->renderer(), nullptr, vertices_.data(), static_cast<int>(vertices_.size()),
                       indices_.data(), static_cast<int>(indices_.size()));
}

void Renderer::drawItems(const std::vector<Item>& items, const Affine2D& worldToWindow) {
    for (const Item& it : items) {
        setClip(it);
        switch (it.kind) {
            case Item::Kind::Sprite:
            case Item::Kind::Image:
                if (it.kind == Item::Kind::Image && !it.sprite) {
                    if (cpuFrame_)
                        drawQuadCpu(nullptr, it.quad, it.tint, SoftwareRasterizer::Placement::Snapped);
                    else
                        drawQuad(nullptr, it.quad, it.tint);
                } else if (it.baked && it.baked->ready(cpuFrame_)) {
                    if (cpuFrame_) {
                        const CpuPicture picture{it.baked->cpu.data(), it.baked->width, it.baked->height,
                                                 it.baked->cpuRows.data()};
                        if (!it.baked->cpu.empty())
                            drawQuadCpu(&picture, it.quad, it.tint,
                                        it.kind == Item::Kind::Sprite
                                            ? SoftwareRasterizer::Placement::Exact
                                            : SoftwareRasterizer::Placement::Snapped);
                    } else {
                        drawQuad(it.baked->texture, it.quad, it.tint);
                    }
                } else {
                    // Leaves the switch before the count below, so a sprite whose picture could
                    // not be made is neither drawn nor counted.
                    break;
                }
                ++(it.kind == Item::Kind::Sprite ? stats_.sprites : stats_.images);
                break;
            case Item::Kind::Line: {
                // The matrix passed in is the camera's, even for the UI list, so a line on a
                // canvas builds its own. Quads need none, as their corners are already in window
                // coordinates.
                Affine2D m = it.canvas ? screenToWindow() * it.canvas->worldToScreen() : worldToWindow;
                drawLine(*static_cast<const LineRenderer*>(it.component), m, it.tint.a);
                ++stats_.lines;
                break;
            }
            case Item::Kind::Label:
                if (cpuFrame_ && it.glyphPixels != Item::kNoGlyphs) {
                    CpuPicture placed = it.labelPixels;
                    // The arena no longer grows once collecting is done, so the address taken here
                    // stays good for the draw.
                    placed.pixels = glyphArena_.data() + it.glyphPixels;
                    drawQuadCpu(&placed, it.quad, it.tint, SoftwareRasterizer::Placement::Snapped);
                } else if (cpuFrame_)
                    drawQuadCpu(&it.labelPixels, it.quad, it.tint, SoftwareRasterizer::Placement::Snapped);
                else
                    drawQuad(it.texture, it.quad, it.tint);
                stats_.labels += it.counted;
                break;
        }
    }
}

void Renderer::clearSdl(const PixelRect& view, int outW, int outH, const Camera* camera) {
    SDL_Renderer* r = sdl_->renderer();
    // A clip left set would limit the fill of the view below. Blending is off meanwhile, so the
    // background replaces the old pixels, and it is turned on again at the end.
    SDL_RenderSetClipRect(r, nullptr);
    SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_NONE);
    SDL_Color bg = sdlColor(camera ? camera->backgroundColor() : Color::black());
    // The background fills the window in one pass; only a window with bars beside the view is
    // cleared to black first (a second full-screen fill costs the software renderer dearly).
    if (view.x != 0 || view.y != 0 || view.w != outW || view.h != outH) {
        SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
        SDL_RenderClear(r);
        SDL_SetRenderDrawColor(r, bg.r, bg.g, bg.b, 255);
        SDL_Rect viewRect{view.x, view.y, view.w, view.h};
        SDL_RenderFillRect(r, &viewRect);
    } else {
        SDL_SetRenderDrawColor(r, bg.r, bg.g, bg.b, 255);
        SDL_RenderClear(r);
    }
    SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
}

void Renderer::drawFrame() {
    syncScreen();
    if (!sdl_) return;
    // Advanced before collecting, so that stamps left on sprites and lines by the previous frame
    // no longer match.
    ++frame_;
    stats_.sprites = stats_.lines = stats_.images = stats_.labels = stats_.bakes = 0;
    ++stats_.frames;
    SDL_Renderer* r = sdl_->renderer();

    std::fill(currentClip_, currentClip_ + 4, -1);
    const Camera* camera = Camera::main();
    PixelRect view = Screen::viewRect();
    int outW = 0, outH = 0;
    sdl_->outputSize(outW, outH);
    SDL_Surface* cpu = sdl_->cpuTarget();
    cpuFrame_ = cpuTarget();
    // Labels are kept as the frame draws them: CPU pictures for the rasteriser, else textures.
    labels_.setKeepPixels(cpuFrame_);
    if (cpuFrame_) {
        // Room for the numbers placed from strips, made once rather than over the first frames.
        glyphArena_.reserve(
            std::max(glyphArena_.capacity(), static_cast<size_t>(outW) * static_cast<size_t>(outH) / 8));
        raster_.setTarget(cpu->pixels, cpu->w, cpu->h, cpu->pitch);
        clearCpu(view, outW, outH, camera ? camera->backgroundColor() : Color::black());
    } else {
        // Lets go of the surface of an earlier CPU frame, which may not exist any more.
        raster_.setTarget(nullptr, 0, 0, 0);
        clearSdl(view, outW, outH, camera);
    }

    world_.clear();
    ui_.clear();
    // Only the fill mark goes back; the arena keeps its storage for the next labels.
    glyphArenaUsed_ = 0;
    collectUi();
    if (camera) collectWorld(camera);
    // After both passes, so that a sprite shown several times is baked once, at the largest size
    // wanted.
    bakeWanted();
    // Without a camera the world list is empty, so the identity matrix is never put to use.
    Affine2D worldToWindow = camera ? screenToWindow() * camera->worldToScreenMatrix() : Affine2D{};
    drawItems(world_, worldToWindow);
    drawItems(ui_, worldToWindow);
    if (!cpuFrame_) SDL_RenderSetClipRect(r, nullptr);

    stats_.labelsRerendered = labels_.rerendersThisFrame() - prebakeRerenders_;
    prebakeRerenders_ = 0;
    // Items point into the label cache's entries, so the cache is told that the frame is over only
    // after both lists are drawn.
    labels_.endFrame();
    if (frame_ % kExpiredSweepFrames == 0) releaseExpiredSprites();
    stats_.bakedSprites = static_cast<int>(baked_.size() + bakedUi_.size());

    if (!screenshotFile_.empty()) {
        Texture2D shot;
        // Read before the frame is presented, because SDL does not promise what the back buffer
        // holds afterwards. The request is cleared below whatever the outcome, so a failed one is
        // not tried again each frame.
        screenshotOk_ = capture(shot) && shot.savePNG(screenshotFile_);
        if (screenshotOk_)
            QC_LOG_INFO("Screenshot written to '{}'", screenshotFile_.string());
        else
            QC_LOG_ERROR("Screenshot to '{}' failed", screenshotFile_.string());
        screenshotFile_.clear();
    }
    if (sdl_->kind() == SdlBackend::Kind::Window) sdl_->present();
}

bool Renderer::capture(Texture2D& out) const {
    // Only the view is read, without the bars beside it.
    return sdl_ && sdl_->readPixels(out, Screen::viewRect());
}

bool Renderer::readFrame(Texture2D& out) {
    if (!sdl_) {
        QC_LOG_WARN("No frame to read: the renderer has no back-end");
        return false;
    }
    return capture(out);
}

}  // namespace eng
