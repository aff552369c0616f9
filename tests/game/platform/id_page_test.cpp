// The real-name entry form.
#include "game/platform/id_page.h"

#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "game/platform/request.h"
#include "tests/support/test_world.h"

namespace {

// Stands in for the opener of the form and keeps the pairs in the order they were handed over. A
// submit handed over twice would show as a second entry, so the tests check the size before they
// read an element.
struct Sender : game::IdCheckSender {
    std::vector<std::pair<std::string, std::string>> sent;
    void sendCheckID(const std::string& name, const std::string& id) override {
        sent.emplace_back(name, id);
    }
};

class IdPageTest : public ::testing::Test {
protected:
    void SetUp() override {
        page = game::BuildIdPanel(nullptr);
        page->gameObject()->SetActive(true);
        world.Step();
    }
    testsupport::TestWorld world;
    game::IdPage* page = nullptr;
    Sender sender;
};

}  // namespace

TEST_F(IdPageTest, OpenEmptiesTheFieldsAndSubmitHandsBothTextsToTheOpener) {
    // The leftover text goes in before onOpen, so the empty field afterwards can only come from
    // the opening itself.
    page->txtName->SetText("old");
    page->onOpen(&sender);
    EXPECT_EQ(page->txtName->text(), "");
    EXPECT_TRUE(world.log().Contains("IDPage show"));

    page->txtName->SetText("王小明");
    ASSERT_TRUE(world.Click("idPanel/Window/btnSure"));
    EXPECT_TRUE(sender.sent.empty()) << "the card field is empty";
    // Only the card field is filled here. The name typed before the refused click must still be in
    // its field for the second click to send it.
    page->txtId->SetText("11010519491231002X");
    ASSERT_TRUE(world.Click("idPanel/Window/btnSure"));
    ASSERT_EQ(sender.sent.size(), 1u);
    EXPECT_EQ(sender.sent[0].first, "王小明");
    EXPECT_EQ(sender.sent[0].second, "11010519491231002X");
}

TEST_F(IdPageTest, OnlyAChineseNameAndACardNumberWithItsCheckCharacterAreSent) {
    // Keys of the message the form shows; "" = handed on (as sent).
    struct Case {
        // The last character of a card number is a check over the first 17 digits. For
        // 11010519491231002 the weighted sum is 167, and 167 mod 11 = 2 stands for X, so the same
        // digits ending in 1 have a valid shape but fail with idCheck.
        std::string name, card, message, sentName, sentCard;
    } cases[] = {
        {"王小明", "11010519491231002X", "", "王小明", "11010519491231002X"},
        {" 王小明 ", "11010519491231002x ", "", "王小明", "11010519491231002X"},
        {"阿依古丽·买买提", "110105199003071239", "", "阿依古丽·买买提", "110105199003071239"},
        {"王", "11010519491231002X", "IdAuthentic_nameInvalid", "", ""},
        {"Wang Xiaoming", "11010519491231002X", "IdAuthentic_nameInvalid", "", ""},
        {"王&小明", "11010519491231002X", "IdAuthentic_nameInvalid", "", ""},
        {"·王小明", "11010519491231002X", "IdAuthentic_nameInvalid", "", ""},
        {"王小明·", "11010519491231002X", "IdAuthentic_nameInvalid", "", ""},
        {"王··小明", "11010519491231002X", "IdAuthentic_nameInvalid", "", ""},
        {"王小明", "110105194912310021", "IdAuthentic_idCheck", "", ""},
        {"", "11010519491231002X", "IdAuthentic_empty", "", ""},
        {"王小明", "  ", "IdAuthentic_empty", "", ""},
        {"王小明", "11010519491231002", "IdAuthentic_idInvalid", "", ""},
        {"王小明", "1101051949123100X2", "IdAuthentic_idInvalid", "", ""},
    };
    page->onOpen(&sender);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name + " / " + c.card);
        // Emptied for each row, because the size check below expects exactly one pair from this
        // row alone.
        sender.sent.clear();
        page->txtName->SetText(c.name);
        page->txtId->SetText(c.card);
        page->clickSure();
        if (c.message.empty()) {
            ASSERT_EQ(sender.sent.size(), 1u);
            EXPECT_EQ(sender.sent[0], std::make_pair(c.sentName, c.sentCard));
            EXPECT_EQ(page->txtError->text, "");
        } else {
            // A refused row must do both: hand nothing on and show the message of its own key.
            // Blanks alone count as empty, as the row with two spaces shows.
            EXPECT_TRUE(sender.sent.empty());
            EXPECT_EQ(page->txtError->text, game::LocalizedText(c.message));
        }
    }
}

TEST_F(IdPageTest, NoticeOpensAndCloses) {
    // The notice has to start hidden, otherwise the check after the first click would prove
    // nothing.
    EXPECT_FALSE(page->tipObj->activeSelf());
    ASSERT_TRUE(world.Click("idPanel/Window/btnXieyi"));
    EXPECT_TRUE(page->tipObj->activeSelf());
    ASSERT_TRUE(world.Click("idPanel/tipObj/btnClose"));
    EXPECT_FALSE(page->tipObj->activeSelf());
}
