// Forged requests against the devservices program as an operator starts it, on
// the shipped tables and the system clock: what a client that is not the game
// sends is refused, and a second devservices on the same store does not start.
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "devservices/game_server.h"
#include "devservices/real_name_service.h"
#include "engine/io/data_folder_lock.h"
#include "services_fixture.h"
#include "tests/support/child_process.h"
#include "tests/support/test_world.h"

using namespace devservices;
using devtest::Session;

namespace {

using Clock = std::chrono::steady_clock;

// The host plays no video shorter than this: the program reads it from the
// game's settings file and refuses reports closer together.
constexpr double kVideo = 0.5;
const auto kWatch = std::chrono::milliseconds(600);

// The devservices program as a child process, output to a file.
class Program {
public:
    Program(const std::vector<std::string>& args, const std::string& logPath) : log_(logPath) {
        std::vector<std::string> all{DEVSERVICES_BINARY};
        all.insert(all.end(), args.begin(), args.end());
        pid_ = testsupport::StartChild(std::move(all), logPath);
    }
    ~Program() {
        if (pid_ > 0 && !reaped_) {
            kill(pid_, SIGTERM);
            Wait();
        }
    }
    pid_t pid() const { return pid_; }
    std::string Output() const { return testsupport::ReadText(log_); }
    // The port from the line "game server: http://127.0.0.1:PORT/"; 0 once the
    // program has ended without one or after ten seconds.
    int Port() {
        for (int i = 0; i < 1000; ++i) {
            std::string out = Output();
            size_t at = out.find("game server: http://127.0.0.1:");
            if (at != std::string::npos && out.find('\n', at) != std::string::npos)
                return std::stoi(out.substr(at + 30));
            if (Ended()) return 0;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return 0;
    }
    // Exit status, waiting at most ten seconds; -1 if it did not end.
    int Wait() {
        for (int i = 0; i < 1000 && !Ended(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        return reaped_ && WIFEXITED(status_) ? WEXITSTATUS(status_) : -1;
    }

private:
    bool Ended() {
        if (!reaped_ && waitpid(pid_, &status_, WNOHANG) == pid_) reaped_ = true;
        return reaped_;
    }
    std::string log_;
    pid_t pid_ = -1;
    int status_ = 0;
    bool reaped_ = false;
};

class ForgedRequestsTest : public devtest::ServicesTest {
protected:
    void SetUp() override {
        ServicesTest::SetUp();
        devtest::WriteFile(dir_ / "assets" / "settings.json",
                           R"({"SaveKey":"x","NetworkKey":")" + devtest::kNetworkKey +
                               R"(","desktopHost":{"videoSeconds":0.5}})");
        devtest::WriteFile(dir_ / "services.json",
                           R"({"AppSecret":")" + devtest::kAppSecret + R"("})");
        program_ = std::make_unique<Program>(Args(), (dir_ / "first.log").string());
        urls_.port = program_->Port();
        ASSERT_GT(urls_.port, 0) << program_->Output();
    }

    void TearDown() override {
        program_.reset();  // ends the program before its folder goes
        ServicesTest::TearDown();
    }

    std::vector<std::string> Args() const {
        return {"--port",     "0",
                "--data-dir", options_.dataDir,
                "--settings", (dir_ / "services.json").string(),
                "--game-settings", (dir_ / "assets" / "settings.json").string(),
                "--assets",   PROJECT_ASSETS_DIR};
    }

    Session Player(const std::string& id) const {
        Session session = Connect(id);
        BindAccount(session, id);
        return session;
    }

    // One video report, as the game sends it when a video ends; true if accepted.
    bool Report(const Session& session, SyncAdType type, int gameLevel = 0) const {
        AddAdCountReq req;
        req.adType = static_cast<int>(type);
        req.gameLevel = gameLevel;
        return Call("addadcount", req, session).Succeeded();
    }
    // Videos watched at the pace a player can: each after the shortest video.
    void Watch(const Session& session, int count, SyncAdType type, int gameLevel = 0) const {
        for (int i = 0; i < count; ++i) {
            std::this_thread::sleep_for(kWatch);
            ASSERT_TRUE(Report(session, type, gameLevel));
        }
    }

    std::string RealName(const std::string& path, const FormPairs& sortedPairs,
                         const std::string& identity = "") const {
        std::string query;
        for (const auto& [key, value] : sortedPairs)
            query += (query.empty() ? "" : "&") + key + "=" + value;
        FormPairs pairs = sortedPairs;
        pairs.emplace_back("sign", RealNameService::Signature(query, devtest::kAppSecret));
        httplib::Headers headers;
        if (!identity.empty()) headers.emplace("pi", identity);
        auto res = Client().Post("/" + path, headers, FormEncode(pairs),
                                 "application/x-www-form-urlencoded");
        return res ? res->body : "";
    }

    std::unique_ptr<Program> program_;
};

TEST_F(ForgedRequestsTest, NoOneReadsAnotherPlayersIdentity) {
    const std::string now = std::to_string(static_cast<int64_t>(
        std::chrono::duration_cast<std::chrono::seconds>(
            std::chrono::system_clock::now().time_since_epoch())
            .count()));
    auto verified = engine::json::Read<CheckIDResp>(
        RealName("api/open/realNameAuth", {{"app_id", "7"},
                                           {"id_card", "11010519491231002X"},
                                           {"player_id", "victim"},
                                           {"real_name", "张三"},
                                           {"sub_app_id", "9"}}));
    ASSERT_TRUE(verified);
    ASSERT_EQ(verified->data.status, 1);
    const std::string pi = verified->data.pi;

    // Someone else's player id, with a good signature and time: refused.
    auto query = engine::json::Read<CheckIDResp>(RealName(
        "api/open/queryRealName",
        {{"app_id", "7"}, {"player_id", "victim"}, {"sub_app_id", "9"}, {"time", now}}));
    ASSERT_TRUE(query);
    EXPECT_EQ(query->code, static_cast<int>(RealNameCode::NotYours));
    EXPECT_EQ(query->data.pi, "");

    // The login report of the player itself answers the verdict, not the person.
    std::string login = RealName("api/open/loginReport", {{"app_id", "7"},
                                                          {"pi", pi},
                                                          {"player_id", "victim"},
                                                          {"sub_app_id", "9"},
                                                          {"time", now}});
    auto report = engine::json::Read<CheckIDResp>(login);
    ASSERT_TRUE(report) << login;
    EXPECT_EQ(report->code, 0);
    EXPECT_EQ(report->data.status, 1);
    EXPECT_EQ(login.find("张三"), std::string::npos) << login;
    EXPECT_EQ(login.find("11010519491231002X"), std::string::npos) << login;
    EXPECT_EQ(report->data.ids.md5_id_card, "");
}

TEST_F(ForgedRequestsTest, DailyBenefitsAreNotPaidWithoutTheirVideosOrBeyondTheirCount) {
    Session forger = Player("forger");
    // A new player who watched nothing gets none of the daily-benefit rows.
    for (const char* code : {"101", "201", "301"})
        EXPECT_FALSE(Withdraw(forger, code, kDailyBenefitType).success) << code;

    // A burst of reports counts as one video, however fast the machine.
    auto start = Clock::now();
    int accepted = 0;
    for (int i = 0; i < 10; ++i) accepted += Report(forger, SyncAdType::DailyBenifit) ? 1 : 0;
    double elapsed = std::chrono::duration<double>(Clock::now() - start).count();
    EXPECT_GE(accepted, 1);
    EXPECT_LE(accepted, 1 + static_cast<int>(elapsed / kVideo)) << elapsed << " s";
    EXPECT_FALSE(Withdraw(forger, "101", kDailyBenefitType).success);

    // Row 1 (three withdrawals, each after three videos) paid at a player's pace,
    // then never again.
    Session player = Player("player");
    for (const char* code : {"101", "102", "103"}) {
        Watch(player, 3, SyncAdType::DailyBenifit);
        EXPECT_TRUE(Withdraw(player, code, kDailyBenefitType).success) << code;
    }
    Watch(player, 3, SyncAdType::DailyBenifit);
    EXPECT_FALSE(Withdraw(player, "104", kDailyBenefitType).success);
}

TEST_F(ForgedRequestsTest, TiersNeedTheirLevelAndUnknownKindsAreRefused) {
    // The shipped tiers: 0.1 yuan from level 1, 0.2 yuan from level 5, neither
    // costing ad coins (the daily gate limits cash).
    Session player = Player("player");
    EXPECT_FALSE(Withdraw(player, "101").success) << "no report of any level";
    Watch(player, 5, SyncAdType::Normal, 4);
    EXPECT_TRUE(Withdraw(player, "101").success);
    EXPECT_FALSE(Withdraw(player, "201").success) << "level 4 is below 5";
    Watch(player, 1, SyncAdType::DailyBenifit, 5);  // the video before the withdrawal
    WithdrawResp paid = Withdraw(player, "201");
    EXPECT_TRUE(paid.success);
    EXPECT_EQ(paid.adCoin, 5);

    for (const char* type : {"other", "七日目标提现"})
        EXPECT_FALSE(Withdraw(player, "501", type).success) << type;
    EXPECT_FALSE(Withdraw(player, "9901").success);
    EXPECT_FALSE(Withdraw(player, "9901", kDailyBenefitType).success);
    EXPECT_FALSE(Withdraw(player, "9901", kSevenGoalType).success);
}

TEST_F(ForgedRequestsTest, ASecondProgramOnTheSameStoreIsRefusedWithTheHolderNamed) {
    Program second(Args(), (dir_ / "second.log").string());
    EXPECT_EQ(second.Wait(), engine::DataFolderLock::kInUseExitStatus) << second.Output();
    EXPECT_NE(second.Output().find("in use by process " + std::to_string(program_->pid())),
              std::string::npos)
        << second.Output();
    // The first one still serves.
    EXPECT_FALSE(Connect("player").token.empty());
}

}  // namespace
