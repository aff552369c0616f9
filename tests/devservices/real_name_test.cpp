/*
 * Exercises the real-name service over loopback HTTP: signed forms go out, and a JSON record comes
 * back whose code tells whether the request was accepted and whose status tells how the
 * verification stands. A verification has to come first, because it stores the player's identity
 * and hands out the pi that later calls need. Queries show that pi in a header, while login
 * reports carry it inside the signed body. Expected ages and time limits rest on the fixture's
 * clock, which these tests leave standing still.
 */
#include "devservices/real_name_service.h"
#include "services_fixture.h"

using namespace devservices;
using devtest::kAppSecret;

namespace {

// The paths have no leading slash; Post puts it in front.
constexpr const char* kAuth = "api/open/realNameAuth";
constexpr const char* kQuery = "api/open/queryRealName";
constexpr const char* kLogin = "api/open/loginReport";

// Valid numbers (check characters worked out by hand): born 1949-12-31,
// 2008-01-01 and 2008-01-02; the test clock stands at 2026-01-01.
constexpr const char* kAdult = "11010519491231002X";
// The first 17 digits give a weighted sum of 89, which leaves 1 modulo 11 and so the check
// character 0. In the next number the day is one higher, which makes the sum 94, the remainder 6
// and the check character 6.
constexpr const char* kEighteenToday = "110101200801011230";
constexpr const char* kSeventeen = "110101200801021236";

class RealNameTest : public devtest::ServicesTest {
protected:
    void SetUp() override {
        // The base class fills options_ and creates the data directory, so it must run before
        // Start hands those options to the services.
        ServicesTest::SetUp();
        Start();
    }

    // The body as the game sends it: the pairs in alphabetical order, values
    // percent-encoded, signed over the unescaped query with the given secret.
    static std::string Signed(const FormPairs& sortedPairs,
                              const std::string& secret = kAppSecret) {
        // The pairs are joined in the order given, without sorting, so a caller that breaks the
        // alphabetical order signs a different text.
        std::string query;
        for (const auto& [key, value] : sortedPairs)
            query += (query.empty() ? "" : "&") + key + "=" + value;
        FormPairs pairs = sortedPairs;
        // The hash covers "app_id=7&...&sub_app_id=9:secret" with raw values. The sign is appended
        // afterwards, so it is not part of what it signs, and escaping happens last.
        pairs.emplace_back("sign", engine::crypto::Md5Hex(query + ":" + secret));
        return FormEncode(pairs);
    }

    // identity: the header "pi" by which a device shows the identity it holds.
    CheckIDResp Post(const std::string& path, const std::string& body,
                     const std::string& identity = "") const {
        httplib::Headers headers;
        // An empty identity sends no header at all, rather than a header with an empty value.
        if (!identity.empty()) headers.emplace("pi", identity);
        auto res = Client().Post("/" + path, headers, body,
                                 "application/x-www-form-urlencoded; charset=UTF-8");
        EXPECT_TRUE(res);
        // Refusals also travel with HTTP status 200; the reason is in the body's code.
        EXPECT_EQ(res ? res->status : 0, 200);
        auto resp = engine::json::Read<CheckIDResp>(res ? res->body : "");
        EXPECT_TRUE(resp) << (res ? res->body : "");
        // A reply that can't be read becomes code -1, so that it can't pass for the success code
        // 0. The checks above are EXPECT because the ASSERT macros can't be used in a function
        // that returns a value.
        return resp.value_or(CheckIDResp{-1, {}, ""});
    }

