/*
 * Opens an SDL window or offscreen target, hands out what the frame is drawn into, and reads back
 * or shows the result. An opening that succeeds ends in describe(), which records what the
 * renderer can do, and cpuTarget() relies on that to choose between SDL's renderer and a plain
 * surface. For a software window the order matters: cpuTarget() marks its frame as drawn,
 * readPixels() can copy that frame until present(), and present() uploads it and clears the mark.
 * An opening that fails gives up what it had made, through the destructor or by hand.
 */
#include "engine/render/SdlBackend.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>

#include "engine/core/Log.h"
#include "engine/render/Texture2D.h"

namespace eng {

std::unique_ptr<SdlBackend> SdlBackend::openWindow(const WindowOptions& options) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        QC_LOG_ERROR("Could not start SDL video ({})", SDL_GetError());
        return nullptr;
    }
    // The constructor is private, so make_unique cannot be used. From here on an early return lets
    // the destructor release whatever was made.
    std::unique_ptr<SdlBackend> b(new SdlBackend);
    b->kind_ = Kind::Window;
    // SDL counts subsystem starts, so the destructor has to undo exactly the one above.
    b->ownsVideo_ = true;
    Uint32 flags = SDL_WINDOW_SHOWN;
    if (options.resizable) flags |= SDL_WINDOW_RESIZABLE;
    if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    if (options.hidden) flags = (flags & ~SDL_WINDOW_SHOWN) | SDL_WINDOW_HIDDEN;
    b->window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                  std::max(1, options.width), std::max(1, options.height), flags);
    if (!b->window_) {
        QC_LOG_ERROR("Could not create a {}x{} window ({})", options.width, options.height, SDL_GetError());
        return nullptr;
    }
    // SDL reads this hint when a texture is created, so it has to be set before the first one.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    if (options.allowAccelerated) {
        Uint32 rflags = SDL_RENDERER_ACCELERATED;
        if (options.vsync) rflags |= SDL_RENDERER_PRESENTVSYNC;
        b->renderer_ = SDL_CreateRenderer(b->window_, -1, rflags);
        if (!b->renderer_) QC_LOG_WARN("No accelerated renderer ({}); drawing in software", SDL_GetError());
    }
    if (!b->renderer_) b->renderer_ = SDL_CreateRenderer(b->window_, -1, SDL_RENDERER_SOFTWARE);
    if (!b->renderer_) {
        QC_LOG_ERROR("Could not create any renderer for the window ({})", SDL_GetError());
        return nullptr;
    }
    b->describe();
    return b;
}

std::unique_ptr<SdlBackend> SdlBackend::openOffscreen(int width, int height, bool preferAccelerated) {
    if (preferAccelerated) {
        std::unique_ptr<SdlBackend> b(new SdlBackend);
        b->kind_ = Kind::Offscreen;
        if (b->makeAcceleratedOffscreen(width, height)) return b;
    }
    // A fresh object, so nothing of a failed accelerated attempt carries over.
    std::unique_ptr<SdlBackend> b(new SdlBackend);
    b->kind_ = Kind::Offscreen;
    if (!b->makeSoftwareTarget(width, height)) return nullptr;
    return b;
}

bool SdlBackend::makeAcceleratedOffscreen(int width, int height) {
    // The driver is chosen when video starts; the hint is put back so a later window is a real one.
    const char* previous = SDL_GetHint(SDL_HINT_VIDEODRIVER);
    // Copied because setting the hint may free the string that previous points to; afterwards
    // previous is only tested for null.
    std::string saved = previous ? previous : "";
    bool videoWasUp = SDL_WasInit(SDL_INIT_VIDEO) != 0;
    // With video already running the hint could not change the driver, so it is left alone.
    if (!videoWasUp) SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    int rc = SDL_InitSubSystem(SDL_INIT_VIDEO);
    if (!videoWasUp) SDL_SetHint(SDL_HINT_VIDEODRIVER, previous ? saved.c_str() : nullptr);
    if (rc != 0) {
        QC_LOG_INFO("No offscreen video driver ({}); drawing offscreen in software", SDL_GetError());
        return false;
    }
    ownsVideo_ = true;
    window_ =
        SDL_CreateWindow("QuiverClash", 0, 0, std::max(1, width), std::max(1, height), SDL_WINDOW_HIDDEN);
    if (window_) {
        SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
        renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE);
    }
    if (!renderer_) {
        QC_LOG_INFO("No accelerated offscreen renderer ({}); drawing offscreen in software", SDL_GetError());
        if (window_) SDL_DestroyWindow(window_);
        window_ = nullptr;
        // Balances the start above; ownsVideo_ is then cleared so the destructor does not stop
        // video a second time.
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        ownsVideo_ = false;
        return false;
    }
    describe();
    return true;
}

bool SdlBackend::makeSoftwareTarget(int width, int height) {
    width = std::max(1, width);
    height = std::max(1, height);
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    if (!surface) {
        QC_LOG_ERROR("Could not create a {}x{} offscreen surface ({})", width, height, SDL_GetError());
        return false;
    }
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    if (!renderer) {
        QC_LOG_ERROR("Could not create the offscreen renderer ({})", SDL_GetError());
        SDL_FreeSurface(surface);
        return false;
    }
    // The old pair goes only after both new ones exist, so a failure leaves the backend as it was.
    // The renderer goes before the surface it draws on.
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (surface_) SDL_FreeSurface(surface_);
    renderer_ = renderer;
    surface_ = surface;
    describe();
    return true;
}

