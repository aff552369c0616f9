#pragma once
// Rendered text, cached: each (text, pixel size, style, wrap width, alignment,
// ink) is drawn once with SDL2_ttf and kept as a texture; alpha is applied as
// texture modulation. The cache is bounded by entry count and by pixel bytes,
// least recently used out.
//
// With a worker (a window's cache) no text is drawn inside a frame: a text
// not made yet is posted to the worker and shown meanwhile from the same text
// made at the nearest size (scaled), or not at all for the frame or two until
// the worker has it. A text whose size changes every frame (a panel popping
// in) is made again only when the nearest is far off or the size holds.
#include <SDL.h>
#include <SDL_ttf.h>

#include <cstddef>
#include <cstdint>
#include <list>
#include <memory>
#include <string>
#include <unordered_map>

#include "engine/render/raster_worker.h"

namespace engine {

struct TextKey {
    std::string text;
    int pixelSize = 28;
    bool bold = false;
    int wrapWidth = 0;  // pixels; 0 wraps only at line breaks
    int align = 0;      // TTF_WRAPPED_ALIGN_LEFT / CENTER / RIGHT
    uint32_t rgb = 0xFFFFFF;  // the ink, 0xRRGGBB: a text in its colour blends faster than a tinted one
};

struct TextTexture {
    SDL_Texture* texture = nullptr;
    int width = 0;
    int height = 0;
    uint64_t serial = 0;  // see NewTextureSerial
    int pixelSize = 0;    // the size it was drawn at (another size scales it)
    SDL_Surface* pixels = nullptr;  // its pixels (ARGB8888) where the cache keeps them, see SetKeepPixels
};

class TextCache {
public:
    TextCache(SDL_Renderer* renderer, const std::string& fontPath);
    ~TextCache();
    TextCache(const TextCache&) = delete;
    TextCache& operator=(const TextCache&) = delete;

    bool ready() const { return font_ != nullptr; }
    // Texts drawn on a worker thread from now on (on), or inside the frame
    // that asks for them (off, the default).
    void SetWorker(bool on);
    // Each text's pixels kept beside its texture (on), for a target drawn in
    // software that copies them itself; off by default.
    void SetKeepPixels(bool on) { keepPixels_ = on; }
    // With a worker, a text that nothing can stand in for (a number counting
    // up is a new text each frame) is still drawn at once while the frame has
    // spent less than this drawing texts (microseconds); 0 (the default):
    // always by the worker.
    void SetFrameBudget(double us) { budgetUs_ = us; }
    // Takes in what the worker finished; counts frames.
    void BeginFrame();
    // Waits for the worker's texts and takes them in.
    void Settle();
    // The texture of the text in its ink, nullptr for empty text or without a
    // font, or, with *coming set, while the worker draws it. A texture of
    // another pixelSize than asked stands in for it, scaled.
    const TextTexture* Get(const TextKey& key, bool* coming = nullptr);
    size_t size() const { return entries_.size(); }
    size_t bytes() const { return bytes_; }
    // Texts drawn so far (not served from the cache).
    size_t made() const { return made_; }

    static constexpr size_t kMaxEntries = 4096;
    static constexpr size_t kMaxBytes = 64u << 20;

private:
    struct Entry {
        std::string id;
        std::string base;  // the id without the size (text, style, ink, wrap per pixel of size)
        TextTexture value;
    };
    using Slot = std::list<Entry>::iterator;
    void Evict();
    // The texture of the surface (which it takes) cached under the id.
    const TextTexture* Keep(const std::string& id, const std::string& base, int pixelSize, SDL_Surface* surface);
    const TextTexture* Nearest(const std::string& base, int pixelSize);
    void TakeIn(Raster& done);

    SDL_Renderer* renderer_;
    std::string fontPath_;
    TTF_Font* font_ = nullptr;
    TTF_Font* workerFont_ = nullptr;  // the worker's own: a font is used by one thread at a time
    bool ttfStarted_ = false;
    std::list<Entry> entries_;  // most recently used first
    std::unordered_map<std::string, Slot> index_;
    std::unordered_multimap<std::string, Slot> sizes_;  // by base: the sizes made of a text
    std::unordered_map<std::string, long> asked_;       // id -> frame it was last stood in for
    std::unordered_map<std::string, std::pair<std::string, int>> coming_;  // id -> base and size, being drawn
    long frame_ = 0;
    double budgetUs_ = 0, spentUs_ = 0;  // this frame's
    bool keepPixels_ = false;
    size_t bytes_ = 0;
    size_t made_ = 0;
    std::unique_ptr<RasterWorker> worker_;  // last: its thread ends before the fonts close
};

}  // namespace engine
