/*
 * Turns skeleton JSON into SkeletonData records shared as const. Load asks a process-wide cache
 * first; on a miss it reads the text, has Parse check it, fills in path and name and stores the
 * result. Parse itself uses neither the cache nor the resources, so what it returns has no path or
 * name. Failures are not cached, so a later Load of the same path tries again.
 */
#include "engine/anim/skeleton_data.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "engine/io/json.h"
#include "engine/io/resources.h"
#include "engine/sys/log.h"

namespace engine {

namespace {

// The file as stored; members left out keep these defaults.
struct SkeletonFile {
    std::string sprite;
    std::string defaultSkin = "default";
    std::vector<std::string> skins;
    // Read as double so that Parse checks the range before it narrows the value to float.
    std::map<std::string, double> animations;
    ENGINE_FIELDS(sprite, defaultSkin, skins, animations)
};

std::unordered_map<std::string, std::shared_ptr<const SkeletonData>>& Cache() {
    static std::unordered_map<std::string, std::shared_ptr<const SkeletonData>> cache;
    return cache;
}

}  // namespace

std::optional<SkeletonData> SkeletonData::Parse(std::string_view json, std::string* error) {
    auto fail = [&](std::string why) -> std::optional<SkeletonData> {
        if (error) *error = std::move(why);
        return std::nullopt;
    };
    std::string parseError;
    auto file = json::Read<SkeletonFile>(json, &parseError);
    if (!file) return fail(parseError);

    SkeletonData data;
    data.sprite = std::move(file->sprite);
    data.defaultSkin = std::move(file->defaultSkin);
    for (auto& skin : file->skins) {
        if (skin.empty()) return fail("a skin has no name");
        // A repeated skin is dropped and the first keeps its place: a, b, a becomes a, b.
        if (!data.HasSkin(skin)) data.skins.push_back(std::move(skin));
    }
    // Must come before the default skin check: a file that names no default skin relies on
    // "default" being in the list. A file with only "red" ends up with "default", "red".
    if (!data.HasSkin("default")) data.skins.insert(data.skins.begin(), "default");
    if (!data.HasSkin(data.defaultSkin))
        return fail("default skin '" + data.defaultSkin + "' is not one of the skins");
    for (auto& [name, seconds] : file->animations) {
        if (name.empty()) return fail("an animation has no name");
        if (!std::isfinite(seconds) || seconds < 0 || seconds > 1e6)
            return fail("animation '" + name + "' has an invalid duration");
        data.animations[name] = static_cast<float>(seconds);
    }
    return data;
}

std::shared_ptr<const SkeletonData> SkeletonData::Load(std::string_view path) {
    // The root is part of the key, so after a change of root the same path is loaded afresh
    // instead of returning the other root's data.
    std::string key = Resources::Root() + '\n' + std::string(path);
    auto& cache = Cache();
    if (auto it = cache.find(key); it != cache.end()) return it->second;

    auto text = Resources::LoadText(path);
    if (!text) return nullptr;
    std::string error;
    auto data = Parse(*text, &error);
    if (!data) {
        Log::ErrorFormat("skeleton data '{0}' is not valid: {1}", path, error);
        return nullptr;
    }
    data->path = std::string(path);
    auto slash = data->path.find_last_of('/');
    data->name = slash == std::string::npos ? data->path : data->path.substr(slash + 1);
    auto shared = std::make_shared<const SkeletonData>(std::move(*data));
    cache.emplace(std::move(key), shared);
    return shared;
}

// Records already handed out stay valid, since their holders share ownership; the next Load builds
// a new one.
void SkeletonData::ClearCache() {
    Cache().clear();
}

bool SkeletonData::HasSkin(std::string_view skin) const {
    return std::find(skins.begin(), skins.end(), skin) != skins.end();
}

std::optional<float> SkeletonData::FindAnimation(std::string_view animation) const {
    auto it = animations.find(animation);
    if (it == animations.end()) return std::nullopt;
    return it->second;
}

}  // namespace engine
