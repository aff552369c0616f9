/*
 * Hooks up click reporting for the buttons that exist under a panel or row when it wakes, and runs
 * delayed calls as routines of the panel.
 */
#include "game/ui/ui_base.h"

#include "game/ui/ui_manager.h"

namespace game {

namespace {
engine::Routine DelayCall(std::function<void()> call, float time) {
    co_await engine::WaitSeconds(time);
    if (call) call();
}
}  // namespace

void UIBase::Awake() { UIManager::AddEventButton(gameObject(), gameObject()->name()); }

void UIBase::DelayRun(std::function<void()> call, float time) { StartRoutine(DelayCall(std::move(call), time)); }

void UIItemBase::Awake() { UIManager::AddEventButton(gameObject(), gameObject()->name()); }

}  // namespace game
