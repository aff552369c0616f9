#pragma once
// SVG pictures rasterised once at the pixel size they are drawn (SDL2_image)
// and kept as textures, a colour and a grey version each. A picture whose root
// says preserveAspectRatio="none" stretches to the drawn rectangle; any other
// keeps its proportions, centred. Sizes that change every frame (a panel
// popping in) are served from the nearest texture already made, scaled; a
// size asked for on two frames in a row gets its own. Bounded by pixel bytes,
// least recently used out.
#include <SDL.h>

#include <cstddef>
#include <cstdint>
#include <list>
#include <map>
#include <optional>
#include <string>
#include <tuple>
#include <unordered_map>

#include "engine/render/svg_image.h"

namespace engine {

struct ArtTexture {
    SDL_Texture* texture = nullptr;
    int width = 0;
    int height = 0;
    bool opaque = false;  // every pixel fully opaque: copied without blending when not faded
    uint64_t serial = 0;  // see NewTextureSerial
    SDL_Rect solid{};     // a rectangle of fully opaque pixels (around the centre), maybe empty
};

class ArtCache {
public:
    explicit ArtCache(SDL_Renderer* renderer) : renderer_(renderer) {}
    ~ArtCache();
    ArtCache(const ArtCache&) = delete;
    ArtCache& operator=(const ArtCache&) = delete;

    // Counts frames, for the two-frames-in-a-row rule.
    void BeginFrame() { ++frame_; }
    // The picture at that pixel size; nullptr when the file cannot be read
    // (logged once a file), so the caller draws its fallback.
    const ArtTexture* Get(const std::string& path, int width, int height, bool gray);
    // Rasterises the picture now, whatever was asked before (tests, the contact sheet).
    const ArtTexture* GetExact(const std::string& path, int width, int height, bool gray);

    // The picture turned by degrees (a multiple of kTurnStep) and mirrored
    // when asked, on a texture of its bounding box, made once; nullptr when
    // the renderer cannot draw into a texture.
    const ArtTexture* Turned(const ArtTexture& art, int degrees, bool mirrored);
    static constexpr int kTurnStep = 5;

    // True when the text ends with the closing tag of its root: a file cut short does not.
    static bool ClosesItsRoot(const std::string& svg);
    // The SVG text with its root's width and height set to the given pixels.
    static std::string Sized(const std::string& svg, int width, int height);
    // Rasterises SVG text into a picture of exactly that size (stretched, or
    // fitted and centred); nullptr when it is not SVG.
    static SDL_Surface* Rasterise(const std::string& svg, int width, int height);

    size_t size() const { return entries_.size(); }
    size_t bytes() const { return bytes_; }
    static constexpr size_t kMaxBytes = 96u << 20;
    static constexpr int kMaxSide = 2048;

private:
    struct Entry {
        std::string id;
        std::string art;  // path and grey flag: the picture whatever its size
        ArtTexture value;
    };
    const std::string* Source(const std::string& path);
    const ArtTexture* Make(const std::string& id, const std::string& art, const std::string& path, int width,
                           int height, bool gray);
    const ArtTexture* Nearest(const std::string& art, int width, int height);
    void Touch(std::list<Entry>::iterator it);
    void Evict();

    SDL_Renderer* renderer_;
    long frame_ = 0;
    std::map<std::string, std::optional<std::string>> sources_;  // file text by path; nothing: unreadable
    std::list<Entry> entries_;                                   // most recently used first
    std::unordered_map<std::string, std::list<Entry>::iterator> index_;
    std::unordered_map<std::string, long> asked_;  // size id -> frame it was last served scaled
    std::map<std::tuple<SDL_Texture*, int, bool>, ArtTexture> turned_;  // turned copies of cached pictures
    size_t bytes_ = 0;
};

}  // namespace engine
