/*
 * Forwards each clock query to the single Engine, so no time is stored here, and a scale set
 * through setTimeScale is the engine's own, shared by all callers.
 */
#include "engine/core/Time.h"

#include "engine/core/Engine.h"

namespace eng {

float Time::deltaTime() { return Engine::get().deltaTime(); }
float Time::unscaledDeltaTime() { return Engine::get().unscaledDeltaTime(); }
float Time::time() { return Engine::get().time(); }
float Time::unscaledTime() { return Engine::get().unscaledTime(); }
float Time::timeScale() { return Engine::get().timeScale(); }
void Time::setTimeScale(float scale) { Engine::get().setTimeScale(scale); }
float Time::fixedTime() { return Engine::get().fixedTime(); }
long Time::frameCount() { return Engine::get().frameCount(); }

}  // namespace eng
