// A store-review build shows no cash: the hub, the grid and the battle field
// after some play, every hub button's panel and every button in it, every panel and
// popup of the scene, scanned for the cash words and sprites of
// game/cash/cash_scan.h.
#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <string>

#include "engine/ui/widgets.h"
#include "game/rewards/reward_support.h"
#include "game/rewards/reward_types.h"
#include "game/cash/cash_scan.h"
#include "game/foundation/atlas_manager.h"
#include "game/foundation/config.h"
#include "game/scenes/panel_catalogue.h"
#include "tests/game/hub/hub_fixture.h"

using namespace game;

namespace {

// Each check scans the whole scene, not just the panel last opened. Something left on screen by an
// earlier step would be reported under the wrong name, so tests go back to the hub between steps.
class AuditScanTest : public hubtest::HubFixture {
protected:
    AuditScanTest() { startInAudit = true; }

    // Scans the whole scene; reports every hit under the name of what is shown.
    void ExpectNoCash(const std::string& shown) {
        std::vector<CashHit> hits = FindCashInScene();
        // Expects and does not assert, so one hit is reported and the loops go on to the remaining
        // buttons and panels.
        EXPECT_TRUE(hits.empty()) << shown << " shows cash:\n" << DescribeCash(hits);
    }
    void Open(const std::string& panel, const UIArgs& args = {}) {
        ui()->ShowUI(panel, args);
        // Gives the panel time to come up, so that the scan sees it as the player would.
        world.RunSeconds(0.6f);
    }
    void Home() {
        ui()->ReturnHome();
        world.RunSeconds(0.4f);
    }
};

TEST(CashScan, WordsAreFoundAndIngotsAreNotCash) {
    // The character 元 means money on its own but not within 元宝, the ingot. A text may hold both:
    // 元宝 1.00元 must still be found by its second 元. Where two cash words occur, one is named: 可提现
    // 0.30元 answers 提现.
    const struct {
        const char* text;
        const char* word;
    } cases[] = {
        {"领取红包", "红包"},   {"可提现 0.30元", "提现"}, {"1.50元", "元"},   {"元宝 x20", ""},
        {"元宝 1.00元", "元"},  {"绑定微信", "微信"},      {"钻石 x100", ""},  {"", ""},
        {"10元话费碎片", "元"}, {"购物卡碎片", "购物卡"},  {"填写收货地址", "收货地址"},
    };
    for (const auto& c : cases) EXPECT_EQ(CashWordIn(c.text), c.word) << c.text;
}

TEST(CashScan, ReportsOnlyActiveCashWithItsPath) {
    // These tests have no fixture, so the world is made here, before the first object.
    testsupport::TestWorld world;
    auto* root = engine::GameObject::Create("Root");
    auto* shown = engine::GameObject::Create("Bag", root);
    shown->AddComponent<engine::Image>()->sprite = "ui_icon_hb";
    auto* hidden = engine::GameObject::Create("Hidden", root);
    hidden->AddComponent<engine::Text>()->text = "提现";
    // The text below would be a hit if the object were active, so this one proves that hidden
    // objects are passed over.
    hidden->SetActive(false);
    auto* label = engine::GameObject::Create("Label", shown);
    // An ingot text inside an object that is itself a hit: the child must not be reported along
    // with its parent.
    label->AddComponent<engine::Text>()->text = "x3 元宝";
    auto* price = engine::GameObject::Create("Price", root);
    price->AddComponent<engine::Text>()->text = "¥6";
    std::vector<CashHit> hits = FindCash(*root);
    ASSERT_EQ(hits.size(), 2u) << DescribeCash(hits);
    // Hits come in the order of the hierarchy, so the bag, made first under the root, precedes the
    // price. What makes it a hit is its sprite, not its name.
    EXPECT_EQ(hits[0].path, "Root/Bag");
    EXPECT_EQ(hits[0].what, "sprite ui_icon_hb");
    EXPECT_EQ(hits[1].path, "Root/Price");
}

// The list of cash sprites names sprites of the atlases, and every sprite of
// the atlases whose name or caption speaks of cash is on it.
TEST_F(AuditScanTest, TheCashSpritesAreTheAtlasesOwn) {
    auto* atlases = AtlasManager::Instance();
    ASSERT_NE(atlases, nullptr);
    std::set<std::string> inAtlases;
    // The list holds pointers because an initializer list of the atlases themselves would copy
    // them.
    for (const SpriteAtlas* atlas : {&atlases->Atlas_UI, &atlases->Atlas_Role, &atlases->Atlas_Audit})
        for (const Sprite& sprite : atlas->sprites) {
            inAtlases.insert(sprite.name);
            // Works in one direction: a sprite whose label or caption has a cash word must be on
            // the list. One that is on the list without such a word is accepted.
            EXPECT_TRUE(CashWordIn(sprite.label + " " + sprite.caption).empty() || IsCashSprite(sprite.name))
                << sprite.name << " (" << sprite.label << ") pictures cash and is not on the list";
        }
    // The other direction: a name on the list that matches no sprite, through a typing error or a
    // renamed picture, would guard nothing.
    for (const std::string& sprite : CashSprites())
        EXPECT_EQ(inAtlases.count(sprite), 1u) << sprite << " is in no atlas";
}

TEST_F(AuditScanTest, TheHubTheGridAndTheFieldAfterSomePlay) {
    // The battle runs and kills pay, as in a real game.
    if (auto* battle = BattleManager::Instance()) battle->gameObject()->SetActive(true);
    for (int i = 0; i < 6; ++i) {
        world.Click("BuyBtn");
        world.RunSeconds(0.5f);
    }
    // Past the longest interval between two bags.
    world.RunSeconds(static_cast<float>(Config::Get<int>("PackageMoneyTimeMax")) + 5.f);
    Home();
    int bags = 0;
    for (const PackageData& cell : Player().ItemDatas) bags += cell.itemData.ItemType == ItemType::Bag;
    // Without a bag on the grid the scan below could pass without having looked at one.
    EXPECT_GT(bags, 0) << "bags have dropped onto the grid";
    ExpectNoCash("the hub after some play");
}

TEST_F(AuditScanTest, EveryHubButtonsPanel) {
    world.RunSeconds(1.f);
    ExpectNoCash("the hub");
    // Paths are kept and not pointers, because the taps that follow may remove or rebuild objects,
    // and a path can be looked up again.
    std::vector<std::string> buttons;
    for (engine::Button* button : hub->gameObject()->GetComponentsInChildren<engine::Button>())
        if (button->gameObject()->activeInHierarchy()) buttons.push_back(button->gameObject()->path());
    // Keeps the test from passing on a hub where hardly any button was found.
    EXPECT_GT(buttons.size(), 10u);
    for (const std::string& path : buttons) {
        Home();
        // An earlier tap may have hidden a button that was active when the list was made. It must
        // still exist, though, since the result of Find is used directly.
        if (!world.Find(path)->activeInHierarchy()) continue;
        world.Click(path);
        world.RunSeconds(1.f);
        ExpectNoCash("after a tap on " + path + " (" + CurrentPanel() + ")");
    }
}

// One level deeper: every button of every panel a hub button opens, pressed
// in turn on a freshly opened panel (videos watched to their end), and what
// it shows then scanned.
TEST_F(AuditScanTest, EveryButtonOfEveryHubPanel) {
    world.RunSeconds(1.f);
    std::vector<std::string> hubButtons;
    for (engine::Button* button : hub->gameObject()->GetComponentsInChildren<engine::Button>())
        if (button->gameObject()->activeInHierarchy()) hubButtons.push_back(button->gameObject()->path());
    int pressed = 0;
    for (const std::string& hubButton : hubButtons) {
        // Goes back to the hub and opens the panel afresh, because the last press may have closed
        // it, changed it or opened another over it. Answers false when the hub button is gone or
        // hidden, or when its tap leaves no panel open.
        auto open = [&] {
            Home();
            engine::GameObject* obj = engine::GameObject::Find(hubButton);
            if (!obj || !obj->activeInHierarchy()) return false;
            world.Click(hubButton);
            world.RunSeconds(1.f);
            return ui()->CurrentUI() != nullptr;
        };
        // Hub buttons that open no panel have nothing inside to press.
        if (!open()) continue;
        std::vector<std::string> inner;
        for (engine::Button* button : ui()->CurrentUI()->gameObject()->GetComponentsInChildren<engine::Button>())
            if (button->gameObject()->activeInHierarchy()) inner.push_back(button->gameObject()->path());
        for (const std::string& path : inner) {
            // If the panel no longer opens, its other buttons cannot be reached either, so the
            // loop goes on with the next hub button.
            if (!open()) break;
            engine::GameObject* obj = engine::GameObject::Find(path);
            // A fresh opening may show other buttons than the first one did, for example after a
            // reward was taken. Those that are gone are skipped and not counted as failures.
            if (!obj || !obj->activeInHierarchy()) continue;
            world.Click(path);
            ++pressed;
            WatchVideo();
            world.RunSeconds(1.f);
            ExpectNoCash("after a tap on " + path);
        }
    }
    // Since buttons and panels can be skipped silently above, this lower bound shows that the walk
    // really pressed a good number of them.
    EXPECT_GT(pressed, 40);
}

TEST_F(AuditScanTest, EveryPanelAndPopup) {
    // An empty callback for the panels whose arguments include one.
    rewards::Action none;
    for (const PanelEntry& entry : PanelCatalogue()) {
        std::string name = entry.name;
        // An entry without a builder for audit mode must be absent from the scene altogether, not
        // just hidden, so there is nothing to open.
        if (!PanelBuilderFor(entry, true)) {
            EXPECT_EQ(ui()->Find(name), nullptr) << name << " is left out of an audit build";
            continue;
        }
        if (name == "ui_reward" || name == "ui_adreward") {
            // Runs up to and including Box, so a reward kind placed after Box in the enum would
            // not be scanned until this bound is moved.
            for (int type = 0; type <= static_cast<int>(ERewardType::Box); ++type) {
                Open(name, {static_cast<ERewardType>(type), 120, name == "ui_adreward"});
                ExpectNoCash(name + " of reward kind " + std::to_string(type));
                Home();
            }
        } else if (name == "ui_getitem") {
            // These kinds are listed by hand, so a further kind that audit mode can show has to be
            // added here to be scanned.
            for (EGetItemType type : {EGetItemType::AuditMoney, EGetItemType::Energy, EGetItemType::Box}) {
                Open(name, {type, 120, false, none});
                ExpectNoCash(name + " of kind " + std::to_string(static_cast<int>(type)));
                Home();
            }
        } else if (name == "ui_getmoney" || name == "ui_getAuditMoney") {
            // The reasons are counted from 1 up to and including RoleUpgrade, and each is opened,
            // scanned and closed in turn.
            for (int why = 1; why <= static_cast<int>(EGetMoneyType::RoleUpgrade); ++why) {
                Open(name, {3000, static_cast<EGetMoneyType>(why), none, none});
                ExpectNoCash(name + " for reason " + std::to_string(why));
                Home();
            }
        } else if (name == "ui_getBox") {
            Open(name, {true, 2});
        } else if (name == "ui_tipsView") {
            Open(name, {std::string("")});
        } else {
            Open(name);
        }
        // For panels opened once above, this is their scan. After the loops over kinds the panel
        // is already closed, and it looks at the hub they left behind.
        ExpectNoCash(name);
        Home();
    }
}

}  // namespace

namespace {

// The audit string table replaces the whole table: no text of it speaks of cash.
TEST(CashScan, TheAuditStringTableSpeaksOfNoCash) {
    std::string table = testsupport::ReadText(std::string(PROJECT_ASSETS_DIR) + "/Text/zhhans_audit.txt");
    // An empty table would run through the loop below without a single check.
    ASSERT_FALSE(table.empty());
    std::istringstream lines(table);
    int n = 0;
    for (std::string line; std::getline(lines, line);) {
        ++n;
        // rfind with position 0 matches at the start of the line only, so just whole-line comments
        // are skipped. They are counted before that, which keeps the number in the message equal
        // to the line in the file.
        if (line.rfind("//", 0) == 0) continue;
        EXPECT_EQ(CashWordIn(line), "") << "zhhans_audit.txt:" << n << ": " << line;
    }
}

}  // namespace
