/*
 * Lays out the shared list row and returns its widgets in Parts, so that the calling panel can
 * copy them into its own fields and fill in the texts. Build sets the size and the left side;
 * SlotButton and ClaimedMark add to the right.
 */
#include "game/activities/progress_row.h"

#include "game/ui/layout.h"

namespace game::progressrow {

Parts Build(engine::GameObject& root, const Names& names) {
    root.transform().size = kRow;
    layout::Image("Bg", &root, {0, 0}, {kRow.x, kRow.y - 10}, "ui_list_row")->raycastTarget = false;
    Parts parts;
    parts.icon = layout::Image(names.icon, &root, {-245, 14}, {76, 76});
    parts.icon->raycastTarget = false;
    parts.rewardName = layout::Label(names.rewardName, &root, {-245, -44}, {120, 30}, "", 20, kInk);
    parts.desc = layout::Label(names.desc, &root, {-35, 30}, {320, 40}, "", 24, kInk);
    parts.desc->alignment = engine::Text::Align::Left;
    parts.progress = layout::Slider(names.progress, &root, {-35, -12}, {290, 22});
    parts.progressText =
        layout::Label(names.progressText, &root, {-35, -44}, {290, 30}, "", 20, kMuted);
    parts.progressText->alignment = engine::Text::Align::Left;
    return parts;
}

// Uses the same place and size as ClaimedMark, so the caller must show only one of the slot's
// objects at a time.
engine::Button* SlotButton(engine::GameObject& root, const std::string& name,
                           const std::string& sprite, const std::string& caption) {
    return layout::Button(name, &root, kButtonPos, kButton, sprite, caption);
}

engine::GameObject* ClaimedMark(engine::GameObject& root, const std::string& name) {
    return layout::Label(name, &root, kButtonPos, kButton, "已领取", 28, kMuted)->gameObject();
}

}  // namespace game::progressrow
