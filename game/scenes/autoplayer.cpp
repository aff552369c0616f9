#include "game/guide/guide_manager.h"
#include "game/scenes/autoplayer.h"

#include <algorithm>
#include <array>
#include <map>
#include <vector>

#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/sys/format.h"
#include "engine/sys/log.h"
#include "engine/sys/random.h"
#include "engine/ui/event_system.h"
#include "engine/ui/widgets.h"
#include "game/boot/start_page.h"
#include "game/data/data_manager.h"
#include "game/foundation/localization_manager.h"
#include "game/gameplay/hub/main_page.h"
#include "game/gameplay/grid/package_grid.h"
#include "game/gameplay/grid/package_item.h"
#include "game/gameplay/grid/package_item_container.h"
#include "game/platform/id_form_check.h"
#include "game/platform/id_page.h"
#include "game/scenes/autoplay_finger.h"
#include "game/ui/tips_view.h"
#include "game/ui/ui_manager.h"

namespace game {
namespace {

// Seconds between two looks when nothing was done.
constexpr double kLookAgain = 0.1;
// The grid takes a new drag at most every PackageGrid::DragInterval seconds.
constexpr double kDragGap = PackageGrid::DragInterval + 0.1;
// A retry tip is read this long before its OK is pressed.
constexpr double kReadTip = 1.5;
// A real-name submission gets this long for its answer before it is sent again.
constexpr double kSubmitWait = 5.0;
// A popup's video button is pressed at most this often; then the plain claim or close.
constexpr int kVideoPresses = 2;
// After a hub offer or a request for free energy, that long before the next one.
constexpr double kOfferGap = 10.0;
// In the last seconds of the run no new video is started and popups are closed,
// so that the run ends on the board rather than on an ad.
constexpr double kWindDown = 8.0;
// In the very last seconds nothing new is done on the grid either: a merge may
// open a cash popup, whose claim and notice each hold their buttons back a
// while, and the run should not end on them.
constexpr double kQuietEnd = 7.0;

// Claim buttons of the popups: those that play a video first, then the plain ones,
// then the ways out.
constexpr std::array kVideoClaims = {"AdDoubleGetBtn", "AdGetBtn", "AdSureButton",
                                     "GetMoneyButton"};
// The popups whose SureBtn plays a video.
constexpr std::array kVideoPanels = {"ui_getFreeEnergy", "ui_getFreeGold"};
// The daily sign-in and the online-time reward of the sign-in panel are claimed
// whenever their buttons are enabled.
constexpr std::array kPlainClaims = {"GetBtn", "SureButton", "SureBtn", "SmallGetBtn", "SignButton",
                                     "OnlineButton"};
constexpr std::array kCloses = {"CloseBtn", "CloseButton"};

constexpr std::array kNames = {"张伟", "王芳", "李娜", "刘洋", "陈静", "杨磊", "赵敏", "黄强"};

double Now() {
    return engine::Time::unscaledTime;
}

std::string Localized(const std::string& key) {
    auto* lang = LocalizationManager::Instance();
    return lang ? lang->GetString(key) : key;
}

PlayerData* Record() {
    auto* data = DataManager::Instance();
    return data && data->Initialized() ? &data->PlayerData() : nullptr;
}

using finger::Shown;

int GoalProgress(const PlayerData& player, int type) {
    // The first day's goal counts every event since the record began.
    const SevenGoalItemData* goal = player.SevenGoalDatas.GetByDayType(type, 1);
    return goal ? goal->CurrentProgress : 0;
}

AutoplayPlayer::Counts ReadCounts(const PlayerData& player) {
    return {player.videoNum, GoalProgress(player, SevenGoalType::Compose),
            GoalProgress(player, SevenGoalType::Enemy)};
}

// The first button of the panel with one of the names (in the order of the
// names) that is shown, or that can be pressed.
template <size_t N>
engine::Button* First(const std::vector<engine::Button*>& buttons,
                      const std::array<const char*, N>& names, bool (*test)(const engine::Button*),
                      const engine::Button* except = nullptr) {
    for (const char* name : names)
        for (engine::Button* b : buttons)
            if (b != except && b->gameObject()->name() == name && test(b)) return b;
    return nullptr;
}

bool IsShown(const engine::Button* b) {
    return Shown(b->gameObject());
}

std::vector<PackageItem*> Cells() {
    std::vector<PackageItem*> cells;
    auto* grid = PackageItemContainer::Instance();
    for (int i = 0; i < grid->CellCount(); ++i)
        if (PackageItem* cell = grid->GetItemByIndex(i)) cells.push_back(cell);
    return cells;
}

}  // namespace

AutoplayPlayer::AutoplayPlayer(double minutes, AutoplayPace pace)
    : _minutes(minutes), _pace(pace), _activities(minutes) {
    _name = kNames[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(kNames.size())))];
    // An adult born 1960-1999 in a district of the capital.
    std::string first17 = engine::Format(
        "110105{0}{1:D2}{2:D2}{3:D3}", engine::Random::Range(1960, 2000),
        engine::Random::Range(1, 13), engine::Random::Range(1, 29), engine::Random::Range(0, 1000));
    _idNumber = WithCheckCharacter(first17);
}

