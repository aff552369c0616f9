// The real-name step of the boot: stored identities, the query, the entry form,
// failed verifications and minors.
#include "boot_fixture.h"
#include "devservices/fault.h"
#include "game/platform/id_authentic.h"
#include "game/platform/sdk_manager.h"

using boottest::BootTest;
using boottest::Card;
using devservices::Fault;

namespace {

// Builds a record as the game would have stored it. Age and status are set directly, which lets a
// test pair them freely, while the card number is given a matching birth year.
game::IDInfo Identity(int age, int status) {
    game::IDInfo info;
    info.real_name = "李四";
    // Birth years are counted back from 2026: age 18 gives 1 January 2008, age 17 gives 2009.
    info.id_card = Card(2026 - age, 1, 1);
    info.age = age;
    info.status = status;
    info.pi = "pi-of-the-boot-tests";
    return info;
}

// A number the form takes (its check character fits) that the service cannot
// verify: a birth date still to come.
std::string Unverifiable() {
    return Card(2090, 1, 1);
}

game::IdAuthentic& Id() {
    return *game::IdAuthentic::Instance();
}

}  // namespace

// One stored identity. The status tells a finished verification (1) from a pending one (2), and
// the name becomes the suffix of the test's name.
struct StoredCase {
    const char* name;
    int age;
    int status;
};

class StoredIdentityTest : public BootTest, public ::testing::WithParamInterface<StoredCase> {};

// A stored identity of these kinds settles the matter on the device: adults go in, minors get the
// age notice, and neither the query nor the form may appear.
TEST_P(StoredIdentityTest, DecidesWithoutAnyRequest) {
    const StoredCase& c = GetParam();
    Launch();
    // Has to be stored before the press, since the press sets off the step that reads it.
    Id().setIDInfo(Identity(c.age, c.status));
    PressStart();
    if (c.age >= 18) {
        ASSERT_TRUE(AwaitMainScene());
    } else {
        ASSERT_TRUE(AwaitTip());
        EXPECT_EQ(TipText(), Localized("IdAuthentic_age"));
        // Rules out a lookup that merely hands back the key, in which case the comparison above
        // would pass without any real text.
        EXPECT_NE(TipText(), "IdAuthentic_age");
        ExpectOkEndsTheProgram();
        // The quit is only a request in this headless world, so frames can still be stepped to
        // show that the main scene does not follow.
        world.RunSeconds(0.5f);
        EXPECT_FALSE(InMainScene());
    }
    EXPECT_FALSE(world.log().Contains("sendQuery"));
    EXPECT_FALSE(world.log().Contains("sendCheckID"));
    EXPECT_FALSE(Shown("idPanel"));
}

// 18 and 17 sit on either side of the age limit. The pending minor shows that the stored age
// decides before the status does: no query is sent for it, unlike for the pending adult in the
// next test.
INSTANTIATE_TEST_SUITE_P(Identities, StoredIdentityTest,
                         ::testing::Values(StoredCase{"Adult", 18, 1}, StoredCase{"Minor", 17, 1},
                                           StoredCase{"PendingMinor", 17, 2}),
                         [](const auto& info) { return std::string(info.param.name); });

// With status 2 the game does ask the service, but an error answer must not lock out an adult
// whose record is merely pending.
TEST_F(BootTest, PendingIdentityIsLetInWhenTheQueryFails) {
    services.SetFault("api/open/queryRealName", Fault::Status(500));
    Launch();
    Id().setIDInfo(Identity(30, 2));
    PressStart();
    ASSERT_TRUE(AwaitMainScene());
    EXPECT_TRUE(world.log().Contains("sendQuery"));
}

// No record and no answer leave the form as the only way on. The refused query shows no tip and
// does not use up one of the three attempts.
TEST_F(BootTest, FailedQueryWithoutIdentityOpensTheForm) {
    services.SetFault("api/open/queryRealName", Fault::Refuse());
    Launch();
    PressStart();
    ASSERT_TRUE(AwaitForm());
    EXPECT_FALSE(Shown("TipsObj"));
    EXPECT_EQ(page->checkIDCount, 0);
}

TEST_F(BootTest, VerifiedAdultEntersAndIsNotAskedAgain) {
    Launch();
    PressStart();
    ASSERT_TRUE(AwaitForm());  // the query knows no verification yet
    SubmitForm("张三", Card(1990, 5, 1));
    ASSERT_TRUE(AwaitMainScene());
    EXPECT_EQ(Id().idState(), 3);
    EXPECT_EQ(Id().idInfo->real_name, "张三");

    Relaunch();
    PressStart();
    ASSERT_TRUE(AwaitMainScene());
    EXPECT_FALSE(world.log().Contains("sendQuery"));
    EXPECT_FALSE(world.log().Contains("IDPage show"));

    // Without the record the device cannot show the service whose identity it
    // asks about, so the query is refused like anyone's: the player fills in the
    // form again and is let in as the same verified person.
    const std::string pi = Id().idInfo->pi;
    engine::PlayerPrefs::DeleteKey("ID_tovk");
    Relaunch();
    PressStart();
    ASSERT_TRUE(AwaitForm());
    EXPECT_TRUE(world.log().Contains("sendQuery"));
    EXPECT_EQ(page->checkIDCount, 0) << "a refused query is no failed verification";
    SubmitForm("张三", Card(1990, 5, 1));
    ASSERT_TRUE(AwaitMainScene());
    EXPECT_EQ(Id().idState(), 3);
    EXPECT_EQ(Id().idInfo->pi, pi);
}

