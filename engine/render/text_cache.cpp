#include "engine/render/text_cache.h"

#include "engine/render/draw_list.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#include "engine/sys/log.h"

namespace engine {
namespace {

// Everything but the size; the wrap width as a share of the size, so that a
// text wrapped in a box that scales with it finds its other sizes.
std::string BaseOf(const TextKey& k) {
    // In sixteenths of the size: a wrap of 300 at size 30 and one of 600 at size 60 both give 160
    // and share a base. 0 means no wrap width.
    long wrapPerSize = k.wrapWidth > 0 ? std::lround(k.wrapWidth * 16.0 / std::max(k.pixelSize, 1)) : 0;
    // The text goes last because it may itself contain the separator; the fields before it cannot.
    return std::string(k.bold ? "b" : "r") + '|' + std::to_string(wrapPerSize) + '|' + std::to_string(k.align) + '|' +
           std::to_string(k.rgb) + '|' + k.text;
}

// Holds the exact wrap width, unlike the base: at size 64, wraps of 300 and 301 share a base but
// are two entries, since their lines may break differently.
std::string IdOf(const TextKey& k) {
    return std::to_string(k.pixelSize) + '|' + (k.bold ? 'b' : 'r') + '|' + std::to_string(k.wrapWidth) + '|' +
           std::to_string(k.align) + '|' + std::to_string(k.rgb) + '|' + k.text;
}

// Runs on either thread, each with its own font. Size, style and alignment stay set on a font, so
// all three are set again for each text.
SDL_Surface* Draw(TTF_Font* font, const TextKey& key) {
    TTF_SetFontSize(font, std::clamp(key.pixelSize, 4, 400));
    TTF_SetFontStyle(font, key.bold ? TTF_STYLE_BOLD : TTF_STYLE_NORMAL);
    TTF_SetFontWrappedAlign(font, key.align);
    SDL_Color ink{static_cast<Uint8>(key.rgb >> 16), static_cast<Uint8>(key.rgb >> 8), static_cast<Uint8>(key.rgb), 255};
    // A negative width is raised to 0 first, or the unsigned cast would turn it into a huge one.
    return TTF_RenderUTF8_Blended_Wrapped(font, key.text.c_str(), ink, static_cast<Uint32>(std::max(0, key.wrapWidth)));
}

}  // namespace

// Each failure leaves font_ null, so ready() is false and Get returns nullptr, while the rest of
// the cache stays usable. The opening size of 28 does not matter, as Draw sets its own.
TextCache::TextCache(SDL_Renderer* renderer, const std::string& fontPath) : renderer_(renderer), fontPath_(fontPath) {
    if (TTF_Init() != 0) {
        Log::ErrorFormat("render: SDL_ttf does not start: {0}", std::string(TTF_GetError()));
        return;
    }
    ttfStarted_ = true;
    if (fontPath.empty()) {
        Log::Error("render: no font found; texts are not drawn (install fonts-wqy-microhei)");
        return;
    }
    font_ = TTF_OpenFontIndex(fontPath.c_str(), 28, 0);
    if (!font_) {
        Log::ErrorFormat("render: cannot open font {0}: {1}", fontPath, std::string(TTF_GetError()));
        return;
    }
    TTF_SetFontHinting(font_, TTF_HINTING_LIGHT);
}

// The renderer must still exist here, because SDL frees a renderer's textures along with it.
TextCache::~TextCache() {
    worker_.reset();  // before the worker's font closes
    for (auto& e : entries_) {
        SDL_DestroyTexture(e.value.texture);
        if (e.value.pixels) SDL_FreeSurface(e.value.pixels);
    }
    if (workerFont_) TTF_CloseFont(workerFont_);
    if (font_) TTF_CloseFont(font_);
    if (ttfStarted_) TTF_Quit();
}

void TextCache::SetWorker(bool on) {
    if (on && !worker_ && font_) {
        workerFont_ = TTF_OpenFontIndex(fontPath_.c_str(), 28, 0);
        // Without a second font there is no worker, and texts go on being drawn inside the frame.
        if (!workerFont_) return;
        TTF_SetFontHinting(workerFont_, TTF_HINTING_LIGHT);
        worker_ = std::make_unique<RasterWorker>();
    }
    if (!on && worker_) {
        // Texts already posted are taken in first; the thread then ends before the font it uses is
        // closed.
        Settle();
        worker_.reset();
        TTF_CloseFont(workerFont_);
        workerFont_ = nullptr;
    }
}

void TextCache::BeginFrame() {
    ++frame_;
    spentUs_ = 0;
    if (!worker_) return;
    for (Raster& done : worker_->TakeDone()) TakeIn(done);
}

void TextCache::Settle() {
    if (!worker_) return;
    worker_->WaitIdle();
    for (Raster& done : worker_->TakeDone()) TakeIn(done);
}

// Takes over the surface: Keep receives it, or it is freed when the id is no longer awaited or is
// already cached.
void TextCache::TakeIn(Raster& done) {
    auto it = coming_.find(done.id);
    if (it != coming_.end() && done.surface && !index_.count(done.id))
        Keep(done.id, it->second.first, it->second.second, done.surface);
    else if (done.surface)
        SDL_FreeSurface(done.surface);
    // Erased only now, as Keep was given references into this element. A text that failed to draw
    // is removed too, so a later Get can post it again.
    if (it != coming_.end()) coming_.erase(it);
}

const TextTexture* TextCache::Get(const TextKey& key, bool* coming) {
    if (coming) *coming = false;
    if (!font_ || key.text.empty()) return nullptr;
    std::string id = IdOf(key);
    if (auto it = index_.find(id); it != index_.end()) {
        // Moving the node to the front leaves iterators valid, so index_ and sizes_ need no
        // update.
        entries_.splice(entries_.begin(), entries_, it->second);
        return &it->second->value;
    }
    std::string base = BaseOf(key);
    auto drawNow = [&]() -> const TextTexture* {
        SDL_Surface* surface = Draw(font_, key);
        if (!surface) return nullptr;
        return Keep(id, base, key.pixelSize, surface);
    };
    if (!worker_) return drawNow();
    // The nearest size stands in; the asked one is drawn when the nearest is
    // far from it or the size was asked for on the frame before too.
    const TextTexture* near = Nearest(base, key.pixelSize);
    // The budget is checked before drawing, so the last text may run past it. A text the worker
    // already has is not drawn a second time.
    if (!near && spentUs_ < budgetUs_ && !coming_.count(id)) {
        auto began = std::chrono::steady_clock::now();
        const TextTexture* made = drawNow();
        spentUs_ += std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - began).count();
        return made;
    }
    bool close = near && near->pixelSize * 5 >= key.pixelSize * 4 && near->pixelSize * 4 <= key.pixelSize * 5;
    auto [at, fresh] = asked_.try_emplace(id, frame_);
    // True when the same id was also asked for on the frame before: asked on frames 10 and 11, it
    // counts as steady on 11.
    bool steady = !fresh && at->second == frame_ - 1;
    at->second = frame_;
    // Ids last asked for before the previous frame can no longer count as steady, so dropping them
    // loses nothing.
    if (asked_.size() > 8192) std::erase_if(asked_, [&](const auto& a) { return a.second < frame_ - 1; });
    if (!close || steady) {
        // The emplace succeeds only for an id not yet on its way, so a text is posted once however
        // often it is asked for.
        if (coming_.emplace(id, std::make_pair(base, key.pixelSize)).second) {
            TTF_Font* font = workerFont_;
            // Captures copies of the font pointer and the key, since the caller's key may be gone
            // when the worker runs.
            worker_->Post(id, [font, key] {
                Raster r;
                r.surface = Draw(font, key);
                return r;
            });
        }
    }
    if (!near && coming) *coming = true;
    return near;
}