std::string AutoplayPlayer::WithCheckCharacter(const std::string& first17) {
    return first17 + IdFormCheck::CheckCharacter(first17);
}

void AutoplayPlayer::Update() {
    double now = Now();
    _activities.Watch(now);
    if (now < _nextLook) return;
    const std::string& scene = engine::World::ActiveScene();
    bool acted = scene == "start" ? Boot() : scene == "main" ? Play() : false;
    _nextLook = now + (acted ? engine::Random::Range(_pace.min, _pace.max) : kLookAgain);
}

// ---------------------------------------------------------------- the finger

void AutoplayPlayer::Tap(engine::GameObject* obj) {
    finger::Tap(obj);
}

void AutoplayPlayer::DragTo(engine::GameObject* from, engine::GameObject* to) {
    finger::DragTo(from, to);
}

bool AutoplayPlayer::Pressable(const engine::Button* button) {
    return finger::Pressable(button);
}

// ---------------------------------------------------------------- the boot

bool AutoplayPlayer::Boot() {
    engine::GameObject* pageObj = engine::GameObject::Find("StartPage");
    auto* page = pageObj ? pageObj->GetComponent<StartPage>() : nullptr;
    if (!page) return false;
    if (Shown(page->TipsObj)) return AnswerTip(*page);
    _tipSeen = -1;
    if (Shown(page->AgeObj) && Pressable(page->BtnCloseAge)) {
        Tap(page->BtnCloseAge->gameObject());
        return true;
    }
    if (page->idPanel && Shown(page->idPanel->gameObject())) return FillIdForm(*page);
    if (Pressable(page->StartBtn)) {
        Tap(page->StartBtn->gameObject());
        return true;
    }
    return false;
}

bool AutoplayPlayer::AnswerTip(StartPage& page) {
    // Only the tips whose OK means "try again" are answered, once read; the others end the game.
    if (_tipSeen < 0) _tipSeen = Now();
    std::string tip = page.Tips ? page.Tips->text : std::string();
    bool retry = tip == Localized("IdAuthentic_fail") || tip == Localized("connect_fail");
    if (!retry) {
        if (tip != _stopTip)
            engine::Log::Info("autoplay: the boot stopped at the tip \"" + tip + "\"");
        _stopTip = tip;
        return false;
    }
    if (Now() - _tipSeen < kReadTip || !Pressable(page.SureTipBtn)) return false;
    _tipSeen = -1;
    Tap(page.SureTipBtn->gameObject());
    return true;
}

bool AutoplayPlayer::FillIdForm(StartPage& page) {
    IdPage& form = *page.idPanel;
    if (form.txtName && form.txtName->text().empty()) return TypeInto(form.txtName, _name);
    if (form.txtId && form.txtId->text().empty()) return TypeInto(form.txtId, _idNumber);
    // Both filled: submit, and again only when no answer came for a while.
    if (Now() - _submittedAt < kSubmitWait || !Pressable(form.btnSure)) return false;
    _submittedAt = Now();
    Tap(form.btnSure->gameObject());
    return true;
}

bool AutoplayPlayer::TypeInto(engine::InputField* field, const std::string& text) {
    Tap(field->gameObject());
    if (engine::EventSystem::focusedField() != field) return false;
    engine::EventSystem::TypeText(text);
    return true;
}

// ---------------------------------------------------------------- the main scene