void SdlBackend::describe() {
    // Zeroed, so a failed query leaves the name "unknown", both flags off and the limit at 4096.
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(renderer_, &info);
    name_ = info.name ? info.name : "unknown";
    accelerated_ = (info.flags & SDL_RENDERER_ACCELERATED) != 0;
    vsync_ = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
    // A reported 0 counts as 4096, and the smaller side decides: 2048x8192 gives 2048, 16384x16384
    // is capped at 4096.
    int limit = std::min(info.max_texture_width > 0 ? info.max_texture_width : 4096,
                         info.max_texture_height > 0 ? info.max_texture_height : 4096);
    maxTexture_ = std::min(limit, 4096);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
}

// Textures go before their renderer, and the renderer before the surface or window it draws to;
// video stops last.
SdlBackend::~SdlBackend() {
    if (frameTexture_) SDL_DestroyTexture(frameTexture_);
    if (frame_) SDL_FreeSurface(frame_);
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (surface_) SDL_FreeSurface(surface_);
    if (window_) SDL_DestroyWindow(window_);
    if (ownsVideo_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

SDL_Surface* SdlBackend::cpuTarget() {
    if (accelerated_) return nullptr;
    if (kind_ == Kind::Offscreen) return surface_;
    int w = 0, h = 0;
    outputSize(w, h);
    if (!frame_ || frame_->w != w || frame_->h != h) {
        // The first failure is remembered, so later frames go straight to SDL's path instead of
        // trying and logging again.
        if (frameFailed_ || !makeWindowFrame(w, h)) {
            frameFailed_ = true;
            return nullptr;
        }
    }
    frameDrawn_ = true;
    return frame_;
}

// Made again only when the window changes size.
bool SdlBackend::makeWindowFrame(int width, int height) {
    if (frameTexture_) SDL_DestroyTexture(frameTexture_);
    if (frame_) SDL_FreeSurface(frame_);
    // Cleared because the texture is not created when the surface fails, and the test below reads
    // it.
    frameTexture_ = nullptr;
    frame_ = SDL_CreateRGBSurfaceWithFormat(0, std::max(1, width), std::max(1, height), 32,
                                            SDL_PIXELFORMAT_RGBA32);
    if (frame_)
        frameTexture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STREAMING,
                                          frame_->w, frame_->h);
    if (!frame_ || !frameTexture_) {
        QC_LOG_WARN("Could not make the window's {}x{} frame ({}); drawing through SDL's software path",
                    width, height, SDL_GetError());
        if (frame_) SDL_FreeSurface(frame_);
        frame_ = nullptr;
        return false;
    }
    // The frame replaces the window's whole picture, so its alpha must not blend with what is
    // there.
    SDL_SetTextureBlendMode(frameTexture_, SDL_BLENDMODE_NONE);
    return true;
}

void SdlBackend::outputSize(int& width, int& height) const {
    if (surface_) {
        width = surface_->w;
        height = surface_->h;
        return;
    }
    if (SDL_GetRendererOutputSize(renderer_, &width, &height) != 0)
        SDL_GetWindowSize(window_, &width, &height);
}

bool SdlBackend::readPixels(Texture2D& out, PixelRect area) const {
    int w = 0, h = 0;
    outputSize(w, h);
    SDL_Rect r{std::clamp(area.x, 0, w), std::clamp(area.y, 0, h), 0, 0};
    // Cut to what lies inside the target: x = 500 and w = 100 in a 540 wide frame leave 40
    // columns.
    r.w = std::clamp(area.w, 0, w - r.x);
    r.h = std::clamp(area.h, 0, h - r.y);
    out.resize(r.w, r.h);
    if (out.empty()) {
        QC_LOG_ERROR("Nothing to read back: the frame area is empty");
        return false;
    }
    // Copied row by row, since the surface's pitch may be wider than the r.w * 4 bytes of a packed
    // row in out.
    if (kind_ == Kind::Window && frame_ && frameDrawn_ && frame_->w == w && frame_->h == h) {
        // Drawn on the CPU: the window gets it only when it is shown.
        for (int y = 0; y < r.h; ++y)
            std::memcpy(out.raw().data() + static_cast<size_t>(y) * static_cast<size_t>(r.w),
                        static_cast<const uint8_t*>(frame_->pixels) +
                            static_cast<ptrdiff_t>(r.y + y) * frame_->pitch + static_cast<ptrdiff_t>(r.x) * 4,
                        static_cast<size_t>(r.w) * 4);
        for (uint32_t& p : out.raw()) p |= 0xFF000000u;
        return true;
    }
    if (SDL_RenderReadPixels(renderer_, &r, SDL_PIXELFORMAT_RGBA32, out.raw().data(), r.w * 4) != 0) {
        QC_LOG_ERROR("Could not read the frame back ({})", SDL_GetError());
        // Emptied so the caller is not left with a half-filled picture.
        out.resize(0, 0);
        return false;
    }
    // What was drawn is opaque; a read-back alpha of 0 (some GL drivers) must not make it invisible.
    for (uint32_t& p : out.raw()) p |= 0xFF000000u;
    return true;
}

void SdlBackend::present() {
    if (frame_ && frameDrawn_) {
        SDL_UpdateTexture(frameTexture_, nullptr, frame_->pixels, frame_->pitch);
        SDL_RenderCopy(renderer_, frameTexture_, nullptr, nullptr);
        frameDrawn_ = false;
    }
    SDL_RenderPresent(renderer_);
}

}  // namespace eng
