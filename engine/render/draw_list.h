#pragma once
// A frame's drawing as a list of commands (fills, texture copies, triangles),
// played onto the renderer when the frame is complete. On a target that keeps
// its pixels from one frame to the next (a software surface), only what
// changed is played again: the target is cut into tiles, each tile keeps a
// hash of the commands that reach it, in order, from the last one that covers
// it opaquely; a tile whose hash is the last frame's shows the same pixels and
// is left as it is. Dirty tiles are redrawn, clipped to them, with every
// command that reaches them. Anything that moves, animates, changes its text,
// colour or visibility changes a command, so it invalidates the tiles it
// reached before and reaches now.
#include <SDL.h>

#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

// A number for a texture's content, never given twice: a texture freed and
// another made at the same address still differ.
uint64_t NewTextureSerial();

struct DrawStats {
    size_t commands = 0;     // commands of the frame
    size_t tiles = 0;        // tiles of the target
    size_t dirtyTiles = 0;   // tiles drawn again
    size_t rects = 0;        // clip rectangles they were drawn in
    size_t played = 0;       // commands played (one command can be played in several rectangles)
    bool whole = false;      // the whole target was drawn
    size_t layerTiles = 0;   // tiles drawn again into the layer under a see-through fill (see End)
};

class DrawList {
public:
    explicit DrawList(SDL_Renderer* renderer) : r_(renderer) {}
    ~DrawList();
    DrawList(const DrawList&) = delete;
    DrawList& operator=(const DrawList&) = delete;

    // What lies under the last see-through fill over the whole target is kept
    // in a texture of its own, drawn again only where it changed (on), or
    // drawn again with everything over it (off, the default).
    void SetLayers(bool on) { layers_ = on; }

    // Starts a frame of that size. keep: the target still holds the last frame
    // played through this list (only what changed is drawn again); otherwise
    // everything is drawn.
    void Begin(int width, int height, bool keep);
    // Clip of the commands that follow (the target's bounds by default).
    void SetClip(const SDL_Rect& clip);
    const SDL_Rect& clip() const { return clip_; }
    // The surface the renderer draws into, when it draws in software (or
    // nullptr): translucent fills are blended straight into its pixels, several
    // times faster than the renderer's own loop, with the same arithmetic.
    void SetDirectTarget(SDL_Surface* surface) { direct_ = surface; }
    // How filled shapes meet what lies under them: blended (the default), or
    // replacing it (a shape drawn alone into its own texture).
    void SetShapeBlend(SDL_BlendMode mode) { shapeBlend_ = mode; }
    SDL_BlendMode shapeBlend() const { return shapeBlend_; }

    void Fill(const SDL_Rect& rect, SDL_Color color, SDL_BlendMode mode);
    // The texture over dst (truncated to whole pixels as the renderer does),
    // modulated by mod (alpha too). solid: the part of the texture (in its own
    // pixels) that is fully opaque, or nullptr. pixels: the texture's pixels
    // (ARGB8888), or nullptr; with a direct target, an uncoloured copy of
    // them is blended into it here (stretched first, smoothly, when scaled),
    // several times faster than the renderer, the same where unscaled.
    void Copy(SDL_Texture* texture, uint64_t serial, const SDL_FRect& dst, SDL_Color mod, SDL_BlendMode mode,
              const SDL_Rect* solid = nullptr, SDL_Surface* pixels = nullptr);
    // Turned (degrees clockwise about dst's centre) and mirrored copy.
    void CopyEx(SDL_Texture* texture, uint64_t serial, const SDL_FRect& dst, SDL_Color mod, SDL_BlendMode mode,
                double angle, SDL_RendererFlip flip);
    // Triangles, textured or filled by their vertex colours (blended).
    void Geometry(SDL_Texture* texture, uint64_t serial, const SDL_Vertex* vertices, int count, const int* indices,
                  int indexCount, SDL_BlendMode mode);

