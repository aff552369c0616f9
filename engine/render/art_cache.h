#pragma once
// SVG pictures rasterised once at the pixel size they are drawn (SDL2_image)
// and kept as textures, a colour and a grey version each. A picture whose root
// says preserveAspectRatio="none" stretches to the drawn rectangle; any other
// keeps its proportions, centred. Sizes that change every frame (a panel
// popping in) are served from the nearest texture already made, scaled; a
// size asked for on two frames in a row gets its own. Bounded by pixel bytes,
// least recently used out.
//
// With a worker (a window's cache) no picture is rasterised inside a frame:
// a picture not made yet is posted to the worker and drawn meanwhile from the
// nearest size made, or not at all (the caller is told it is coming), for the
// frame or two until the worker has it.
#include <SDL.h>

#include <cstddef>
#include <cstdint>
#include <list>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <unordered_map>

#include "engine/render/raster_worker.h"
#include "engine/render/svg_image.h"

namespace engine {

struct ArtTexture {
    SDL_Texture* texture = nullptr;
    int width = 0;
    int height = 0;
    bool opaque = false;  // every pixel fully opaque: copied without blending when not faded
    uint64_t serial = 0;  // see NewTextureSerial
    SDL_Rect solid{};     // a rectangle of fully opaque pixels (around the centre), maybe empty
    SDL_Surface* pixels = nullptr;  // its pixels (ARGB8888) where the cache keeps them, see SetKeepPixels
};

class ArtCache {
public:
    explicit ArtCache(SDL_Renderer* renderer) : renderer_(renderer) {}
    ~ArtCache();
    ArtCache(const ArtCache&) = delete;
    ArtCache& operator=(const ArtCache&) = delete;

    // Pictures made on a worker thread from now on (on), or inside the frame
    // that asks for them (off, the default: off-screen pictures, tests).
    void SetWorker(bool on);
    // Each picture's pixels kept beside its texture (on), for a target drawn
    // in software that copies them itself (see DrawList::Copy); off by default.
    void SetKeepPixels(bool on) { keepPixels_ = on; }
    // Counts frames, for the two-frames-in-a-row rule, and takes in what the worker finished.
    void BeginFrame();
    // The picture at that pixel size; nullptr when the file cannot be read
    // (logged once a file), so the caller draws its fallback, or, with
    // *coming set, when the worker is making it (the caller draws nothing).
    const ArtTexture* Get(const std::string& path, int width, int height, bool gray, bool* coming = nullptr);
    // Waits for the worker's pictures and takes them in (tests, screenshots).
    void Settle();
    // Rasterises the picture now, whatever was asked before (tests, the contact sheet).
    const ArtTexture* GetExact(const std::string& path, int width, int height, bool gray);

    // The picture turned by degrees (a multiple of kTurnStep) and mirrored
    // when asked, on a texture of its bounding box, made once; nullptr when
    // the renderer cannot draw into a texture. With a worker, the nearest turn
    // made (within kTurnNear degrees) stands in while it is made, or nullptr.
    const ArtTexture* Turned(const ArtTexture& art, int degrees, bool mirrored);
    static constexpr int kTurnStep = 5;
    static constexpr int kTurnNear = 30;

    // True when the text ends with the closing tag of its root: a file cut short does not.
    static bool ClosesItsRoot(const std::string& svg);
    // The SVG text with its root's width and height set to the given pixels.
    static std::string Sized(const std::string& svg, int width, int height);
    // Rasterises SVG text into a picture of exactly that size (stretched, or
    // fitted and centred); nullptr when it is not SVG.
    static SDL_Surface* Rasterise(const std::string& svg, int width, int height);
    // A picture's pixels turned by degrees about their centre (and mirrored),
    // on a clear surface of the turned bounding box; nullptr on failure.
    static SDL_Surface* Turn(SDL_Surface* picture, int degrees, bool mirrored);

    size_t size() const { return entries_.size(); }
    size_t bytes() const { return bytes_; }
    // Textures made so far (pictures rasterised and turned copies).
    size_t made() const { return made_; }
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
    // What the worker is making, by job id.
    struct Coming {
        std::string art, path;
        int width = 0, height = 0;
        bool gray = false;
        // A turned copy: of the texture (while it is still cached), by degrees, mirrored.
        SDL_Texture* of = nullptr;
        uint64_t serial = 0;  // of that texture, which a later one may reuse the address of
        int degrees = 0;
        bool mirrored = false;
    };
    void Post(const std::string& id, const Coming& what, const std::string& svg);
    void TakeIn(Raster& done);
    // The texture of the surface (which it takes) cached under the id.
    const ArtTexture* Keep(const std::string& id, const std::string& art, SDL_Surface* surface, bool opaque,
                           const SDL_Rect& solid);
    const Entry* EntryOf(const SDL_Texture* texture, uint64_t serial = 0) const;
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
    size_t made_ = 0;
    bool keepPixels_ = false;
    std::unordered_map<std::string, Coming> coming_;
    std::unique_ptr<RasterWorker> worker_;  // last: its thread ends before the rest goes
};

}  // namespace engine
