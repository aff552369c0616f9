// The moments a player expects to hear: a refusal, a reward (cash and the
// rest), a won level, a buy without energy, each with its own clip rather
// than only the button's click.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio.h"
#include "game/gameplay/battle/battle_manager.h"
#include "game/gameplay/grid/package_grid.h"
#include "game/rewards/reward_types.h"
#include "game/ui/tips_view.h"
#include "tests/game/hub/hub_fixture.h"

namespace {

using namespace game;

// Stands in for the audio output and notes clip names. Both ways of playing go into the same list,
// so a test need not know which one a moment uses.
class ClipLog : public engine::AudioBackend {
public:
    std::vector<std::string> played;
    void OnPlay(const engine::AudioSource&, const engine::AudioClip& clip) override { played.push_back(clip.name); }
    void OnPlayOneShot(const engine::AudioSource&, const engine::AudioClip& clip, float) override {
        played.push_back(clip.name);
    }
};

class SoundsTest : public hubtest::HubFixture {};

TEST_F(SoundsTest, EachMomentPlaysItsClip) {
    auto log = std::make_shared<ClipLog>();
    engine::Audio::SetBackend(log);
    const struct {
        const char* moment;
        std::function<void()> act;
        const char* clip;
    } cases[] = {
        {"a refusal's tip", [] { TipsView::Instance()->Show("金币不足"); }, "fail"},
        {"a cash reward", [] { UIManager::Instance()->ShowUI("ui_reward", {ERewardType::Money, 30, false}); }, "money"},
        {"a gold reward", [] { UIManager::Instance()->ShowUI("ui_reward", {ERewardType::Gold, 30, false}); }, "get"},
        {"a won level", [] { BattleManager::Instance()->GameSuccess(); }, "success"},
        {"a buy without energy", [] {
             // With no energy left the buy is refused, which is what should sound the warning.
             DataManager::Instance()->PlayerData().Energy = 0;
             PackageGrid::Instance()->OnClickBuyBtn();
         }, "warning"},
    };
    for (const auto& c : cases) {
        ui()->ReturnHome();
        world.Step();
        // Cleared after the return home and a frame, so sounds from the previous case are not
        // counted for this one.
        log->played.clear();
        c.act();
        world.Step();
        // Looks for the clip anywhere in the list, as other sounds may play alongside it.
        EXPECT_NE(std::find(log->played.begin(), log->played.end(), c.clip), log->played.end())
            << c.moment << " played: " << testing::PrintToString(log->played);
    }
    // The backend is shared by the whole process, so it is taken out again before the next test.
    engine::Audio::SetBackend(nullptr);
}

}  // namespace
