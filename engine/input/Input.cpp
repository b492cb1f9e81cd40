/*
 * Forwards static input calls to the engine's InputSystem, looked up anew on each call, so no
 * state is kept here. Queries read that system, while the inject functions only queue events on
 * it. The engine must therefore exist before any call that reaches the system.
 */
#include "engine/input/Input.h"

#include "engine/core/Engine.h"
#include "engine/input/InputSystem.h"

namespace eng {

InputSystem& Input::system() {
    return Engine::get().system<InputSystem>();
}

bool Input::getMouseButtonDown(int button) {
    // The button test comes first, so any other button answers false without touching the engine.
    return button == 0 && system().pointerDownThisFrame();
}
bool Input::getMouseButton(int button) {
    return button == 0 && system().pointerHeld();
}
bool Input::getMouseButtonUp(int button) {
    return button == 0 && system().pointerUpThisFrame();
}
Vec2 Input::mousePosition() {
    return system().pointerPosition();
}
Vec2 Input::mouseWorldPosition() {
    InputSystem& s = system();
    return s.screenToWorld(s.pointerPosition());
}
int Input::touchCount() {
    return system().touchCount();
}

bool Input::getKey(Key key) {
    // Key::Count is the bound, not a key; it and anything above it read as not pressed.
    return key < Key::Count && system().key(key);
}
bool Input::getKeyDown(Key key) {
    return key < Key::Count && system().keyDown(key);
}
bool Input::getKeyUp(Key key) {
    return key < Key::Count && system().keyUp(key);
}
const std::string& Input::inputString() {
    return system().inputString();
}

void Input::injectPointerDown(Vec2 screen, int pointerId) {
    system().queuePointer(PointerEvent::Type::Down, screen, pointerId);
}
void Input::injectPointerMove(Vec2 screen, int pointerId) {
    system().queuePointer(PointerEvent::Type::Move, screen, pointerId);
}
void Input::injectPointerUp(Vec2 screen, int pointerId) {
    system().queuePointer(PointerEvent::Type::Up, screen, pointerId);
}
void Input::injectKeyDown(Key key) {
    system().queueKey(key, true);
}
void Input::injectKeyUp(Key key) {
    system().queueKey(key, false);
}
void Input::injectKeyPress(Key key) {
    // The down is queued before the up, so the key ends released.
    system().queueKey(key, true);
    system().queueKey(key, false);
}
void Input::injectText(std::string_view utf8) {
    system().queueText(utf8);
}

Vec2 Input::screenSize() {
    return system().screenSize();
}
void Input::setScreenSize(Vec2 pixels) {
    system().setScreenSize(pixels);
}
void Input::setScreenToWorld(std::function<Vec2(Vec2)> mapping) {
    system().setScreenToWorld(std::move(mapping));
}
Vec2 Input::screenToWorld(Vec2 screen) {
    return system().screenToWorld(screen);
}

}  // namespace eng
