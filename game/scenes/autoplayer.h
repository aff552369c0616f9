#pragma once
// The autoplay player of `game --autoplay MINUTES`: a player who looks at the
// screen and acts only through the event system, as a finger would. On the
// start scene it presses the start button, fills the real-name form with a
// made-up adult and answers the retry tips; on the main scene it claims and
// closes popups (watching the offered videos), merges equal heroes, taps the
// red packet bags, buys while there is energy (and asks for free energy when
// there is none), sells the weakest hero when the grid is full, and taps the
// wandering red packet and waiting boss red packets; after the first minute
// it plays the activities behind the hub's buttons (autoplay_activities.h).
// One action every
// 0.3-0.5 s of game time unless told another pace; choices come from the
// engine's seeded random source.
// In the last seconds it starts no videos, so the run ends on the board.
#include <map>
#include <string>

#include "game/app_entry.h"
#include "game/scenes/autoplay_activities.h"

namespace engine {
class Button;
class GameObject;
class InputField;
}  // namespace engine

namespace game {

class StartPage;
class UIBase;

class AutoplayPlayer : public Autoplayer {
public:
    explicit AutoplayPlayer(double minutes, AutoplayPace pace = {});

    void Update() override;
    std::string Summary() const override;

    // Counters that the player record keeps for the summary.
    struct Counts {
        int videos = 0;
        int merges = 0;
        int kills = 0;
    };

    // An 18-character identity number with the right check character (ISO
    // 7064 MOD 11-2) for the first 17 digits.
    static std::string WithCheckCharacter(const std::string& first17);

private:
    // One look at the scene; true when it acted (the next look waits longer).
    bool Boot();
    bool AnswerTip(StartPage& page);
    bool FillIdForm(StartPage& page);
    bool TypeInto(engine::InputField* field, const std::string& text);
    bool Play();
    bool HandlePanel(UIBase& panel);
    bool PlayTheGuide();
    bool WorkTheGrid();
    bool MergeAPair();
    bool TapABag();
    // Buys while there is energy; with none, asks for free energy when `ask`.
    bool BuyOrAskForEnergy(bool ask);
    bool SellTheWeakest();
    bool TapHubOffers();
    // The last seconds of the run: no new videos, popups closed.
    bool WindingDown() const;
    static bool GuideRunning();

    // The finger: a press and release at the centre of the object, or a drag
    // between two centres.
    static void Tap(engine::GameObject* obj);
    // A tap on a panel's button, counted for the summary unless it closes the panel.
    void Press(const std::string& panel, engine::Button* button);
    static void DragTo(engine::GameObject* from, engine::GameObject* to);
    // Active, interactable and the topmost thing at its centre (nothing lies on it).
    static bool Pressable(const engine::Button* button);

    double _minutes;
    AutoplayPace _pace;
    double _nextLook = 0;
    double _lastDrag = -1e9;
    double _submittedAt = -1e9;
    double _tipSeen = -1;  // when the boot's tip box showed, while it does
    double _nextEnergyAsk = 0;
    double _leftPanelAt = -1e9;  // the last moment a panel, video or ad was on the screen
    std::map<const engine::Button*, double> _nextOffer;  // hub offers, by button
    std::map<std::string, int> _presses;  // "<panel> <button>" pressed, for the summary
    std::string _name, _idNumber;
    std::string _stopTip;  // the tip the boot stopped at, when it did

    // The popup being handled and how often its video button was pressed.
    const UIBase* _panel = nullptr;
    int _videoPresses = 0;
    bool _watchesPanelVideo = true;  // this popup's video is among the share watched

    bool _guideFinished = false;  // it tapped the guide's last button
    bool _counted = false;  // the record's counters were read on entering the main scene
    Counts _start;
    AutoplayActivities _activities;  // sign-in, tasks, the wheel, withdrawals, ...
};

}  // namespace game
