/*
 * Turns SVG files into SDL textures of exactly the size asked for, and keeps them in a list
 * ordered by last use, with an index from size, colour mode and path to the list entry. A request
 * is answered from that index, or by the nearest size already made while a new size proves steady,
 * or by rasterising. Without a worker the rasterising happens inside the call. With one, a job
 * makes the surface, and BeginFrame or Settle later turns it into a texture, since only that step
 * needs the renderer. Turned copies are kept beside the pictures, keyed by the picture's texture,
 * and go when that picture is evicted to stay under the byte limit.
 */
#include "engine/render/art_cache.h"

#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>

#include "engine/render/draw_list.h"
#include "engine/sys/log.h"

namespace engine {
namespace {

// A coloured a.svg at 64 by 32 gives "64x32|c|a.svg"; the caller has already put the "c|" or "g|"
// in front of the path.
std::string IdOf(const std::string& art, int width, int height) {
    return std::to_string(width) + 'x' + std::to_string(height) + '|' + art;
}

// Removes the attribute `name="..."` from an element's attribute text.
void DropAttribute(std::string& attrs, const std::string& name) {
    // After an erase the search goes on from the same place, so a repeated attribute goes too. An
    // unclosed quote ends the search with the rest of the text untouched.
    for (size_t at = 0; (at = attrs.find(name, at)) != std::string::npos;) {
        bool starts = at == 0 || std::isspace(static_cast<unsigned char>(attrs[at - 1]));
        size_t eq = at + name.size();
        while (eq < attrs.size() && std::isspace(static_cast<unsigned char>(attrs[eq]))) ++eq;
        // Only a whole name followed by an equals sign counts: in stroke-width="2" the match on
        // width comes after a hyphen, so it is stepped over.
        if (!starts || eq >= attrs.size() || attrs[eq] != '=') {
            at += name.size();
            continue;
        }
        size_t open = attrs.find_first_of("\"'", eq);
        if (open == std::string::npos) return;
        size_t close = attrs.find(attrs[open], open + 1);
        if (close == std::string::npos) return;
        attrs.erase(at, close + 1 - at);
    }
}

// Each pixel as its luminance, alpha kept: the grey-out of a picture.
void MakeGrey(SDL_Surface* s) {
    // Pixels are read as 32-bit values, so the surface must have four bytes per pixel; Rasterise
    // makes them so.
    SDL_LockSurface(s);
    for (int y = 0; y < s->h; ++y) {
        auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + static_cast<size_t>(y) * s->pitch);
        for (int x = 0; x < s->w; ++x) {
            Uint8 r, g, b, a;
            SDL_GetRGBA(row[x], s->format, &r, &g, &b, &a);
            // The weights add up to 1, so the result stays within 0 to 255; pure red (255, 0, 0)
            // becomes 76.
            auto l = static_cast<Uint8>(std::lround(0.299 * r + 0.587 * g + 0.114 * b));
            row[x] = SDL_MapRGBA(s->format, l, l, l, a);
        }
    }
    SDL_UnlockSurface(s);
}

// The first pixel whose alpha is not full settles the answer and ends both loops. Like MakeGrey,
// this needs a 32-bit surface.
bool IsOpaque(SDL_Surface* s) {
    SDL_LockSurface(s);
    bool opaque = true;
    for (int y = 0; y < s->h && opaque; ++y) {
        auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + static_cast<size_t>(y) * s->pitch);
        for (int x = 0; x < s->w; ++x)
            if ((row[x] & s->format->Amask) != s->format->Amask) {
                opaque = false;
                break;
            }
    }
    SDL_UnlockSurface(s);
    return opaque;
}

