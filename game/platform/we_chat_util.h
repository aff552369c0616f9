#pragma once
// WeChat binding and withdrawal calls. Binding: the host's WeChat login gives
// the open id and user id (skipped when the player record has both), and the
// game server records the binding. Withdrawal: the host's anti-fraud verdict,
// then the game server pays out one tier and answers the player's ad coins and
// video count. Whether a withdrawal is allowed at all is decided before, by the
// withdrawal rules and panels; the money itself is booked by their actions.
#include <functional>
#include <memory>
#include <string>

#include "engine/io/json.h"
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
    ENGINE_FIELDS(withdrawId, withDrawType, gameLevel)
};

struct WithdrawResp {
    bool success = false;
    int adCoin = 0;
    int adCount = 0;
    ENGINE_FIELDS(success, adCoin, adCount)
};

class WeChatUtil : public SingletonBehaviour<WeChatUtil> {
public:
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

protected:
    void OnSingletonAwake() override;
    void OnSingletonDestroy() override;

private:
    enum class State { Idle, WaitingVerdict, WaitingServer };

    void OnWLogin(const std::string& answer);
    void SendBinding();
    void OnBindAnswer(const std::string& msg);
    static int GameLevel();
    void OnWithdrawAnswer(const std::string& msg);
    // Mask down, "withdraw_fail", then fAct.
    void FailWithdraw();
    void EndWithdraw(const char* toastKey, std::function<void()> action);

    State _state = State::Idle;
};

}  // namespace game
