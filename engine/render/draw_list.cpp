/*
 * Records a frame's fills, texture copies and triangles as commands, then draws again only the
 * parts of the target that differ from the frame before. Begin clears the recording, the drawing
 * calls append through Add, which clips and hashes each command, and End folds those hashes into
 * one per tile and plays the list over the rectangles of changed tiles. What lies under a
 * see-through fill of the whole target goes through the same Pass into a layer texture with tile
 * hashes of its own. Commands hold plain pointers to textures and pixels, so these must live until
 * End has run.
 */
#include "engine/render/draw_list.h"

#include <algorithm>
#include <atomic>
#include <cmath>

namespace engine {
namespace {

constexpr uint64_t kSeed = 0x6a09e667f3bcc908ULL;
// A second seed, so that a tile showing the layer does not hash like a tile drawn directly by the
// same commands.
constexpr uint64_t kLayerSeed = 0xbb67ae8584caa73bULL;

// The result depends on the order of the calls, as it must: the same two overlapping commands
// swapped give another picture and so need another hash.
uint64_t Mix(uint64_t h, uint64_t v) {
    h ^= v + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2);
    h *= 0xff51afd7ed558ccdULL;
    return h ^ (h >> 33);
}

// Each value is cut to 32 bits before it is widened, so a negative x cannot spread its sign over
// y: x = -1 fills the low half with ones and leaves the high half to y.
uint64_t MixRect(uint64_t h, const SDL_Rect& r) {
    h = Mix(h, static_cast<uint32_t>(r.x) | static_cast<uint64_t>(static_cast<uint32_t>(r.y)) << 32);
    return Mix(h, static_cast<uint32_t>(r.w) | static_cast<uint64_t>(static_cast<uint32_t>(r.h)) << 32);
}

// The builtin, not std::bit_cast, which the browser build's library lacks.
uint64_t MixFloat(uint64_t h, float f) { return Mix(h, __builtin_bit_cast(uint32_t, f)); }

// Alpha is widened before its shift because 255 << 24 does not fit an int; the other channels stay
// below bit 24 and need no cast.
uint64_t MixColor(uint64_t h, SDL_Color c) {
    return Mix(h, static_cast<uint64_t>(c.r) | c.g << 8 | c.b << 16 | static_cast<uint64_t>(c.a) << 24);
}

bool Empty(const SDL_Rect& r) { return r.w <= 0 || r.h <= 0; }

// Gives plain zeros when the two share no pixel, so Empty holds and no leftover coordinates reach
// the bounds or the cover.
SDL_Rect Intersect(const SDL_Rect& a, const SDL_Rect& b) {
    SDL_Rect out{};
    if (!SDL_IntersectRect(&a, &b, &out)) return SDL_Rect{0, 0, 0, 0};
    return out;
}

// Shared edges count as inside, so a cover that ends exactly on a tile's border still covers that
// tile.
bool Contains(const SDL_Rect& outer, const SDL_Rect& inner) {
    return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.w <= outer.x + outer.w &&
           inner.y + inner.h <= outer.y + outer.h;
}

// The pixels between two float bounds, one pixel of margin each side.
SDL_Rect Around(float x0, float y0, float x1, float y1) {
    // From x0 = 10.2 to x1 = 20.5 this gives x = 9 and w = 22 - 9 = 13, the pixels 9 to 21, which
    // hold the drawing whether the renderer rounds up or down.
    int ix = static_cast<int>(std::floor(x0)) - 1, iy = static_cast<int>(std::floor(y0)) - 1;
    return SDL_Rect{ix, iy, static_cast<int>(std::ceil(x1)) + 1 - ix, static_cast<int>(std::ceil(y1)) + 1 - iy};
}

// The pixels an unscaled copy to dst surely sets, whichever way the renderer
// rounds dst to whole pixels: sub (in the texture's pixels) shifted there, one
// pixel in from each side.
SDL_Rect Settled(const SDL_FRect& dst, const SDL_Rect& sub) {
    // A 50 pixel wide copy at x = 10.4 lands on 10 to 59 or on 11 to 60; x = 11 and w = 48, the
    // pixels 11 to 58, are set in both cases. A sub of two pixels or fewer comes out empty, which
    // Add takes as no cover.
    int x = static_cast<int>(std::floor(dst.x)) + sub.x + 1, y = static_cast<int>(std::floor(dst.y)) + sub.y + 1;
    return SDL_Rect{x, y, sub.w - 2, sub.h - 2};
}

}  // namespace

