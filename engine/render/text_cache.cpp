/*
 * Renders strings with one shared font and keeps the textures in a list ordered by use, with a map
 * from key string to list position. Get moves a hit to the front; a miss is rendered, inserted
 * there and followed by Evict, which trims from the back. The list, the map and bytes_ must change
 * together. A returned pointer lasts only until its entry is evicted, which a later miss may do.
 */
#include "engine/render/text_cache.h"

#include "engine/render/draw_list.h"

#include <algorithm>

#include "engine/sys/log.h"

namespace engine {
namespace {

std::string IdOf(const TextKey& k) {
    // The text comes last because it may contain the separator itself; the fields before it
    // cannot, so different keys never share an id.
    return std::to_string(k.pixelSize) + '|' + (k.bold ? 'b' : 'r') + '|' + std::to_string(k.wrapWidth) + '|' +
           std::to_string(k.align) + '|' + std::to_string(k.rgb) + '|' + k.text;
}

}  // namespace

TextCache::TextCache(SDL_Renderer* renderer, const std::string& fontPath) : renderer_(renderer) {
    if (TTF_Init() != 0) {
        Log::ErrorFormat("render: SDL_ttf does not start: {0}", std::string(TTF_GetError()));
        return;
    }
    // Noted apart from font_, so that the destructor shuts SDL_ttf down even when no font could be
    // opened.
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

TextCache::~TextCache() {
    for (auto& e : entries_) SDL_DestroyTexture(e.value.texture);
    if (font_) TTF_CloseFont(font_);
    if (ttfStarted_) TTF_Quit();
}

const TextTexture* TextCache::Get(const TextKey& key) {
    if (!font_ || key.text.empty()) return nullptr;
    std::string id = IdOf(key);
    if (auto it = index_.find(id); it != index_.end()) {
        // Splicing moves the node without invalidating its iterator, so the index needs no update.
        entries_.splice(entries_.begin(), entries_, it->second);
        return &it->second->value;
    }
    // The font is shared between keys, so size, style and alignment are set again before each
    // rendering.
    TTF_SetFontSize(font_, std::clamp(key.pixelSize, 4, 400));
    TTF_SetFontStyle(font_, key.bold ? TTF_STYLE_BOLD : TTF_STYLE_NORMAL);
    TTF_SetFontWrappedAlign(font_, key.align);
    SDL_Color ink{static_cast<Uint8>(key.rgb >> 16), static_cast<Uint8>(key.rgb >> 8), static_cast<Uint8>(key.rgb), 255};
    SDL_Surface* surface = TTF_RenderUTF8_Blended_Wrapped(font_, key.text.c_str(), ink,
                                                          static_cast<Uint32>(std::max(0, key.wrapWidth)));
    if (!surface) return nullptr;
    SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer_, surface);
    TextTexture value{texture, surface->w, surface->h, NewTextureSerial()};
    SDL_FreeSurface(surface);
    if (!texture) return nullptr;
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    entries_.push_front(Entry{id, value});
    index_[id] = entries_.begin();
    // Counted at 4 bytes a pixel: a 200 by 50 text adds 40,000. Evict must subtract by the same
    // formula.
    bytes_ += static_cast<size_t>(value.width) * value.height * 4;
    Evict();
    return &entries_.front().value;
}

void TextCache::Evict() {
    // The newest entry stays even when it alone is over the byte bound.
    while (entries_.size() > 1 && (entries_.size() > kMaxEntries || bytes_ > kMaxBytes)) {
        // A reference into the node, so the id and texture are used before pop_back destroys it.
        Entry& last = entries_.back();
        bytes_ -= static_cast<size_t>(last.value.width) * last.value.height * 4;
        SDL_DestroyTexture(last.value.texture);
        index_.erase(last.id);
        entries_.pop_back();
    }
}

}  // namespace engine
