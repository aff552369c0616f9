#pragma once
// Calls from the player data into services of other subsystems: the SDK bridge,
// the panel manager and floating tips, the game-server client, the merge grid and
// the dividend-pool robot task. Each service installs its handler when it starts;
// until then the call is a no-op with a neutral answer (and a log line where the
// game would otherwise do something the player could notice).
#include <any>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "game/data/resource_source.h"

namespace game {

struct PlayerData;
struct PublicData;

struct DataHooks {
    using ReplyHandler = std::function<void(const std::string& body)>;

    // SDK bridge: reports and state.
    static inline std::function<void()> ReportTenVideo;
    static inline std::function<void(int videoNum)> ReportSecondVideoNum;
    static inline std::function<void(float money)> GetRedPocket;
    // Every grant of money with its source (an EGetMoneyType value), for the
    // economy figures of a run; nothing persists it.
    static inline std::function<void(int64_t amount, int source)> MoneyAdded;
    // Every spending of money (source 0 where the spender names none).
    static inline std::function<void(int64_t amount, int source)> MoneyUsed;
    // Every change of energy and of gold as the change made (negative for a
    // spending or a cut), with where it comes from; nothing persists it.
    static inline std::function<void(int64_t delta, EResourceSource source)> EnergyChanged;
    static inline std::function<void(int64_t delta, EResourceSource source)> GoldChanged;
    // Every change of ingots (money units) with a short name of where it comes
    // from or goes: "video", "video_bonus", "withdrawal", "exchange"; nothing persists it.
    static inline std::function<void(int64_t delta, const char* source)> IngotsChanged;
    static inline std::function<void(int playerLevel)> LevelUp;
    static inline std::function<int()> GetVersion;
    static inline std::function<bool()> InAudit;

    // Panel manager and floating tips.
    static inline std::function<std::string()> CurrentUI;
    static inline std::function<void(const std::string& name, const std::vector<std::any>& args)>
        ShowUI;
    static inline std::function<void(const std::string& key)> ShowTipByKey;

    // Game-server client: sends a message id with a JSON body; onReply gets the
    // answer's body when the server accepts it (failures are dropped).
    static inline std::function<void(const std::string& msgId, const std::string& body,
                                     ReplyHandler onReply)>
        Send;

    // Merge grid: puts reward boxes on the grid (queued when it is full).
    static inline std::function<void(int count)> AddBox;

    // Dividend pool: the daily robot job, started whenever the device record loads.
    static inline std::function<void(PlayerData& player, PublicData& device)> RobotTaskInit;

    // Convenience calls with the neutral answer when nothing is installed.
    static bool IsInAudit() { return InAudit && InAudit(); }
    static bool IsPanelShowing() { return CurrentUI && !CurrentUI().empty(); }
    static void ShowTip(const std::string& key);
    static void OpenPanel(const std::string& name, const std::vector<std::any>& args = {});

    // Removes every handler (tests).
    static void Reset();
};

}  // namespace game