    CheckIDResp Verify(const std::string& player, const std::string& name,
                       const std::string& card) {
        return Post(kAuth, Signed({{"app_id", "7"},
                                   {"id_card", card},
                                   {"player_id", player},
                                   {"real_name", name},
                                   {"sub_app_id", "9"}}));
    }
    // The time equals the test clock, so these queries are fresh. The identity goes into the
    // header and is not covered by the signature.
    CheckIDResp Query(const std::string& player, const std::string& identity = "") {
        return Post(kQuery,
                    Signed({{"app_id", "7"},
                            {"player_id", player},
                            {"sub_app_id", "9"},
                            {"time", "1767229200"}}),
                    identity);
    }
    CheckIDResp Login(const std::string& player, const std::string& pi) {
        return Post(kLogin, Signed({{"app_id", "7"},
                                    {"pi", pi},
                                    {"player_id", player},
                                    {"sub_app_id", "9"},
                                    {"time", "1767229200"}}));
    }
};

TEST_F(RealNameTest, VerifiesAPlausibleIdentityAndAnswersItsRecord) {
    CheckIDResp resp = Verify("player-1", "张三", kAdult);
    EXPECT_EQ(resp.code, 0);
    EXPECT_EQ(resp.data.status, 1);
    EXPECT_EQ(resp.data.real_name, "张三");
    EXPECT_EQ(resp.data.id_card, kAdult);
    // 2026 - 1949 is 77, but the birthday on 31 December has not come round yet this year, which
    // leaves 76.
    EXPECT_EQ(resp.data.age, 76);
    EXPECT_EQ(resp.data.ids.md5_id_card, engine::crypto::Md5Hex(kAdult));
    EXPECT_EQ(resp.data.pi.size(), 32u);

    // The device that verified asks with its pi: the answer is the verdict alone.
    CheckIDResp query = Query("player-1", resp.data.pi);
    EXPECT_EQ(query.code, 0);
    EXPECT_EQ(query.data.status, 1);
    // A query gives an age bracket instead of the real age: 18 stands for the 76-year-old here,
    // and 0 for the 17-year-old below.
    EXPECT_EQ(query.data.age, 18) << "adult";
    EXPECT_EQ(query.data.pi, resp.data.pi);
    EXPECT_EQ(query.data.real_name, "");
    EXPECT_EQ(query.data.id_card, "");
    EXPECT_EQ(query.data.ids.md5_id_card, "");
    std::string minor = Verify("player-2", "李四", kSeventeen).data.pi;
    EXPECT_EQ(Query("player-2", minor).data.age, 0) << "minor";

    // The login report of the player that holds the identity: the same verdict,
    // nothing that names the person.
    CheckIDResp login = Login("player-1", resp.data.pi);
    EXPECT_EQ(login.code, 0);
    EXPECT_EQ(login.data.status, 1);
    EXPECT_EQ(login.data.age, 18);
    EXPECT_EQ(login.data.pi, resp.data.pi);
    EXPECT_EQ(login.data.real_name, "");
    EXPECT_EQ(login.data.id_card, "");
    EXPECT_EQ(login.data.ids.md5_id_card, "");
    // The pi and the player must belong together: first a known player comes with an unknown pi,
    // then a verified player with the pi of someone else.
    EXPECT_EQ(Login("player-1", "another-pi").code, static_cast<int>(RealNameCode::NotVerified));
    EXPECT_EQ(Login("player-2", resp.data.pi).code, static_cast<int>(RealNameCode::NotVerified));
}

// The shown values are no header, another player's valid pi, and the right pi one character too
// long and one too short, so a match on a mere prefix or suffix would be caught.
TEST_F(RealNameTest, AQueryAboutSomeoneElsesIdentityIsRefused) {
    std::string pi = Verify("player-1", "张三", kAdult).data.pi;
    std::string other = Verify("player-2", "李四", kSeventeen).data.pi;
    // Without the player's pi, or with another identity's, a query tells nothing:
    // neither the verdict nor the pi a login report would need.
    for (const std::string& shown : {std::string(), other, pi + "0", pi.substr(1)}) {
        SCOPED_TRACE(shown);
        CheckIDResp query = Query("player-1", shown);
        EXPECT_EQ(query.code, static_cast<int>(RealNameCode::NotYours));
        EXPECT_EQ(query.data.status, 0);
        EXPECT_EQ(query.data.pi, "");
    }
    // A player id without a verification answers "not verified", whoever asks.
    CheckIDResp none = Query("player-3");
    // Code 0 with status 0 means that no record exists, which differs from the NotYours code given
    // when a record exists but the pi is wrong.
    EXPECT_EQ(none.code, 0);
    EXPECT_EQ(none.data.status, 0);
    // The refused attempts must not have spoiled the record for its holder.
    EXPECT_EQ(Query("player-1", pi).data.status, 1);
}

// A number that fails the check is still a properly answered request: code stays 0, and status 0
// with age 0 carries the verdict.
TEST_F(RealNameTest, ChecksTheNumberAndTellsTheAge) {
    struct Case {
        const char* card;
        int status;
        int age;
    } cases[] = {
        {kEighteenToday, 1, 18},        // the birthday counts on its day
        {kSeventeen, 1, 17},            // verified; the game stops a minor itself
        {"11010519491231002x", 1, 76},  // a lower-case check character
        {"110105194912310021", 0, 0},   // wrong check character
        {"110105199902300023", 0, 0},   // 30 February, with a right check character
        {"110101203001011236", 0, 0},   // born in the future
        {"110105202601010027", 1, 0},   // born today
        {"110105202601020022", 0, 0},   // born tomorrow
        {"11010519491231002", 0, 0},    // 17 characters
        {"1101051949123100X2", 0, 0},   // a letter inside
        {"", 0, 0},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.card);
        // A new player id per case keeps earlier records out of the result. The name stays the
        // same because a verified number is tied to its name, which the check after the loop
        // relies on.
        CheckIDResp resp = Verify("player-" + std::to_string(++n), "李四", c.card);
        EXPECT_EQ(resp.code, 0);
        EXPECT_EQ(resp.data.status, c.status);
        EXPECT_EQ(resp.data.age, c.age);
    }
    // A number verified under one name does not pass under another.
    EXPECT_EQ(Verify("player-x", "王五", kEighteenToday).data.status, 0);
}

