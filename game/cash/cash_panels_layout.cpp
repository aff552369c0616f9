#include "game/cash/cash_panels_layout.h"

#include "game/cash/daily_benefits_view.h"
#include "game/cash/user_center_view.h"
#include "game/cash/with_draw_view.h"
#include "game/ui/layout.h"
#include "game/ui/panel_frame.h"

namespace game {

namespace {

constexpr engine::Color kCashRed{0.85f, 0.16f, 0.14f, 1.f};
constexpr engine::Color kBrown{0.45f, 0.3f, 0.18f, 1.f};
constexpr engine::Color kGrey{0.45f, 0.42f, 0.38f, 1.f};
// Partly transparent, so the panel behind a box shines through.
constexpr engine::Color kBox{1.f, 1.f, 1.f, 0.75f};
constexpr engine::Color kSelected{0.86f, 0.97f, 0.93f, 1.f};
constexpr engine::Color kUnselected{1.f, 0.95f, 0.86f, 1.f};

// Relies on BuildPanelFrame having made a child named "CloseBtn" that carries a Button. The result
// is used without a check, so renaming that child breaks all three panels.
engine::Button* FrameCloseButton(engine::GameObject* window) {
    return window->transform().Find("CloseBtn")->GetComponent<engine::Button>();
}

// A plain rounded box behind a group of texts; never takes a touch.
engine::GameObject* Box(const std::string& name, engine::GameObject* parent, glm::vec2 pos,
                        glm::vec2 size, engine::Color color = kBox) {
    auto* box = layout::Image(name, parent, pos, size, "", color);
    // Keeps the box from catching touches meant for something else; buttons placed inside it have
    // images of their own.
    box->raycastTarget = false;
    return box->gameObject();
}

engine::Text* Caption(const std::string& name, engine::GameObject* parent, glm::vec2 pos,
                      glm::vec2 size, const std::string& text, int fontSize = 24,
                      engine::Color color = kBrown) {
    return layout::Label(name, parent, pos, size, text, fontSize, color);
}

engine::Text* LeftLabel(const std::string& name, engine::GameObject* parent, glm::vec2 pos,
                        glm::vec2 size, const std::string& text, int fontSize,
                        engine::Color color = engine::colors::black) {
    auto* label = layout::Label(name, parent, pos, size, text, fontSize, color);
    // The box is still centred on pos, so the text starts at pos.x minus half the width: x 30 with
    // width 380 starts at -160. To line up labels of different widths, work out their left edges,
    // not their centres.
    label->alignment = engine::Text::Align::Left;
    return label;
}

// A filled bar with a background; the slider's value is drawn by its "Fill".
engine::Slider* Bar(const std::string& name, engine::GameObject* parent, glm::vec2 pos,
                    glm::vec2 size) {
    auto* slider = layout::Slider(name, parent, pos, size);
    // The background is the Image on the slider's own object, so tinting it leaves the colour of
    // the fill alone.
    slider->gameObject()->GetComponent<engine::Image>()->color = {0.88f, 0.82f, 0.72f, 1.f};
    return slider;
}

// One tier button: the selected and unselected looks with their amount texts, and
// the remaining count underneath.
void BuildWithDrawToggle(engine::GameObject& root) {
    root.transform().size = {110, 78};
    auto* hit = root.AddComponent<engine::Image>();
    // Both looks ignore touches, so this invisible image over the whole 110 by 78 area is what the
    // button is pressed through, whichever look is showing.
    hit->color = engine::colors::clear;
    auto* toggle = root.AddComponent<WithDrawToggle>();
    toggle->Button = root.AddComponent<engine::Button>();
    auto* on = layout::Image("Active", &root, {0, 0}, {110, 78}, "", kSelected);
    on->raycastTarget = false;
    toggle->Active = on->gameObject();
    toggle->Amount = layout::Label("Amount", toggle->Active, {0, 11}, {104, 38}, "", 26,
                                   WithDrawToggle::kOnColor);
    toggle->Amount->bold = true;
    auto* off = layout::Image("UnActive", &root, {0, 0}, {110, 78}, "", kUnselected);
    off->raycastTarget = false;
    toggle->UnActive = off->gameObject();
    toggle->UAmount = layout::Label("UAmount", toggle->UnActive, {0, 12}, {104, 40}, "", 26,
                                    WithDrawToggle::kOffColor);
    // A new button starts unselected: this look is hidden and the other stays visible.
    toggle->Active->SetActive(false);
    // Hangs on the root and not on either look, so the count stays visible when the selection
    // changes. It covers y -36 to -10, just below the amount texts, which end at -8.
    toggle->LeftObj = Box("LeftObj", &root, {0, -23}, {104, 26}, {0.96f, 0.62f, 0.3f, 1.f});
    toggle->LeftCount =
        layout::Label("LeftCount", toggle->LeftObj, {0, 0}, {104, 26}, "", 18, engine::colors::white);
}

// A balance box: caption, amount in money units and the same in yuan.
void Balance(engine::GameObject* window, const std::string& name, glm::vec2 pos,
             const std::string& caption, engine::Text** amount, engine::Text** yuan) {
    // The object names derive from name: "Money" gives "MoneyBox", "MoneyCaption", "Money" and
    // "CurrentMoney". With a width of 290, boxes centred at -160 and 160 leave a gap of 30 between
    // them.
    auto* box = Box(name + "Box", window, pos, {290, 110});
    Caption(name + "Caption", box, {0, 34}, {270, 30}, caption, 22);
    *amount = layout::Label(name, box, {0, 0}, {270, 40}, "0", 34, kCashRed);
    *yuan = layout::Label("Current" + name, box, {0, -34}, {270, 28}, "", 22, kGrey);
}

}  // namespace

UIBase* BuildWithDrawView(engine::GameObject* parent, const std::string& name) {
    auto* panel = layout::Node(name, parent);
    auto* window = BuildPanelFrame(panel, {680, 900}, "提现");
    auto* view = panel->AddComponent<WithDrawView>();
    view->CloseButton = FrameCloseButton(window);
    view->RuleBtn = layout::Button("RuleBtn", window, {-275, 400}, {90, 50}, "btn_blue", "规则");
    view->RuleBtn->gameObject()->transform().Find("Text")->GetComponent<engine::Text>()->fontSize =
        24;

    Balance(window, "Money", {-160, 312}, "现金余额", &view->Money, &view->CurrentMoney);
    Balance(window, "Yuanbao", {160, 312}, "元宝余额", &view->Yuanbao, &view->CurrentYuanbao);

    // Cash tiers: two rows of five, then what the selected tier asks.
    Caption("RedTitle", window, {0, 238}, {600, 34}, "现金提现", 28);
    view->RedContent = layout::Node("RedContent", window, {0, 188}, {600, 78});
    // What the tier asks may take two lines once the player's numbers are long.
    view->RedLimitAdTxt = Caption("RedLimitAdTxt", window, {0, 38}, {620, 50}, "", 19, kGrey);
    view->RedGateTxt = Caption("RedGateTxt", window, {0, 80}, {640, 28}, "", 20, kBrown);
    view->RedSlider = Bar("RedSlider", window, {-60, 0}, {440, 18});
    view->RedLimitNum = layout::Label("RedLimitNum", window, {240, 0}, {160, 28}, "", 22, kBrown);

    // Ingot tiers and their requirement.
    Caption("YuanbaoTitle", window, {0, -38}, {600, 34}, "元宝提现", 28);
    view->AdCoinContent = layout::Node("AdCoinContent", window, {0, -88}, {600, 78});
    view->YuanbaoLimitAdTxt =
        Caption("YuanbaoLimitAdTxt", window, {0, -240}, {600, 28}, "", 22, kGrey);
    view->YuanbaoSlider = Bar("YuanbaoSlider", window, {-60, -270}, {440, 18});
    view->YuanbaoLimitNUm =
        layout::Label("YuanbaoLimitNUm", window, {240, -270}, {160, 28}, "", 22, kBrown);

    view->GetMoneyBtn =
        layout::Button("GetMoneyBtn", window, {0, -362}, {320, 88}, "btn_yellow", "立即提现");
    view->WithDrawGameObject = engine::Template{"WithDrawToggle", BuildWithDrawToggle};

    // The rules page covers the window until it is closed.
    auto* rules = layout::Image("RulePage", window, {0, 0}, {680, 900}, "panel_bg",
                                {1.f, 0.96f, 0.88f, 1.f});
    view->RulePage = rules->gameObject();
    Caption("RuleTitle", view->RulePage, {0, 400}, {500, 50}, "提现规则", 34);
    auto* text = LeftLabel("RuleText", view->RulePage, {0, 60}, {600, 600},
                           "1、提现前需绑定微信，款项打入绑定的微信。\n\n"
                           "2、档位按顺序开放：前一档提完才能提下一档。\n\n"
                           "3、现金提现需达到所需关卡，每天限一次。\n\n"
                           "4、元宝提现需拥有足够的元宝。\n\n"
                           "5、每次提现需看一段视频，服务器确认后才扣余额。\n\n"
                           "6、1元及以上的提现需审核，审核通过后到账。",
                           24, kBrown);
    (void)text;
    view->CloseRuleBtn =
        layout::Button("CloseRuleBtn", view->RulePage, {0, -360}, {260, 84}, "btn_yellow", "我知道了");
    view->RulePage->SetActive(false);
    return view;
}

UIBase* BuildUserCenterView(engine::GameObject* parent, const std::string& name) {
    auto* panel = layout::Node(name, parent);
    auto* window = BuildPanelFrame(panel, {640, 780}, "个人中心");
    auto* view = panel->AddComponent<UserCenterView>();
    view->CloseBtn = FrameCloseButton(window);

    // Who: picture, name, id, level and experience.
    layout::Image("Head", window, {-220, 250}, {120, 120}, "ui_btn_head")->raycastTarget = false;
    view->Name = LeftLabel("Name", window, {30, 285}, {380, 44}, "", 32);
    Caption("IdCaption", window, {-125, 240}, {70, 30}, "ID:", 22, kGrey)->alignment =
        engine::Text::Align::Left;
    view->Id = LeftLabel("Id", window, {60, 240}, {300, 30}, "", 22, kGrey);
    Caption("LvCaption", window, {-128, 196}, {64, 30}, "等级", 22)->alignment =
        engine::Text::Align::Left;
    view->Lv = LeftLabel("Lv", window, {-70, 196}, {60, 30}, "1", 24, kBrown);
    layout::Image("ExpBg", window, {110, 196}, {260, 20}, "", {0.88f, 0.82f, 0.72f, 1.f})
        ->raycastTarget = false;
    view->ExpImage = layout::Image("ExpImage", window, {110, 196}, {260, 20}, "",
                                   {0.33f, 0.72f, 0.35f, 1.f});
    view->ExpImage->type = engine::Image::Type::Filled;
    view->ExpImage->raycastTarget = false;

    // Cash.
    auto* cash = Box("CashBox", window, {0, 70}, {560, 140});
    Caption("CashCaption", cash, {0, 44}, {500, 30}, "我的现金", 22);
    view->Money = layout::Label("Money", cash, {0, 4}, {500, 48}, "0", 40, kCashRed);
    view->RMB = layout::Label("RMB", cash, {0, -42}, {500, 30}, "", 24, kGrey);

    // Where to go from here.
    view->LevelUpGetMoneyBtn = layout::Button("LevelUpGetMoneyBtn", window, {-190, -80},
                                              {176, 84}, "btn_green", "升级领现金");
    view->WithDrawBtn =
        layout::Button("WithDrawBtn", window, {0, -80}, {176, 84}, "btn_yellow", "提现");
    view->HandBookBtn =
        layout::Button("HandBookBtn", window, {190, -80}, {176, 84}, "btn_blue", "分红树");
    for (engine::Button* b : {view->LevelUpGetMoneyBtn, view->HandBookBtn})
        b->gameObject()->transform().Find("Text")->GetComponent<engine::Text>()->fontSize = 26;

    // Switches: a toggle with its on and off pictures.
    auto switchRow = [&](const std::string& what, const std::string& caption, float x,
                         engine::Toggle** toggle, engine::GameObject** on,
                         engine::GameObject** off) {
        Caption(what + "Caption", window, {x - 110, -220}, {100, 40}, caption, 28);
        // The switch is its on or off picture; its own image only takes the touch.
        auto* img = layout::Image(what + "Toggle", window, {x + 30, -220}, {130, 60}, "",
                                  engine::colors::clear);
        *toggle = img->gameObject()->AddComponent<engine::Toggle>();
        auto* onImg = layout::Image(what + "On", img->gameObject(), {0, 0}, {130, 60}, "btn_green");
        onImg->raycastTarget = false;
        layout::Label("Text", onImg->gameObject(), {0, 0}, {130, 60}, "开", 28, engine::colors::white);
        auto* offImg = layout::Image(what + "Off", img->gameObject(), {0, 0}, {130, 60}, "ui_toggle_off");
        offImg->raycastTarget = false;
        layout::Label("Text", offImg->gameObject(), {0, 0}, {130, 60}, "关", 28, engine::colors::white);
        *on = onImg->gameObject();
        *off = offImg->gameObject();
    };
    switchRow("Music", "音乐", -150, &view->MusicToggle, &view->MusicOn, &view->MusicOff);
    switchRow("Effect", "音效", 150, &view->EffectToggle, &view->EffectOn, &view->EffectOff);
    return view;
}

UIBase* BuildDailyBenefitsView(engine::GameObject* parent, const std::string& name) {
    auto* panel = layout::Node(name, parent);
    auto* window = BuildPanelFrame(panel, {640, 900}, "每日福利");
    auto* view = panel->AddComponent<DailyBenefitsView>();
    view->closeBtn = FrameCloseButton(window);

    // The energy handout.
    auto* energy = Box("EnergyBox", window, {0, 320}, {580, 110});
    layout::Image("EnergyIcon", energy, {-235, 0}, {80, 80}, "ui_icon_tlz")->raycastTarget = false;
    LeftLabel("EnergyTitle", energy, {-40, 18}, {300, 36}, "免费领体力", 28, kBrown);
    LeftLabel("EnergyDes", energy, {-40, -20}, {300, 30}, "每天可领多次，领取后需稍候", 20, kGrey);
    view->achieveTiliBtn =
        layout::Button("achieveTiliBtn", energy, {195, 0}, {170, 70}, "btn_green", "领取体力");
    view->achieveTiliBtn->gameObject()->transform().Find("Text")->GetComponent<engine::Text>()
        ->fontSize = 26;

    // The video withdrawals, in a scrolling list.
    Caption("ListTitle", window, {0, 235}, {580, 34}, "看视频提现", 28);
    auto* viewport = layout::Node("Scroll", window, {0, 0}, {600, 420});
    viewport->AddComponent<engine::RectMask>();
    view->Scroll = viewport->AddComponent<engine::ScrollRect>();
    view->Grid = layout::Node("Grid", viewport, {0, 0}, {600, 420});
    view->Scroll->content = view->Grid;
    view->ItemObj = engine::Template{"DailyBenefitsItem", [](engine::GameObject& root) {
        root.transform().size = {580, DailyBenefitsView::kItemHeight - 12};
        auto* bg = root.AddComponent<engine::Image>();
        bg->color = kBox;
        bg->raycastTarget = false;
        auto* item = root.AddComponent<DailyBenefitsItem>();
        item->priceText = layout::Label("priceText", &root, {-215, 0}, {130, 60}, "", 36, kCashRed);
        item->showProgressText =
            LeftLabel("showProgressText", &root, {-5, 28}, {270, 30}, "", 22, kBrown);
        item->progressSlider = Bar("progressSlider", &root, {-40, -14}, {200, 22});
        item->progressNum = layout::Label("progressNum", &root, {105, -14}, {80, 30}, "", 22, kBrown);
        item->withDrawBtn =
            layout::Button("withDrawBtn", &root, {215, 0}, {130, 70}, "btn_yellow", "提现");
        auto* done = layout::Image("Rewarded", &root, {215, 0}, {130, 70}, "",
                                   {0.75f, 0.75f, 0.75f, 1.f});
        done->raycastTarget = false;
        layout::Label("Text", done->gameObject(), {0, 0}, {130, 70}, "已领完", 28,
                      engine::colors::white);
        item->Rewarded = done->gameObject();
        item->Rewarded->SetActive(false);
    }};

    Caption("WatchTip", window, {0, -250}, {580, 30}, "每看一次视频，所有档位的进度都会增加", 22,
            kGrey);
    view->watchAdsBtn =
        layout::Button("watchAdsBtn", window, {0, -330}, {360, 90}, "ui_btn_ad", "看视频加进度");
    return view;
}

}  // namespace game