// The fully opaque rectangle grown from the centre one row or column at a
// time (a panel's inside up to its rounded corners); empty when the centre
// shows through.
SDL_Rect SolidRect(SDL_Surface* s) {
    // The pixel test below reads whole 32-bit values, so other formats get the empty rectangle.
    if (s->w < 1 || s->h < 1 || s->format->BytesPerPixel != 4) return SDL_Rect{0, 0, 0, 0};
    SDL_LockSurface(s);
    Uint32 amask = s->format->Amask;
    auto solid = [&](int x, int y) {
        auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + static_cast<size_t>(y) * s->pitch);
        return (row[x] & amask) == amask;
    };
    auto rowSolid = [&](int y, int x0, int x1) {
        for (int x = x0; x < x1; ++x)
            if (!solid(x, y)) return false;
        return true;
    };
    auto colSolid = [&](int x, int y0, int y1) {
        for (int y = y0; y < y1; ++y)
            if (!solid(x, y)) return false;
        return true;
    };
    // x1 and y1 lie one past the rectangle, which starts as the single centre pixel.
    int x0 = s->w / 2, y0 = s->h / 2, x1 = x0 + 1, y1 = y0 + 1;
    SDL_Rect out{0, 0, 0, 0};
    if (solid(x0, y0)) {
        // Each pass tries every side once, and growth ends when a pass moves none. In a 4 by 4
        // picture with only its corners clear, the start is pixel (2, 2); the first pass moves the
        // top, bottom and left, the second the top again, and the result is x 1, y 0, width 2,
        // height 4.
        for (bool grew = true; grew;) {
            grew = false;
            if (y0 > 0 && rowSolid(y0 - 1, x0, x1)) --y0, grew = true;
            if (y1 < s->h && rowSolid(y1, x0, x1)) ++y1, grew = true;
            if (x0 > 0 && colSolid(x0 - 1, y0, y1)) --x0, grew = true;
            if (x1 < s->w && colSolid(x1, y0, y1)) ++x1, grew = true;
        }
        out = SDL_Rect{x0, y0, x1 - x0, y1 - y0};
    }
    SDL_UnlockSurface(s);
    return out;
}

}  // namespace

// Works without a cache or a renderer and gives plain RGBA bytes with no padding between rows. A
// file that cannot be read, a size below 1 or a failed rasterising gives nullopt.
std::optional<RgbaImage> RasteriseSvgFile(const std::string& path, int width, int height) {
    std::ifstream in(path, std::ios::binary);
    if (!in || width < 1 || height < 1) return std::nullopt;
    std::stringstream ss;
    ss << in.rdbuf();
    SDL_Surface* surface = ArtCache::Rasterise(ss.str(), width, height);
    if (!surface) return std::nullopt;
    // RGBA32 means the byte order R, G, B, A in memory on every platform, unlike the ARGB8888 of
    // Rasterise, whose byte order depends on the machine.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(surface);
    if (!rgba) return std::nullopt;
    RgbaImage img;
    img.width = width;
    img.height = height;
    img.pixels.resize(static_cast<size_t>(width) * height * 4);
    // Copied row by row because a surface's pitch may be larger than width * 4.
    for (int y = 0; y < height; ++y)
        std::memcpy(img.pixels.data() + static_cast<size_t>(y) * width * 4,
                    static_cast<const Uint8*>(rgba->pixels) + static_cast<size_t>(y) * rgba->pitch,
                    static_cast<size_t>(width) * 4);
    SDL_FreeSurface(rgba);
    return img;
}

// The textures belong to the renderer, so the cache has to be destroyed before the renderer is.
ArtCache::~ArtCache() {
    worker_.reset();
    for (auto& [key, t] : turned_) SDL_DestroyTexture(t.texture);
    for (auto& e : entries_) {
        SDL_DestroyTexture(e.value.texture);
        if (e.value.pixels) SDL_FreeSurface(e.value.pixels);
    }
}