TEST_F(BootTest, VerifiedMinorIsStoppedWithTheAgeNotice) {
    Launch();
    PressStart();
    ASSERT_TRUE(AwaitForm());
    SubmitForm("王五", Card(2020, 1, 1));
    ASSERT_TRUE(AwaitTip());
    EXPECT_EQ(TipText(), Localized("IdAuthentic_age"));
    EXPECT_FALSE(Shown("idPanel"));
    // State 1 marks the stored minor, where the verified adult above ends in state 3.
    EXPECT_EQ(Id().idState(), 1);  // stored: the next start stops without a request
    ExpectOkEndsTheProgram();
}

TEST_F(BootTest, ThirdFailedVerificationEndsTheProgramAndTheCountRestartsAtTheNextLaunch) {
    Launch();
    PressStart();
    ASSERT_TRUE(AwaitForm());
    // Not verified, then a service error, then a refusal: each counts once.
    SubmitForm("张三", Unverifiable());
    ASSERT_TRUE(AwaitTip());
    EXPECT_EQ(TipText(), Localized("IdAuthentic_fail"));
    EXPECT_FALSE(Shown("idPanel"));
    ASSERT_TRUE(world.Click("SureTipBtn"));
    EXPECT_FALSE(Shown("TipsObj"));
    // Closing the failure tip brings the form back, which is what allows the next attempt.
    ASSERT_TRUE(Shown("idPanel"));
    EXPECT_EQ(page->idPanel->txtName->text(), "");  // emptied for the next try
    EXPECT_EQ(page->idPanel->txtId->text(), "");

    services.SetFault("api/open/realNameAuth", Fault::Status(500));
    // A valid adult card, so that this failure can come only from the service's error and not from
    // the number.
    SubmitForm("张三", Card(1990, 5, 1));
    ASSERT_TRUE(AwaitTip());
    EXPECT_EQ(TipText(), Localized("IdAuthentic_fail"));
    ASSERT_TRUE(world.Click("SureTipBtn"));
    ASSERT_TRUE(Shown("idPanel"));

    services.SetFault("api/open/realNameAuth", Fault::Refuse());
    SubmitForm("张三", Card(1990, 5, 1));
    ASSERT_TRUE(AwaitTip());
    // The third failure in a row switches to the final text, and its OK ends the program instead
    // of reopening the form.
    EXPECT_EQ(TipText(), Localized("IdAuthentic_failMax"));
    EXPECT_NE(TipText(), "IdAuthentic_failMax");
    ExpectOkEndsTheProgram();
    EXPECT_FALSE(Shown("idPanel"));

    services.ClearFaults();
    Relaunch();
    PressStart();
    ASSERT_TRUE(AwaitForm());
    // The services answer normally again, yet this number still fails, which gives the new run
    // exactly one failure.
    SubmitForm("张三", Unverifiable());
    ASSERT_TRUE(AwaitTip());
    EXPECT_EQ(TipText(), Localized("IdAuthentic_fail"));
    // One and not four: the count lives with the page and is not carried over to the next launch.
    EXPECT_EQ(page->checkIDCount, 1);
}

TEST_F(BootTest, SecondTapWhileTheVerificationIsUnderwaySendsNothing) {
    Launch();
    PressStart();
    ASSERT_TRUE(AwaitForm());
    SubmitForm("张三", Unverifiable());
    ASSERT_TRUE(world.Click("btnSure"));  // a double tap: the answer is not in yet
    ASSERT_TRUE(AwaitTip());
    // A second request would be answered later than the first, so the counts are read only once
    // nothing is in flight and two more frames have passed.
    ASSERT_TRUE(Await([] { return engine::WebRequests::ActiveCount() == 0; }));
    world.Step(2);
    EXPECT_EQ(world.log().Count("sendCheckID"), 1);
    EXPECT_EQ(page->checkIDCount, 1);
    EXPECT_EQ(TipText(), Localized("IdAuthentic_fail"));

    // After the answer the form takes a submission again.
    ASSERT_TRUE(world.Click("SureTipBtn"));
    SubmitForm("张三", Card(1990, 5, 1));
    ASSERT_TRUE(AwaitMainScene());
    // One for the failed attempt and one for this success; the double tap added none.
    EXPECT_EQ(world.log().Count("sendCheckID"), 2);
}

// Here the query is answered, though with no verification on record. The outcome matches that of a
// refused query: the form opens, without a tip and without a counted attempt.
TEST_F(BootTest, QueriedUnverifiedAnswerReopensTheFormWithoutCounting) {
    Launch();
    PressStart();
    ASSERT_TRUE(AwaitForm());
    EXPECT_TRUE(world.log().Contains("sendQuery"));
    EXPECT_FALSE(Shown("TipsObj"));
    EXPECT_EQ(page->checkIDCount, 0);
}
