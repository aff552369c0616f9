#pragma once
// Rendered text, cached: each (text, pixel size, style, wrap width, alignment,
// ink) is drawn once with SDL2_ttf and kept as a texture; alpha is applied as
// texture modulation. The cache is bounded by entry count and by pixel bytes,
// least recently used out.
#include <SDL.h>
#include <SDL_ttf.h>

#include <cstddef>
#include <cstdint>
#include <list>
#include <string>
#include <unordered_map>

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
};

class TextCache {
public:
    TextCache(SDL_Renderer* renderer, const std::string& fontPath);
    ~TextCache();
    TextCache(const TextCache&) = delete;
    TextCache& operator=(const TextCache&) = delete;

    bool ready() const { return font_ != nullptr; }
    // The texture of the text in its ink, nullptr for empty text or without a font.
    const TextTexture* Get(const TextKey& key);
    size_t size() const { return entries_.size(); }
    size_t bytes() const { return bytes_; }

    static constexpr size_t kMaxEntries = 1024;
    static constexpr size_t kMaxBytes = 64u << 20;

private:
    struct Entry {
        std::string id;
        TextTexture value;
    };
    void Evict();

    SDL_Renderer* renderer_;
    TTF_Font* font_ = nullptr;
    bool ttfStarted_ = false;
    std::list<Entry> entries_;  // most recently used first
    std::unordered_map<std::string, std::list<Entry>::iterator> index_;
    size_t bytes_ = 0;
};

}  // namespace engine