// Gives a picture turned about its centre, made once per whole degree and mirroring. Without a
// worker the turn is drawn here; with one it is posted, and the caller gets a near substitute or
// null until it is taken in. Null means there is no turned copy to draw now.
const ArtTexture* ArtCache::Turned(const ArtTexture& art, int degrees, bool mirrored) {
    // Brings any angle into 0 to 359, so equal turns share one key: -90 becomes 270 and 370
    // becomes 10.
    degrees = ((degrees % 360) + 360) % 360;
    auto key = std::make_tuple(art.texture, degrees, mirrored);
    if (auto it = turned_.find(key); it != turned_.end()) return &it->second;
    if (worker_) {
        // The job rasterises the picture again from its source, so the entry behind the texture is
        // needed. Its art text holds the path after the two characters "g|" or "c|".
        const Entry* e = EntryOf(art.texture);
        const std::string* svg = e ? Source(e->art.substr(2)) : nullptr;
        if (!svg) return nullptr;
        Coming what{e->art, e->art.substr(2), art.width, art.height, e->art[0] == 'g', art.texture, art.serial,
                    degrees, mirrored};
        // The leading "t" keeps turns apart from plain pictures, whose ids begin with a digit:
        // "t90m|64x32|c|a.svg" is a mirrored turn by 90 degrees.
        Post("t" + std::to_string(degrees) + (mirrored ? "m|" : "|") + e->id, what, *svg);
        // Meanwhile the nearest turn made of the same picture.
        const ArtTexture* near = nullptr;
        // Starting one above the limit means that only turns at most kTurnNear degrees away can be
        // chosen.
        int gap = kTurnNear + 1;
        // Keys sort by texture first, so the turns of one picture lie side by side and the walk
        // stops at the next texture.
        for (auto it = turned_.lower_bound(std::make_tuple(art.texture, 0, false));
             it != turned_.end() && std::get<0>(it->first) == art.texture; ++it) {
            if (std::get<2>(it->first) != mirrored) continue;
            // The distance is taken the short way round: 350 and 10 differ by 340, which becomes
            // 20.
            int d = std::abs(std::get<1>(it->first) - degrees);
            d = std::min(d, 360 - d);
            if (d < gap) gap = d, near = &it->second;
        }
        // The unturned picture serves as the turn by 0 degrees. What is returned is then the
        // caller's own object, valid only as long as that is.
        if (!near && !mirrored && std::min(degrees, 360 - degrees) <= kTurnNear) return &art;
        return near;
    }
    double a = degrees * 3.14159265358979323846 / 180.0;
    double c = std::abs(std::cos(a)), s = std::abs(std::sin(a));
    // The box that holds the turned picture, plus two pixels so that its edges stay clear of the
    // border. A 100 by 20 picture at 45 degrees needs 84.85 each way, so 85 + 2 = 87.
    int w = static_cast<int>(std::ceil(art.width * c + art.height * s)) + 2;
    int h = static_cast<int>(std::ceil(art.width * s + art.height * c)) + 2;
    SDL_Texture* target = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
    if (!target) return nullptr;
    // A turn can be asked for in the middle of drawing, so the target and the clip are noted here
    // and put back afterwards.
    SDL_Texture* previous = SDL_GetRenderTarget(renderer_);
    SDL_Rect clip;
    SDL_bool clipped = SDL_RenderIsClipEnabled(renderer_);
    SDL_RenderGetClipRect(renderer_, &clip);
    if (SDL_SetRenderTarget(renderer_, target) != 0) {
        SDL_DestroyTexture(target);
        return nullptr;
    }
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    // Transparent black fills the corners that the turned picture does not cover.
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 0);
    SDL_RenderClear(renderer_);
    Uint8 r, g, b, alpha;
    SDL_BlendMode mode;
    // The texture's tint, alpha and blend mode may be set for some other drawing. They are made
    // neutral for the copy, or they would be baked into the turned picture, and are restored after
    // it.
    SDL_GetTextureColorMod(art.texture, &r, &g, &b);
    SDL_GetTextureAlphaMod(art.texture, &alpha);
    SDL_GetTextureBlendMode(art.texture, &mode);
    SDL_SetTextureColorMod(art.texture, 255, 255, 255);
    SDL_SetTextureAlphaMod(art.texture, 255);
    SDL_SetTextureBlendMode(art.texture, SDL_BLENDMODE_NONE);
    // Centred in the target; with no centre given, SDL turns about the middle of this rectangle,
    // which keeps the picture inside the box.
    SDL_Rect dst{(w - art.width) / 2, (h - art.height) / 2, art.width, art.height};
    SDL_RenderCopyEx(renderer_, art.texture, nullptr, &dst, degrees, nullptr,
                     mirrored ? SDL_FLIP_HORIZONTAL : SDL_FLIP_NONE);
    SDL_SetTextureColorMod(art.texture, r, g, b);
    SDL_SetTextureAlphaMod(art.texture, alpha);
    SDL_SetTextureBlendMode(art.texture, mode);
    SDL_SetRenderTarget(renderer_, previous);
    // Blending is set outright here, not put back from a noted value.
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    if (clipped) SDL_RenderSetClipRect(renderer_, &clip);
    SDL_SetTextureBlendMode(target, SDL_BLENDMODE_BLEND);
    ++made_;
    // A turned copy is marked as not opaque and has no solid rectangle, because its corners are
    // transparent.
    return &turned_.emplace(key, ArtTexture{target, w, h, false, NewTextureSerial(), {}}).first->second;
}