// Stands for a texture in the hashes in place of its address, which a later texture may be given
// again. The count starts at 1 and is atomic, so threads get distinct numbers; relaxed order is
// enough because nothing else is published with it.
uint64_t NewTextureSerial() {
    static std::atomic<uint64_t> next{1};
    return next.fetch_add(1, std::memory_order_relaxed);
}

void DrawList::Begin(int width, int height, bool keep) {
    // Comparing the number of tiles in Pass would not notice every change of size: grids of 4 by 3
    // and 3 by 4 both have 12 tiles. Dropping the hashes here makes the next pass draw everything.
    if (width != width_ || height != height_) prevTiles_.clear();
    width_ = std::max(width, 0);
    height_ = std::max(height, 0);
    // Rounded up, so a strip narrower than a tile at the right or bottom edge still gets a tile of
    // its own.
    cols_ = (width_ + kTile - 1) / kTile;
    rows_ = (height_ + kTile - 1) / kTile;
    keep_ = keep;
    // Without keep the target's old pixels cannot be relied on, so there is nothing to compare
    // with and the whole target is drawn.
    if (!keep) prevTiles_.clear();
    clip_ = SDL_Rect{0, 0, width_, height_};
    commands_.clear();
    vertices_.clear();
    indices_.clear();
}

// Replaces the clip rather than narrowing the one before, and holds for the commands recorded
// after it. It stays within the target, which keeps the tile indices in MarkTiles in range.
void DrawList::SetClip(const SDL_Rect& clip) { clip_ = Intersect(clip, SDL_Rect{0, 0, width_, height_}); }

// The caller fills in bounds, cover and a first hash; the clip in force now is stored with the
// command, as later SetClip calls must not change it. A command with no pixel inside the clip is
// dropped without a word, which Geometry checks for.
void DrawList::Add(Command c) {
    c.clip = clip_;
    c.bounds = Intersect(c.bounds, clip_);
    if (Empty(c.bounds)) return;
    // Pixels outside the clip are not set, so the command cannot hide what lies under them.
    c.cover = Empty(c.cover) ? SDL_Rect{0, 0, 0, 0} : Intersect(c.cover, clip_);
    // Kind, blend and flip sit in separate bits: a blend mode can use all 32 of its bits, 8 to 39,
    // so flip starts at 40.
    uint64_t h = Mix(kSeed, static_cast<uint64_t>(c.kind) | static_cast<uint64_t>(c.blend) << 8 |
                                static_cast<uint64_t>(c.flip) << 40);
    h = MixRect(h, c.clip);
    h = MixColor(h, c.color);
    h = MixRect(h, c.rect);
    for (float f : {c.dst.x, c.dst.y, c.dst.w, c.dst.h}) h = MixFloat(h, f);
    h = Mix(h, __builtin_bit_cast(uint64_t, c.angle));
    c.hash = Mix(h, c.hash);  // the texture's serial (and the triangles) were put there by the caller
    commands_.push_back(c);
}

DrawList::Command DrawList::Start(Kind kind, SDL_Texture* texture, SDL_Color color, SDL_BlendMode mode) {
    Command c;
    c.kind = kind;
    c.texture = texture;
    c.color = color;
    c.blend = mode;
    return c;
}

void DrawList::Fill(const SDL_Rect& rect, SDL_Color color, SDL_BlendMode mode) {
    // With SDL_BLENDMODE_NONE a colour of alpha 0 is still written over the pixels, so that fill
    // is kept.
    if (Empty(rect) || (mode != SDL_BLENDMODE_NONE && color.a == 0)) return;
    Command c = Start(Kind::Fill, nullptr, color, mode);
    c.rect = rect;
    c.bounds = rect;
    // Covers only where the result does not depend on what was there before: a plain overwrite, or
    // a blend at full alpha.
    if (mode == SDL_BLENDMODE_NONE || (mode == SDL_BLENDMODE_BLEND && color.a == 255)) c.cover = rect;
    Add(c);
}

