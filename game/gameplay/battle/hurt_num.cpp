#include "game/gameplay/battle/hurt_num.h"

#include "engine/sys/random.h"
#include "game/foundation/localization_manager.h"
#include "game/foundation/utils.h"

namespace game {

void HurtNum::Init(int64_t damage, glm::vec3 position) {
    transform().localPosition = position + glm::vec3(0.f, 50.f, 0.f);
    SetHurtText(damage);
    gameObject()->SetActive(true);
    PlayAnimation();
}

void HurtNum::SetHurtText(int64_t damage) {
    if (HurtText) HurtText->text = Utils::GetString(static_cast<float>(damage));
}

void HurtNum::PlayAnimation() {
    if (HurtAnimation)
        HurtAnimation->Play(engine::Random::Range(0, 2) == 0 ? "hurtNum1" : "hurtNum2");
}

bool HurtNum::CanUse() const {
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
