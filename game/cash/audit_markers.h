#pragma once
// Markers that dress a scene object for store review (audit mode): each
// decides once, on its object's first update, from the audit flag settled at
// boot. AuditHide shows its object only outside audit mode; AuditImage swaps a
// red-packet icon for a diamond; AuditSprite gives another sprite, visibility,
// position and parent in audit mode.
#include <string>

#include "engine/core/object.h"
#include "engine/ui/widgets.h"

namespace game {

class AuditHide : public engine::Component {
public:
    void Start() override;
};

class AuditImage : public engine::Component {
public:
    static constexpr const char* AuditSpriteName = "ui_icon1_zuanshi";
    static constexpr const char* NormalSpriteName = "ui_icon_hongbao";

    engine::Image* Image = nullptr;  // the image of the same object

    void Awake() override;
    void Start() override;
};

class AuditSprite : public engine::Component {
public:
    enum class EAuditSpriteType { Normal = 0, Bg = 1 };

    std::string SpriteName;
    EAuditSpriteType SpriteType = EAuditSpriteType::Normal;
    bool Hide = false;        // hidden in audit mode
    bool NormalHide = false;  // hidden outside audit mode
    engine::GameObject* MoveTo = nullptr;
    engine::GameObject* ChangeParent = nullptr;
    engine::Image* image = nullptr;  // the image of the same object, if any

    void Awake() override;
    void Start() override;
};

}  // namespace game