// The serial must change whenever the texture's pixels do: it alone stands for them in the hash,
// and with an old one the tiles would look unchanged and stay as they were. The solid rectangle is
// in the texture's own pixels.
void DrawList::Copy(SDL_Texture* texture, uint64_t serial, const SDL_FRect& dst, SDL_Color mod, SDL_BlendMode mode,
                    const SDL_Rect* solid, SDL_Surface* pixels) {
    if (!texture || dst.w <= 0.f || dst.h <= 0.f) return;
    int tw = 0, th = 0;
    SDL_QueryTexture(texture, nullptr, nullptr, &tw, &th);
    Command c = Start(Kind::Copy, texture, mod, mode);
    c.dst = dst;
    c.bounds = Around(dst.x, dst.y, dst.x + dst.w, dst.y + dst.h);
    // A copy at the texture's own size takes its pixels one for one: clipping it
    // further leaves the rest as they were. A scaled one may sample differently.
    bool unscaled = dst.w == static_cast<float>(tw) && dst.h == static_cast<float>(th);
    c.exact = unscaled;
    // Drawn here, a scaled copy is stretched whole before it is clipped: exact too.
    if (Blittable(pixels, mod, mode)) {
        c.pixels = pixels;
        // Exact only while BlitCopy does the drawing. Pass checks this again, since in the layer,
        // where direct_ is null, the renderer scales the copy itself.
        c.exactBlitted = !unscaled;
        c.exact = true;
    }
    if (unscaled) {
        SDL_Rect whole{0, 0, tw, th};
        // Without blending every pixel of the copy replaces what was there. With blending only the
        // solid part of an unfaded copy does; at mod.a = 254 a little of what lies under still
        // shows.
        if (mode == SDL_BLENDMODE_NONE) c.cover = Settled(dst, whole);
        else if (mode == SDL_BLENDMODE_BLEND && mod.a == 255 && solid && !Empty(*solid))
            c.cover = Settled(dst, *solid);
    }
    c.hash = serial;
    Add(c);
}

void DrawList::CopyEx(SDL_Texture* texture, uint64_t serial, const SDL_FRect& dst, SDL_Color mod,
                      SDL_BlendMode mode, double angle, SDL_RendererFlip flip) {
    if (!texture || dst.w <= 0.f || dst.h <= 0.f) return;
    Command c = Start(Kind::CopyEx, texture, mod, mode);
    c.dst = dst;
    c.angle = angle;
    c.flip = flip;
    c.exact = false;
    float cx = dst.x + dst.w * 0.5f, cy = dst.y + dst.h * 0.5f;
    // Half the diagonal reaches the corners at any angle, so the angle need not be worked out. A
    // 30 by 40 picture has a diagonal of 50, giving r = 25 + 1 = 26 around the centre, which is
    // the point Play turns it about. No cover is set, so a turned copy hides nothing beneath it.
    float r = std::sqrt(dst.w * dst.w + dst.h * dst.h) * 0.5f + 1.f;
    c.bounds = Around(cx - r, cy - r, cx + r, cy + r);
    c.hash = serial;
    Add(c);
}

// All vertex and index data goes into the hash, so moving one corner or changing one colour
// redraws the tiles touched. The arrays are copied, so the caller may free its own after the call.
void DrawList::Geometry(SDL_Texture* texture, uint64_t serial, const SDL_Vertex* vertices, int count,
                        const int* indices, int indexCount, SDL_BlendMode mode) {
    if (count < 3 || indexCount < 3) return;
    Command c = Start(Kind::Geometry, texture, SDL_Color{255, 255, 255, 255}, mode);
    float x0 = vertices[0].position.x, x1 = x0, y0 = vertices[0].position.y, y1 = y0;
    uint64_t h = serial;
    for (int i = 0; i < count; ++i) {
        const SDL_Vertex& v = vertices[i];
        x0 = std::min(x0, v.position.x);
        x1 = std::max(x1, v.position.x);
        y0 = std::min(y0, v.position.y);
        y1 = std::max(y1, v.position.y);
        for (float f : {v.position.x, v.position.y, v.tex_coord.x, v.tex_coord.y}) h = MixFloat(h, f);
        h = MixColor(h, v.color);
    }
    for (int i = 0; i < indexCount; ++i) h = Mix(h, static_cast<uint64_t>(indices[i]));
    // Turning an infinite or undefined bound into whole pixels has no defined result, so such
    // triangles are dropped before Around.
    if (!std::isfinite(x0) || !std::isfinite(x1) || !std::isfinite(y0) || !std::isfinite(y1)) return;
    c.bounds = Around(x0, y0, x1, y1);
    // Kept as offsets, since the vectors may move their storage as they grow. The indices stay
    // relative to this command's first vertex, and Play passes pointers shifted to match.
    c.firstVertex = static_cast<int>(vertices_.size());
    c.vertexCount = count;
    c.firstIndex = static_cast<int>(indices_.size());
    c.indexCount = indexCount;
    c.hash = h;
    size_t before = commands_.size();
    Add(c);
    // Add dropped the command as outside the clip; storing its triangles would only leave data no
    // command refers to.
    if (commands_.size() == before) return;
    vertices_.insert(vertices_.end(), vertices, vertices + count);
    indices_.insert(indices_.end(), indices, indices + indexCount);
}

