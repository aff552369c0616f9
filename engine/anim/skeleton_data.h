#pragma once
// Skeleton data: what the skeletal animation stand-in knows of a skeleton,
// read from a JSON resource:
//
//     {
//       "sprite": "hero1",                  picture a front end draws for it
//       "defaultSkin": "default",           skin used when none is chosen
//       "skins": ["default", "pear_yellow"],
//       "animations": {"idle": 1.0, "attack": 0.4}   name -> seconds
//     }
//
// Every member may be left out. The skin "default" always exists; the default
// skin must be one of the skins; durations are finite and not negative.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class SkeletonData {
public:
    std::string path;  // resource path it was loaded from
    std::string name;  // last part of the path ("hero1_SkeletonData")
    std::string sprite;
    std::string defaultSkin = "default";
    std::vector<std::string> skins;  // in file order, "default" included
    std::map<std::string, float, std::less<>> animations;

    // The loaded data of a resource path, shared and cached by path (under the
    // current resource root). Nothing when the resource does not exist; a
    // resource that is not valid skeleton data logs an error and gives nothing.
    static std::shared_ptr<const SkeletonData> Load(std::string_view path);
    // Parses skeleton JSON; nothing, with the reason in error, when it is not valid.
    static std::optional<SkeletonData> Parse(std::string_view json, std::string* error = nullptr);
    static void ClearCache();

    bool HasSkin(std::string_view skin) const;
    bool HasAnimation(std::string_view animation) const { return animations.contains(animation); }
    // Seconds of the animation, nothing when the skeleton has none of that name.
    std::optional<float> FindAnimation(std::string_view animation) const;
};

}  // namespace engine
