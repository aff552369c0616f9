/*
 * Translates catalogue sprites into the looks the renderer draws and finds them by name.
 * LookUpSprite goes through Looks, which fills a static map from the atlases on first use, and
 * LookOf converts each entry with the help of ParseHexColor and ArtPath. Unreadable values fall
 * back to defaults instead of failing. The map has no lock.
 */
#include "game/scenes/sprite_looks.h"

#include <algorithm>
#include <map>
#include <string>

#include "engine/io/resources.h"
#include "game/app_entry.h"

namespace game {
namespace {

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

struct Catalogue {
    std::string root;  // the assets folder it was read from
    std::map<std::string, engine::SpriteLook, std::less<>> looks;
};

const Catalogue& Looks() {
    static Catalogue cat;
    std::string root = engine::Resources::Root();
    // Reloads when the assets folder changes, and tries again on each call while the map is still
    // empty.
    if (cat.root != root || cat.looks.empty()) {
        cat.root = root;
        cat.looks.clear();
        // emplace keeps the first entry of a name, so UI wins over Role, and Role over Audit.
        for (const char* name : {"UI", "Role", "Audit"})
            for (const Sprite& s : SpriteAtlas::Load(name).sprites) cat.looks.emplace(s.name, LookOf(s));
    }
    return cat;
}

}  // namespace

std::string ArtPath(std::string_view svg) {
    if (svg.empty() || svg.front() == '/' || svg.find('\\') != std::string_view::npos) return {};
    for (size_t at = 0; at <= svg.size();) {
        size_t next = std::min(svg.find('/', at), svg.size());
        // Compares whole path parts: "a/../b" is refused, while "a..b" passes.
        if (svg.substr(at, next - at) == "..") return {};
        at = next + 1;
    }
    return engine::Resources::Root() + "/" + std::string(svg);
}

std::optional<glm::vec4> ParseHexColor(std::string_view text) {
    // Lengths of 7 or 9 leave full digit pairs after '#', so text[i + 1] below stays in range.
    if (text.empty() || text[0] != '#' || (text.size() != 7 && text.size() != 9)) return std::nullopt;
    // Alpha stays 1 for the six-digit form: "#FF8000" gives 1, 128/255 (about 0.5), 0 and 1.
    float channel[4] = {1, 1, 1, 1};
    for (size_t i = 1, k = 0; i < text.size(); i += 2, ++k) {
        int hi = HexDigit(text[i]), lo = HexDigit(text[i + 1]);
        if (hi < 0 || lo < 0) return std::nullopt;
        channel[k] = static_cast<float>(hi * 16 + lo) / 255.f;
    }
    return glm::vec4(channel[0], channel[1], channel[2], channel[3]);
}

engine::SpriteLook LookOf(const Sprite& sprite) {
    using Shape = engine::SpriteLook::Shape;
    engine::SpriteLook look;
    look.color = ParseHexColor(sprite.color).value_or(glm::vec4(1.f));
    // An unknown shape name becomes a plain rectangle.
    look.shape = sprite.shape == "circle"      ? Shape::Circle
                 : sprite.shape == "roundrect" ? Shape::RoundRect
                 : sprite.shape == "diamond"   ? Shape::Diamond
                 : sprite.shape == "icon"      ? Shape::Icon
                                               : Shape::Rect;
    look.label = sprite.label;
    look.size = {static_cast<float>(sprite.width), static_cast<float>(sprite.height)};
    look.art = ArtPath(sprite.svg);
    look.caption = sprite.caption;
    look.captionAt = sprite.captionAt == "bottom"  ? engine::SpriteLook::Place::Bottom
                     : sprite.captionAt == "right" ? engine::SpriteLook::Place::Right
                                                   : engine::SpriteLook::Place::Centre;
    return look;
}

std::optional<engine::SpriteLook> LookUpSprite(const std::string& name) {
    const Catalogue& cat = Looks();
    auto it = cat.looks.find(name);
    if (it == cat.looks.end()) return std::nullopt;
    // Returns a copy, so the result outlives a later reload of the map.
    return it->second;
}

}  // namespace game
