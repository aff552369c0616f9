#include "game/platform/we_chat_util.h"

#include <map>

#include "engine/sys/device.h"
#include "engine/sys/log.h"
#include "game/data/data_manager.h"
#include "game/platform/net_work.h"
#include "game/platform/sdk_manager.h"
#include "game/ui/tips_view.h"

namespace game {
namespace {

void Toast(const char* key) {
    if (TipsView* tips = TipsView::Instance()) tips->Show(LocalizedText(key));
}

void InputMask(bool on) {
    if (Mask* mask = Mask::Instance()) on ? mask->ShowMask() : mask->HideMask();
}

PlayerData* Record() {
    DataManager* data = DataManager::Instance();
    return data ? &data->PlayerData() : nullptr;
}

void SaveRecord() {
    if (DataManager* data = DataManager::Instance()) data->SavePlayerData();
}

std::map<std::string, WeChatUtil::Booking>& Bookings() {
    static std::map<std::string, WeChatUtil::Booking> bookings;
    return bookings;
}

// Takes the unsettled payout out of the record (in memory: the caller's
// bookkeeping saves the record with it gone, in one write).
PayoutRequest TakeUnsettled() {
    PlayerData* player = Record();
    if (!player) return {};
    PayoutRequest payout = player->PendingPayout;
    player->PendingPayout = {};
    return payout;
}

bool InAudit() {
    SDKManager* sdk = SDKManager::Instance();
    // Without an SDKManager the game counts as not in audit.
    return sdk && sdk->InAudit();
}

// The bridge forwards every withdrawal verdict here.
void ListenForVerdicts() {
    if (SDKManager* sdk = SDKManager::Instance())
        sdk->withDrawBack = [](int code) {
            // The service is looked up when the verdict arrives, not captured, so a verdict that
            // comes after its destruction is dropped.
            if (WeChatUtil* util = WeChatUtil::Instance()) util->withDrawBack(code);
        };
}

}  // namespace

void WeChatUtil::OnSingletonAwake() {
    ListenForVerdicts();
}

void WeChatUtil::OnSingletonDestroy() {
    // A duplicate being destroyed must not unhook the handler that the live instance relies on.
    if (Instance() != this) return;
    if (SDKManager* sdk = SDKManager::Instance()) sdk->withDrawBack = nullptr;
}

// ---------------------------------------------------------------- binding

bool WeChatUtil::CheckWeChat() {
    DataManager* data = DataManager::Instance();
    if (data && data->PlayerData().BindWeChat) return true;
    BindWeChat();
    return false;
}

void WeChatUtil::BindWeChat() {
    DataManager* data = DataManager::Instance();
    if (!data) return;
    const PlayerData& player = data->PlayerData();
    // Ids kept from an earlier login let a binding that failed at the server be repeated without
    // asking the host again.
    if (!player.OpenId.empty() && !player.UserId.empty()) {
        SendBinding();
        return;
    }
    if (SDKManager* sdk = SDKManager::Instance())
        sdk->WLogin([ref = ref<WeChatUtil>()](const std::string& answer) {
            if (WeChatUtil* util = ref.get()) util->OnWLogin(answer);
        });
}

void WeChatUtil::OnWLogin(const std::string& answer) {
    // Splits at the first colon: "abc:u:1" gives open id "abc" and user id "u:1", while "abc" or
    // ":7" leaves an id empty and fails below.
    size_t colon = answer.find(':');
    std::string openId = colon == std::string::npos ? "" : answer.substr(0, colon);
    std::string userId = colon == std::string::npos ? "" : answer.substr(colon + 1);
    if (openId.empty() || userId.empty()) {
        // Cancelled, failed, or not of the form open id ":" user id: nothing is kept.
        if (!answer.empty()) engine::Log::Error("WeChat login answer is not open id:user id");
        Toast("BindedWeChat_Fail");
        return;
    }
    DataManager* data = DataManager::Instance();
    if (!data) return;
    data->PlayerData().OpenId = openId;
    data->PlayerData().UserId = userId;
    // Saved before the server is asked, so the ids outlast a failed request; BindWeChat stays
    // untouched until the server confirms.
    data->SavePlayerData();
    SendBinding();
}

void WeChatUtil::SendBinding() {
    NetWork* net = NetWork::Instance();
    DataManager* data = DataManager::Instance();
    if (!net || !data) return;
    const PlayerData& player = data->PlayerData();
    net->Send(
        "bindwechat", engine::json::Write(BindWeChatReq{player.UserId, player.OpenId}),
        [ref = ref<WeChatUtil>()](const std::string& msg) {
            if (WeChatUtil* util = ref.get()) util->OnBindAnswer(msg);
        },
        [] { Toast("BindedWeChat_Fail"); });
}

void WeChatUtil::OnBindAnswer(const std::string& msg) {
    std::optional<BindWeChatResp> resp = engine::json::Read<BindWeChatResp>(msg);
    // An unreadable answer is treated like a refusal, and the account stays unbound.
    if (!resp || !resp->success) {
        Toast("BindedWeChat_Fail");
        return;
    }
    Toast("BindedWeChat_Success");
    if (DataManager* data = DataManager::Instance()) {
        data->PlayerData().BindWeChat = true;
        data->SavePlayerData();
    }
}

// ---------------------------------------------------------------- withdrawal

void WeChatUtil::SetBooking(const std::string& withDrawType, Booking booking) {
    Bookings()[withDrawType] = std::move(booking);
}

void WeChatUtil::WithDraw(int id, const std::string& withDrawType,
                          std::function<void()> successAction, std::function<void()> failAction) {
    drawID = id;
    drawType = withDrawType;
    sAct = std::move(successAction);
    fAct = std::move(failAction);
    if (InAudit()) {
        // Nothing reaches the server in audit mode, so no answer would ever
        // take the mask down: the payout fails at once.
        FailWithdraw();
        return;
    }
    if (HoldForUnsettled()) {
        // The earlier payout first: a second one now could pay twice.
        sAct = nullptr;
        fAct = nullptr;
        return;
    }
    _state = State::WaitingVerdict;
    InputMask(true);
    ListenForVerdicts();  // also when the bridge was created after this service
    if (SDKManager* sdk = SDKManager::Instance()) sdk->GetWithDrawCheatStatus();
}

void WeChatUtil::withDrawBack(int code) {
    if (_state != State::WaitingVerdict) {
        // A verdict for no withdrawal (a repeated host answer) must not pay out again.
        engine::Log::Error("withdrawal verdict without a withdrawal in flight");
        return;
    }
    if (code != 0) {
        _state = State::Idle;
        InputMask(false);
        Toast("withdraw_failcode");
        return;
    }
    PlayerData* player = Record();
    if (!player) {
        FailWithdraw();
        return;
    }
    // The payout's key is in the saved record before the request leaves: a
    // lost answer, a kill or a restart keeps it until the server has answered.
    player->PendingPayout = {engine::Device::NewGuid(), std::to_string(drawID), drawType};
    SaveRecord();
    _state = State::WaitingServer;
    NoteTalked();
    if (!SendPayout(player->PendingPayout)) {
        TakeUnsettled();  // never sent: nothing can have been booked
        FailWithdraw();
        SaveRecord();
    }
}

bool WeChatUtil::SendPayout(const PayoutRequest& payout) {
    NetWork* net = NetWork::Instance();
    if (!net) return false;
    // The error handler reads the request's error record: a refusal or no answer.
    auto sent = std::make_shared<std::weak_ptr<Request>>();
    std::shared_ptr<Request> request = net->Send(
        "withdraw",
        engine::json::Write(
            WithdrawReq{payout.withdrawId, payout.withDrawType, GameLevel(), payout.requestKey}),
        [ref = ref<WeChatUtil>()](const std::string& msg) {
            if (WeChatUtil* util = ref.get()) util->OnWithdrawAnswer(msg);
        },
        [ref = ref<WeChatUtil>(), sent] {
            std::optional<NetError> error;
            if (std::shared_ptr<Request> failed = sent->lock()) error = failed->Error();
            if (WeChatUtil* util = ref.get()) util->OnWithdrawError(error);
        });
    if (!request) return false;
    *sent = request;
    return true;
}

bool WeChatUtil::HasUnsettledPayout() const {
    const PlayerData* player = Record();
    return player && player->PendingPayout.Waiting();
}

bool WeChatUtil::HoldForUnsettled() {
    if (!HasUnsettledPayout()) return false;
    SettlePending();
    Toast("withdraw_processing");
    return true;
}

void WeChatUtil::SettlePending() {
    if (_state != State::Idle || !HasUnsettledPayout() || InAudit()) return;
    PayoutRequest payout = Record()->PendingPayout;
    engine::Log::InfoFormat("withdrawal {0} without an answer: asking again", payout.withdrawId);
    _state = State::Settling;
    NoteTalked();
    if (!SendPayout(payout)) _state = State::Idle;
}

void WeChatUtil::Update() {
    NetWork* net = NetWork::Instance();
    if (!net || !net->Connected() || net->Connections() == _talkedOnConnection) return;
    if (_state != State::Idle || !HasUnsettledPayout()) return;
    SettlePending();
}

void WeChatUtil::NoteTalked() {
    if (NetWork* net = NetWork::Instance()) _talkedOnConnection = net->Connections();
}

int WeChatUtil::GameLevel() {
    DataManager* data = DataManager::Instance();
    return data ? data->PlayerData().GameLevel : 0;
}

void WeChatUtil::OnWithdrawAnswer(const std::string& msg) {
    std::string error;
    std::optional<WithdrawResp> resp = engine::json::Read<WithdrawResp>(msg, &error);
    if (!resp) {
        engine::Log::ErrorFormat("withdraw answer unreadable: {0}", error);
        FateUnknown();
        return;
    }
    const bool settling = _state == State::Settling;
    PayoutRequest payout = TakeUnsettled();
    if (settling) {
        _state = State::Idle;
        if (resp->success) {
            // The panel that asked is gone: the kind's own bookkeeping books it.
            auto booking = Bookings().find(payout.withDrawType);
            int code = 0;
            try {
                code = std::stoi(payout.withdrawId);
            } catch (const std::exception&) {
                engine::Log::ErrorFormat("unsettled withdrawal {0} has no tier code", payout.withdrawId);
            }
            if (booking != Bookings().end() && booking->second && code > 0) {
                booking->second(code);
            } else {
                engine::Log::ErrorFormat("accepted withdrawal {0} of kind \"{1}\" has no bookkeeping",
                                         payout.withdrawId, payout.withDrawType);
            }
        }
        engine::Log::InfoFormat("withdrawal {0} settled: {1}", payout.withdrawId,
                                resp->success ? "accepted" : "refused");
        Toast(resp->success ? "withdraw_success" : "withdraw_fail");
    } else if (resp->success) {
        EndWithdraw("withdraw_success", std::move(sAct));
    } else {
        EndWithdraw("withdraw_fail", std::move(fAct));
    }
    if (DataManager* data = DataManager::Instance()) data->SyncAdCount(resp->adCoin, resp->adCount);
    SaveRecord();
}

void WeChatUtil::OnWithdrawError(const std::optional<NetError>& error) {
    // A refusal (an error record of the server's own) of the first sending
    // means the request was not carried out: nothing was booked under its key.
    // A settlement keeps its payout whatever the refusal: the first sending
    // may have been booked.
    bool refused = error && error->errorCode != Request::NetErrorCode;
    if (refused && _state == State::WaitingServer) {
        TakeUnsettled();
        FailWithdraw();
        SaveRecord();
        return;
    }
    FateUnknown();
}

void WeChatUtil::FateUnknown() {
    if (_state == State::Settling) {
        _state = State::Idle;
        engine::Log::Info("withdrawal still without an answer: kept for the next call");
        return;
    }
    // The player is told it is being processed, never that it failed: the
    // server may have paid it, and the next call to the server settles it.
    EndWithdraw("withdraw_processing", nullptr);
}

void WeChatUtil::FailWithdraw() {
    EndWithdraw("withdraw_fail", std::move(fAct));
}

// Takes the action by value because both members are cleared before it runs. It comes last, with
// the state Idle and the mask down, so an action that starts another withdrawal does not have its
// new state or callbacks wiped here.
void WeChatUtil::EndWithdraw(const char* toastKey, std::function<void()> action) {
    _state = State::Idle;
    sAct = nullptr;
    fAct = nullptr;
    InputMask(false);
    Toast(toastKey);
    if (action) action();
}

}  // namespace game