// Folds the first count commands, in drawing order, into one hash a tile, and notes in firstOf_
// where drawing that tile can start.
void DrawList::MarkTiles(size_t count) {
    size_t n = static_cast<size_t>(cols_) * rows_;
    tiles_.assign(n, kSeed);
    firstOf_.assign(n, 0);
    for (size_t i = 0; i < count; ++i) {
        const Command& c = commands_[i];
        int tx0 = c.bounds.x / kTile, ty0 = c.bounds.y / kTile;
        // The last pixel decides the last tile: bounds with x = 0 and w = kTile end in tile 0, not
        // in tile 1.
        int tx1 = (c.bounds.x + c.bounds.w - 1) / kTile, ty1 = (c.bounds.y + c.bounds.h - 1) / kTile;
        for (int ty = ty0; ty <= ty1; ++ty)
            for (int tx = tx0; tx <= tx1; ++tx) {
                size_t t = static_cast<size_t>(ty) * cols_ + tx;
                // Cut to the target, so a fill of the whole target also covers the partial tiles
                // at its edges.
                SDL_Rect tile =
                    Intersect(SDL_Rect{tx * kTile, ty * kTile, kTile, kTile}, SDL_Rect{0, 0, width_, height_});
                if (!Empty(c.cover) && Contains(c.cover, tile)) {
                    // The layer's copy shows in each tile what the layer's commands left
                    // there (drawn by the renderer, which rounds its blending its own way).
                    tiles_[t] = c.layer ? Mix(kLayerSeed, layerTiles_[t]) : Mix(kSeed, c.hash);
                    // A cover starts the tile's hash afresh, so changes hidden beneath it do not
                    // make the tile dirty, and Pass can skip the commands before it. A tile
                    // nothing covers keeps 0 and is drawn from the first command.
                    firstOf_[t] = static_cast<int>(i);
                } else {
                    tiles_[t] = Mix(tiles_[t], c.hash);
                }
            }
    }
}

// Each dirty tile ends up in exactly one rectangle. Tiles 2 to 4 dirty on two rows in a row give
// one rectangle three tiles wide and two high; if the second row has 2 to 5 instead, it starts a
// rectangle of its own.
std::vector<SDL_Rect> DrawList::DirtyRects(std::vector<uint8_t>& dirty) {
    // Runs of dirty tiles along each row; a run with the same ends as one on
    // the row above extends it downwards.
    std::vector<SDL_Rect> rects;
    std::vector<int> open;  // indices into rects ending on the row above
    for (int ty = 0; ty < rows_; ++ty) {
        std::vector<int> now;
        for (int tx = 0; tx < cols_;) {
            if (!dirty[static_cast<size_t>(ty) * cols_ + tx]) {
                ++tx;
                continue;
            }
            int start = tx;
            while (tx < cols_ && dirty[static_cast<size_t>(ty) * cols_ + tx]) ++tx;
            SDL_Rect run{start * kTile, ty * kTile, (tx - start) * kTile, kTile};
            auto above = std::find_if(open.begin(), open.end(), [&](int k) {
                return rects[k].x == run.x && rects[k].w == run.w;
            });
            if (above != open.end()) {
                rects[*above].h += kTile;
                now.push_back(*above);
            } else {
                rects.push_back(run);
                now.push_back(static_cast<int>(rects.size()) - 1);
            }
        }
        open = std::move(now);
    }
    SDL_Rect target{0, 0, width_, height_};
    // Tiles at the right and bottom may reach past the target.
    for (SDL_Rect& r : rects) r = Intersect(r, target);
    return rects;
}

// The last such fill wins, as the layer then takes in the most commands. The bounds are already
// clipped, so a fill under a narrower clip does not qualify. Gives -1 when there is none.
int DrawList::Veil() const {
    int veil = -1;
    for (size_t i = 0; i < commands_.size(); ++i) {
        const Command& c = commands_[i];
        if (c.kind == Kind::Fill && c.blend == SDL_BLENDMODE_BLEND && c.color.a < 255 && c.bounds.x <= 0 &&
            c.bounds.y <= 0 && c.bounds.w >= width_ && c.bounds.h >= height_)
            veil = static_cast<int>(i);
    }
    return veil;
}

bool DrawList::LayerTexture() {
    if (layer_ && layerW_ == width_ && layerH_ == height_) return true;
    if (layer_) SDL_DestroyTexture(layer_);
    // The new texture holds nothing yet, so hashes of the old one must not let Pass leave tiles
    // undrawn.
    layerTiles_.clear();
    layer_ = SDL_CreateTexture(r_, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_TARGET, width_, height_);
    layerW_ = width_;
    layerH_ = height_;
    if (!layer_) {
        layers_ = false;  // the renderer cannot: every frame as before
        return false;
    }
    SDL_SetTextureBlendMode(layer_, SDL_BLENDMODE_NONE);
    layerSerial_ = NewTextureSerial();
    return true;
}

