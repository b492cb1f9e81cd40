#pragma once
// The game's entry to tweening. Every tween belongs to a target (a transform, or the owner object of a
// getter / setter pair) and ends quietly, without callbacks, when that target is destroyed or its
// object is inactive when tweens advance (see TweenManager).
#include <functional>

#include "engine/core/Math.h"
#include "engine/tween/Tween.h"

namespace eng {

class GameObject;
class Graphic;
class Object;
class SpriteRenderer;
class Transform;

class Tweens {
  public:
    Tweens() = delete;

    static Tween moveTo(Transform& target, Vec3 position, float duration);  // world position
    static Tween localMoveTo(Transform& target, Vec3 localPosition, float duration);
    static Tween scaleTo(Transform& target, Vec3 localScale, float duration);
    static Tween scaleTo(Transform& target, float uniformScale, float duration);
    // World rotation about z. The start angle is the current one wrapped into [0, 360), and the end is
    // taken as given, so a tween to (target - 3600) turns ten times backwards and stops on target.
    static Tween rotateTo(Transform& target, float degrees, float duration);
    static Tween localRotateTo(Transform& target, float degrees, float duration);

    // Colour over a getter / setter pair; `owner` is the object whose destruction ends the tween.
    static Tween colorTo(Object& owner, std::function<Color()> get, std::function<void(Color)> set, Color to,
                         float duration);
    // Alpha only; red, green and blue stay as they are when the tween starts.
    static Tween fadeTo(Object& owner, std::function<Color()> get, std::function<void(Color)> set,
                        float alpha, float duration);
    // A float from its current value (read by `get` when the tween starts) to `to`.
    static Tween floatTo(Object& owner, std::function<float()> get, std::function<void(float)> set, float to,
                         float duration);
    // A float from `from` to `to`, each step handed to `set`.
    static Tween value(Object& owner, float from, float to, float duration, std::function<void(float)> set);

    // Colour and alpha of a sprite renderer or a UI graphic (Image, Text); they end with it.
    static Tween colorTo(SpriteRenderer& renderer, Color to, float duration);
    static Tween fadeTo(SpriteRenderer& renderer, float alpha, float duration);
    static Tween colorTo(Graphic& graphic, Color to, float duration);
    static Tween fadeTo(Graphic& graphic, float alpha, float duration);

    static bool isActive(TweenId id);
    static void kill(TweenId id);
    // Kills the tweens of `target`; for a GameObject also those of its transform and components.
    static int kill(const Object& target);
    // Kills the tweens of `root` and everything below it; with complete they land and call back.
    static int killTree(const GameObject& root, bool complete = false);
    // Stops every tween without completion callbacks; safe inside a tween callback.
    static void killAll();
};

}  // namespace eng
