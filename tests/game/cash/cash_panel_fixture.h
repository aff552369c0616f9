#pragma once
// The main scene on the desktop host and the dev services over loopback, with a
// withdrawal table that the game and the server share, a player who has bound
// WeChat, and helpers for the cash panels.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "devservices/ledger.h"
#include "engine/io/prefs.h"
#include "game/data/data_manager.h"
#include "game/foundation/table_manager.h"
#include "game/foundation/tables/config_tbl.h"
#include "game/foundation/tables/with_draw_tbl.h"
#include "game/gameplay/battle/battle_manager.h"
#include "game/platform/request.h"
#include "game/platform/we_chat_util.h"
#include "game/ui/tips_view.h"
#include "game/ui/ui_manager.h"
#include "tests/game/platform/platform_fixture.h"

namespace cashtest {

inline engine::DateTime At(int y, int mo, int d, int h = 10) {
    return engine::DateTime::FromParts(y, mo, d, h, 0, 0);
}

class CashPanelTest : public platformtest::PlatformTest {
protected:
    static constexpr double kVideoSeconds = 0.5;

    // Cash tiers 1 (0.5 yuan once), 2 (1 yuan three times), 3 (0.3 yuan once);
    // ingot tiers 11 (0.3 yuan once) and 12 (1 yuan without limit). No costs, level 1.
    static std::vector<devservices::WithDrawConfig> Tiers() {
        return {{1, 0.5f, "0", "1", 1},
                {2, 1.0f, "0,0,0", "1,1,1", 3},
                {3, 0.3f, "0", "1", 1},
                {11, 0.3f, "0", "", 1},
                {12, 1.0f, "0", "", -1}};
    }
    std::vector<devservices::WithDrawConfig> ServerTiers() const override { return Tiers(); }
    bool WithMainScene() const override { return true; }

    void SetUp() override {
        world.clock().SetLocal(At(2026, 3, 10));  // the player registers on day 69
        PlatformTest::SetUp();
        if (HasFatalFailure()) return;
        auto& rows = game::TableManager::GetTable<game::WithDrawTbl>()->list;
        rows.clear();
        for (const auto& t : Tiers()) {
            game::WithDrawConfig row;
            row.id = t.id;
            row.amount = t.amount;
            row.costAdCoin = t.costAdCoin;
            row.songCount = t.songCount;
            row.maxCount = t.maxCount;
            rows.push_back(row);
        }
        host->settings().videoSeconds = kVideoSeconds;
        world.Step();
        ui()->ReturnHome();  // the panels offered on entry
        // Kills pay money of their own; these tests count only the panels' money.
        if (auto* battle = game::BattleManager::Instance()) battle->gameObject()->SetActive(false);
        ConnectNow();
        BindNow();
        util = game::WeChatUtil::Instance();
    }

    static game::UIManager* ui() { return game::UIManager::Instance(); }
    template <class T>
    T* Open(const std::string& name) {
        ui()->ShowUI(name);
        world.Step();
        return dynamic_cast<T*>(ui()->CurrentUI());
    }
    // The daily gate open today: a player registered days ago whose last check
    // was yesterday.
    void OpenGate() {
        Player().RegisterDateTime = "2026-03-01 10:00:00";
        Player().WithDrawData.SetTime = engine::Clock::Now().DayOfYear() - 1;
    }
    std::string Text(const char* key) const { return game::LocalizedText(key); }
    // The player record as the save store holds it now.
    static game::PlayerData Saved() {
        std::string stored = engine::PlayerPrefs::GetString(game::DataManager::PlayerKey);
        std::string json =
            game::DataManager::DecryptRecord(*game::DataManager::CreateSaveCipher(), stored);
        return engine::json::Read<game::PlayerData>(json).value_or(game::PlayerData{});
    }

    static void SetConfig(const std::string& key, const std::string& value) {
        auto& rows = game::TableManager::GetTable<game::ConfigTbl>()->list;
        for (auto& row : rows)
            if (row.key == key) {
                row.value = value;
                return;
            }
        rows.push_back({key, value, ""});
    }
    static void RemoveConfig(const std::string& key) {
        auto& rows = game::TableManager::GetTable<game::ConfigTbl>()->list;
        std::erase_if(rows, [&](const auto& row) { return row.key == key; });
    }

    // Lets the video end and the payout, if one starts, be answered.
    void FinishVideoAndPayout() {
        world.RunSeconds(static_cast<float>(kVideoSeconds) + 0.2f);
        ASSERT_TRUE(Await([&] { return !util->WithdrawPending(); }));
        Settle();
    }

    // The ledger as "kind row/ordinal", once the services have stopped.
    std::vector<std::string> Ledger() {
        services_.Stop();
        std::string error;
        auto entries = devservices::ReadLedger(
            (std::filesystem::path(dataDir_.path()) / "services").string(), &error);
        EXPECT_TRUE(entries) << error;
        std::vector<std::string> out;
        if (entries)
            for (const auto& e : *entries)
                out.push_back(e.kind + " " + std::to_string(e.row) + "/" + std::to_string(e.ordinal));
        return out;
    }

    game::WeChatUtil* util = nullptr;
};

}  // namespace cashtest
