/*
 * Loads three sprite catalogues, finds sprites in them by name, and sets the picture and grey
 * state of UI images. OnSingletonAwake fills the atlases that were not set before, and each getter
 * then searches one of them. The pointers returned lead into an atlas's sprite vector, so
 * replacing or resizing it can leave them dangling.
 */
#include "game/foundation/atlas_manager.h"

#include "engine/io/resources.h"
#include "engine/sys/log.h"

namespace game {

const Sprite* SpriteAtlas::GetSprite(std::string_view spriteName) const {
    if (spriteName.empty()) return nullptr;
    // A linear search; of two sprites with the same name the first wins.
    for (const Sprite& s : sprites)
        if (s.name == spriteName) return &s;
    return nullptr;
}

SpriteAtlas SpriteAtlas::Load(const std::string& name) {
    std::optional<std::string> text = engine::Resources::LoadText("Atlas/" + name);
    std::optional<SpriteAtlas> atlas;
    std::string error = "not found";
    if (text) atlas = engine::json::Read<SpriteAtlas>(*text, &error);
    if (!atlas) {
        engine::Log::Error("atlas Atlas/" + name + " not loaded: " + error);
        // Lookups in the empty atlas give nullptr, so a failed load needs no special case later.
        atlas = SpriteAtlas{};
    }
    // The name also marks an atlas as set for OnSingletonAwake, so even an empty one gets it.
    if (atlas->name.empty()) atlas->name = name;
    return *atlas;
}

void AtlasManager::OnSingletonAwake() {
    // The name decides, not the sprites: an atlas set with sprites but no name is replaced.
    if (Atlas_UI.name.empty()) Atlas_UI = SpriteAtlas::Load("UI");
    if (Atlas_Role.name.empty()) Atlas_Role = SpriteAtlas::Load("Role");
    if (Atlas_Audit.name.empty()) Atlas_Audit = SpriteAtlas::Load("Audit");
}

const Sprite* AtlasManager::GetSprite(std::string_view spriteName) const {
    return Atlas_UI.GetSprite(spriteName);
}
const Sprite* AtlasManager::GetRoleSprite(std::string_view spriteName) const {
    return Atlas_Role.GetSprite(spriteName);
}
const Sprite* AtlasManager::GetBgSprite(std::string_view spriteName) const {
    return Atlas_Audit.GetSprite(spriteName);
}

void AtlasManager::SetImageGray(engine::Image* image) {
    if (image) image->gray = true;
}

void AtlasManager::SetImageNormal(engine::Image* image) {
    if (image) image->gray = false;
}

void AtlasManager::SetButtonEnable(engine::Button* button, bool enable) {
    if (!button) return;
    button->interactable = enable;
    // Enabled again, a button the player cannot use now keeps that look.
    SetGameObjectInChildGray(button->gameObject(), !enable || button->unusable);
}

void AtlasManager::SetGameObjectInChildGray(engine::GameObject* obj, bool isGray) {
    if (!obj) return;
    for (engine::Image* image : obj->GetComponentsInChildren<engine::Image>()) image->gray = isGray;
    engine::Image* own = obj->GetComponent<engine::Image>();
    isGray ? SetImageGray(own) : SetImageNormal(own);
}

void SetSprite(engine::Image* image, const Sprite* sprite, bool nativeSize) {
    if (!image) return;
    // The image keeps a copy of the name, not the pointer. Without a sprite the name is cleared
    // and the size stays.
    image->sprite = sprite ? sprite->name : std::string();
    if (sprite && nativeSize)
        image->transform().size = {static_cast<float>(sprite->width),
                                   static_cast<float>(sprite->height)};
}

}  // namespace game
