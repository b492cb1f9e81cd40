#pragma once
// The game's view of input: the primary pointer (mouse or first finger), the keys released this
// frame and typed text, all as of the start of the current frame. Injection queues events for the
// next frame; the platform layer and tests use it alike.
#include <functional>
#include <string>
#include <string_view>

#include "engine/core/Math.h"
#include "engine/input/Key.h"

namespace eng {

class InputSystem;

class Input {
  public:
    // Button 0 is the primary pointer; other buttons are never pressed.
    static bool getMouseButtonDown(int button);
    static bool getMouseButton(int button);
    static bool getMouseButtonUp(int button);
    // Screen pixels, origin at the bottom left.
    static Vec2 mousePosition();
    // The pointer's world point on the plane z = 0 (through the renderer's camera mapping).
    static Vec2 mouseWorldPosition();
    static int touchCount();

    static bool getKey(Key key);
    static bool getKeyDown(Key key);
    static bool getKeyUp(Key key);
    static const std::string& inputString();

    static void injectPointerDown(Vec2 screen, int pointerId = 0);
    static void injectPointerMove(Vec2 screen, int pointerId = 0);
    static void injectPointerUp(Vec2 screen, int pointerId = 0);
    static void injectKeyDown(Key key);
    static void injectKeyUp(Key key);
    // A down and an up together: both are seen in the next frame.
    static void injectKeyPress(Key key);
    static void injectText(std::string_view utf8);

    static Vec2 screenSize();
    static void setScreenSize(Vec2 pixels);
    static void setScreenToWorld(std::function<Vec2(Vec2)> mapping);
    static Vec2 screenToWorld(Vec2 screen);

    static InputSystem& system();
};

}  // namespace eng
