// The real-name client against the dev services' real-name service.
#include "game/platform/id_authentic.h"

#include <chrono>
#include <cstdio>
#include <fstream>

#include "capture_server.h"
#include "devservices/fault.h"
#include "devservices/id_card.h"
#include "devservices/real_name_service.h"
#include "devservices/records.h"
#include "engine/io/prefs.h"
#include "game/data/cryption.h"
#include "game/platform/form_text.h"
#include "platform_fixture.h"

using devservices::Fault;
using game::IdAuthentic;
using game::IDInfo;
using platformtest::CaptureServer;
using platformtest::kAppSecret;

namespace {

// A valid 18-character number of someone born on that day.
std::string Card(int year, int month, int day) {
    // Room for 17 digits and the terminator: six for the region, eight for the date, three for the
    // sequence. Card(1990, 3, 7) gives 11010519900307123 before its check character. The date is
    // not checked, so an impossible day still gets a valid check character.
    char first17[18];
    std::snprintf(first17, sizeof first17, "110105%04d%02d%02d123", year, month, day);
    return std::string(first17) + devservices::IdCardCheckCharacter(first17);
}

// The digest as the md5sum tool prints it.
std::string Md5sum(const std::string& text, const std::string& dir) {
    std::string path = dir + "/md5-input";
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before md5sum opens it.
    std::ofstream(path, std::ios::binary) << text;
    std::string command = "md5sum '" + path + "'";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return {};
    // The tool prints 32 hex digits and then the file name; reading stops after the digits. The
    // extra byte keeps the buffer terminated. If the tool fails the result is short, which the
    // caller's length check catches.
    char digest[33] = {};
    size_t read = std::fread(digest, 1, 32, pipe);
    pclose(pipe);
    return std::string(digest, read);
}

class IdAuthenticTest : public platformtest::PlatformTest {
protected:
    void SetUp() override {
        // The base class has to run first, as the instance fetched next exists once its setup is
        // done.
        PlatformTest::SetUp();
        id = IdAuthentic::Instance();
        id->AppSecret = kAppSecret;
    }

    using IDRequestHandlers =
        std::pair<game::IDRequest::CallbackHandler, game::IDRequest::ErrorHandler>;
    // What the handlers of one request received. Errors are kept as a list and successes as a
    // count, so a request that answered twice would be noticed.
    struct Outcome {
        int success = 0;
        std::vector<int> errors;
        IDInfo info;
        bool Done() const { return success + errors.size() > 0; }
    };
    // Both handlers write into the given outcome by reference, so it must outlive the request.
    IDRequestHandlers Handlers(Outcome& o) {
        return {[&o](const IDInfo& info) {
                    ++o.success;
                    o.info = info;
                },
                [&o](int code) { o.errors.push_back(code); }};
    }
    // Sends one verification and runs the world until either handler has answered. Waiting here is
    // also what keeps the local outcome alive for as long as the handlers need it.
    Outcome Check(const std::string& name, const std::string& card) {
        Outcome o;
        auto [ok, fail] = Handlers(o);
        id->sendCheckID(name, card, ok, fail);
        EXPECT_TRUE(Await([&] { return o.Done(); }));
        return o;
    }
    std::string NetErrorText() const { return game::LocalizedText("net_error"); }

    IdAuthentic* id = nullptr;
    // Born in 1990 and so of age: tests that need an ordinary, acceptable number use this one.
    const std::string adult = Card(1990, 3, 7);
};

}  // namespace

TEST_F(IdAuthenticTest, VerificationIsSignedOverTheFilledQueryAsMd5sumComputesIt) {
    host->settings().appId = 7;
    host->settings().subAppId = 9;
    const std::string name = "王小明";
    // The fields stand in alphabetical order by key. The signature covers this exact text, so a
    // change in order or in a value changes the digest.
    std::string query = "app_id=7&id_card=" + adult + "&player_id=" + Player().GUID +
                        "&real_name=" + name + "&sub_app_id=9";
    // The signed text is the query, a colon and the secret. An outside tool computes the digest,
    // so the game's own MD5 is not checked against itself.
    std::string digest = Md5sum(query + ":" + kAppSecret, dataDir_.path());
    ASSERT_EQ(digest.size(), 32u);
    EXPECT_EQ(IdAuthentic::GetSendStr(query, kAppSecret), query + "&sign=" + digest);

    // What goes out is that signed text itself, the name as text.
    CaptureServer capture;
    // Kept so that the last part of the test can go back to the real service after the capture.
    std::string service = id->Url;
    id->Url = capture.Url();
    id->sendCheckID(name, adult, nullptr, nullptr);
    ASSERT_TRUE(Await([&] { return capture.Count() == 1; }));
    EXPECT_EQ(capture.Last().path, "/api/open/realNameAuth");
    EXPECT_EQ(capture.Last().get_header_value("Content-Type"), "application/x-www-form-urlencoded");
    EXPECT_EQ(capture.Last().body, query + "&sign=" + digest);
    EXPECT_TRUE(world.log().Contains("sendCheckID"));

    // The service checks it the same way.
    id->Url = service;
    Outcome o = Check(name, adult);
    EXPECT_EQ(o.success, 1);
    EXPECT_EQ(o.info.status, 1);
    EXPECT_EQ(o.info.real_name, name);
    // A lower bound, because the age depends on the day the test runs.
    EXPECT_GE(o.info.age, 30);
}