// The renderer must still exist here, as SDL destroys a renderer's textures along with it.
DrawList::~DrawList() {
    if (layer_) SDL_DestroyTexture(layer_);
    if (stretched_) SDL_FreeSurface(stretched_);
}

void DrawList::End() {
    stats_ = DrawStats{};
    stats_.commands = commands_.size();
    // Everything under the last see-through fill over the whole target (a
    // panel's backdrop, a screen fading) is kept in a layer of its own: while
    // the fill fades, the layer is copied under it rather than drawn again,
    // and only what changed under it is drawn again into the layer.
    int veil = layers_ ? Veil() : -1;
    // A veil at index 0 has nothing under it, so a layer would gain nothing.
    if (veil > 0 && LayerTexture()) {
        SDL_Texture* target = SDL_GetRenderTarget(r_);
        if (SDL_SetRenderTarget(r_, layer_) == 0) {
            SDL_Surface* direct = direct_;
            direct_ = nullptr;  // the layer's pixels are the renderer's own
            DrawStats layer = Pass(static_cast<size_t>(veil), layerTiles_, keep_);
            direct_ = direct;
            SDL_SetRenderTarget(r_, target);
            stats_.layerTiles = layer.dirtyTiles;
            // The layer's commands become one copy of the layer.
            Command copy = Start(Kind::Copy, layer_, SDL_Color{255, 255, 255, 255}, SDL_BLENDMODE_NONE);
            copy.dst = SDL_FRect{0.f, 0.f, static_cast<float>(width_), static_cast<float>(height_)};
            copy.clip = copy.bounds = copy.cover = SDL_Rect{0, 0, width_, height_};
            copy.layer = true;
            copy.hash = layerSerial_;
            // With the veil at 40 of 60 commands, 0 to 39 go, the copy becomes 0 and the veil 1,
            // leaving 21. Vertices and indices stay in place, so the offsets of the remaining
            // Geometry commands still hold. The layer's pass must come first: MarkTiles reads the
            // layerTiles_ it leaves.
            commands_.erase(commands_.begin(), commands_.begin() + veil);
            commands_.insert(commands_.begin(), copy);
        } else {
            // The layer was not brought up to date, so its hashes are dropped and its next pass
            // draws it whole; this frame plays all commands straight to the target.
            layerTiles_.clear();
        }
    }
    DrawStats frame = Pass(commands_.size(), prevTiles_, keep_);
    frame.commands = stats_.commands;
    frame.layerTiles = stats_.layerTiles;
    stats_ = frame;
}