TEST_F(RealNameTest, EncodedValuesArriveIntactAndAreSignedUnescaped) {
    // The name holds the characters a form treats specially. If the body were unescaped before
    // being split at & and =, the name would end at "A" and a second player_id would appear.
    const std::string name = "A&player_id=evil %+=";
    CheckIDResp resp = Verify("player-1", name, kAdult);
    EXPECT_EQ(resp.code, 0);
    EXPECT_EQ(resp.data.real_name, name);
    EXPECT_EQ(Query("player-1", resp.data.pi).data.status, 1);
    EXPECT_EQ(Query("evil").data.status, 0);
}

// The body is built by hand because Signed would percent-encode it. Here the name goes out as raw
// UTF-8, and the hash is taken over the very text that is sent.
TEST_F(RealNameTest, ATextBodyAsTheGameSendsItIsReadAsSigned) {
    std::string query = "app_id=7&id_card=" + std::string(kAdult) +
                        "&player_id=player-1&real_name=阿依古丽·买买提&sub_app_id=9";
    CheckIDResp resp =
        Post(kAuth, query + "&sign=" + engine::crypto::Md5Hex(query + ":" + std::string(kAppSecret)));
    EXPECT_EQ(resp.code, 0);
    EXPECT_EQ(resp.data.status, 1);
    EXPECT_EQ(resp.data.real_name, "阿依古丽·买买提");
}

TEST_F(RealNameTest, SignedTimesOutsideTheWindowAreRefused) {
    // The test clock stands at 1767229200; the window is five minutes either way.
    struct Case {
        // Kept as text so that a 20-digit value, too large for a 64-bit integer, can be sent; it
        // has to come out as Stale and not as a malformed form.
        std::string time;
        RealNameCode code;
    } cases[] = {
        {"1767229200", RealNameCode::Ok},      {"1767228900", RealNameCode::Ok},
        {"1767229500", RealNameCode::Ok},      {"1767228899", RealNameCode::Stale},
        {"1767229501", RealNameCode::Stale},   {"0", RealNameCode::Stale},
        {"99999999999999999999", RealNameCode::Stale},
    };
    // The pi is genuine and the signatures below are right for their times, so the time alone
    // decides the outcome.
    CheckIDResp verified = Verify("player-1", "张三", kAdult);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.time);
        CheckIDResp query = Post(kQuery,
                                 Signed({{"app_id", "7"},
                                         {"player_id", "player-1"},
                                         {"sub_app_id", "9"},
                                         {"time", c.time}}),
                                 verified.data.pi);
        EXPECT_EQ(query.code, static_cast<int>(c.code));
        CheckIDResp login = Post(kLogin, Signed({{"app_id", "7"},
                                                 {"pi", verified.data.pi},
                                                 {"player_id", "player-1"},
                                                 {"sub_app_id", "9"},
                                                 {"time", c.time}}));
        EXPECT_EQ(login.code, static_cast<int>(c.code));
    }
}

