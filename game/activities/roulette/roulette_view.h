#pragma once
// "ui_roulette": the prize wheel. Eight segments 45 degrees apart; each spin of
// the period draws one row of the wheel table by weight, turns the wheel three
// turns under acceleration, two more slowing down, and brings it to rest on the
// drawn segment, then hands the segment's reward to the shared popups. Some
// spins of a period (by ordinal) need a rewarded video first.
#include <optional>
#include <vector>

#include "engine/ui/widgets.h"
#include "game/data/player_data.h"
#include "game/foundation/tables/roulette_tbl.h"
#include "game/ui/ui_base.h"

namespace game {

class LocalizationManager;

// One segment of the wheel: its icon and label.
class RouletteItem : public UIItemBase {
public:
    engine::Image* Icon = nullptr;
    engine::Text* RewardName = nullptr;

    void BindValue(const RouletteConfig& config);
};

class RouletteView : public UIBase {
public:
    enum class State { Stop = 0, Start = 1, End = 2 };
    static constexpr float ROUND = 360.f;
    // Degrees between two segments.
    static constexpr float SegmentAngle = ROUND / RouletteTbl::SegmentCount;

    engine::Button* BackBtn = nullptr;
    engine::GameObject* Table = nullptr;  // the wheel, turning about z
    engine::GameObject* AdObj = nullptr;  // video badge on the spin button
    engine::GameObject* GoText = nullptr;
    engine::Button* Go = nullptr;
    engine::Text* LeaveCount = nullptr;
    float Acceleration = 720.f;  // degrees per second squared
    float Deceleration = 540.f;
    float MaxSpeed = 900.f;  // degrees per second
    float MinSpeed = 90.f;
    engine::GameObject* BigMask = nullptr;
    std::vector<RouletteItem*> Items;  // one per segment, in table row order

    void Init() override;
    void OnEnter(const UIArgs& args) override;
    void Update() override;

    void BindValue();
    void OnGo();
    void StartRoulette();
    void HideMask();
    void GetEndReward();
    void OnClickBack();

    State state() const { return _state; }
    // The segment being turned to (or last landed on).
    int DrawnIndex() const { return _index; }
    const std::optional<RouletteConfig>& DrawnReward() const { return _randReward; }
    // The wheel's angle at rest on a segment: index x 45 degrees.
    static float RestAngle(int index) { return static_cast<float>(index) * SegmentAngle; }

private:
    void Turn(float dt);
    void SetRotation(float z);

    PlayerData* _player = nullptr;
    RouletteData* _rouletteData = nullptr;
    LocalizationManager* Lang = nullptr;
    State _state = State::Stop;
    float _speed = 0;
    float _acceleration = 0;
    float _deceleration = 0;
    float _rotationZ = 0;
    int _index = 0;
    std::optional<RouletteConfig> _randReward;  // a copy: a table refresh may replace the rows
    bool _spinByVideo = false;  // the spin under way was started by a video
};

}  // namespace game
