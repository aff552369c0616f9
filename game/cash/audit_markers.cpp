#include "game/cash/audit_markers.h"

#include "game/foundation/atlas_manager.h"
#include "game/rewards/reward_support.h"

namespace game {

void AuditHide::Start() {
    gameObject()->SetActive(!rewards::InAudit());
}

void AuditImage::Awake() {
    Image = gameObject()->GetComponent<engine::Image>();
}

void AuditImage::Start() {
    rewards::SetUISprite(Image, rewards::InAudit() ? AuditSpriteName : NormalSpriteName, false);
}

void AuditSprite::Awake() {
    image = gameObject()->GetComponent<engine::Image>();
}

void AuditSprite::Start() {
    // Outside audit mode only NormalHide counts; sprite, position and parent stay as the scene has
    // them.
    if (!rewards::InAudit()) {
        gameObject()->SetActive(!NormalHide);
        return;
    }
    if (image && !SpriteName.empty()) {
        auto* atlas = AtlasManager::Instance();
        const Sprite* sprite = nullptr;
        if (atlas)
            sprite = SpriteType == EAuditSpriteType::Bg ? atlas->GetBgSprite(SpriteName)
                                                         : atlas->GetSprite(SpriteName);
        SetSprite(image, sprite, true);
    }
    gameObject()->SetActive(!Hide);
    if (MoveTo) transform().SetPosition(MoveTo->transform().position());
    if (ChangeParent) {
        // Changing the parent may shift the object, so its world position, after any move to
        // MoveTo, is saved and put back.
        glm::vec3 world = transform().position();
        gameObject()->SetParent(ChangeParent);
        transform().SetPosition(world);
    }
}

}  // namespace game
