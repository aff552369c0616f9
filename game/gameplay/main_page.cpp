/*
 * Runs arrival before GenerateFlyRed returns, so callers must be ready for the callback mid-call.
 */
#include "game/gameplay/main_page.h"

namespace game {

void MainPage::GenerateFlyRed(glm::vec3, std::function<void()> arrival) {
    if (arrival) arrival();
}

void MainPage::ShowJumpMoney(int64_t, EGetMoneyType, bool) {}

void MainPage::SetStageText() {}

}  // namespace game
