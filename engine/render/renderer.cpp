#include "engine/render/renderer.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>

#include "engine/render/font_finder.h"
#include "engine/render/input_bridge.h"
#include "engine/render/painter.h"
#include "engine/render/text_cache.h"
#include "engine/sys/log.h"
#include "engine/ui/event_system.h"

namespace engine {

// One drawing target: a window or a surface, its renderer, its text textures.
struct Renderer::Canvas {
    SDL_Window* window = nullptr;
    SDL_Surface* surface = nullptr;
    SDL_Renderer* renderer = nullptr;
    bool keepsPixels = false;  // the target holds the last frame until drawn over (a software surface)
    // An accelerated window's frame is drawn into this texture, which keeps its
    // pixels, and copied to the window's buffer to be shown; nullptr otherwise.
    SDL_Texture* frame = nullptr;
    int frameW = 0, frameH = 0;
    bool drawsIntoFrame = false;
    std::unique_ptr<TextCache> text;
    std::unique_ptr<ArtCache> art;
    std::unique_ptr<Painter> painter;

    Canvas() = default;
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;
    ~Canvas() {
        painter.reset();
        art.reset();
        text.reset();
        if (frame) SDL_DestroyTexture(frame);
        if (renderer) SDL_DestroyRenderer(renderer);
        if (surface) SDL_FreeSurface(surface);
        if (window) SDL_DestroyWindow(window);
    }

    void Attach(const SpriteResolver& sprites) {
        static const std::string font = FindTextFont();
        text = std::make_unique<TextCache>(renderer, font);
        art = std::make_unique<ArtCache>(renderer);
        // A target drawn in software copies pictures and texts from their own pixels (see DrawList).
        art->SetKeepPixels(keepsPixels);
        text->SetKeepPixels(keepsPixels);
        painter = std::make_unique<Painter>(renderer, *text, *art, sprites);
    }

    void Paint(bool partial) {
        int w = 0, h = 0;
        SDL_GetRendererOutputSize(renderer, &w, &h);
        if (drawsIntoFrame && FrameTexture(w, h)) {
            // Only what changed is drawn into the kept frame; the window gets it whole.
            SDL_SetRenderTarget(renderer, frame);
            painter->PaintFrame(w, h, partial);
            SDL_SetRenderTarget(renderer, nullptr);
            SDL_RenderCopy(renderer, frame, nullptr, nullptr);
            return;
        }
        // A software renderer draws into the off-screen surface or the window's own.
        painter->SetDirectTarget(!keepsPixels ? nullptr : window ? SDL_GetWindowSurface(window) : surface);
        painter->PaintFrame(w, h, partial && keepsPixels);
    }

    // The frame texture at the window's pixel size, made again (and drawn
    // whole) when the size changed; false when the renderer cannot make one.
    bool FrameTexture(int w, int h) {
        if (frame && frameW == w && frameH == h) return true;
        if (frame) SDL_DestroyTexture(frame);
        frame = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_TARGET, w, h);
        frameW = w;
        frameH = h;
        painter->DrawWholeNext();
        if (!frame) {
            Log::ErrorFormat("render: no frame texture of {0}x{1}, every frame drawn whole: {2}", w, h,
                             std::string(SDL_GetError()));
            drawsIntoFrame = false;
            return false;
        }
        SDL_SetTextureBlendMode(frame, SDL_BLENDMODE_NONE);
        return true;
    }

    RgbaImage Read() {
        RgbaImage img;
        SDL_GetRendererOutputSize(renderer, &img.width, &img.height);
        img.pixels.resize(static_cast<size_t>(img.width) * img.height * 4);
        // RGBA32 names the byte order R, G, B, A on any endianness, which is the layout RgbaImage
        // uses.
        if (SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_RGBA32, img.pixels.data(), img.width * 4) != 0) {
            Log::ErrorFormat("render: cannot read the frame back: {0}", std::string(SDL_GetError()));
            return {};
        }
        return img;
    }

    static std::unique_ptr<Canvas> Offscreen(int width, int height, const SpriteResolver& sprites) {
        auto c = std::make_unique<Canvas>();
        // No alpha channel, as a window has none: what is drawn is opaque.
        c->surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGB888);
        if (c->surface) c->renderer = SDL_CreateSoftwareRenderer(c->surface);
        c->keepsPixels = true;
        // Catches a failed surface as well as a failed renderer, since the renderer is tried only
        // on a surface that exists.
        if (!c->renderer) {
            Log::ErrorFormat("render: no off-screen picture of {0}x{1}: {2}", width, height,
                             std::string(SDL_GetError()));
            return nullptr;
        }
        c->Attach(sprites);
        return c;
    }
};

Renderer::Renderer() : input_(std::make_unique<InputBridge>()) {}