TEST_F(IdAuthenticTest, OnlyANameAndACardNumberTheFormTakesGoOut) {
    // Nothing that would need escaping in a form body can reach the wire.
    struct Case {
        std::string name, card;
    } cases[] = {
        {"张&三", adult},           {"张三=四", adult},       {"张 三", adult},
        {"Zhang San", adult},       {"张三", adult + "&x=1"}, {"张三", "110105199003071234"},
        {"张三", "11010519900307123"}, {"", adult}, {"张三\xff", adult},
        {std::string(21, 'x'), adult},
    };
    // Twenty-one characters: one more than a name may have.
    cases[std::size(cases) - 1].name.clear();
    // Each of these characters takes three bytes in UTF-8, so the name is 63 bytes long; the limit
    // is counted in characters.
    for (int i = 0; i < 21; ++i) cases[std::size(cases) - 1].name += "王";
    CaptureServer capture;
    id->Url = capture.Url();
    for (const Case& c : cases) {
        // A refused form gives back a null request at once, and the pending count below confirms
        // that nothing was queued.
        EXPECT_EQ(id->sendCheckID(c.name, c.card, nullptr, nullptr), nullptr) << c.name << " " << c.card;
    }
    EXPECT_EQ(id->PendingRequests(), 0u);
    // A name with a middle dot is accepted. Its arrival as the one captured request also shows
    // that none of the refused forms went out.
    ASSERT_NE(id->sendCheckID("阿依古丽·买买提", adult, nullptr, nullptr), nullptr);
    ASSERT_TRUE(Await([&] { return capture.Count() == 1; }));
    EXPECT_NE(capture.Last().body.find("&real_name=阿依古丽·买买提&"), std::string::npos) << capture.Last().body;
}

TEST_F(IdAuthenticTest, AQueryAnswersTheVerdictWithoutTheNameOrCardNumber) {
    // The service needs a verified record for this player before a query can have a verdict to
    // return.
    Outcome o = Check("阿依古丽·买买提", adult);
    ASSERT_EQ(o.success, 1);
    EXPECT_EQ(o.info.real_name, "阿依古丽·买买提");
    EXPECT_FALSE(o.info.pi.empty());

    // A device without the record cannot show whose identity it asks about.
    Outcome refused;
    // The outcome of the verification has not been stored on the device yet, so this query has no
    // pi to send and the service refuses it.
    auto [no, refusal] = Handlers(refused);
    id->sendQuery(no, refusal);
    ASSERT_TRUE(Await([&] { return refused.Done(); }));
    EXPECT_EQ(refused.errors, std::vector<int>{static_cast<int>(devservices::RealNameCode::NotYours)});

    // Stored, as the boot stores a verification, the record's pi goes with the query.
    id->setIDInfo(o.info);
    Outcome query;
    auto [ok, fail] = Handlers(query);
    id->sendQuery(ok, fail);
    ASSERT_TRUE(Await([&] { return query.Done(); }));
    ASSERT_EQ(query.success, 1);
    EXPECT_EQ(query.info.status, 1);
    EXPECT_GE(query.info.age, 18);
    // The pi is the one identifying value that comes back; the name, the card number and its
    // digest are checked to be empty.
    EXPECT_EQ(query.info.pi, o.info.pi) << "login reports quote it back";
    EXPECT_EQ(query.info.real_name, "");
    EXPECT_EQ(query.info.id_card, "");
    EXPECT_EQ(query.info.ids.md5_id_card, "");
    EXPECT_TRUE(world.log().Contains("sendQuery"));
}