// Compares by pixel distance: asked for 30 with 24 and 40 made, it picks 24. Returns nullptr when
// no size of the text is cached.
const TextTexture* TextCache::Nearest(const std::string& base, int pixelSize) {
    const TextTexture* best = nullptr;
    auto [from, to] = sizes_.equal_range(base);
    for (auto it = from; it != to; ++it) {
        const TextTexture& t = it->second->value;
        if (!best || std::abs(t.pixelSize - pixelSize) < std::abs(best->pixelSize - pixelSize)) best = &t;
    }
    return best;
}

const TextTexture* TextCache::Keep(const std::string& id, const std::string& base, int pixelSize,
                                   SDL_Surface* surface) {
    SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer_, surface);
    // Read now, because the surface may be freed just below.
    int width = surface->w, height = surface->h;
    // The surface itself is kept as the pixels where they are kept.
    SDL_Surface* pixels = keepPixels_ && texture && surface->format->format == SDL_PIXELFORMAT_ARGB8888 ? surface : nullptr;
    if (!pixels) SDL_FreeSurface(surface);
    if (!texture) return nullptr;
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
    TextTexture value{texture, width, height, NewTextureSerial(), pixelSize, pixels};
    entries_.push_front(Entry{id, base, value});
    index_[id] = entries_.begin();
    sizes_.emplace(base, entries_.begin());
    ++made_;
    // Four bytes a pixel, counted twice when the surface is kept as well: 200 x 30 is 24000 bytes,
    // or 48000 with pixels. Evict must subtract by the same formula.
    bytes_ += static_cast<size_t>(value.width) * value.height * 4 * (pixels ? 2 : 1);
    Evict();
    return &entries_.front().value;
}

void TextCache::Evict() {
    // The newest entry stays even when it alone is over the byte bound.
    while (entries_.size() > 1 && (entries_.size() > kMaxEntries || bytes_ > kMaxBytes)) {
        Entry& last = entries_.back();
        bytes_ -= static_cast<size_t>(last.value.width) * last.value.height * 4 * (last.value.pixels ? 2 : 1);
        SDL_DestroyTexture(last.value.texture);
        if (last.value.pixels) SDL_FreeSurface(last.value.pixels);
        // Other sizes of the text share this base, so only the element that points at this very
        // entry is removed.
        auto [from, to] = sizes_.equal_range(last.base);
        for (auto it = from; it != to; ++it)
            if (&*it->second == &last) {
                sizes_.erase(it);
                break;
            }
        // Both maps let go of the entry before it is popped, since last.id lives inside it.
        index_.erase(last.id);
        entries_.pop_back();
    }
}

}  // namespace engine
