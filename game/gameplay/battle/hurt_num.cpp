/*
 * Shows one damage number above a hit and takes it away when its clip ends. Init sets place and
 * text, then starts the clip and the tweens. The running tween writes only _rise and the alpha;
 * LateUpdate turns _rise into the text's position and pushes it back into the visible field. The
 * critical kind differs in text and clip, and through GetCri in starting size and duration.
 */
#include "game/gameplay/battle/hurt_num.h"

#include <algorithm>

#include "engine/anim/tween.h"
#include "engine/sys/random.h"
#include "engine/ui/widgets.h"
#include "game/gameplay/battle/battle_field_layout.h"
#include "game/foundation/localization_manager.h"
#include "game/foundation/utils.h"

namespace game {

glm::vec2 HurtNum::InkSize(const std::string& text, int fontSize) {
    float width = 0;
    for (unsigned char c : text) {
        // UTF-8 continuation bytes look like 10xxxxxx, so a letter of several bytes is counted
        // once, by its first byte.
        if ((c & 0xC0) == 0x80) continue;  // inside a letter of several bytes
        width += static_cast<float>(fontSize) * (c < 0x80 ? 0.6f : 1.f);
    }
    // "12" at font size 30 gives 2 x 18 + 4 = 40 wide and 34 high.
    return {width + 4.f, static_cast<float>(fontSize) + 4.f};
}

engine::Transform::Rect HurtNum::Span() const {
    if (!HurtText) return {glm::vec2(transform().position()), glm::vec2(transform().position())};
    glm::vec2 half = InkSize(HurtText->text, HurtText->fontSize) * 0.5f;
    glm::vec2 at = HurtText->transform().position();
    // Only the rise still to come is added on top: with _rise at 10 that is 26 more units, at the
    // end none.
    return {at - half, at + glm::vec2(half.x, half.y + std::max(0.f, RiseDistance - _rise))};
}

void HurtNum::Init(int64_t damage, glm::vec3 position) {
    transform().localPosition = position + glm::vec3(0.f, RiseOffset, 0.f);
    // The text is set before the object is shown, so a reused number does not appear with its old
    // value.
    SetHurtText(damage);
    gameObject()->SetActive(true);
    PlayAnimation();
    StartMotion();
}

void HurtNum::StartMotion() {
    if (!HurtText) return;
    engine::GameObject* text = HurtText->gameObject();
    _rise = 0;
    HurtText->color.a = 1.f;
    text->transform().localScale = glm::vec3(GetCri() ? 1.5f : 1.2f);
    engine::Tweens::Scale(text, glm::vec3(1.f), 0.18f, engine::Ease::OutBack);
    // The tween holds a reference that it checks on each step, since the number may be gone before
    // the tween ends.
    engine::Ref<HurtNum> self = ref<HurtNum>();
    float seconds = GetCri() ? 0.9f : 0.7f;
    engine::Tweens::Run(
        gameObject(), seconds,
        [self](float k) {
            HurtNum* num = self.get();
            if (!num || !num->HurtText) return;
            // At k = 0.8 the text stands 28.8 units up with alpha 0.5.
            num->_rise = RiseDistance * k;
            // Fully there for most of the way, then fading out.
            num->HurtText->color.a = k < 0.6f ? 1.f : std::max(0.f, 1.f - (k - 0.6f) / 0.4f);
        },
        engine::Ease::OutQuad);
}

glm::vec2 HurtNum::ShiftInside(const engine::Transform::Rect& r) const {
    // The nearest masked ancestor is the field the number is seen in.
    const engine::GameObject* field = gameObject()->parent();
    while (field && !field->GetComponent<engine::RectMask>()) field = field->parent();
    if (!field) return glm::vec2(0.f);
    engine::Transform::Rect inside = field->transform().WorldRect();
    // Not under the hub's button columns either, where they cover the field.
    float middle = inside.center().x;
    inside.min.x = std::max(inside.min.x, middle - BattleFieldShape::ClearHalfWidth);
    inside.max.x = std::min(inside.max.x, middle + BattleFieldShape::ClearHalfWidth);
    glm::vec2 shift{0.f};
    for (int axis = 0; axis < 2; ++axis) {
        // A box larger than the field on this axis cannot fit, so it is left alone there. For one
        // that fits, at most one of the two sides below sticks out.
        if (r.max[axis] - r.min[axis] > inside.max[axis] - inside.min[axis]) continue;
        if (r.min[axis] < inside.min[axis]) shift[axis] = inside.min[axis] - r.min[axis];
        if (r.max[axis] > inside.max[axis]) shift[axis] = inside.max[axis] - r.max[axis];
    }
    return shift;
}

void HurtNum::LateUpdate() {
    if (!HurtText) return;
    engine::Transform& t = HurtText->transform();
    // Back to the unshifted place before measuring; measured from last frame's shifted place, the
    // box would seem to fit and the text would jump back out.
    t.localPosition = glm::vec3(0.f, _rise, 0.f);
    glm::vec2 shift = ShiftInside(t.WorldRect());
    glm::vec3 scale = transform().lossyScale();  // localPosition is in the number's space
    // A world shift of 10 under a scale of 2 is a local move of 5. A zero scale is skipped, as it
    // cannot be divided by.
    if (scale.x != 0.f && scale.y != 0.f) t.localPosition += glm::vec3(shift.x / scale.x, shift.y / scale.y, 0.f);
}

void HurtNum::SetHurtText(int64_t damage) {
    if (HurtText) HurtText->text = Utils::GetString(static_cast<float>(damage));
}

void HurtNum::PlayAnimation() {
    if (HurtAnimation)
        HurtAnimation->Play(engine::Random::Range(0, 2) == 0 ? "hurtNum1" : "hurtNum2");
}

bool HurtNum::CanUse() const {
    // A number without an animation counts as finished, so its next Update hides it.
    return !HurtAnimation || !HurtAnimation->isPlaying();
}

void HurtNum::Update() {
    if (CanUse()) gameObject()->SetActive(false);
}

void CirHurtNum::SetHurtText(int64_t damage) {
    if (!HurtText) return;
    std::string number = Utils::GetString(static_cast<float>(damage));
    LocalizationManager* lang = LocalizationManager::Instance();
    HurtText->text = lang ? lang->GetStringFormat("criticalHurt", number) : number;
}

void CirHurtNum::PlayAnimation() {
    if (HurtAnimation) HurtAnimation->Play("CriHurt");
}

}  // namespace game
