/*
 * Keeps one process-wide record of the window size and of the game view inside it, and converts
 * points between window and screen coordinates. setWindowSize() works out the view through
 * viewFor(), and the size getters and both conversions read the stored result, so they answer for
 * the last size set, or for the defaults before that.
 */
#include "engine/render/Screen.h"

#include <algorithm>

namespace eng {
namespace {
struct ScreenState {
    int windowW = Screen::kDefaultWidth;
    int windowH = Screen::kDefaultHeight;
    PixelRect view{0, 0, Screen::kDefaultWidth, Screen::kDefaultHeight};
    bool fullScreen = false;
    unsigned generation = 1;
};
ScreenState& state() {
    static ScreenState s;
    return s;
}
}  // namespace

int Screen::width() {
    return state().view.w;
}
int Screen::height() {
    return state().view.h;
}
int Screen::windowWidth() {
    return state().windowW;
}
int Screen::windowHeight() {
    return state().windowH;
}
PixelRect Screen::viewRect() {
    return state().view;
}
bool Screen::fullScreen() {
    return state().fullScreen;
}
void Screen::setFullScreen(bool fullScreen) {
    state().fullScreen = fullScreen;
}
unsigned Screen::generation() {
    return state().generation;
}

PixelRect Screen::viewFor(int windowWidth, int windowHeight) {
    int w = std::max(1, windowWidth), h = std::max(1, windowHeight);
    if (w <= h) return {0, 0, w, h};
    // Landscape: the tallest 9:16 view that fits, centred between bars.
    int vw = std::max(1, (h * 9 + 8) / 16);
    // The added 8 rounds the width to the nearest pixel: 1920x1080 gives (9720 + 8) / 16 = 608,
    // placed at x = 656.
    return {(w - vw) / 2, 0, vw, h};
}

void Screen::setWindowSize(int windowWidth, int windowHeight) {
    auto& s = state();
    PixelRect view = viewFor(windowWidth, windowHeight);
    int w = std::max(1, windowWidth), h = std::max(1, windowHeight);
    if (w == s.windowW && h == s.windowH && view == s.view) return;
    s.windowW = w;
    s.windowH = h;
    // A view that only moves, as when a landscape window widens, keeps the generation.
    if (view.w != s.view.w || view.h != s.view.h) ++s.generation;
    s.view = view;
}

Vec2 Screen::windowToScreen(Vec2 p) {
    const PixelRect& v = state().view;
    return {p.x - static_cast<float>(v.x), static_cast<float>(v.y + v.h) - p.y};
}

Vec2 Screen::screenToWindow(Vec2 p) {
    const PixelRect& v = state().view;
    return {p.x + static_cast<float>(v.x), static_cast<float>(v.y + v.h) - p.y};
}

}  // namespace eng
