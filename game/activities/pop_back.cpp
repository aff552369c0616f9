#include "game/activities/pop_back.h"

#include "game/rewards/reward_support.h"

namespace game {

void PopBack::AddState(engine::Animator* anima) {
    if (anima) anima->AddState(State, Seconds);
}

void PopBack::Close(UIBase* panel, engine::ScrollRect* scroll, engine::Animator* anima) {
    if (_closing || !panel) return;
    _closing = true;
    if (scroll) scroll->SetEnabled(false);
    if (anima && anima->HasState(State)) anima->Play(State);
    // The delay runs on the panel: when something else hides it first, the
    // close is dropped with it.
    panel->DelayRun(
        [panel] {
            if (rewards::IsCurrent(panel)) rewards::CloseUI();
        },
        Seconds);
}

}  // namespace game