// Brings the current render target up to date with the first count commands. prev holds the tile
// hashes of what that target shows now, and is replaced by the new ones at the end.
DrawStats DrawList::Pass(size_t count, std::vector<uint64_t>& prev, bool keep) {
    DrawStats stats;
    MarkTiles(count);
    size_t n = tiles_.size();
    stats.tiles = n;
    bool whole = !keep || prev.size() != n;
    std::vector<uint8_t> dirty(n, 1);
    if (!whole)
        for (size_t t = 0; t < n; ++t) dirty[t] = tiles_[t] != prev[t];

    // A command that is not exact under a narrower clip is drawn whole or not
    // at all: its tiles become dirty together.
    auto tilesOf = [&](const Command& c, auto&& each) {
        for (int ty = c.bounds.y / kTile; ty <= (c.bounds.y + c.bounds.h - 1) / kTile; ++ty)
            for (int tx = c.bounds.x / kTile; tx <= (c.bounds.x + c.bounds.w - 1) / kTile; ++tx)
                each(static_cast<size_t>(ty) * cols_ + tx);
    };
    // Into a layer the renderer draws everything itself.
    auto exact = [this](const Command& c) { return c.exact && (direct_ || !c.exactBlitted); };
    // Repeated until nothing changes, because tiles added for one command may touch another, even
    // one earlier in the list. It ends because tiles only ever turn dirty, never back.
    for (bool spread = !whole; spread;) {
        spread = false;
        for (size_t i = 0; i < count; ++i) {
            const Command& c = commands_[i];
            if (exact(c)) continue;
            bool any = false, all = true;
            tilesOf(c, [&](size_t t) {
                if (dirty[t]) any = true;
                else all = false;
            });
            if (any && !all) {
                tilesOf(c, [&](size_t t) { dirty[t] = 1; });
                spread = true;
            }
        }
    }
    std::vector<SDL_Rect> rects;
    if (!whole) {
        rects = DirtyRects(dirty);
        // All tiles of an inexact command may be dirty and still fall into two rectangles: if it
        // spans tiles 2 to 3 on two rows and the second row's run goes on to 5, the runs do not
        // join. Drawing it in two clipped parts could show a seam, so the whole target is drawn
        // instead.
        for (size_t i = 0; i < count && !whole; ++i) {
            const Command& c = commands_[i];
            if (exact(c)) continue;
            for (const SDL_Rect& r : rects) {
                SDL_Rect in = Intersect(c.bounds, r);
                if (!Empty(in) && !Contains(r, c.bounds)) whole = true;
            }
        }
    }
    if (whole) {
        rects.assign(1, SDL_Rect{0, 0, width_, height_});
        std::fill(dirty.begin(), dirty.end(), 1);
    }
    stats.whole = whole;
    stats.rects = rects.size();
    stats.dirtyTiles = static_cast<size_t>(std::count(dirty.begin(), dirty.end(), 1));

    // Play skips empty clips, so this value matches none it uses and the first command played sets
    // the renderer's clip for certain.
    playClip_ = SDL_Rect{0, 0, 0, 0};
    for (const SDL_Rect& r : rects) {
        if (Empty(r)) continue;
        // Every pixel of the rectangle is set anew from the earliest last cover of its tiles.
        int first = static_cast<int>(count);
        for (int ty = r.y / kTile; ty <= (r.y + r.h - 1) / kTile; ++ty)
            for (int tx = r.x / kTile; tx <= (r.x + r.w - 1) / kTile; ++tx)
                first = std::min(first, firstOf_[static_cast<size_t>(ty) * cols_ + tx]);
        for (size_t i = static_cast<size_t>(first); i < count; ++i) {
            const Command& c = commands_[i];
            SDL_Rect in = Intersect(c.bounds, r);
            if (Empty(in)) continue;
            Play(c, r);
            ++stats.played;
        }
    }
    // The renderer is left without a clip and in blend mode, whatever the last command set, for
    // drawing done outside the list.
    SDL_RenderSetClipRect(r_, nullptr);
    playClip_ = SDL_Rect{0, 0, 0, 0};
    SDL_SetRenderDrawBlendMode(r_, SDL_BLENDMODE_BLEND);
    // The old hashes land in tiles_, where the next MarkTiles overwrites them.
    prev.swap(tiles_);
    return stats;
}

// Blends the fill straight into the target surface. False means nothing was written, and Play then
// lets the renderer draw it; an empty area counts as done.
bool DrawList::BlendFill(const Command& c, const SDL_Rect& clip) {
    const SDL_PixelFormat* f = direct_->format;
    if (f->BytesPerPixel != 4 || f->Rloss || f->Gloss || f->Bloss) return false;
    SDL_Rect area = Intersect(Intersect(c.rect, clip), SDL_Rect{0, 0, direct_->w, direct_->h});
    if (Empty(area)) return true;
    // What the renderer has queued lands first.
    SDL_RenderFlush(r_);
    if (SDL_MUSTLOCK(direct_) && SDL_LockSurface(direct_) != 0) return false;
    // Per channel, as the software renderer blends: d * (255 - a) / 255 + c * a / 255
    // (alpha too, where the surface has it: d * (255 - a) / 255 + a).
    unsigned a = c.color.a, inva = 255 - a;
    // The fill's share is the same for every pixel, so it is worked out once, rounded down: 200 at
    // a = 128 gives 25600 / 255 = 100.
    auto premultiplied = [a](unsigned v) { return v * a / 255u; };
    auto rowAt = [&](int y) {
        return reinterpret_cast<uint32_t*>(static_cast<Uint8*>(direct_->pixels) + static_cast<size_t>(y) * direct_->pitch);
    };
    bool alpha = f->Amask != 0 && f->Aloss == 0;
    if (f->Rshift == 16 && f->Gshift == 8 && f->Bshift == 0 && (!alpha || f->Ashift == 24)) {
        // The usual layout (RGB888, ARGB8888): red and blue blended side by side in one word,
        // x / 255 as (x + 1 + (x >> 8)) >> 8, exact for every product of two bytes.
        uint32_t inkRB = premultiplied(c.color.r) << 16 | premultiplied(c.color.b);
        uint32_t inkGA = premultiplied(c.color.g) | (alpha ? a << 16 : 0u);
        uint32_t maskGA = alpha ? 0xff00ffu : 0xffu;
        for (int y = area.y; y < area.y + area.h; ++y) {
            uint32_t* row = rowAt(y);
            for (int x = area.x; x < area.x + area.w; ++x) {
                uint32_t p = row[x];
                uint32_t rb = (p & 0xff00ffu) * inva, ga = ((p >> 8) & maskGA) * inva;
                // For d = 200 and inva = 127 the product is 25400, and (25400 + 1 + 99) >> 8 = 99,
                // the same as 25400 / 255. The largest sum is 65025 + 1 + 254 = 65280, below
                // 65536, so the lower channel never carries into the upper.
                rb = ((rb + 0x10001u + ((rb >> 8) & 0xff00ffu)) >> 8) & 0xff00ffu;
                ga = ((ga + 0x10001u + ((ga >> 8) & 0xff00ffu)) >> 8) & maskGA;
                // The two shares are at most inva and a, which add up to 255, so these sums cannot
                // spill into the next channel.
                row[x] = (rb + inkRB) | (ga + inkGA) << 8;
            }
        }
    } else {
        int channels = alpha ? 4 : 3;
        // For other channel orders each channel's 256 results are worked out beforehand, already
        // shifted into place, with the same rounding as above.
        uint32_t table[4][256];
        const unsigned ink[4] = {premultiplied(c.color.r), premultiplied(c.color.g), premultiplied(c.color.b), a};
        const Uint8 shift[4] = {f->Rshift, f->Gshift, f->Bshift, f->Ashift};
        for (int ch = 0; ch < channels; ++ch)
            for (unsigned d = 0; d < 256; ++d) table[ch][d] = (inva * d / 255 + ink[ch]) << shift[ch];
        for (int y = area.y; y < area.y + area.h; ++y) {
            uint32_t* row = rowAt(y);
            for (int x = area.x; x < area.x + area.w; ++x) {
                uint32_t p = row[x], out = 0;
                for (int ch = 0; ch < channels; ++ch) out |= table[ch][(p >> shift[ch]) & 0xff];
                row[x] = out;
            }
        }
    }
    if (SDL_MUSTLOCK(direct_)) SDL_UnlockSurface(direct_);
    return true;
}

