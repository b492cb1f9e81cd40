#pragma once
// The SDL side of drawing: a window with the accelerated renderer (the software renderer when no
// accelerated one can be made), or an offscreen target. Offscreen is either a hidden window of SDL's
// offscreen video driver with the accelerated renderer (Mesa draws it without a display), or an
// RGBA surface drawn by the software renderer, which needs no video device at all.
#include <memory>
#include <string>

#include "engine/render/Screen.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;

namespace eng {

class Texture2D;

struct WindowOptions {
    int width = Screen::kDefaultWidth;
    int height = Screen::kDefaultHeight;
    bool fullscreen = false;
    bool resizable = true;
    bool vsync = true;
    bool hidden = false;
    bool allowAccelerated = true;
    std::string title = "QuiverClash";
};

class SdlBackend {
  public:
    enum class Kind { Window, Offscreen };

    // nullptr, with a log line, when the window or its renderer cannot be made.
    static std::unique_ptr<SdlBackend> openWindow(const WindowOptions& options);
    // With preferAccelerated the offscreen video driver is tried first; the software surface is the
    // fallback (and the only kind without it).
    static std::unique_ptr<SdlBackend> openOffscreen(int width, int height, bool preferAccelerated = false);
    ~SdlBackend();
    SdlBackend(const SdlBackend&) = delete;
    SdlBackend& operator=(const SdlBackend&) = delete;

    Kind kind() const { return kind_; }
    // The offscreen target's pixels (RGBA32), nullptr for a window.
    SDL_Surface* offscreenSurface() const { return surface_; }
    // Where a frame is drawn on the CPU (RGBA32): the offscreen surface, or for a window on the
    // software renderer a frame of the window's size, shown by present(). nullptr when drawing goes
    // through the accelerated renderer (or the window's frame cannot be made, logged once).
    SDL_Surface* cpuTarget();
    SDL_Renderer* renderer() const { return renderer_; }
    SDL_Window* window() const { return window_; }
    bool accelerated() const { return accelerated_; }
    bool vsync() const { return vsync_; }
    const std::string& rendererName() const { return name_; }
    int maxTextureSize() const { return maxTexture_; }

    // Size of what is drawn into, in pixels.
    void outputSize(int& width, int& height) const;
    // Reads this part of the drawn frame (before present) into out; false with a log line on failure.
    bool readPixels(Texture2D& out, PixelRect area) const;
    void present();

  private:
    SdlBackend() = default;
    bool makeSoftwareTarget(int width, int height);
    bool makeAcceleratedOffscreen(int width, int height);
    void describe();
    bool makeWindowFrame(int width, int height);

    Kind kind_ = Kind::Offscreen;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Surface* surface_ = nullptr;
    // A software window's frame drawn on the CPU, and the texture it reaches the window through.
    SDL_Surface* frame_ = nullptr;
    SDL_Texture* frameTexture_ = nullptr;
    bool frameFailed_ = false;
    bool frameDrawn_ = false;
    bool accelerated_ = false;
    bool vsync_ = false;
    bool ownsVideo_ = false;
    int maxTexture_ = 4096;
    std::string name_;
};

}  // namespace eng
