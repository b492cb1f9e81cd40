/*
 * Drains SDL's queue once per pump and passes what the game uses to the engine's input, with small
 * flags that drop repeated or unpaired events. Minimise and restore are only noted here; the frame
 * loop collects them through takePauseChange after pump and before the engine steps.
 */
#include "app/PlatformEvents.h"

#include <optional>

#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/render/Screen.h"

namespace app {
namespace {

// Keys without an engine counterpart give nullopt, which makes both key cases in handle ignore
// them.
std::optional<eng::Key> keyOf(SDL_Keycode code) {
    switch (code) {
        case SDLK_ESCAPE:
        case SDLK_AC_BACK:
            return eng::Key::Escape;
        case SDLK_b:
            return eng::Key::B;
        case SDLK_SPACE:
            return eng::Key::Space;
        case SDLK_d:
            return eng::Key::D;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return eng::Key::Return;
        case SDLK_BACKSPACE:
            return eng::Key::Backspace;
        default:
            return std::nullopt;
    }
}

// The half pixel aims at the pixel's centre, not its corner: x = 10 is converted from 10.5.
eng::Vec2 screenPoint(int x, int y) {
    return eng::Screen::windowToScreen({static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f});
}

}  // namespace

PlatformEvents::PlatformEvents() {
    // SDL starts with text input on; typed text is only wanted while a field has the focus.
    SDL_StopTextInput();
}

bool PlatformEvents::pump() {
    SDL_Event e;
    while (SDL_PollEvent(&e)) handle(e);
    followTextInput();
    // Nothing clears quit_, so once a close is requested each later call returns false too.
    return !quit_;
}

// Only the latest state is kept: a minimise and a restore between two calls give one report,
// false. When nothing changed, paused is left untouched.
bool PlatformEvents::takePauseChange(bool& paused) {
    if (!pauseChanged_) return false;
    pauseChanged_ = false;
    paused = paused_;
    return true;
}

void PlatformEvents::followTextInput() {
    bool want = eng::Input::system().textInputActive();
    // SDL is called only on a change; textInput_ starts false, matching the stop in the
    // constructor.
    if (want == textInput_) return;
    textInput_ = want;
    if (want)
        SDL_StartTextInput();
    else
        SDL_StopTextInput();
}

void PlatformEvents::handle(const SDL_Event& e) {
    switch (e.type) {
        case SDL_QUIT:
            quit_ = true;
            break;
        case SDL_MOUSEBUTTONDOWN:
            // pointerHeld_ keeps downs and ups paired: a second down while held, or an up without
            // a down, is dropped.
            if (e.button.button == SDL_BUTTON_LEFT && !pointerHeld_) {
                pointerHeld_ = true;
                eng::Input::injectPointerDown(screenPoint(e.button.x, e.button.y));
            }
            break;
        case SDL_MOUSEBUTTONUP:
            if (e.button.button == SDL_BUTTON_LEFT && pointerHeld_) {
                pointerHeld_ = false;
                eng::Input::injectPointerUp(screenPoint(e.button.x, e.button.y));
            }
            break;
        case SDL_MOUSEMOTION:
            eng::Input::injectPointerMove(screenPoint(e.motion.x, e.motion.y));
            break;
        case SDL_KEYDOWN:
            // A held key repeats its down event; only the first is passed on.
            if (auto k = keyOf(e.key.keysym.sym); k && !e.key.repeat) eng::Input::injectKeyDown(*k);
            break;
        case SDL_KEYUP:
            if (auto k = keyOf(e.key.keysym.sym)) eng::Input::injectKeyUp(*k);
            break;
        case SDL_TEXTINPUT:
            eng::Input::injectText(e.text.text);
            break;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_MINIMIZED || e.window.event == SDL_WINDOWEVENT_RESTORED) {
                bool paused = e.window.event == SDL_WINDOWEVENT_MINIMIZED;
                // A restore while not minimised, such as after maximising, equals the current
                // state and reports nothing.
                if (paused != paused_) {
                    paused_ = paused;
                    pauseChanged_ = true;
                }
            }
            break;
        default:
            break;
    }
}

}  // namespace app
