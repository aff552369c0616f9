/*
 * Declares the boot's state machine together with the JSON records it decides on. VersionJson and
 * IPInfo are parsed from answers; their values and the player's taps choose the next State, and
 * Update acts on it. Progress is split into a target, set by the steps, and a displayed value that
 * follows it.
 */
#pragma once
// The start scene's controller: from the start button through the version
// check, table download, audit verdict, IP check, real-name check, save load,
// server connection and login verdict to the main scene. One step per frame,
// each finished by an answer that only changes the state.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/io/json.h"
#include "engine/ui/widgets.h"
#include "game/platform/id_page.h"

namespace game {

struct IDInfo;

// VersionJson::UpdateType is compared with these numbers, so they must match what the version
// description sends; a 0 or a 3 fetches nothing.
enum class EUpdateType { Config = 1, Package = 2 };

struct VersionJson {
    int Version = 0;
    int UpdateType = 0;
    std::string UpdateURL;
    // Audit and CheckIds switch on only at 1; any other value counts as off.
    int Audit = 0;
    int CheckIds = 0;
    std::string AppSecret;
    std::vector<std::string> regionNames;
    int AdType = 0;
    ENGINE_FIELDS(Version, UpdateType, UpdateURL, Audit, CheckIds, AppSecret, regionNames, AdType)
};

struct IPInfo {
    std::string status;
    std::string country;
    std::string query;
    std::string regionName;
    ENGINE_FIELDS(status, country, query, regionName)

    bool IsInChina() const { return status == "success" && country == "China"; }
    bool needCheckID(const std::vector<std::string>* regions) const;
};

class StartPage : public engine::Component, public IdCheckSender {
public:
    // Start and Wait run no step in Update: Start waits for the tap, Wait for an answer or a tip's
    // button.
    enum class State {
        Start = 0,
        Wait = 1,
        CheckVersion = 2,
        UpdateTbl = 3,
        UpdatePackage = 4,
        CheckIP = 5,
        CheckID = 6,
        Connect = 7,
        CheckLogin = 8,
        EnterGame = 9,
    };

    // Scene references.
    engine::Slider* ProgressSlider = nullptr;
    engine::Transform* XuanzhuanTrans = nullptr;
    engine::GameObject* TipsObj = nullptr;
    engine::Text* Tips = nullptr;
    engine::Button* SureTipBtn = nullptr;
    IdPage* idPanel = nullptr;
    engine::Button* BtnAge = nullptr;
    engine::Button* BtnCloseAge = nullptr;
    engine::GameObject* AgeObj = nullptr;
    engine::GameObject* CJBgObj = nullptr;
    engine::Button* StartBtn = nullptr;

    // Set from CheckIds, then narrowed by the region in the IP answer; StepConnect reads the final
    // value.
    bool needCheckID = false;
    std::vector<std::string> regionNames;
    // Failed form submissions so far; the third ends the retries.
    int checkIDCount = 0;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    void OnClickStartBtn();
    void OnClickSureTipBtn();
    void OnClickAgeBtn();
    void OnClickCloseAgeBtn();

    void SetInAudit(bool inAudit);
    void sendCheckID(const std::string& checkName, const std::string& checkId) override;
    void checkIDs(const IDInfo* msg, bool isQuery);
    void showCheckFail();
    void connectBack(bool success);

    State state() const { return _state; }
    float currentPro() const { return _currentPro; }
    float progress() const { return _progress; }

private:
    void StepCheckVersion();
    void StepUpdateTbl();
    void StepUpdatePackage();
    void StepCheckIP();
    void StepCheckID();
    void StepConnect();
    void StepCheckLogin();
    void Animate();
    void ShowTip(const std::string& key, std::function<void()> onSure);
    void HideTip();
    void ShowIdForm();
    std::string PlayerId() const;

    State _state = State::Start;
    // Empty unless the description names a version newer than the stored one.
    std::optional<VersionJson> _version;
    // The value shown, which follows _progress by 0.01 a frame.
    float _currentPro = 0.f;
    float _progress = 0.f;
    // The action of the latest tip; HideTip leaves it in place.
    std::function<void()> _tipsSureAction;
    bool _loading = false;
    bool _checkingID = false;  // a submitted verification awaits its answer
};

}  // namespace game