    // Plays the frame: all of it, or the tiles that changed.
    void End();
    // The next frame is drawn whole (the target was drawn over by someone else).
    void Invalidate() {
        prevTiles_.clear();
        layerTiles_.clear();
    }
    const DrawStats& stats() const { return stats_; }

    static constexpr int kTile = 32;

private:
    enum class Kind : uint8_t { Fill, Copy, CopyEx, Geometry };
    struct Command {
        Kind kind = Kind::Fill;
        bool exact = true;  // drawing it clipped further gives the same pixels inside the clip
        SDL_BlendMode blend = SDL_BLENDMODE_BLEND;
        SDL_Color color{255, 255, 255, 255};
        SDL_Rect clip{};
        SDL_Rect bounds{};  // pixels it may change, inside clip
        SDL_Rect cover{};   // pixels it sets whatever lay under them (may be empty)
        SDL_Texture* texture = nullptr;
        SDL_Surface* pixels = nullptr;  // drawn by BlitCopy
        bool exactBlitted = false;      // exact only when drawn by BlitCopy (a scaled copy)
        SDL_FRect dst{};
        SDL_Rect rect{};  // a fill's rectangle
        double angle = 0;
        SDL_RendererFlip flip = SDL_FLIP_NONE;
        int firstVertex = 0, vertexCount = 0, firstIndex = 0, indexCount = 0;
        uint64_t hash = 0;
        bool layer = false;  // the copy of the layer: its tiles' hashes are the layer's
    };

    static Command Start(Kind kind, SDL_Texture* texture, SDL_Color color, SDL_BlendMode mode);
    void Add(Command c);
    void Play(const Command& c, const SDL_Rect& clip);
    // A translucent fill blended into direct_ within clip; false when its pixels are not 32-bit RGB.
    bool BlendFill(const Command& c, const SDL_Rect& clip);
    // A copy that BlitCopy can draw into direct_.
    bool Blittable(SDL_Surface* pixels, SDL_Color mod, SDL_BlendMode mode) const;
    // The copy's pixels blended into direct_ within clip.
    void BlitCopy(const Command& c, const SDL_Rect& clip);
    // Hashes the first count commands into tiles_ and firstOf_.
    void MarkTiles(size_t count);
    std::vector<SDL_Rect> DirtyRects(std::vector<uint8_t>& dirty);
    // Plays the first count commands where their tiles differ from prev (all
    // of them unless keep), then leaves their hashes in prev.
    DrawStats Pass(size_t count, std::vector<uint64_t>& prev, bool keep);
    // The last see-through fill over the whole target, or -1.
    int Veil() const;
    // The layer's texture at the target's size; false when the renderer cannot make one.
    bool LayerTexture();

    SDL_Renderer* r_;
    SDL_Surface* direct_ = nullptr;
    int width_ = 0, height_ = 0, cols_ = 0, rows_ = 0;
    bool keep_ = false;
    SDL_Rect clip_{};
    SDL_BlendMode shapeBlend_ = SDL_BLENDMODE_BLEND;
    SDL_Rect playClip_{0, 0, 0, 0};  // the renderer's clip while the list plays
    std::vector<Command> commands_;
    std::vector<SDL_Vertex> vertices_;
    std::vector<int> indices_;
    std::vector<uint64_t> tiles_, prevTiles_;  // hash of each tile, this frame and the last one played
    std::vector<int> firstOf_;                 // per tile: the first command that matters (its last cover)
    DrawStats stats_;
    bool layers_ = false;
    SDL_Texture* layer_ = nullptr;
    int layerW_ = 0, layerH_ = 0;
    uint64_t layerSerial_ = 0;
    std::vector<uint64_t> layerTiles_;  // hash of each tile of the layer as last drawn
    // A scaled copy's pixels stretched to its size, kept for the rectangles that follow.
    SDL_Surface* stretched_ = nullptr;
    const SDL_Surface* stretchedFrom_ = nullptr;
};

}  // namespace engine
