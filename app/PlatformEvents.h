#pragma once
// Turns SDL's window events into the engine's input: the mouse (SDL also reports the first finger as
// the mouse) becomes the primary pointer in screen pixels, the keys the game reads, typed text while
// a text field wants it, and a close request.
#include <SDL.h>

namespace app {

class PlatformEvents {
  public:
    PlatformEvents();
    // Reads every pending event. Returns false when the window was asked to close.
    bool pump();
    // Set when the window was minimised (true) or restored (false) since the last call.
    bool takePauseChange(bool& paused);

  private:
    void handle(const SDL_Event& e);
    void followTextInput();

    bool quit_ = false;
    bool pointerHeld_ = false;
    bool textInput_ = false;
    bool pauseChanged_ = false;
    bool paused_ = false;
};

}  // namespace app