// Trailing white space is ignored, and the length check keeps the subtraction from wrapping on a
// short text. Anything else after the closing tag makes the answer false.
bool ArtCache::ClosesItsRoot(const std::string& svg) {
    size_t end = svg.find_last_not_of(" \t\r\n");
    return end != std::string::npos && end + 1 >= 6 && svg.compare(end + 1 - 6, 6, "</svg>") == 0;
}

// Replaces the root's size and keeps its other attributes: a root with width="10" and a viewBox,
// sized 8 by 4, gets width="8" height="4" and the same viewBox. A text without a complete root tag
// comes back unchanged.
std::string ArtCache::Sized(const std::string& svg, int width, int height) {
    size_t start = svg.find("<svg");
    if (start == std::string::npos) return svg;
    size_t end = svg.find('>', start);
    if (end == std::string::npos) return svg;
    std::string attrs = svg.substr(start + 4, end - start - 4);
    // The slash of a self-closing root is set aside so that it can go back after the attributes.
    bool selfClosing = !attrs.empty() && attrs.back() == '/';
    if (selfClosing) attrs.pop_back();
    DropAttribute(attrs, "width");
    DropAttribute(attrs, "height");
    std::string root = "<svg width=\"" + std::to_string(width) + "\" height=\"" + std::to_string(height) + "\"" +
                       attrs + (selfClosing ? "/" : "");
    return svg.substr(0, start) + root + svg.substr(end);
}

// Uses no renderer and no member of the cache, so a worker's job can call it. The caller owns the
// surface; null means that the text could not be drawn.
SDL_Surface* ArtCache::Rasterise(const std::string& svg, int width, int height) {
    // nanosvg stretches the view box to the root's size: a picture that keeps its
    // proportions is rasterised at the largest size of its shape that fits.
    int fitW = width, fitH = height;
    size_t start = svg.find("<svg"), end = start == std::string::npos ? start : svg.find('>', start);
    std::string root = end == std::string::npos ? std::string() : svg.substr(start, end - start);
    if (root.find("preserveAspectRatio=\"none\"") == std::string::npos) {
        float vx, vy, vw = 0.f, vh = 0.f;
        size_t box = root.find("viewBox=\"");
        if (box != std::string::npos &&
            std::sscanf(root.c_str() + box + 9, "%f %f %f %f", &vx, &vy, &vw, &vh) == 4 && vw > 0.f && vh > 0.f) {
            // The smaller scale lets both sides fit: a 24 by 12 view box in 100 by 100 gives 4.17,
            // so 100 by 50. The clamp keeps a very thin shape from rounding to 0.
            float k = std::min(static_cast<float>(width) / vw, static_cast<float>(height) / vh);
            fitW = std::clamp(static_cast<int>(std::lround(vw * k)), 1, width);
            fitH = std::clamp(static_cast<int>(std::lround(vh * k)), 1, height);
        }
    }
    std::string sized = Sized(svg, fitW, fitH);
    // The stream reads straight from the string without copying it, so the string must outlive the
    // loading.
    SDL_RWops* rw = SDL_RWFromConstMem(sized.data(), static_cast<int>(sized.size()));
    if (!rw) return nullptr;
    SDL_Surface* raw = IMG_LoadSVG_RW(rw);
    SDL_RWclose(rw);
    if (!raw) return nullptr;
    // nanosvg gives at most the asked size; the texture is exactly that size.
    SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (out) {
        SDL_FillRect(out, nullptr, 0);
        // Copies the alpha as it is instead of blending onto the cleared surface. The 100 by 50
        // picture above lands at y 25, with clear bands above and below.
        SDL_SetSurfaceBlendMode(raw, SDL_BLENDMODE_NONE);
        SDL_Rect dst{(width - raw->w) / 2, (height - raw->h) / 2, raw->w, raw->h};
        SDL_BlitSurface(raw, nullptr, out, &dst);
    }
    SDL_FreeSurface(raw);
    return out;
}

