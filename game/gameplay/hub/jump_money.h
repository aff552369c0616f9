#pragma once
// The jumping money text above the money counter: shows "+amount" while its
// animator state plays; a new jump cuts the previous one short.
#include <cstdint>

#include "engine/anim/animator.h"
#include "engine/ui/widgets.h"
#include "game/data/player_data.h"

namespace game {

class JumpMoney : public engine::Component {
public:
    static constexpr const char* JumpState = "fx_ui_ty_9p";

    engine::Animator* JumpAnimator = nullptr;
    engine::Text* AddValue = nullptr;

    // Shows amount; when add is true the money is added (with type) once the
    // jump ends, or when a later jump cuts it short.
    void Init(int64_t amount, EGetMoneyType type, bool add);
    bool Playing() const { return _playing; }
    int64_t Amount() const { return _add; }

    void Update() override;

private:
    // Ends the jump: adds the money when asked, then hides.
    void Finish();

    bool _playing = false;
    float _stateInfo = 0;  // normalized time of the jump state
    int64_t _add = 0;
    EGetMoneyType _type = EGetMoneyType::Merge;
    bool _addMoney = false;
};

}  // namespace game
