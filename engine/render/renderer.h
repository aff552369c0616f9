#pragma once
// The front end's drawing: the scene graph in an SDL2 window, scaled to fit
// the 720 x 1280 portrait reference and letterboxed, or into an off-screen
// picture (software rendering, no display needed). The window's mouse, touch
// and keyboard become the engine's pointer events and key presses.
#include <memory>
#include <string>

#include "engine/render/painter_stats.h"
#include "engine/render/png_image.h"
#include "engine/render/sprite_look.h"

namespace engine {

class Renderer {
public:
    Renderer();
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // DISPLAY or WAYLAND_DISPLAY is set (SDL may still fail to open it).
    static bool DisplayAvailable();

    // Opens a resizable window sized to fit the desktop; false (logged) when
    // there is no display or SDL cannot open one.
    bool OpenWindow(const std::string& title);
    // Draws into a picture of that many pixels instead of a window.
    bool OpenOffscreen(int width = 720, int height = 1280);
    bool isOpen() const;
    bool isWindow() const;

    // Shape looks (sprites without a picture) drawn once into textures and
    // copied after (the default), or filled anew every frame.
    void SetLookCache(bool on);
    // On a target that keeps its pixels (off-screen, or a window drawn in
    // software), only the parts of the frame that changed are drawn again
    // (the default); off: every frame is drawn whole (for comparison).
    void SetPartialRedraw(bool on);
    // Where images find their look; without one every image is a plain rectangle.
    void SetSpriteResolver(SpriteResolver resolver);

    // Draws the current world; in a window the frame is shown (with vsync
    // where the display has it).
    void Draw();
    // The current world drawn off-screen at the reference size (also while a
    // window is open, so screenshots of every run look alike).
    RgbaImage Capture();
    // What the last Draw() or Capture() drew.
    const FrameStats& LastFrame() const { return last_; }
    // Capture() written as a PNG; false (logged) when it cannot be written.
    bool Screenshot(const std::string& path);

    // Hands the window's pending events to the engine: pointer events, text
    // into the focused input field, key presses; closing the window quits.
    void PumpEvents();

private:
    struct Canvas;
    std::unique_ptr<Canvas> main_;
    std::unique_ptr<Canvas> capture_;  // off-screen canvas for Capture() while a window is open
    SpriteResolver sprites_;
    FrameStats last_;
    bool lookCache_ = true;
    bool partial_ = true;
    std::unique_ptr<class InputBridge> input_;
    bool videoStarted_ = false;
};

}  // namespace engine