// Reads each file once and remembers failure as an empty optional, so a bad path is neither
// reopened nor logged again. The pointer leads into sources_ and stops being usable when that
// path's text is reset.
const std::string* ArtCache::Source(const std::string& path) {
    auto it = sources_.find(path);
    if (it == sources_.end()) {
        std::ifstream in(path, std::ios::binary);
        std::optional<std::string> text;
        if (in) {
            std::stringstream ss;
            ss << in.rdbuf();
            text = ss.str();
            // nanosvg draws what it parsed of a cut file, often nothing at all: a
            // picture must close its root to be drawn.
            if (!ClosesItsRoot(*text)) {
                Log::ErrorFormat("render: the picture {0} is cut short (no closing </svg>); its sprite is drawn as a shape",
                                 path);
                text.reset();
            }
        } else {
            Log::ErrorFormat("render: cannot read the picture {0}; its sprite is drawn as a shape", path);
        }
        it = sources_.emplace(path, std::move(text)).first;
    }
    return it->second ? &*it->second : nullptr;
}

// Null with coming set means that the picture is being made and there is nothing to show yet; null
// without it means that the picture cannot be had.
const ArtTexture* ArtCache::Get(const std::string& path, int width, int height, bool gray, bool* coming) {
    if (coming) *coming = false;
    width = std::clamp(width, 1, kMaxSide);
    height = std::clamp(height, 1, kMaxSide);
    std::string art = (gray ? "g|" : "c|") + path;
    std::string id = IdOf(art, width, height);
    if (auto it = index_.find(id); it != index_.end()) {
        Touch(it->second);
        return &it->second->value;
    }
    // A size new this frame is drawn from the nearest picture made; one asked
    // for on the frame before is here to stay and is made.
    const ArtTexture* near = Nearest(art, width, height);
    if (near) {
        // First asked for in frame 10, a size is noted and the nearest picture returned; asked for
        // again in frame 11 it is steady and gets made. A second request within frame 10 does not
        // count, and a size that changes every frame is never made while a near one exists.
        auto [at, fresh] = asked_.try_emplace(id, frame_);
        bool steady = !fresh && at->second == frame_ - 1;
        if (!steady) {
            at->second = frame_;
            // Drops sizes last asked for before the previous frame; they could not pass the steady
            // test any more.
            if (asked_.size() > 4096) std::erase_if(asked_, [&](const auto& a) { return a.second < frame_ - 1; });
            return near;
        }
    }
    if (!worker_) return Make(id, art, path, width, height, gray);
    const std::string* svg = Source(path);
    if (!svg) return nullptr;
    Post(id, Coming{art, path, width, height, gray}, *svg);
    if (!near && coming) *coming = true;
    return near;
}

// Switching off first takes in everything posted, so no id stays in coming_ without a job behind
// it.
void ArtCache::SetWorker(bool on) {
    if (on && !worker_) worker_ = std::make_unique<RasterWorker>();
    if (!on && worker_) {
        Settle();
        worker_.reset();
    }
}

// Has to run once per frame: the steady test in Get compares neighbouring frame numbers. Finished
// surfaces become textures here, on the caller's side.
void ArtCache::BeginFrame() {
    ++frame_;
    if (!worker_) return;
    for (Raster& done : worker_->TakeDone()) TakeIn(done);
}

// Waits for all posted jobs, so that what was asked for is in the cache on return, unless it
// failed or was evicted.
void ArtCache::Settle() {
    if (!worker_) return;
    worker_->WaitIdle();
    for (Raster& done : worker_->TakeDone()) TakeIn(done);
}

void ArtCache::Post(const std::string& id, const Coming& what, const std::string& svg) {
    // A picture asked for every frame while its job runs is posted only once.
    if (coming_.count(id)) return;
    coming_.emplace(id, what);
    int w = what.width, h = what.height, degrees = what.degrees;
    bool gray = what.gray, turn = what.of != nullptr, mirrored = what.mirrored;
    // The job holds copies of all it needs and no pointer to the cache, so entries and sources may
    // change while it runs.
    worker_->Post(id, [svg, w, h, gray, turn, degrees, mirrored] {
        Raster r;
        r.surface = Rasterise(svg, w, h);
        if (!r.surface) return r;
        if (gray) MakeGrey(r.surface);
        // A turn skips the opacity tests, since turned copies carry neither result. A null surface
        // from Turn reports the failure.
        if (turn) {
            SDL_Surface* turned = Turn(r.surface, degrees, mirrored);
            SDL_FreeSurface(r.surface);
            r.surface = turned;
            return r;
        }
        r.opaque = IsOpaque(r.surface);
        r.solid = SolidRect(r.surface);
        return r;
    });
}