bool AutoplayPlayer::Play() {
    if (engine::GameObject* ad = engine::GameObject::Find("AdScreen")) {
        _leftPanelAt = Now();
        // A full-screen ad is skipped; a rewarded video is watched to its end.
        engine::GameObject* skip = engine::GameObject::Find("AdSkip");
        if (!skip || skip->parent() != ad) return false;
        Tap(skip);
        return true;
    }
    if (auto* mask = Mask::Instance(); mask && mask->Showing()) {
        _leftPanelAt = Now();
        return false;  // a video is on its way
    }
    PlayerData* player = Record();
    if (!player) return false;
    if (!_counted) {
        _start = ReadCounts(*player);
        _counted = true;
        _activities.Begin(Now());
    }
    auto* ui = UIManager::Instance();
    UIBase* current = ui ? ui->CurrentUI() : nullptr;
    if (current && Shown(current->gameObject())) {
        _leftPanelAt = Now();
        return _activities.Plays(*current, Now()) ? _activities.PlayPanel(*current, Now(), WindingDown())
                                                 : HandlePanel(*current);
    }
    _panel = nullptr;
    if (PlayTheGuide()) return true;
    return WorkTheGrid();
}

// A new player's guide, step by step as its dialog asks: buy twice, merge the
// two heroes, tap the withdrawal button.
bool AutoplayPlayer::PlayTheGuide() {
    GuideManager* guide = GuideManager::Instance();
    if (!guide || !guide->Running() || !guide->Guide || !Shown(guide->Guide)) return false;
    switch (guide->Step()) {
        case 1:
        case 2:
            if (!Pressable(guide->BuyButton)) return false;
            Tap(guide->BuyButton->gameObject());
            break;
        case 3:
            if (!guide->MergeItem1 || !guide->MergeItem2 || !Shown(guide->MergeItem1->gameObject()) ||
                !Shown(guide->MergeItem2->gameObject()))
                return false;
            DragTo(guide->MergeItem1->gameObject(), guide->MergeItem2->gameObject());
            break;
        case 4:
            if (!Pressable(guide->DrawButton)) return false;
            Tap(guide->DrawButton->gameObject());
            _guideFinished = true;
            break;
        default: return false;
    }
    return true;
}

bool AutoplayPlayer::HandlePanel(UIBase& panel) {
    if (&panel != _panel) {
        _panel = &panel;
        _videoPresses = 0;
        _watchesPanelVideo = _pace.videoShare >= 1.0f ||
                             engine::Random::Value() < _pace.videoShare;
    }
    std::vector<engine::Button*> buttons =
        panel.gameObject()->GetComponentsInChildren<engine::Button>();
    const std::string& name = panel.gameObject()->name();
    bool videoPanel =
        std::find(kVideoPanels.begin(), kVideoPanels.end(), name) != kVideoPanels.end();
    engine::Button* video = First(buttons, kVideoClaims, IsShown);
    if (!video && videoPanel) video = First(buttons, std::array{"SureBtn"}, IsShown);
    if (video && _watchesPanelVideo && _videoPresses < kVideoPresses && !WindingDown()) {
        // Greyed while the popup's feed ad runs, and no video while the cool-down lasts.
        auto* data = DataManager::Instance();
        if (!Pressable(video) || (data && data->ADCDTimes() > 0)) return false;
        ++_videoPresses;
        Press(name, video);
        return true;
    }
    engine::Button* next = First(buttons, kPlainClaims, Pressable, video);
    if (!next) next = First(buttons, kCloses, Pressable);
    if (!next) return false;
    Press(name, next);
    return true;
}

void AutoplayPlayer::Press(const std::string& panel, engine::Button* button) {
    const std::string& name = button->gameObject()->name();
    if (std::find(kCloses.begin(), kCloses.end(), name) == kCloses.end()) ++_presses[panel + " " + name];
    Tap(button->gameObject());
}

bool AutoplayPlayer::WorkTheGrid() {
    if (Now() >= _minutes * 60.0 - kQuietEnd) return false;
    if (_activities.VisitOne(Now(), GuideRunning())) return true;
    if (WindingDown()) return MergeAPair() || BuyOrAskForEnergy(false);
    // The board first, as a person plays: merge, buy while there is energy, open
    // bags; the hub's offers and free energy (each a video) only then.
    return MergeAPair() || BuyOrAskForEnergy(false) || TapABag() || TapHubOffers() ||
           BuyOrAskForEnergy(true) || SellTheWeakest();
}

bool AutoplayPlayer::WindingDown() const {
    return Now() >= _minutes * 60.0 - kWindDown;
}

bool AutoplayPlayer::GuideRunning() {
    GuideManager* guide = GuideManager::Instance();
    return guide && guide->Running();
}

