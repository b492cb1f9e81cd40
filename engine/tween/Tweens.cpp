/*
 * Turns typed convenience calls into TweenManager starts and passes queries and kills on to it.
 * Transform calls pick a Property, while colour and float calls hand over accessors with an owner
 * that bounds the tween's life. Starting a tween needs an existing engine; queries and kills
 * accept a missing engine or manager and then report nothing active or killed. The sprite and
 * graphic overloads build their accessors from the object itself and reuse the general versions.
 */
#include "engine/tween/Tweens.h"

#include <utility>

#include "engine/core/Engine.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Graphic.h"

namespace eng {

namespace {
TweenManager& manager() {
    return Engine::get().system<TweenManager>();
}
using P = TweenManager::Property;
}  // namespace

Tween Tweens::moveTo(Transform& target, Vec3 position, float duration) {
    return manager().startTransform(P::Position, target, position, duration);
}

Tween Tweens::localMoveTo(Transform& target, Vec3 localPosition, float duration) {
    return manager().startTransform(P::LocalPosition, target, localPosition, duration);
}

Tween Tweens::scaleTo(Transform& target, Vec3 localScale, float duration) {
    return manager().startTransform(P::Scale, target, localScale, duration);
}

// The factor applies to z as well as to x and y.
Tween Tweens::scaleTo(Transform& target, float uniformScale, float duration) {
    return scaleTo(target, Vec3{uniformScale, uniformScale, uniformScale}, duration);
}

// The angle travels in x, the only element the manager reads or writes for rotations.
Tween Tweens::rotateTo(Transform& target, float degrees, float duration) {
    return manager().startTransform(P::Rotation, target, {degrees, 0, 0}, duration);
}

Tween Tweens::localRotateTo(Transform& target, float degrees, float duration) {
    return manager().startTransform(P::LocalRotation, target, {degrees, 0, 0}, duration);
}

Tween Tweens::colorTo(Object& owner, std::function<Color()> get, std::function<void(Color)> set, Color to,
                      float duration) {
    return manager().startColor(owner, std::move(get), std::move(set), to, duration);
}

Tween Tweens::fadeTo(Object& owner, std::function<Color()> get, std::function<void(Color)> set, float alpha,
                     float duration) {
    // Only alpha counts in this colour, because alphaOnly replaces the red, green and blue ends
    // with the start colour. Each step still sets a full colour, so changes other code makes to
    // red, green or blue during the fade are overwritten.
    return manager().startColor(owner, std::move(get), std::move(set), Color{0, 0, 0, alpha}, duration, true);
}

Tween Tweens::floatTo(Object& owner, std::function<float()> get, std::function<void(float)> set, float to,
                      float duration) {
    return manager().startFloat(owner, std::move(get), std::move(set), to, duration);
}

// `set` is first called during an update, not here, so a caller that needs `from` applied at once
// has to do that itself.
Tween Tweens::value(Object& owner, float from, float to, float duration, std::function<void(float)> set) {
    return manager().startValue(owner, from, to, duration, std::move(set));
}

// The getters and setters run only while the owner is alive (the manager checks it first), so they
// may hold the plain pointer.
Tween Tweens::colorTo(SpriteRenderer& renderer, Color to, float duration) {
    // The lambdas copy this pointer, and passing the renderer as owner is what ties them to its
    // life.
    SpriteRenderer* r = &renderer;
    return colorTo(
        renderer, [r] { return r->color(); }, [r](Color c) { r->setColor(c); }, to, duration);
}

Tween Tweens::fadeTo(SpriteRenderer& renderer, float alpha, float duration) {
    SpriteRenderer* r = &renderer;
    return fadeTo(
        renderer, [r] { return r->color(); }, [r](Color c) { r->setColor(c); }, alpha, duration);
}

Tween Tweens::colorTo(Graphic& graphic, Color to, float duration) {
    Graphic* g = &graphic;
    return colorTo(
        graphic, [g] { return g->color(); }, [g](Color c) { g->setColor(c); }, to, duration);
}

Tween Tweens::fadeTo(Graphic& graphic, float alpha, float duration) {
    Graphic* g = &graphic;
    return fadeTo(
        graphic, [g] { return g->color(); }, [g](Color c) { g->setColor(c); }, alpha, duration);
}

bool Tweens::isActive(TweenId id) {
    auto* m = Engine::exists() ? Engine::get().findSystem<TweenManager>() : nullptr;
    return m && m->isActive(id);
}

void Tweens::kill(TweenId id) {
    if (auto* m = Engine::exists() ? Engine::get().findSystem<TweenManager>() : nullptr) m->kill(id);
}

int Tweens::kill(const Object& target) {
    auto* m = Engine::exists() ? Engine::get().findSystem<TweenManager>() : nullptr;
    return m ? m->kill(target) : 0;
}

// With complete, the setters and completion callbacks run inside this call, before it returns.
int Tweens::killTree(const GameObject& root, bool complete) {
    auto* m = Engine::exists() ? Engine::get().findSystem<TweenManager>() : nullptr;
    return m ? m->killTree(root, complete) : 0;
}

void Tweens::killAll() {
    if (auto* m = Engine::exists() ? Engine::get().findSystem<TweenManager>() : nullptr) m->killAll();
}

}  // namespace eng