// Owns the finished surface: each way out frees it or hands it to Keep.
void ArtCache::TakeIn(Raster& done) {
    auto it = coming_.find(done.id);
    if (it == coming_.end()) {
        if (done.surface) SDL_FreeSurface(done.surface);
        return;
    }
    // Copied because the erase below destroys the stored one.
    Coming what = it->second;
    coming_.erase(it);
    if (!done.surface) {
        if (what.of) return;  // drawn turned each frame instead
        Log::ErrorFormat("render: the picture {0} is not SVG", what.path);
        sources_[what.path].reset();  // drawn as its shape from now on, logged once
        return;
    }
    // The serial is compared too, since a new texture may have been given the address of one
    // already destroyed.
    if (what.of) {
        // The picture may have left the cache while its turn was made.
        if (EntryOf(what.of, what.serial)) {
            SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer_, done.surface);
            if (texture) {
                SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
                turned_.emplace(std::make_tuple(what.of, what.degrees, what.mirrored),
                                ArtTexture{texture, done.surface->w, done.surface->h, false, NewTextureSerial(), {}});
                ++made_;
            }
        }
        SDL_FreeSurface(done.surface);
        return;
    }
    // GetExact may have made the same picture while the job ran; the entry in the index then stays
    // and this surface is dropped.
    std::string id = IdOf(what.art, what.width, what.height);
    if (!index_.count(id)) Keep(id, what.art, done.surface, done.opaque, done.solid);
    else SDL_FreeSurface(done.surface);
}

// A serial of 0 matches any, leaving the address alone to decide.
const ArtCache::Entry* ArtCache::EntryOf(const SDL_Texture* texture, uint64_t serial) const {
    for (const Entry& e : entries_)
        if (e.value.texture == texture && (serial == 0 || e.value.serial == serial)) return &e;
    return nullptr;
}

// Uses the same box and centring as Turned, so both ways give copies of equal size. The picture
// stays the caller's; the result is a new surface or null.
SDL_Surface* ArtCache::Turn(SDL_Surface* picture, int degrees, bool mirrored) {
    double a = degrees * 3.14159265358979323846 / 180.0;
    double c = std::abs(std::cos(a)), s = std::abs(std::sin(a));
    int w = static_cast<int>(std::ceil(picture->w * c + picture->h * s)) + 2;
    int h = static_cast<int>(std::ceil(picture->w * s + picture->h * c)) + 2;
    SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!out) return nullptr;
    SDL_FillRect(out, nullptr, 0);
    // A software renderer of its own onto the surface: the same turn the window's renderer would draw.
    SDL_Renderer* r = SDL_CreateSoftwareRenderer(out);
    SDL_Texture* t = r ? SDL_CreateTextureFromSurface(r, picture) : nullptr;
    bool ok = t != nullptr;
    if (t) {
        SDL_SetTextureBlendMode(t, SDL_BLENDMODE_NONE);
        SDL_Rect dst{(w - picture->w) / 2, (h - picture->h) / 2, picture->w, picture->h};
        ok = SDL_RenderCopyEx(r, t, nullptr, &dst, degrees, nullptr, mirrored ? SDL_FLIP_HORIZONTAL : SDL_FLIP_NONE) == 0;
        // SDL may queue drawing, so it is carried out before the texture and the renderer go and
        // the surface is read.
        SDL_RenderFlush(r);
        SDL_DestroyTexture(t);
    }
    if (r) SDL_DestroyRenderer(r);
    if (!ok) {
        SDL_FreeSurface(out);
        return nullptr;
    }
    return out;
}

