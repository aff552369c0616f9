/*
 * Builds the object trees of the level ladders and their popups and hands the views their widgets.
 * Each builder makes a panel node, puts a framed window in it, adds the view component and fills
 * its public pointers; amounts and row data come later, when the view is entered. The ladders get
 * as many rows as their table has matching records, so those builders read the tables when they
 * run.
 */
#include "game/activities/level_up_reward/level_up_reward_layout.h"

#include <algorithm>

#include "game/activities/level_up_reward/level_up_popups.h"
#include "game/activities/level_up_reward/level_up_reward_view.h"
#include "game/foundation/table_manager.h"
#include "game/ui/layout.h"
#include "game/ui/panel_frame.h"

namespace game {

namespace {

constexpr glm::vec2 kWindow{660, 900};
constexpr float kRowHeight = 130.f;
constexpr glm::vec2 kRow{600, kRowHeight - 12};
const engine::Color kRowColor{1.f, 0.99f, 0.95f, 1.f};
const engine::Color kBrown{0.5f, 0.36f, 0.25f, 1.f};

// The frame must hold a child named CloseBtn with a Button on it, as the result of Find is used
// without a test.
engine::Button* CloseOf(engine::GameObject* window) {
    return window->transform().Find("CloseBtn")->GetComponent<engine::Button>();
}

// Pictures ignore raycasts, so a tap or a drag on one reaches what lies beneath. The empty sprite
// name is for icons a view sets on entering, such as HeroIcon.
engine::Image* Picture(const std::string& name, engine::GameObject* parent, glm::vec2 pos, glm::vec2 size,
                       const std::string& sprite = "") {
    auto* image = layout::Image(name, parent, pos, size, sprite);
    image->raycastTarget = false;
    return image;
}

// The claimed marker of a row: a green stamp with its word.
engine::GameObject* FinishedStamp(engine::GameObject* row, glm::vec2 pos) {
    auto* stamp = layout::Image("Finished", row, pos, {150, 64}, "", {0.55f, 0.75f, 0.45f, 1.f});
    stamp->raycastTarget = false;
    layout::Label("Text", stamp->gameObject(), {0, 0}, {150, 60}, "已领取", 28, engine::colors::white);
    return stamp->gameObject();
}

// A scrolling list of n rows below top.
engine::ScrollRect* RowList(engine::GameObject* window, size_t rows, float top) {
    // What is left of the window under top, less a margin of 60. Top is measured from the window's
    // centre, hence the half height: for top = 265 this gives 900 - 60 - (450 - 265) = 655.
    float height = kWindow.y - 60 - (kWindow.y / 2 - top);
    engine::GameObject* content = layout::ScrollList("Scroll", "Content", window, {0, top}, {kWindow.x - 40, height});
    // The content is as tall as all its rows together, so 10 rows give 1300.
    content->transform().size.y = static_cast<float>(rows) * kRowHeight;
    // ScrollList returns the content node, while the ScrollRect sits on its parent.
    return content->parent()->GetComponent<engine::ScrollRect>();
}

// Rows hang down from the top of the content, each centred in its 130-high slot: row 0 at y = -65,
// row 1 at y = -195. The row itself is 118 high, which leaves a gap of 12.
engine::GameObject* Row(const std::string& name, engine::GameObject* content, size_t i) {
    auto* row = layout::Node(name, content, {0, -(static_cast<float>(i) + 0.5f) * kRowHeight}, kRow);
    layout::Image("Bg", row, {0, 0}, kRow, "", kRowColor)->raycastTarget = false;
    return row;
}

// Counts the records that keep accepts; a missing table gives 0 and so an empty list. The
// condition has to stay the same as the one the view uses in OnEnter, or some rows are left
// without data or some records without a row.
template <class Tbl, class Keep>
size_t CountRows(Keep keep) {
    auto table = TableManager::GetTable<Tbl>();
    return table ? static_cast<size_t>(std::count_if(table->list.begin(), table->list.end(), keep)) : 0;
}

}  // namespace

UIBase* BuildLevelUpRewardView(engine::GameObject* parent, const std::string& name) {
    auto* panel = layout::Node(name, parent);
    auto* window = BuildPanelFrame(panel, kWindow, "等级奖励");
    auto* view = panel->AddComponent<LevelUpRewardView>();
    view->CloseBtn = CloseOf(window);
    layout::Label("LevelTitle", window, {-170, 335}, {140, 44}, "当前等级", 26, kBrown);
    view->Level1 = layout::Label("Level1", window, {-70, 335}, {80, 44}, "", 32, {0.85f, 0.3f, 0.2f, 1.f});
    view->Exp = layout::Slider("Exp", window, {110, 335}, {260, 24});
    layout::Label("NextTitle", window, {0, 292}, {400, 36}, "升级即可领取对应等级奖励", 22, kBrown);
    // The view writes the level here too, so the label exists but is kept inactive and without a
    // size.
    view->Level2 = layout::Label("Level2", window, {-250, 335}, {0, 0}, "", 1);
    view->Level2->gameObject()->SetActive(false);

    size_t rows = CountRows<LevelUpTbl>([](const LevelUpConfig& r) { return r.LevelUpRewardType >= 1; });
    view->Scroll = RowList(window, rows, 265);
    engine::GameObject* content = view->Scroll->content;
    for (size_t i = 0; i < rows; ++i) {
        engine::GameObject* row = Row("LevelUpRewardItem" + std::to_string(i + 1), content, i);
        auto* item = row->AddComponent<LevelUpRewardItem>();
        item->Desc = layout::Label("Desc", row, {-150, 22}, {260, 44}, "", 28);
        item->RewardExpCount = layout::Label("RewardExpCount", row, {-150, -26}, {260, 36}, "", 22, kBrown);
        // The index is the reward type: the item shows the picture whose index equals
        // LevelUpRewardType, or picture 0 in audit mode. The loop runs over Types, so Types may
        // not have more entries than this array.
        const char* pictures[] = {"ui_icon_zs", "ui_icon_hb", "ui_icon_hb", "ui_icon_zhd_1", "ui_icon_jb",
                                  "ui_icon_libao"};
        for (size_t t = 0; t < item->Types.size(); ++t)
            item->Types[t] =
                Picture("Type" + std::to_string(t), row, {20, 10}, {70, 70}, pictures[t])->gameObject();
        item->RewardCount = layout::Label("RewardCount", row, {90, -30}, {120, 36}, "", 24);
        item->RewardBtn = layout::Button("RewardBtn", row, {210, 0}, {150, 70}, "btn_yellow", "领取");
        item->RewardBtnIcon = item->RewardBtn->gameObject()->GetComponent<engine::Image>();
        item->Finished = FinishedStamp(row, {210, 0});
        view->Items.push_back(item);
    }
    return view;
}

UIBase* BuildYxjlView(engine::GameObject* parent, const std::string& name) {
    auto* panel = layout::Node(name, parent);
    auto* window = BuildPanelFrame(panel, kWindow, "合成奖励");
    auto* view = panel->AddComponent<YxjlView>();
    view->CloseBtn = CloseOf(window);
    layout::Label("Hint", window, {0, 335}, {520, 40}, "合成更高等级的英雄，领取奖励", 26, kBrown);
    view->Exp = layout::Slider("Exp", window, {0, 292}, {520, 24});

    size_t rows = CountRows<LevelUpRewardTbl>([](const LevelUpRewardConfig& r) { return r.Level > 0; });
    view->Scroll = RowList(window, rows, 265);
    engine::GameObject* content = view->Scroll->content;
    for (size_t i = 0; i < rows; ++i) {
        engine::GameObject* row = Row("YxjlItem" + std::to_string(i + 1), content, i);
        auto* item = row->AddComponent<YxjlItem>();
        item->HeroIcon = Picture("HeroIcon", row, {-230, 0}, {96, 96});
        item->RewardIcon = Picture("RewardIcon", row, {-60, 0}, {70, 70});
        item->RewardCount = layout::Label("RewardCount", row, {50, 0}, {150, 44}, "", 28);
        item->RewardBtn = layout::Button("RewardBtn", row, {210, 0}, {150, 70}, "btn_yellow", "领取");
        item->Finished = FinishedStamp(row, {210, 0});
        // UnLock, RewardBtn and Finished lie on the same spot; YxjlItem::ShowState decides which
        // one is seen.
        item->UnLock = layout::Button("UnLock", row, {210, 0}, {150, 70}, "btn_blue", "去合成");
        view->Items.push_back(item);
    }
    return view;
}

UIBase* BuildGetAuditMoneyView(engine::GameObject* parent, const std::string& name) {
    auto* panel = layout::Node(name, parent);
    auto* window = BuildPanelFrame(panel, {600, 560}, "恭喜获得");
    auto* view = panel->AddComponent<GetAuditMoneyView>();
    view->CloseBtn = CloseOf(window);
    view->MoneyIcon = Picture("MoneyIcon", window, {0, 80}, {120, 120});
    view->MoneyCount = layout::Label("MoneyCount", window, {0, -40}, {400, 60}, "", 44);
    view->GetBtn = layout::Button("GetBtn", window, {0, -170}, {300, 90}, "ui_btn_get", "领取");
    return view;
}

UIBase* BuildGetBoxView(engine::GameObject* parent, const std::string& name) {
    auto* panel = layout::Node(name, parent);
    auto* window = BuildPanelFrame(panel, {600, 560}, "获得宝箱");
    auto* view = panel->AddComponent<GetBoxView>();
    view->CloseBtn = CloseOf(window);
    view->BoxIcon = Picture("BoxIcon", window, {0, 80}, {120, 120});
    view->BoxCount = layout::Label("BoxCount", window, {0, -40}, {400, 60}, "", 44);
    layout::Label("Des", window, {0, -95}, {520, 40}, "宝箱会放到合成格子上", 24, kBrown);
    view->GetBtn = layout::Button("GetBtn", window, {0, -180}, {300, 90}, "ui_btn_get", "领取");
    return view;
}

}  // namespace game