// Asked while recording, so direct_ must be set before the copies are added. A colour tint is
// refused because BlitCopy applies only the alpha of mod.
bool DrawList::Blittable(SDL_Surface* pixels, SDL_Color mod, SDL_BlendMode mode) const {
    if (!pixels || !direct_ || pixels->format->format != SDL_PIXELFORMAT_ARGB8888) return false;
    Uint32 target = direct_->format->format;
    if (target != SDL_PIXELFORMAT_RGB888 && target != SDL_PIXELFORMAT_ARGB8888) return false;
    return mod.r == 255 && mod.g == 255 && mod.b == 255 && (mode == SDL_BLENDMODE_BLEND || mode == SDL_BLENDMODE_NONE);
}

void DrawList::BlitCopy(const Command& c, const SDL_Rect& clip) {
    // The software renderer truncates a copy's rectangle to whole pixels.
    SDL_Rect dst{static_cast<int>(c.dst.x), static_cast<int>(c.dst.y), static_cast<int>(c.dst.w),
                 static_cast<int>(c.dst.h)};
    SDL_Rect area = Intersect(Intersect(dst, clip), SDL_Rect{0, 0, direct_->w, direct_->h});
    if (Empty(area)) return;
    const SDL_Surface* src = c.pixels;
    if (dst.w != src->w || dst.h != src->h) {
        // The last stretched picture is kept, so a copy played over several rectangles is
        // stretched once. It is stretched whole, which gives a pixel the same value whichever
        // rectangle it is drawn in.
        if (stretchedFrom_ != src || !stretched_ || stretched_->w != dst.w || stretched_->h != dst.h) {
            if (stretched_) SDL_FreeSurface(stretched_);
            stretched_ = SDL_CreateRGBSurfaceWithFormat(0, dst.w, dst.h, 32, SDL_PIXELFORMAT_ARGB8888);
            // Cleared before the stretch, so a failed one is not taken for a finished picture next
            // time.
            stretchedFrom_ = nullptr;
            if (!stretched_ || SDL_SoftStretchLinear(c.pixels, nullptr, stretched_, nullptr) != 0) return;
            stretchedFrom_ = src;
        }
        src = stretched_;
    }
    // What the renderer has queued lands first.
    SDL_RenderFlush(r_);
    if (SDL_MUSTLOCK(direct_) && SDL_LockSurface(direct_) != 0) return;
    bool alpha = direct_->format->format == SDL_PIXELFORMAT_ARGB8888;
    unsigned mod = c.color.a;
    for (int y = area.y; y < area.y + area.h; ++y) {
        // The area lies inside dst, so both offsets are zero or more and within the source, which
        // by now has the size of dst.
        const auto* in = reinterpret_cast<const uint32_t*>(static_cast<const Uint8*>(src->pixels) +
                                                           static_cast<size_t>(y - dst.y) * src->pitch) +
                         (area.x - dst.x);
        auto* out = reinterpret_cast<uint32_t*>(static_cast<Uint8*>(direct_->pixels) +
                                                static_cast<size_t>(y) * direct_->pitch) +
                    area.x;
        if (c.blend == SDL_BLENDMODE_NONE) {
            // RGB888 has no alpha, so its unused top byte is written as zero.
            for (int x = 0; x < area.w; ++x) out[x] = alpha ? in[x] : in[x] & 0xffffffu;
            continue;
        }
        // As the renderer blends: the source's alpha times the copy's, the colour
        // weighted by it, over what lies under it (each step rounded down).
        for (int x = 0; x < area.w; ++x) {
            uint32_t p = in[x];
            uint32_t a = p >> 24;
            // The picture's alpha and the copy's multiply: 200 with mod = 128 gives 25600 / 255 =
            // 100.
            if (mod != 255) a = a * mod / 255;
            if (a == 0) continue;
            uint32_t r = (p >> 16) & 0xff, g = (p >> 8) & 0xff, b = p & 0xff;
            if (a == 255) {
                out[x] = alpha ? 0xff000000u | (p & 0xffffffu) : p & 0xffffffu;
                continue;
            }
            r = r * a / 255;
            g = g * a / 255;
            b = b * a / 255;
            uint32_t q = out[x], inv = 255 - a;
            // With a = 100 a red of 255 was weighted to 100; over a red of 51 the rest is 155 * 51
            // / 255 = 31, together 131. The weights a and inv add up to 255, so no channel
            // overflows.
            uint32_t o = (r + inv * ((q >> 16) & 0xff) / 255) << 16 | (g + inv * ((q >> 8) & 0xff) / 255) << 8 |
                         (b + inv * (q & 0xff) / 255);
            if (alpha) o |= (a + inv * (q >> 24) / 255) << 24;
            out[x] = o;
        }
    }
    if (SDL_MUSTLOCK(direct_)) SDL_UnlockSurface(direct_);
}

