#pragma once
// Withdrawal state of the player record and the rules that decide whether a cash or
// ingot tier of the withdrawal table may be withdrawn now.
#include <string>
#include <vector>

#include "engine/io/json.h"
#include "engine/sys/date_time.h"
#include "game/data/red_pocket_record.h"

namespace game {

struct PlayerData;
struct WithDrawConfig;

struct WithDrawLimitItem {
    int id = 0;     // tier id
    int count = 0;  // completed withdrawals of that tier
    ENGINE_FIELDS(id, count)

    WithDrawLimitItem() = default;
    WithDrawLimitItem(int id_, int count_) : id(id_), count(count_) {}
};

struct WithDrawData {
    static constexpr size_t MaxRecords = 50;

    std::vector<WithDrawLimitItem> WithDrawList;      // one entry per tier withdrawn at least once
    std::vector<RedPocketRecord> WithDrawRecordList;  // history, newest last
    int SetTime = 0;  // day of the year of the last cash-withdrawal gate check
    ENGINE_FIELDS(WithDrawList, WithDrawRecordList, SetTime)

    // A new player's state; the daily gate starts armed on the registration day.
    void Init(engine::DateTime registerDate);
    // Keeps only the newest MaxRecords history records.
    void CheckDate();

    // May the player now make the count-th (1-based) withdrawal of cash tier id?
    // Shows the refusal's tip. Reads the live player record; the daily gate saves it.
    // With holdGate an open daily gate is left open (SetTime unchanged): the caller
    // closes it with CloseDailyGate once the withdrawal was paid, so a withdrawal
    // that fails afterwards does not use up the day.
    bool isCanWithDraw(int id, int count, bool holdGate = false);
    // Closes the daily gate for today (SetTime = today). The caller saves.
    void CloseDailyGate();
    // The same for ingot tier id (no level check, no daily gate).
    bool isCanYuanbaoWithDraw(int id, int count);

    // The same rules as a question that shows and changes nothing: why the
    // count-th withdrawal of cash tier id (or ingot tier id) would be refused now,
    // as the refusal's tip key, kSilentRefusal for a refusal without a tip (no such
    // tier, a disabled one, no record), "" when allowed. The cash form leaves the
    // once-a-day gate out; DailyGateOpen answers that one.
    static constexpr const char* kSilentRefusal = "-";
    std::string CashRefusal(int id, int count) const;
    std::string YuanbaoRefusal(int id, int count) const;
    // Would the once-a-day gate let a cash withdrawal through now?
    bool DailyGateOpen() const;
    // Why the gate is shut now, as a tip key ("" when it is open): on the day of
    // registration a press only counts from the next day on, so that day has a
    // text of its own; on every other day the next cash withdrawal waits for
    // tomorrow.
    std::string GateRefusal() const;
    // Records one completed withdrawal of tier id. The caller saves.
    void AddWithDraw(int id);

    // The tier's entry, nullptr when it was never withdrawn.
    const WithDrawLimitItem* GetLimitItem(int id) const;
    // Completed withdrawals of the tier (0 when none).
    int GetCount(int id) const;

private:
    // Checks shared by both kinds: the tier exists and is enabled, a player record is
    // loaded, earlier tiers are used up (ingot tiers look at ingot tiers only), this
    // tier's earlier withdrawals are present and its limit is not reached. The tier,
    // or nullptr with the refusal's tip key when a check fails.
    const WithDrawConfig* PassesOrderChecks(int id, int count, bool yuanbao,
                                            std::string& refusal) const;
};

}  // namespace game