bool AutoplayPlayer::MergeAPair() {
    if (Now() - _lastDrag < kDragGap) return false;
    std::map<int, std::vector<PackageItem*>> byLevel;
    for (PackageItem* cell : Cells())
        if (cell->CurrentType == ItemType::Item && !cell->Merging())
            byLevel[cell->Level].push_back(cell);
    std::vector<std::vector<PackageItem*>*> twins;
    for (auto& [level, cells] : byLevel)
        if (cells.size() >= 2) twins.push_back(&cells);
    if (twins.empty()) return false;
    auto& cells =
        *twins[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(twins.size())))];
    int from = engine::Random::Range(0, static_cast<int>(cells.size()));
    int to = (from + engine::Random::Range(1, static_cast<int>(cells.size()))) %
             static_cast<int>(cells.size());
    _lastDrag = Now();
    DragTo(cells[static_cast<size_t>(from)]->gameObject(),
           cells[static_cast<size_t>(to)]->gameObject());
    return true;
}

bool AutoplayPlayer::TapABag() {
    for (PackageItem* cell : Cells()) {
        if (cell->CurrentType != ItemType::Bag || !cell->CanClickBag() || !cell->TopImage) continue;
        auto* button = cell->TopImage->gameObject()->GetComponent<engine::Button>();
        if (!Pressable(button)) continue;
        Tap(button->gameObject());
        return true;
    }
    return false;
}

bool AutoplayPlayer::TapHubOffers() {
    auto* hub = MainPage::Instance();
    if (!hub) return false;
    // An offer comes after some time back on the board, not at once after the
    // last popup or video (at a video's length that left no time for the board).
    if (Now() - _leftPanelAt < kOfferGap) return false;
    auto offer = [&](engine::Button* button, bool waiting) {
        if (!waiting || !Pressable(button) || Now() < _nextOffer[button]) return false;
        _nextOffer[button] = Now() + kOfferGap;
        Tap(button->gameObject());
        return true;
    };
    return offer(hub->FlyButton, true) ||
           offer(hub->BossRedPocketBtn, Shown(hub->BossRedPocketBg)) ||
           offer(hub->OnlineRewardBtn, Shown(hub->CanRewardOnline));
}

bool AutoplayPlayer::BuyOrAskForEnergy(bool ask) {
    auto* grid = PackageGrid::Instance();
    PlayerData* player = Record();
    if (!grid || !player || !PackageItemContainer::Instance()->CheckPackageEmpty() ||
        !Pressable(grid->BuyBtn))
        return false;
    // With no energy the button offers free energy for a video; asked for now and then.
    if (player->Energy <= 0) {
        if (!ask || Now() < _nextEnergyAsk || WindingDown()) return false;
        _nextEnergyAsk = Now() + kOfferGap;
    }
    Tap(grid->BuyBtn->gameObject());
    return true;
}

bool AutoplayPlayer::SellTheWeakest() {
    auto* grid = PackageGrid::Instance();
    if (!grid || !grid->SellObj || Now() - _lastDrag < kDragGap) return false;
    PackageItem* weakest = nullptr;
    for (PackageItem* cell : Cells()) {
        // Room, a bag or a box still to open: nothing needs selling.
        if (cell->CurrentType != ItemType::Item) return false;
        if (cell->Merging()) return false;
        if (!weakest || cell->Level < weakest->Level) weakest = cell;
    }
    if (!weakest) return false;
    _lastDrag = Now();
    DragTo(weakest->gameObject(), grid->SellObj);
    return true;
}

// ---------------------------------------------------------------- the summary

std::string AutoplayPlayer::Summary() const {
    PlayerData* player = Record();
    if (!player || !_counted) {
        std::string where = "the boot did not reach the main scene (scene \"" +
                            engine::World::ActiveScene() + "\")";
        if (!_stopTip.empty()) where += ", stopped at the tip \"" + _stopTip + "\"";
        return where;
    }
    Counts now = ReadCounts(*player);
    std::string presses;
    for (const auto& [what, count] : _presses)
        presses += (presses.empty() ? "; pressed in panels: " : ", ") + what + " " + std::to_string(count);
    return engine::Format(
        "{0} min: game level {1}, player level {2}, highest hero level {3}, money {4}, ingots {5}, "
        "videos watched {6}, merges {7}, kills {8}{9}{10}{11}",
        engine::DoubleText(_minutes), player->GameLevel, player->PlayerLevel, player->Level,
        player->Money, player->Yuanbao, now.videos - _start.videos, now.merges - _start.merges,
        now.kills - _start.kills, _guideFinished ? ", guide finished" : "", presses,
        _activities.Summary());
}

}  // namespace game
