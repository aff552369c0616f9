// The game program booting against dev services that fail in each of the
// ways the boot tests beside the start page leave out, over real HTTP: the
// optional downloads (version, tables, IP answer, identity query, review and
// login reports) fail and the boot goes on into play; a failing identity check
// stops at the tip after the third try; a failing connection keeps the player
// on the start page, retrying. The program keeps running in every case, and
// every fault but a well-formed refusal leaves an error line.
#include <gtest/gtest.h>

#include "devservices/dev_services.h"
#include "devservices/fault.h"
#include "engine/io/json.h"
#include "tests/reliability/child_game.h"
#include "tests/support/test_world.h"

namespace {

enum class Ends { InPlay, AtTheIdentityTip, RetryingTheConnection };

struct BootFault {
    const char* path;
    const char* mode;
    Ends ends;
    bool logged = true;  // false for a well-formed refusal, which is an answer
};

// The shipped settings with time-outs of one second (the delays go past them).
std::string ShortTimeOuts(const testsupport::TempDir& dir) {
    auto settings = engine::json::Parse(
        reliability::ReadText(std::string(PROJECT_ASSETS_DIR) + "/settings.json"));
    EXPECT_TRUE(settings);
    for (const char* key : {"GameServerTimeout", "RealNameTimeout", "WebRequestTimeout"})
        (*settings)[key] = 1;
    std::string path = dir.path() + "/settings.json";
    std::ofstream(path) << settings->dump();
    return path;
}

class BootFaultTest : public ::testing::TestWithParam<BootFault> {};

TEST_P(BootFaultTest, TheBootEndsAsDocumentedAndTheProgramRunsOn) {
    const BootFault& f = GetParam();
    testsupport::TempDir dir;
    devservices::DevServices services;
    devservices::DevServicesOptions options;
    options.dataDir = dir.path() + "/services";
    std::string error;
    auto urls = services.Start(options, &error);
    ASSERT_TRUE(urls) << error;
    ASSERT_TRUE(services.SetFault(f.path, *devservices::Fault::Parse(f.mode)));

    // A connection that never opens is retried in real time: a shorter run shows it.
    const char* minutes = f.ends == Ends::RetryingTheConnection ? "0.1" : "0.75";
    std::string root = urls->gameServer.substr(0, urls->gameServer.size() - 1);
    const std::string log = dir.path() + "/game.log";
    reliability::ChildGame game(
        {"--headless", "--autoplay", minutes, "--data-dir", dir.path() + "/data", "--seed", "5",
         "--server", root, "--settings", ShortTimeOuts(dir)},
        log);
    int status = game.Wait();
    services.Stop();
    std::string output = reliability::ReadText(log);
    ASSERT_EQ(status, 0) << output;
    switch (f.ends) {
        case Ends::InPlay:
            EXPECT_NE(output.find("scene \"main\""), std::string::npos) << output;
            EXPECT_NE(output.find("autoplay: 0."), std::string::npos) << output;
            break;
        case Ends::AtTheIdentityTip:
            EXPECT_NE(output.find("scene \"start\""), std::string::npos) << output;
            EXPECT_NE(output.find("实名认证多次未通过"), std::string::npos) << output;
            break;
        case Ends::RetryingTheConnection:
            EXPECT_NE(output.find("scene \"start\""), std::string::npos) << output;
            EXPECT_EQ(output.find("实名认证多次未通过"), std::string::npos) << output;
            break;
    }
    if (f.logged) {
        EXPECT_NE(output.find("[error]"), std::string::npos) << "a fault leaves a log line:\n"
                                                             << output;
    }
}

const BootFault kFaults[] = {
    {"version", "delay:1500", Ends::InPlay},
    {"bundle", "close", Ends::InPlay},
    {"bundle", "delay:1500", Ends::InPlay},
    {"ip", "garbage", Ends::InPlay},
    {"ip", "close", Ends::InPlay},
    {"ip", "refuse", Ends::InPlay, false},  // a failed lookup: played in review mode
    {"ip", "delay:1500", Ends::InPlay},
    {"api/open/queryRealName", "garbage", Ends::InPlay},
    {"api/open/queryRealName", "badjson", Ends::InPlay},
    {"api/open/queryRealName", "close", Ends::InPlay},
    {"api/open/queryRealName", "delay:1500", Ends::InPlay},
    {"api/open/loginReport", "close", Ends::InPlay},
    {"api/open/loginReport", "status:500", Ends::InPlay},
    {"checkaudit", "garbage", Ends::InPlay},
    {"checkaudit", "close", Ends::InPlay},
    {"api/open/realNameAuth", "close", Ends::AtTheIdentityTip},
    {"api/open/realNameAuth", "garbage", Ends::AtTheIdentityTip},
    {"api/open/realNameAuth", "badjson", Ends::AtTheIdentityTip},
    {"api/open/realNameAuth", "delay:1500", Ends::AtTheIdentityTip},
    {"connect", "badjson", Ends::RetryingTheConnection},
    {"connect", "delay:1500", Ends::RetryingTheConnection},
    {"*", "status:500", Ends::RetryingTheConnection},
};

INSTANTIATE_TEST_SUITE_P(Faults, BootFaultTest, ::testing::ValuesIn(kFaults), [](const auto& info) {
    std::string name = std::string(info.param.path) + "_" + info.param.mode;
    for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    return name;
});

}  // namespace