// Makes the asked size at once, even with a worker and even when a near size exists, so the call
// can take as long as the rasterising does.
const ArtTexture* ArtCache::GetExact(const std::string& path, int width, int height, bool gray) {
    width = std::clamp(width, 1, kMaxSide);
    height = std::clamp(height, 1, kMaxSide);
    std::string art = (gray ? "g|" : "c|") + path;
    std::string id = IdOf(art, width, height);
    if (auto it = index_.find(id); it != index_.end()) {
        Touch(it->second);
        return &it->second->value;
    }
    return Make(id, art, path, width, height, gray);
}

const ArtTexture* ArtCache::Make(const std::string& id, const std::string& art, const std::string& path, int width,
                                 int height, bool gray) {
    const std::string* svg = Source(path);
    if (!svg) return nullptr;
    SDL_Surface* surface = Rasterise(*svg, width, height);
    if (!surface) {
        Log::ErrorFormat("render: the picture {0} is not SVG: {1}", path, std::string(IMG_GetError()));
        sources_[path].reset();  // drawn as its shape from now on, logged once
        return nullptr;
    }
    if (gray) MakeGrey(surface);
    bool opaque = IsOpaque(surface);
    // The solid rectangle is worked out before Keep runs, because Keep takes over the surface and
    // may free it.
    return Keep(id, art, surface, opaque, SolidRect(surface));
}

// Takes ownership of the surface. The returned pointer stays valid while the entry moves within
// the list, but ends when a later picture pushes the entry out.
const ArtTexture* ArtCache::Keep(const std::string& id, const std::string& art, SDL_Surface* surface, bool opaque,
                                 const SDL_Rect& solid) {
    SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer_, surface);
    int width = surface->w, height = surface->h;
    // The surface itself is kept as the pixels where they are kept.
    SDL_Surface* pixels = keepPixels_ && texture && surface->format->format == SDL_PIXELFORMAT_ARGB8888 ? surface : nullptr;
    if (!pixels) SDL_FreeSurface(surface);
    if (!texture) return nullptr;
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
    entries_.push_front(Entry{id, art, ArtTexture{texture, width, height, opaque, NewTextureSerial(), solid, pixels}});
    index_[id] = entries_.begin();
    // Four bytes per pixel, twice that where the surface is kept as well: 256 by 128 counts 131072
    // or 262144. Evict must subtract by the same formula.
    bytes_ += static_cast<size_t>(width) * height * 4 * (pixels ? 2 : 1);
    asked_.erase(id);
    ++made_;
    Evict();
    return &entries_.front().value;
}

const ArtTexture* ArtCache::Nearest(const std::string& art, int width, int height) {
    const ArtTexture* best = nullptr;
    long bestGap = 0;
    for (const Entry& e : entries_) {
        if (e.art != art) continue;
        // The gap adds the differences of both sides: for 100 by 50, a picture of 90 by 50 (10)
        // beats one of 128 by 64 (42). On a tie the more recently used one wins.
        long gap = std::labs(e.value.width - width) + std::labs(e.value.height - height);
        if (!best || gap < bestGap) {
            best = &e.value;
            bestGap = gap;
        }
    }
    return best;
}

// Splicing moves the node itself, so the iterators in index_ and the pointers already handed out
// stay valid.
void ArtCache::Touch(std::list<Entry>::iterator it) { entries_.splice(entries_.begin(), entries_, it); }

void ArtCache::Evict() {
    // The last entry is the one unused for longest. One entry always stays, so the picture Keep
    // has just put in front survives even if it alone exceeds the limit.
    while (entries_.size() > 1 && bytes_ > kMaxBytes) {
        Entry& last = entries_.back();
        bytes_ -= static_cast<size_t>(last.value.width) * last.value.height * 4 * (last.value.pixels ? 2 : 1);
        // Turned copies go with their picture: their keys hold its texture address, which a later
        // texture could be given.
        for (auto it = turned_.begin(); it != turned_.end();) {
            if (std::get<0>(it->first) == last.value.texture) {
                SDL_DestroyTexture(it->second.texture);
                it = turned_.erase(it);
            } else {
                ++it;
            }
        }
        SDL_DestroyTexture(last.value.texture);
        if (last.value.pixels) SDL_FreeSurface(last.value.pixels);
        // The id is read from the entry itself, so the index is cleared before the entry is
        // removed.
        index_.erase(last.id);
        entries_.pop_back();
    }
}

}  // namespace engine
