#pragma once
// The three sprite atlases (panel icons, heroes and enemies, backgrounds) and the
// grey-out of images and buttons.
#include <string>
#include <string_view>
#include <vector>

#include "engine/io/json.h"
#include "engine/ui/widgets.h"
#include "game/foundation/singleton_behaviour.h"

namespace game {

// One picture of an atlas: its size, its SVG picture, and the shape and label
// a front end draws while it has no picture (or cannot read it).
struct Sprite {
    std::string name;
    int width = 0;
    int height = 0;
    std::string color;  // "#RRGGBB" or "#RRGGBBAA" of the shape
    std::string shape;  // "rect", "roundrect", "circle", "diamond" or "icon" (the label alone)
    std::string label;  // short text drawn on it
    std::string svg;    // its picture, an SVG file under the assets folder ("Art/..."); empty: the shape
    std::string caption;  // a name written on the picture (the label stands for the whole sprite)
    std::string captionAt;  // "bottom", "right" (of an icon at the left), else the middle
    ENGINE_FIELDS(name, width, height, color, shape, label, svg, caption, captionAt)
};

// A sprite catalogue, the resource "Atlas/<name>".
struct SpriteAtlas {
    std::string name;
    std::vector<Sprite> sprites;
    ENGINE_FIELDS(name, sprites)

    // The sprite of that name, nullptr when the atlas lacks it.
    const Sprite* GetSprite(std::string_view spriteName) const;
    // Reads "Atlas/<name>"; an empty atlas (logged) when missing or unreadable.
    static SpriteAtlas Load(const std::string& name);
};

class AtlasManager : public SingletonBehaviour<AtlasManager> {
public:
    // Set by the scene; an atlas left empty is loaded from "Atlas/UI", "Atlas/Role"
    // and "Atlas/Audit" when the service is created.
    SpriteAtlas Atlas_UI;
    SpriteAtlas Atlas_Role;
    SpriteAtlas Atlas_Audit;

    // nullptr for an empty name or one that the atlas lacks.
    const Sprite* GetSprite(std::string_view spriteName) const;
    const Sprite* GetRoleSprite(std::string_view spriteName) const;
    const Sprite* GetBgSprite(std::string_view spriteName) const;

    // Grey-out (the greyscale material) of one image; nothing for nullptr.
    static void SetImageGray(engine::Image* image);
    static void SetImageNormal(engine::Image* image);
    // Sets the button's interactable flag, then draws every active image at or below
    // it grey (disabled) or normal (enabled), the button's own image last.
    static void SetButtonEnable(engine::Button* button, bool enable);
    // The same grey-out below obj, leaving controls as they are.
    static void SetGameObjectInChildGray(engine::GameObject* obj, bool isGray);

protected:
    void OnSingletonAwake() override;
};

// Sets an image's sprite by name and, when asked, its size to the sprite's.
// A missing sprite leaves the image without one.
void SetSprite(engine::Image* image, const Sprite* sprite, bool nativeSize = false);

}  // namespace game