TEST_F(IdAuthenticTest, AnswersReachTheirHandlers) {
    // The service's own codes, 5 and 2 here, reach the error handler unchanged, while an HTTP
    // error and an unreadable answer both become 1001. A card dated 30 February has a valid check
    // character, so it is sent and comes back through the success handler with status 0.
    struct Case {
        const char* what;
        std::function<void()> arrange;
        std::string card;
        int success;  // 1 = success handler
        int error;    // code given to the error handler
        int status;   // of the record, on success
    } cases[] = {
        {"verified", [] {}, adult, 1, 0, 1},
        {"no real birth date", [] {}, Card(1990, 2, 30), 1, 0, 0},
        {"refused", [this] { services_.SetFault("api/open/realNameAuth", Fault::Refuse(5)); },
         adult, 0, 5, 0},
        {"bad signature", [this] { id->AppSecret = "another secret"; }, adult, 0, 2, 0},
        {"HTTP error", [this] { services_.SetFault("api/open/realNameAuth", Fault::Status(500)); },
         adult, 0, 1001, 0},
        {"not JSON", [this] { services_.SetFault("api/open/realNameAuth", Fault::Garbage()); },
         adult, 0, 1001, 0},
    };
    for (const Case& c : cases) {
        // Faults and the changed secret outlast a case, so both are put back before the next one
        // arranges its own.
        services_.ClearFaults();
        id->AppSecret = kAppSecret;
        c.arrange();
        Outcome o = Check("李四", c.card);
        EXPECT_EQ(o.success, c.success) << c.what;
        if (c.success) {
            EXPECT_EQ(o.info.status, c.status) << c.what;
        } else {
            EXPECT_EQ(o.errors, std::vector<int>{c.error}) << c.what;
        }
    }
    EXPECT_TRUE(world.log().ContainsError("HandleResponse:" + NetErrorText()));
    EXPECT_FALSE(id->ConsumeError()) << "only time-outs are queued";
}

TEST_F(IdAuthenticTest, TimeOutGivesCode1001OnceAndIsQueued) {
    // Short enough to run out within the two seconds allowed below.
    id->Timeout = 1;
    // An answer that never comes while the test runs; the game's time runs out.
    services_.SetFault("api/open/queryRealName", Fault::Delay(600000));
    Outcome o;
    auto [ok, fail] = Handlers(o);
    id->sendQuery(ok, fail);
    ASSERT_TRUE(world.RunUntil([&] { return o.Done(); }, 2.f));
    EXPECT_EQ(o.errors, std::vector<int>{1001});
    EXPECT_TRUE(world.log().ContainsError("HandleTimeout:" + NetErrorText()));
    // Takes the queued error, which carries the same code the handler was given.
    std::optional<game::NetError> queued = id->ConsumeError();
    ASSERT_TRUE(queued);
    EXPECT_EQ(queued->errorCode, 1001);
    // Gives anything still under way a chance to arrive; neither handler may run again after the
    // time-out.
    Settle();
    EXPECT_EQ(o.success, 0);
    EXPECT_EQ(o.errors.size(), 1u);
}

TEST_F(IdAuthenticTest, TwoVerificationsInFlightBothAnswer) {
    Outcome first, second;
    auto [ok1, fail1] = Handlers(first);
    auto [ok2, fail2] = Handlers(second);
    // The name is the same in both, so the card number in the second outcome is what shows that
    // the answers were not swapped.
    id->sendCheckID("赵一", adult, ok1, fail1);
    id->sendCheckID("赵一", Card(1985, 12, 31), ok2, fail2);
    ASSERT_TRUE(Await([&] { return first.Done() && second.Done(); }));
    EXPECT_EQ(first.success, 1);
    EXPECT_EQ(second.success, 1);
    EXPECT_EQ(second.info.id_card, Card(1985, 12, 31));
}

TEST_F(IdAuthenticTest, StoredIdentityIsEncipheredAndReadBackAfterARestart) {
    IDInfo info{"周五", adult, 36, 1, {"digest"}, "pi-1"};
    id->setIDInfo(info);
    std::string stored = engine::PlayerPrefs::GetString(IdAuthentic::IDKey);
    // The stored text must not contain the card number or the pi in readable form.
    EXPECT_EQ(stored.find(adult), std::string::npos);
    EXPECT_EQ(stored.find("pi-1"), std::string::npos);

    // Closing and reopening the store makes the value come from the data directory, as after a
    // real restart.
    engine::PlayerPrefs::Close();
    engine::PlayerPrefs::Open(world.dataDir());
    // Fetched before the component is destroyed, because the new one is added to the same object.
    // The old one is gone after the next frame, which the null instance confirms.
    engine::GameObject* obj = id->gameObject();
    engine::GameObject::Destroy(id);
    world.Step();
    ASSERT_EQ(IdAuthentic::Instance(), nullptr);
    // Adding the component is enough to load the stored record; the test makes no load call
    // itself.
    auto* again = obj->AddComponent<IdAuthentic>();
    ASSERT_TRUE(again->idInfo);
    // Comparing the JSON text covers the fields of the record in one check.
    EXPECT_EQ(engine::json::Write(*again->idInfo), engine::json::Write(info));
    EXPECT_EQ(again->idState(), 3);
}

