/*
 * Fits a UI root to the screen and the camera. sync() derives scale, screen size and world
 * placement from the input system, writes the placement into the transform and bumps the version
 * on a change. Readers of that derived state first call ensureSynced(), which runs sync() if a
 * setting has changed since the last one. Just the outermost canvas of a hierarchy syncs and
 * registers for events.
 */
#include "engine/ui/Canvas.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiEventSystem.h"

namespace eng {

Canvas::Canvas() = default;

void Canvas::setReferenceResolution(Vec2 r) {
    // Both sides stay at least 1, so the ratios in sync() never divide by zero.
    if (r.x < 1 || r.y < 1) {
        QC_LOG_WARN("Canvas reference resolution {}x{} ignored", r.x, r.y);
        return;
    }
    reference_ = r;
    synced_ = false;
    sync();
}

void Canvas::setScaleMode(ScaleMode m) {
    mode_ = m;
    synced_ = false;
    sync();
}

void Canvas::setMatchWidthOrHeight(float m) {
    match_ = mathf::clamp01(m);
    synced_ = false;
    sync();
}

void Canvas::setSortingOrder(int order) {
    sortingOrder_ = order;
}

float Canvas::scaleFactor() const {
    ensureSynced();
    return scale_;
}

Vec2 Canvas::size() const {
    ensureSynced();
    return screen_ / scale_;
}

Vec2 Canvas::screenSize() const {
    ensureSynced();
    return screen_;
}

// With a 2160x3840 screen and scale 2, canvas point (100, 0) lands on pixel (1280, 1920).
Vec2 Canvas::canvasToScreen(Vec2 p) const {
    ensureSynced();
    return screen_ * 0.5f + p * scale_;
}

Vec2 Canvas::screenToCanvas(Vec2 s) const {
    ensureSynced();
    return (s - screen_ * 0.5f) / scale_;
}

Vec2 Canvas::screenToWorld(Vec2 screen) const {
    return Engine::get().system<InputSystem>().screenToWorld(screen);
}

const Affine2D& Canvas::worldToScreen() const {
    // Syncing comes first because it may move the transform, whose version is compared next.
    ensureSynced();
    uint32_t rv = transform().worldVersion();
    if (rv != rootVersionSeen_) {
        // Canvas-local units to pixels, after undoing the canvas object's own world placement.
        Affine2D toScreen{scale_, 0, 0, scale_, screen_.x * 0.5f, screen_.y * 0.5f};
        worldToScreen_ = toScreen * transform().worldMatrix().inverse();
        rootVersionSeen_ = rv;
    }
    return worldToScreen_;
}

uint32_t Canvas::version() const {
    ensureSynced();
    return version_;
}

void Canvas::ensureSynced() const {
    if (!synced_) const_cast<Canvas*>(this)->sync();
}

RectTransform& Canvas::rectTransform() {
    auto* rt = gameObject().getComponent<RectTransform>();
    return rt ? *rt : *gameObject().addComponent<RectTransform>();
}

Canvas* Canvas::rootCanvasOf(const Transform& t) {
    // Overwritten at each canvas met while climbing, so the last one kept is the outermost.
    Canvas* found = nullptr;
    for (const Transform* p = &t; p; p = p->parent())
        if (auto* c = p->gameObject().getComponent<Canvas>()) found = c;
    return found;
}

void Canvas::sync() {
    // A nested canvas leaves here unsynced; syncing_ stops re-entry from the transform and rect
    // calls below.
    if (syncing_ || rootCanvasOf(transform()) != this) return;
    syncing_ = true;
    InputSystem& input = Engine::get().system<InputSystem>();
    Vec2 screen = input.screenSize();
    float scale = 1;
    Vec2 ratio{screen.x / reference_.x, screen.y / reference_.y};
    if (mode_ == ScaleMode::Expand) {
        // A 1080x2400 screen against 1080x1920 gives ratios 1 and 1.25; taking 1 keeps the full
        // reference width visible.
        scale = std::min(ratio.x, ratio.y);
    } else {
        // Ratios 2 and 1 with match 0.5 give 2^0.5, about 1.41, the geometric rather than the
        // arithmetic mean.
        float lw = std::log2(ratio.x), lh = std::log2(ratio.y);
        scale = std::exp2(lw + (lh - lw) * match_);
    }
    // Written as a negated test so that NaN is caught too; a zero-sized screen ends up here.
    if (!(scale > 0) || !std::isfinite(scale)) scale = 1;

    Vec2 centre = screen * 0.5f;
    Vec2 worldCentre = input.screenToWorld(centre);
    // Measures one pixel's step in world units: at 0.01 per pixel and scale 2, a canvas unit spans
    // 0.02.
    float worldPerPixel = (input.screenToWorld(centre + Vec2{1, 0}) - worldCentre).length();
    if (!(worldPerPixel > 1e-9f) || !std::isfinite(worldPerPixel)) {
        if (input.hasScreenToWorld())
            QC_LOG_WARN("The camera maps the screen to a point; canvas kept at scale 1");
        worldPerPixel = 1;
    }
    float worldPerUnit = worldPerPixel * scale;

    // Both comparisons need the old values, so they run before the fields are overwritten.
    bool screenChanged = !synced_ || screen != screen_ || scale != scale_;
    bool placeChanged = !synced_ || worldCentre != worldCentre_ || worldPerUnit != worldPerUnit_;
    screen_ = screen;
    scale_ = scale;
    worldCentre_ = worldCentre;
    worldPerUnit_ = worldPerUnit;
    synced_ = true;
    if (screenChanged || placeChanged) ++version_;
    if (placeChanged) {
        Transform& t = transform();
        t.setPosition({worldCentre, t.position().z});
        t.setRotationZ(0);
        // Dividing by the parent's scale cancels it: 0.02 per unit under a parent scaled by 2
        // becomes a local scale of 0.01. Near-zero parent scales count as 1 to avoid a division by
        // zero.
        Vec3 parentScale = t.parent() ? t.parent()->lossyScale() : Vec3{1, 1, 1};
        auto safe = [](float v) { return std::fabs(v) > 1e-12f ? v : 1.f; };
        t.setLocalScale({worldPerUnit / safe(parentScale.x), worldPerUnit / safe(parentScale.y), 1});
    }
    if (screenChanged) {
        RectTransform& rt = rectTransform();
        if (rt.computed_) rt.refresh();
    }
    syncing_ = false;
}

void Canvas::awake() {
    rectTransform();
}

void Canvas::onEnable() {
    if (rootCanvasOf(transform()) != this) return;
    UiEventSystem::get().registerCanvas(this);
    sync();
}

void Canvas::onDisable() {
    if (auto* ui = Engine::get().findSystem<UiEventSystem>()) ui->unregisterCanvas(this);
}

}  // namespace eng
