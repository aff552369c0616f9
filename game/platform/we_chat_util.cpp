#include "game/platform/we_chat_util.h"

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

bool InAudit() {
    SDKManager* sdk = SDKManager::Instance();
    return sdk && sdk->InAudit();
}

// The bridge forwards every withdrawal verdict here.
void ListenForVerdicts() {
    if (SDKManager* sdk = SDKManager::Instance())
        sdk->withDrawBack = [](int code) {
            if (WeChatUtil* util = WeChatUtil::Instance()) util->withDrawBack(code);
        };
}

}  // namespace

void WeChatUtil::OnSingletonAwake() {
    ListenForVerdicts();
}

void WeChatUtil::OnSingletonDestroy() {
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
    NetWork* net = NetWork::Instance();
    std::shared_ptr<Request> sent;
    if (net)
        sent = net->Send(
            "withdraw", engine::json::Write(WithdrawReq{std::to_string(drawID), drawType, GameLevel()}),
            [ref = ref<WeChatUtil>()](const std::string& msg) {
                if (WeChatUtil* util = ref.get()) util->OnWithdrawAnswer(msg);
            },
            [ref = ref<WeChatUtil>()] {
                if (WeChatUtil* util = ref.get()) util->FailWithdraw();
            });
    if (!sent) {
        FailWithdraw();
        return;
    }
    _state = State::WaitingServer;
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
        FailWithdraw();
        return;
    }
    if (DataManager* data = DataManager::Instance()) data->SyncAdCount(resp->adCoin, resp->adCount);
    if (resp->success) {
        EndWithdraw("withdraw_success", std::move(sAct));
    } else {
        EndWithdraw("withdraw_fail", std::move(fAct));
    }
}

void WeChatUtil::FailWithdraw() {
    EndWithdraw("withdraw_fail", std::move(fAct));
}

void WeChatUtil::EndWithdraw(const char* toastKey, std::function<void()> action) {
    _state = State::Idle;
    sAct = nullptr;
    fAct = nullptr;
    InputMask(false);
    Toast(toastKey);
    if (action) action();
}

}  // namespace game