TEST_F(IdAuthenticTest, IdStateByAgeThenStatus) {
    struct Case {
        // Age is looked at first: 17 gives state 1 whatever the status. From 18 on, status 2 gives
        // state 2, and statuses 0 and 1 both give 3. Without a record the state is 0.
        int age, status, state;
    } cases[] = {{17, 1, 1}, {17, 2, 1}, {18, 2, 2}, {18, 1, 3}, {30, 1, 3}, {30, 0, 3}};
    id->idInfo.reset();
    EXPECT_EQ(id->idState(), 0);
    for (auto c : cases) {
        id->idInfo = IDInfo{"x", adult, c.age, c.status, {}, ""};
        EXPECT_EQ(id->idState(), c.state) << c.age << " " << c.status;
    }
}

TEST_F(IdAuthenticTest, UnreadableStoredRecordLeavesTheIdentityAsItWas) {
    // Each text is loaded twice, once with no identity in memory and once with one. A failed load
    // must neither invent a record nor wipe the one already there, and it logs no error.
    for (const char* text : {"not cipher text", "", "QUJD"}) {
        engine::PlayerPrefs::SetString(IdAuthentic::IDKey, text);
        id->idInfo.reset();
        id->LoadIDInfo();
        EXPECT_FALSE(id->idInfo) << text;
        id->idInfo = IDInfo{"kept", adult, 20, 1, {}, ""};
        id->LoadIDInfo();
        ASSERT_TRUE(id->idInfo);
        EXPECT_EQ(id->idInfo->real_name, "kept");
    }
    EXPECT_EQ(world.log().ErrorCount(), 0u);
}

TEST_F(IdAuthenticTest, AppSecretComesEncipheredInTheVersionDescription) {
    id->AppSecret.clear();
    std::string body;
    // A bare component whose one purpose is to run the request as a routine.
    struct Runner : engine::Component {};
    auto* runner = engine::GameObject::Create("Runner")->AddComponent<Runner>();
    runner->StartRoutine(game::NetWork::Request(
        urls_.version, [&](const std::string& text) { body = text; }, nullptr));
    ASSERT_TRUE(Await([&] { return !body.empty(); }));
    auto version = engine::json::Read<devservices::VersionJson>(body);
    ASSERT_TRUE(version);
    // What travels is not the secret itself; setAppSecret deciphers it, and the verification below
    // succeeds just when the result signs correctly.
    EXPECT_NE(version->AppSecret, kAppSecret);
    id->setAppSecret(version->AppSecret);
    EXPECT_EQ(id->AppSecret, kAppSecret);
    EXPECT_EQ(Check("钱七", adult).success, 1);

    // Unreadable text throws before the secret is replaced, so the earlier one stays in use.
    EXPECT_THROW(id->setAppSecret("not cipher text"), game::CryptionError);
    EXPECT_EQ(id->AppSecret, kAppSecret);
}

TEST_F(IdAuthenticTest, LoginReportNeedsAStoredIdentityAndCarriesItsPi) {
    id->idInfo.reset();
    // With no identity stored there is nobody to report, so no request is made.
    EXPECT_EQ(id->sendLoginReport(), nullptr);

    id->idInfo = IDInfo{"孙八", adult, 36, 1, {}, "person-7"};
    CaptureServer capture;
    id->Url = capture.Url();
    ASSERT_NE(id->sendLoginReport(), nullptr);
    ASSERT_TRUE(Await([&] { return capture.Count() == 1; }));
    EXPECT_EQ(capture.Last().path, "/api/open/loginReport");
    const std::string& body = capture.Last().body;
    // Again in alphabetical order, which puts pi directly before player_id.
    EXPECT_NE(body.find("&pi=person-7&player_id="), std::string::npos) << body;
    EXPECT_NE(body.find("&time="), std::string::npos) << body;
}
