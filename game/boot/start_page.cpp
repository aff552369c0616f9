/*
 * Takes the player from the start button to the loading of the next scene, as a state machine
 * driven by Update. With update checks on, the path is version, optional table or package update,
 * IP, optional ID check, connection and login check; with them off it begins at the ID check or
 * the connection. A step sets State::Wait and leaves it to its callback to choose the next state.
 * Steps also raise _progress, which Animate follows until the bar is full and the scene loads.
 * needCheckID, regionNames and the audit mode decide which steps are skipped.
 */
#include "game/boot/start_page.h"

#include <algorithm>

#include "engine/io/prefs.h"
#include "engine/sys/device.h"
#include "engine/sys/log.h"
#include "game/data/cryption.h"
#include "game/data/data_manager.h"
#include "game/foundation/audio_manager.h"
#include "game/foundation/game_settings.h"
#include "game/foundation/localization_manager.h"
#include "game/foundation/scene_loader.h"
#include "game/foundation/table_json.h"
#include "game/foundation/table_manager.h"
#include "game/platform/id_authentic.h"
#include "game/platform/id_page.h"
#include "game/platform/net_work.h"
#include "game/platform/sdk_manager.h"

namespace game {

// A missing or empty region list means that no check is needed. Otherwise the region name must
// match an entry exactly.
bool IPInfo::needCheckID(const std::vector<std::string>* regions) const {
    if (!regions || regions->empty()) return false;
    return std::find(regions->begin(), regions->end(), regionName) != regions->end();
}

namespace {

SDKManager* Sdk() {
    return SDKManager::Instance();
}

// Without a localization manager the key itself is shown.
std::string Text(const std::string& key) {
    auto* loc = LocalizationManager::Instance();
    return loc ? loc->GetString(key) : key;
}

// A GET whose outcome always reaches exactly one receiver: an answer with an
// empty body, which the GET routine hands to neither, counts as an error.
engine::Routine Fetch(std::string url, std::function<void(const std::string&)> ok,
                      std::function<void()> fail) {
    // The flag is shared because the callbacks are copied into the request while this routine
    // reads it after the await. The parameters are taken by value for a similar reason: the
    // routine outlives the caller's temporaries.
    auto answered = std::make_shared<bool>(false);
    // Named first: GCC 12 destroys a lambda written inside a co_await twice.
    auto onBody = [answered, ok](const std::string& body) {
        *answered = true;
        ok(body);
    };
    auto onError = [answered, fail] {
        *answered = true;
        fail();
    };
    co_await NetWork::Request(url, onBody, onError);
    if (!*answered) {
        engine::Log::Error("answer without a body from " + url);
        fail();
    }
}

}  // namespace

// ---------------------------------------------------------------- creation

void StartPage::Awake() {
    if (SureTipBtn) SureTipBtn->onClick.AddListener([this] { OnClickSureTipBtn(); });
    if (BtnAge) BtnAge->onClick.AddListener([this] { OnClickAgeBtn(); });
    if (BtnCloseAge) BtnCloseAge->onClick.AddListener([this] { OnClickCloseAgeBtn(); });
    if (StartBtn) StartBtn->onClick.AddListener([this] { OnClickStartBtn(); });
    // The button answers only once the start steps have run.
    if (StartBtn) StartBtn->interactable = false;
}

void StartPage::OnDestroy() {
    if (SureTipBtn) SureTipBtn->onClick.RemoveAllListeners();
    if (BtnAge) BtnAge->onClick.RemoveAllListeners();
    if (BtnCloseAge) BtnCloseAge->onClick.RemoveAllListeners();
    if (StartBtn) StartBtn->onClick.RemoveAllListeners();
}

void StartPage::Start() {
    if (auto* sdk = Sdk()) {
        sdk->ClickLogin();
        if (sdk->BeCheckAudit()) sdk->CheckAuditTime();
    }
    // The tables are read after the audit check above, because the set in use depends on the audit
    // mode.
    TableManager::Init();
    _progress = 0.f;
    // Update does nothing in this state; the boot waits for a tap on the start button.
    _state = State::Start;
    if (auto* audio = AudioManager::Instance()) audio->PlayLogin();
    if (StartBtn) StartBtn->interactable = true;
}

// A step runs once per entry into its state, since it moves to Wait straight away. Animate runs in
// all states, so the bar keeps creeping forward while an answer is pending.
void StartPage::Update() {
    switch (_state) {
        case State::CheckVersion:
            StepCheckVersion();
            break;
        case State::UpdateTbl:
            StepUpdateTbl();
            break;
        case State::UpdatePackage:
            StepUpdatePackage();
            break;
        case State::CheckIP:
            StepCheckIP();
            break;
        case State::CheckID:
            StepCheckID();
            break;
        case State::Connect:
            StepConnect();
            break;
        case State::CheckLogin:
            StepCheckLogin();
            break;
        case State::EnterGame:
            // This step just raises the target; the scene loads later, when the bar has caught up.
            _progress = 1.f;
            _state = State::Wait;
            break;
        case State::Start:
        case State::Wait:
            break;
    }
    Animate();
}

// ---------------------------------------------------------------- buttons

void StartPage::OnClickStartBtn() {
    // Hiding the button keeps a second tap from restarting the steps while a request is under way.
    if (StartBtn) StartBtn->gameObject()->SetActive(false);
    if (XuanzhuanTrans) XuanzhuanTrans->gameObject().SetActive(true);
    auto* sdk = Sdk();
    if (sdk && sdk->BeCheckUpdate()) {
        // _version is filled once a description with a newer version has been read. If one is held
        // already, the boot goes straight to its update without fetching the description again.
        if (!_version) {
            _state = State::CheckVersion;
        } else if (_version->UpdateType == static_cast<int>(EUpdateType::Config)) {
            _state = State::UpdateTbl;
        } else if (_version->UpdateType == static_cast<int>(EUpdateType::Package)) {
            _state = State::UpdatePackage;
        }
    } else {
        // No version description is read on this path, so needCheckID still has the value it had
        // before the tap.
        _state = needCheckID ? State::CheckID : State::Connect;
    }
}

void StartPage::OnClickSureTipBtn() {
    if (_tipsSureAction) {
        // The action is copied because it may replace itself while running: a retry of the
        // connection can fail at once and call ShowTip, which assigns _tipsSureAction. The tip is
        // not hidden here; actions that want it gone call HideTip themselves.
        auto action = _tipsSureAction;
        action();
    }
}

void StartPage::OnClickAgeBtn() {
    if (AgeObj) AgeObj->SetActive(true);
}

void StartPage::OnClickCloseAgeBtn() {
    if (AgeObj) AgeObj->SetActive(false);
}

void StartPage::ShowTip(const std::string& key, std::function<void()> onSure) {
    if (Tips) Tips->text = Text(key);
    _tipsSureAction = std::move(onSure);
    if (TipsObj) TipsObj->SetActive(true);
}

void StartPage::HideTip() {
    if (TipsObj) TipsObj->SetActive(false);
}

// ---------------------------------------------------------------- audit

void StartPage::SetInAudit(bool inAudit) {
    // The mode is stored and handed to the SDK first, because InitForMode takes no argument and
    // has to find the new mode in place.
    engine::PlayerPrefs::SetInt(DataManager::InAuditKey, inAudit ? 1 : 0);
    if (auto* sdk = Sdk()) sdk->SetInAudit(inAudit);
    // The start read the tables already; only a changed verdict reads the other set.
    TableManager::InitForMode();
}

// ---------------------------------------------------------------- steps

void StartPage::StepCheckVersion() {
    // Wait is set before the request starts, so the next frame does not send it again and a
    // callback that answers at once is not overwritten. The other steps keep the same order.
    _state = State::Wait;
    _progress = 0.3f;
    std::string url = Sdk() ? Sdk()->GetVersionURL() : std::string();
    StartRoutine(Fetch(
        url,
        [this](const std::string& body) {
            std::string error;
            auto parsed = engine::json::Read<VersionJson>(body, &error);
            if (!parsed) {
                engine::Log::Error("version description does not parse: " + error);
                // A description that cannot be read does not stop the boot: it goes on with the
                // tables and audit mode it has.
                _state = State::CheckIP;
                return;
            }
            const VersionJson& v = *parsed;
            // A missing or unreadable secret affects only the real-name signing
            // (requests go out signed with the secret held so far); the audit
            // verdict, the version and the rest of the description still apply.
            if (auto* id = IdAuthentic::Instance()) {
                try {
                    // A bad secret throws. Uncaught, it would skip the code below that chooses the
                    // next state, and the boot would stay in Wait.
                    id->setAppSecret(v.AppSecret);
                } catch (const CryptionError& e) {
                    engine::Log::Error(
                        std::string("version description secret does not decipher: ") + e.what());
                }
            }
            needCheckID = v.CheckIds == 1;
            regionNames = v.regionNames;
            // Without a data manager the stored version counts as 0. With 3 stored, a description
            // of version 5 triggers an update; with 5 stored, the boot goes on to the IP step.
            int stored = DataManager::Instance() ? DataManager::Instance()->Version() : 0;
            if (stored < v.Version) {
                // Kept for the update steps, which read the address from it; StepUpdateTbl also
                // stores its version number after a successful update.
                _version = v;
                if (v.UpdateType == static_cast<int>(EUpdateType::Config)) {
                    _state = State::UpdateTbl;
                } else if (v.UpdateType == static_cast<int>(EUpdateType::Package)) {
                    _state = State::UpdatePackage;
                } else {
                    // A newer version of an unknown kind: nothing to fetch; go on.
                    engine::Log::Error(engine::Format("version {0} has an unknown update type {1}",
                                                      v.Version, v.UpdateType));
                    _state = State::CheckIP;
                }
            } else {
                _state = State::CheckIP;
            }
            // Applied whether or not there is an update. The state chosen above is not acted on
            // before the next Update, so StepCheckIP already sees the new audit mode.
            SetInAudit(v.Audit == 1);
        },
        [this] { _state = State::CheckIP; }));
}

void StartPage::StepUpdateTbl() {
    _state = State::Wait;
    _progress = 0.6f;
    std::string url = _version ? _version->UpdateURL : std::string();
    StartRoutine(Fetch(
        url,
        [this](const std::string& body) {
            std::string plain;
            try {
                // The body is deciphered first and parsed as JSON second. A failure of either
                // keeps the present tables and stored version and moves on to the IP step.
                plain = AES::Decrypt(body);
            } catch (const CryptionError& e) {
                engine::Log::Error(std::string("table bundle does not decipher: ") + e.what());
                _state = State::CheckIP;
                return;
            }
            std::string error;
            auto bundle = engine::json::Read<TableJson>(plain, &error);
            if (!bundle) {
                engine::Log::Error("table bundle does not parse: " + error);
                _state = State::CheckIP;
                return;
            }
            // A refused bundle leaves the version as it was, so the next launch asks again.
            if (TableManager::ApplyDownload(*bundle))
                if (auto* dm = DataManager::Instance()) dm->SetVersion(_version->Version);
            _state = State::CheckIP;
        },
        [this] { _state = State::CheckIP; }));
}

void StartPage::StepUpdatePackage() {
    _state = State::Wait;
    std::string url = _version ? _version->UpdateURL : std::string();
    // The boot ends here: the state stays at Wait and the tip stays open, so a tap on its button
    // opens the download address again and the old package does not go on into the game.
    ShowTip("start_updatepackage", [url] { engine::Device::OpenURL(url); });
}

void StartPage::StepCheckIP() {
    _state = State::Wait;
    _progress = 0.7f;
    // In audit mode neither the region nor the ID check matters, so the boot goes directly to the
    // connection.
    if (Sdk() && Sdk()->InAudit()) {
        _state = State::Connect;
        return;
    }
    StartRoutine(Fetch(
        GameSettings::Current().IpServiceUrl + "/json/",
        [this](const std::string& body) {
            std::string error;
            auto ip = engine::json::Read<IPInfo>(body, &error);
            if (!ip) {
                engine::Log::Error("IP answer does not parse: " + error);
                // With no region known, the description's own wish for an ID check stands. A
                // failed request is treated the same way.
                _state = needCheckID ? State::CheckID : State::Connect;
                return;
            }
            if (!ip->IsInChina()) {
                // An address outside China switches audit mode on even if the description said
                // otherwise, and the ID check is skipped.
                SetInAudit(true);
                _state = State::Connect;
            } else if (needCheckID) {
                // Narrows the flag to the player's region. StepConnect reads the result again to
                // decide whether to send the login report.
                needCheckID = ip->needCheckID(&regionNames);
                _state = needCheckID ? State::CheckID : State::Connect;
            } else {
                _state = State::Connect;
            }
        },
        [this] { _state = needCheckID ? State::CheckID : State::Connect; }));
}

void StartPage::ShowIdForm() {
    if (!idPanel) return;
    idPanel->gameObject()->SetActive(true);
    idPanel->onOpen(this);
}

void StartPage::StepCheckID() {
    _state = State::Wait;
    // StepConnect calls Init as well, since not all paths pass through this step.
    if (auto* dm = DataManager::Instance()) dm->Init();
    auto* id = IdAuthentic::Instance();
    if (!id) {
        _state = State::Connect;
        return;
    }
    id->LoadIDInfo();
    // State 0 asks the server and opens the form if the request fails. State 1 shows the age tip,
    // whose button quits the game. State 2 asks again but lets the player through when the request
    // fails. Other states go on to the connection.
    switch (id->idState()) {
        case 0:
            id->sendQuery([this](const IDInfo& info) { checkIDs(&info, false); },
                          [this](int) { ShowIdForm(); });
            break;
        case 1:
            ShowTip("IdAuthentic_age", [] {
                if (auto* sdk = Sdk()) sdk->GameQuit();
            });
            break;
        case 2:
            id->sendQuery([this](const IDInfo& info) { checkIDs(&info, false); },
                          [this](int) { _state = State::Connect; });
            break;
        default:
            _state = State::Connect;
            break;
    }
}

void StartPage::sendCheckID(const std::string& checkName, const std::string& checkId) {
    auto* id = IdAuthentic::Instance();
    // One verification at a time: a second tap on submit before the answer
    // would otherwise count as a second failed attempt.
    if (!id || _checkingID) return;
    // Set before sending, because a callback that runs inside sendCheckID clears it; setting it
    // afterwards would block later attempts.
    _checkingID = true;
    auto request = id->sendCheckID(
        checkName, checkId,
        [this](const IDInfo& info) {
            _checkingID = false;
            checkIDs(&info, true);
        },
        [this](int) {
            _checkingID = false;
            // A failed request uses up an attempt just as a refusal by the server does.
            showCheckFail();
        });
    if (!request) _checkingID = false;  // nothing went out, nothing to wait for
}

// Despite its name, isQuery is true for an answer to a submitted form and false for the queries
// made by StepCheckID. With status 0, or no message, the first case counts as a failed attempt and
// the second simply opens the form.
void StartPage::checkIDs(const IDInfo* msg, bool isQuery) {
    if (!msg || msg->status == 0) {
        if (isQuery) {
            showCheckFail();
        } else {
            ShowIdForm();
        }
        return;
    }
    if (auto* id = IdAuthentic::Instance()) id->setIDInfo(*msg);
    if (idPanel) idPanel->gameObject()->SetActive(false);
    // An age of 18 passes; 17 gets the tip whose button quits the game.
    if (msg->age > 17) {
        _state = State::Connect;
    } else {
        ShowTip("IdAuthentic_age", [] {
            if (auto* sdk = Sdk()) sdk->GameQuit();
        });
    }
}

void StartPage::showCheckFail() {
    checkIDCount += 1;
    if (idPanel) idPanel->gameObject()->SetActive(false);
    // The first and second failures lead back to the form. From the third on, the tip offers
    // nothing but quitting.
    if (checkIDCount < 3) {
        ShowTip("IdAuthentic_fail", [this] {
            HideTip();
            ShowIdForm();
        });
    } else {
        ShowTip("IdAuthentic_failMax", [] {
            if (auto* sdk = Sdk()) sdk->GameQuit();
        });
    }
}

std::string StartPage::PlayerId() const {
    auto* dm = DataManager::Instance();
    return dm ? dm->PlayerData().GUID : std::string();
}

void StartPage::StepConnect() {
    _progress = 0.8f;
    // The player record must be ready before PlayerId reads the GUID from it below.
    if (auto* dm = DataManager::Instance()) dm->Init();
    // This has to come before the connection starts: connectBack may run at once and set
    // CheckLogin, which a later Wait would wipe out, leaving the boot stuck.
    _state = State::Wait;
    auto* net = NetWork::Instance();
    bool audit = Sdk() && Sdk()->InAudit();
    if (net && audit) net->SendAuidt();
    if (needCheckID && !audit)
        if (auto* id = IdAuthentic::Instance()) id->sendLoginReport();
    if (net) {
        net->Connect(PlayerId(), [this](bool ok) { connectBack(ok); });
    } else {
        // Without a network object the connection counts as made, so the boot can still finish.
        connectBack(true);
    }
}

// On failure the tip's button tries again with this same callback, with no limit on the number of
// tries. The state stays at Wait meanwhile.
void StartPage::connectBack(bool success) {
    if (success) {
        HideTip();
        _state = State::CheckLogin;
        return;
    }
    ShowTip("connect_fail", [this] {
        HideTip();
        if (auto* net = NetWork::Instance())
            net->Connect(PlayerId(), [this](bool ok) { connectBack(ok); });
    });
}

void StartPage::StepCheckLogin() {
    _state = State::Wait;
    _progress = 0.85f;
    auto* sdk = Sdk();
    // Without an SDK, or in audit mode, there is no host verdict to wait for and the player is not
    // registered.
    if (!sdk || sdk->InAudit()) {
        _state = State::EnterGame;
        return;
    }
    std::string id = PlayerId();
    sdk->GetLoginCheatStatus(
        [this, id](int code) {
            // A non-zero code quits the game, and the state stays at Wait so the scene does not
            // load in the meantime. Registration follows only for an accepted player.
            if (code != 0) {
                engine::Log::Info(engine::Format("login refused by the host (code {0})", code));
                if (auto* s = Sdk()) s->GameQuit();
                return;
            }
            _state = State::EnterGame;
            if (auto* s = Sdk()) s->SDKRegister(id);
        },
        id);
}

// ---------------------------------------------------------------- progress

void StartPage::Animate() {
    // The full bar, not the last step, triggers the load. _loading makes sure that Load is called
    // once, although this branch runs on all later frames.
    if (_currentPro >= 1.f) {
        if (!_loading) {
            _loading = true;
            if (auto* loader = SceneLoader::Instance()) loader->Load();
        }
        return;
    }
    // The bar moves by frames, not by time: from 0 to a target of 0.3 takes about thirty frames,
    // however fast the answer came. It can pass the target by a fraction of a step, which is why
    // the slider value is capped at 1.
    if (_currentPro < _progress) _currentPro += 0.01f;
    if (XuanzhuanTrans) XuanzhuanTrans->localEulerAngles.z -= 3.f;
    // The loading bar shows how far the boot has come.
    if (ProgressSlider) ProgressSlider->SetValueWithoutNotify(std::min(_currentPro, 1.f));
}

}  // namespace game
