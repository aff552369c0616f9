#pragma once
// WeChat binding and withdrawal calls. Binding: the host's WeChat login gives
// the open id and user id (skipped when the player record has both), and the
// game server records the binding. Withdrawal: the host's anti-fraud verdict,
// then the game server pays out one tier and answers the player's ad coins and
// video count. Whether a withdrawal is allowed at all is decided before, by the
// withdrawal rules and panels; the money itself is booked by their actions.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/io/json.h"
#include "game/data/payout_request.h"
#include "game/platform/net_records.h"
#include "game/foundation/singleton_behaviour.h"

namespace game {

class Request;

struct BindWeChatReq {
    std::string userId;
    std::string openId;
    ENGINE_FIELDS(userId, openId)
};

struct BindWeChatResp {
    bool success = false;
    ENGINE_FIELDS(success)
};

struct WithdrawReq {
    std::string withdrawId;    // the tier code in decimal
    std::string withDrawType;  // what is withdrawn, so the server books the right kind
    int gameLevel = 0;         // the player's GameLevel: the server checks a tier's least level
    std::string requestKey;    // the payout's own key: the server books each key once
    ENGINE_FIELDS(withdrawId, withDrawType, gameLevel, requestKey)
};

struct WithdrawResp {
    bool success = false;
    int adCoin = 0;
    int adCount = 0;
    ENGINE_FIELDS(success, adCoin, adCount)
};

class WeChatUtil : public SingletonBehaviour<WeChatUtil> {
public:
    // The bookkeeping of an accepted payout of one kind (its withDrawType),
    // from its tier code alone: run for a payout settled after its answer was
    // lost, when the action of the panel that asked for it is gone.
    using Booking = std::function<void(int code)>;
    static void SetBooking(const std::string& withDrawType, Booking booking);

    int drawID = 0;              // tier code of the withdrawal in flight
    std::string drawType;        // its type text
    std::function<void()> sAct;  // run when the server confirms the payout
    std::function<void()> fAct;  // run when the payout fails

    // True when the account is bound; otherwise starts the binding and returns
    // false (the caller stops; the player tries again once bound).
    bool CheckWeChat();
    void BindWeChat();
    // Asks for the payout of tier code id behind the input mask. withDrawType names
    // what is withdrawn (empty for a tier of the withdrawal table) and travels with
    // the request, so the server books it under its kind.
    void WithDraw(int id, const std::string& withDrawType, std::function<void()> successAction,
                  std::function<void()> failAction);
    // The host's anti-fraud verdict for the withdrawal in flight (0 = passed).
    void withDrawBack(int code);

    // A withdrawal is waiting for its verdict or the server's answer.
    bool WithdrawPending() const { return _state != State::Idle; }
    // A payout went out and its answer never came: its fate is unknown until
    // the server is asked again (the request stays in the player record).
    bool HasUnsettledPayout() const;
    // With an unsettled payout: asks the server about it again, tells the
    // player it is being processed and returns true; the caller then asks for
    // no new payout (and plays no video for one).
    bool HoldForUnsettled();
    // Sends the unsettled payout again under its key, unless a call is in
    // flight; the server answers a key it has seen with its first answer.
    void SettlePending();

    // Settles an unsettled payout once per connection to the server.
    void Update() override;

protected:
    void OnSingletonAwake() override;
    void OnSingletonDestroy() override;

private:
    // Settling: an unsettled payout sent again, with no panel waiting for it.
    enum class State { Idle, WaitingVerdict, WaitingServer, Settling };

    void OnWLogin(const std::string& answer);
    void SendBinding();
    void OnBindAnswer(const std::string& msg);
    static int GameLevel();
    // Sends the payout; false when there is no client to send it.
    bool SendPayout(const PayoutRequest& payout);
    void OnWithdrawAnswer(const std::string& msg);
    // A failure without an answer (time-out, transport, unreadable) or the
    // server's refusal of the request (error record with its own code).
    void OnWithdrawError(const std::optional<NetError>& error);
    void NoteTalked();
    // No answer: the payout may have been booked, so it stays unsettled.
    void FateUnknown();
    // Mask down, "withdraw_fail", then fAct.
    void FailWithdraw();
    void EndWithdraw(const char* toastKey, std::function<void()> action);

    State _state = State::Idle;
    // The session (NetWork::Connections) that last carried a payout or its
    // settlement: a later session settles an unsettled payout by itself.
    int _talkedOnConnection = -1;
};

}  // namespace game
