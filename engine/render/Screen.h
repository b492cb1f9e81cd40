#pragma once
// The game view in pixels. A portrait window of any shape is the view, as a phone of that shape
// would be; a landscape window shows a centred 9:16 view between bars. Screen coordinates have
// their origin at the bottom left of the view; window coordinates are SDL's (top left, y down).
#include "engine/core/Math.h"

namespace eng {

struct PixelRect {
    int x = 0, y = 0, w = 0, h = 0;
    constexpr bool operator==(const PixelRect&) const = default;
};

class Screen {
  public:
    static constexpr int kDefaultWidth = 540;
    static constexpr int kDefaultHeight = 960;

    // Size of the game view.
    static int width();
    static int height();
    // Size of the whole window (or offscreen target) the view sits in.
    static int windowWidth();
    static int windowHeight();
    // Where the view sits inside the window, in window pixels (y down).
    static PixelRect viewRect();
    static bool fullScreen();

    // Set by the renderer when the window opens or changes size; tests and headless runs call it
    // to choose a screen shape.
    static void setWindowSize(int windowWidth, int windowHeight);
    static void setFullScreen(bool fullScreen);
    // The view a window of this size shows.
    static PixelRect viewFor(int windowWidth, int windowHeight);

    // Window pixel (y down) to screen pixel (origin bottom left of the view), and back.
    static Vec2 windowToScreen(Vec2 windowPixel);
    static Vec2 screenToWindow(Vec2 screenPixel);
    // Bumped whenever the view changes size, so size-dependent caches know to rebuild.
    static unsigned generation();
};

}  // namespace eng