TEST_F(RealNameTest, RefusesBadSignaturesAndMalformedForms) {
    // The space in the name makes the escaped and unescaped query texts differ; without it,
    // signing the wrong one would go unnoticed.
    const FormPairs auth{{"app_id", "7"},
                         {"id_card", kAdult},
                         {"player_id", "player-1"},
                         {"real_name", "a b"},
                         {"sub_app_id", "9"}};
    std::string escapedQuery = "app_id=7&id_card=" + std::string(kAdult) +
                               "&player_id=player-1&real_name=a%20b&sub_app_id=9";
    // The missing, unexpected and non-numeric member cases are correctly signed, so their
    // BadRequest comes from the form itself and not from the signature.
    struct Case {
        const char* what;
        std::string body;
        RealNameCode code;
    } cases[] = {
        {"another secret", Signed(auth, "not-the-secret"), RealNameCode::BadSignature},
        {"signed over the escaped text",
         escapedQuery + "&sign=" + engine::crypto::Md5Hex(escapedQuery + ":" + kAppSecret),
         RealNameCode::BadSignature},
        {"no sign", FormEncode(auth), RealNameCode::BadRequest},
        {"a member missing",
         Signed({{"app_id", "7"}, {"id_card", kAdult}, {"player_id", "p"}, {"sub_app_id", "9"}}),
         RealNameCode::BadRequest},
        {"an unexpected member",
         Signed({{"app_id", "7"},
                 {"extra", "1"},
                 {"id_card", kAdult},
                 {"player_id", "p"},
                 {"real_name", "n"},
                 {"sub_app_id", "9"}}),
         RealNameCode::BadRequest},
        {"a member twice", Signed(auth) + "&app_id=8", RealNameCode::BadRequest},
        {"broken escape", Signed(auth) + "%zz", RealNameCode::BadRequest},
        {"app id not a number",
         Signed({{"app_id", "x"},
                 {"id_card", kAdult},
                 {"player_id", "p"},
                 {"real_name", "n"},
                 {"sub_app_id", "9"}}),
         RealNameCode::BadRequest},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Post(kAuth, c.body).code, static_cast<int>(c.code));
    }
    // An unknown path is refused as BadRequest even with a well-signed body.
    EXPECT_EQ(Post("api/open/other", Signed(auth)).code,
              static_cast<int>(RealNameCode::BadRequest));
    EXPECT_EQ(Query("player-1").data.status, 0);  // nothing was stored
}

TEST_F(RealNameTest, APendingVerificationCompletesAtTheNextQuery) {
    // Settings reach the services through Start, so they are stopped and started again with the
    // changed option. Start also refreshes urls_, from which Client takes the port.
    services_.Stop();
    options_.settings.PendingVerifications = true;
    Start();
    CheckIDResp pending = Verify("player-1", "张三", kAdult);
    // Status 2 means pending, yet the pi is already handed out, and the next query needs it.
    EXPECT_EQ(pending.data.status, 2);
    // A query without the pi is refused while the verification is pending, too.
    EXPECT_EQ(Query("player-1").code, static_cast<int>(RealNameCode::NotYours));
    EXPECT_EQ(Query("player-1", pending.data.pi).data.status, 1);
    // Asking again must find the completed state, not a pending one.
    EXPECT_EQ(Query("player-1", pending.data.pi).data.status, 1);
}

TEST_F(RealNameTest, IdentitiesSurviveARestart) {
    std::string pi = Verify("player-1", "张三", kAdult).data.pi;
    // The second Start gets the same data directory, which TearDown removes only after the test,
    // so the pi issued before the stop must still be accepted for queries and login reports.
    services_.Stop();
    Start();
    CheckIDResp query = Query("player-1", pi);
    EXPECT_EQ(query.data.status, 1);
    EXPECT_EQ(query.data.pi, pi);
    EXPECT_EQ(Login("player-1", pi).code, 0);
}

}  // namespace