// The canvases are released by hand because members are destroyed only after this body, when the
// video subsystem their windows need would already have been shut down.
Renderer::~Renderer() {
    capture_.reset();
    main_.reset();
    if (videoStarted_) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

bool Renderer::DisplayAvailable() {
#if defined(__EMSCRIPTEN__)
    return true;  // the page's canvas
#endif
    for (const char* var : {"DISPLAY", "WAYLAND_DISPLAY"})
        if (const char* v = std::getenv(var); v && *v) return true;
    return false;
}

bool Renderer::OpenWindow(const std::string& title) {
    if (!DisplayAvailable()) {
        Log::Error("render: no display (DISPLAY and WAYLAND_DISPLAY are unset)");
        return false;
    }
    if (!videoStarted_) {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
            Log::ErrorFormat("render: cannot start SDL video: {0}", std::string(SDL_GetError()));
            return false;
        }
        videoStarted_ = true;
    }
    // Portrait, as tall as the desktop allows, never above the reference size.
    int h = 800;
    SDL_Rect usable;
    if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.h > 0)
        h = std::min(static_cast<int>(Screen::referenceHeight), usable.h * 9 / 10);
    int w = h * 9 / 16;
    auto c = std::make_unique<Canvas>();
    c->window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h,
                                 SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!c->window) {
        Log::ErrorFormat("render: cannot open a window: {0}", std::string(SDL_GetError()));
        return false;
    }
    // A software renderer shows its surface through the display's plain path
    // (shared memory on X11) rather than through another renderer of its own,
    // which costs a texture upload and a second present each frame. A value
    // in the environment still wins.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    c->renderer = SDL_CreateRenderer(c->window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (!c->renderer) c->renderer = SDL_CreateRenderer(c->window, -1, SDL_RENDERER_SOFTWARE);
    if (!c->renderer) {
        Log::ErrorFormat("render: no renderer for the window: {0}", std::string(SDL_GetError()));
        return false;
    }
    // The software renderer draws into the window's own surface, which keeps its
    // pixels between frames; an accelerated one may hand back any buffer.
    SDL_RendererInfo info{};
    c->keepsPixels = SDL_GetRendererInfo(c->renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    // Any other draws into a texture of its own that does keep them.
    c->drawsIntoFrame = !c->keepsPixels && (info.flags & SDL_RENDERER_TARGETTEXTURE) != 0;
    Log::InfoFormat("render: {0} renderer, {1}", std::string(info.name ? info.name : "unknown"),
                    c->keepsPixels || c->drawsIntoFrame ? "only what changed drawn again" : "every frame drawn whole");
    c->Attach(sprites_);
    // The window's pictures and texts are made on worker threads.
    c->art->SetWorker(true);
    c->text->SetWorker(true);
    // A text nothing stands in for (a number counting) is still drawn in the
    // frame while the frame's texts have taken under a millisecond.
    c->text->SetFrameBudget(1000);
    main_ = std::move(c);
    SDL_StartTextInput();
    SDL_GetWindowSize(main_->window, &Screen::width, &Screen::height);
    return true;
}

bool Renderer::OpenOffscreen(int width, int height) {
    // Unlike OpenWindow(), a failure here leaves main_ null and the earlier target closed.
    main_ = Canvas::Offscreen(width, height, sprites_);
    return main_ != nullptr;
}

bool Renderer::isOpen() const { return main_ != nullptr; }
bool Renderer::isWindow() const { return main_ && main_->window; }

void Renderer::SetSpriteResolver(SpriteResolver resolver) {
    // Assigned in place: existing painters refer to this very object, so they only have to forget
    // the looks they got from the old resolver.
    sprites_ = std::move(resolver);
    for (Canvas* c : {main_.get(), capture_.get()})
        if (c && c->painter) c->painter->ForgetLooks();
}

void Renderer::SetLookCache(bool on) {
    lookCache_ = on;
    for (Canvas* c : {main_.get(), capture_.get()})
        if (c && c->painter) c->painter->SetLookCache(on);
}

void Renderer::SetPartialRedraw(bool on) { partial_ = on; }

void Renderer::Draw() {
    if (!main_) return;
    main_->painter->SetLookCache(lookCache_);
    main_->Paint(partial_);
    last_ = main_->painter->stats();
    if (main_->window) {
        auto before = std::chrono::steady_clock::now();
        SDL_RenderPresent(main_->renderer);
        last_.presentUs = std::chrono::duration<float, std::micro>(std::chrono::steady_clock::now() - before).count();
    }
}

RgbaImage Renderer::Capture() {
    // An off-screen main canvas is painted and read directly; a window is never read back.
    Canvas* target = main_ && !main_->window ? main_.get() : nullptr;
    if (!target) {
        // Kept between captures, so its caches and last frame are reused; if creation failed, the
        // next call tries again.
        if (!capture_)
            capture_ = Canvas::Offscreen(static_cast<int>(Screen::referenceWidth),
                                         static_cast<int>(Screen::referenceHeight), sprites_);
        target = capture_.get();
    }
    if (!target) return {};
    target->painter->SetLookCache(lookCache_);
    target->Paint(partial_);
    last_ = target->painter->stats();
    return target->Read();
}

// A failed capture is an empty picture, which WritePng() logs and refuses.
bool Renderer::Screenshot(const std::string& path) { return WritePng(path, Capture()); }

void Renderer::PumpEvents() {
    if (!isWindow()) return;
    SDL_GetWindowSize(main_->window, &Screen::width, &Screen::height);
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        // A window shown again, exposed or resized may have a new surface: the
        // next frame is drawn whole.
        if (e.type == SDL_WINDOWEVENT &&
            (e.window.event == SDL_WINDOWEVENT_SHOWN || e.window.event == SDL_WINDOWEVENT_EXPOSED ||
             e.window.event == SDL_WINDOWEVENT_RESTORED || e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED))
            main_->painter->DrawWholeNext();
        // The renderer lost its textures' contents (the frame's among them).
        if (e.type == SDL_RENDER_TARGETS_RESET || e.type == SDL_RENDER_DEVICE_RESET) main_->painter->DrawWholeNext();
        input_->Handle(e);
    }
}

}  // namespace engine