void DrawList::Play(const Command& c, const SDL_Rect& area) {
    SDL_Rect clip = Intersect(c.clip, area);
    if (Empty(clip)) return;
    if (!SDL_RectEquals(&clip, &playClip_)) {
        SDL_RenderSetClipRect(r_, &clip);
        playClip_ = clip;
    }
    switch (c.kind) {
        case Kind::Fill:
            // Opaque fills and other blend modes go to the renderer, as does a fill BlendFill
            // turned down.
            if (c.blend == SDL_BLENDMODE_BLEND && c.color.a < 255 && direct_ && BlendFill(c, clip)) break;
            SDL_SetRenderDrawBlendMode(r_, c.blend);
            SDL_SetRenderDrawColor(r_, c.color.r, c.color.g, c.color.b, c.color.a);
            SDL_RenderFillRect(r_, &c.rect);
            break;
        case Kind::Copy:
            if (c.pixels && direct_) {
                BlitCopy(c, clip);
                break;
            }
            [[fallthrough]];
        case Kind::CopyEx:
            // These settings belong to the texture, not to the call, so they are set each time:
            // another command may have left its own tint or fade on the same texture.
            SDL_SetTextureColorMod(c.texture, c.color.r, c.color.g, c.color.b);
            SDL_SetTextureAlphaMod(c.texture, c.color.a);
            SDL_SetTextureBlendMode(c.texture, c.blend);
            if (c.kind == Kind::Copy) SDL_RenderCopyF(r_, c.texture, nullptr, &c.dst);
            else SDL_RenderCopyExF(r_, c.texture, nullptr, &c.dst, c.angle, nullptr, c.flip);
            break;
        case Kind::Geometry:
            if (c.texture) {
                // The colours come with the vertices, so a tint or fade left by an earlier copy of
                // this texture must be taken off first.
                SDL_SetTextureColorMod(c.texture, 255, 255, 255);
                SDL_SetTextureAlphaMod(c.texture, 255);
                SDL_SetTextureBlendMode(c.texture, c.blend);
            } else {
                // Triangles without a texture take their blending from the renderer's draw mode.
                SDL_SetRenderDrawBlendMode(r_, c.blend);
            }
            SDL_RenderGeometry(r_, c.texture, vertices_.data() + c.firstVertex, c.vertexCount,
                               indices_.data() + c.firstIndex, c.indexCount);
            break;
    }
}

}  // namespace engine
