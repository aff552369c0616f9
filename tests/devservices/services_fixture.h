#pragma once
// Runs the dev services on a free loopback port with a fresh data directory and
// talks to them over plain HTTP, as the game would.
#include <gtest/gtest.h>
#include <httplib.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "devservices/dev_services.h"
#include "devservices/form.h"
#include "devservices/records.h"
#include "devservices/text_cipher.h"
#include "engine/crypto/crypto.h"
#include "engine/sys/device.h"
#include "engine/sys/log.h"

namespace devtest {

inline const std::string kNetworkKey = "k3y-for-tests-16";
// What one rewarded video takes at the least: the services refuse reports quicker than that.
inline constexpr double kVideoSeconds = 3;
inline const std::string kAppSecret = "secret-of-the-tests";

// What came back from one game-server call.
struct GameReply {
    int httpStatus = 0;  // 0 = no answer at all
    std::string body;
    std::optional<devservices::Response> envelope;  // the deciphered envelope

    bool Succeeded() const { return envelope && envelope->status == "success"; }
    template <class T>
    T Answer() const {
        EXPECT_TRUE(Succeeded()) << body;
        return Succeeded() ? engine::json::Read<T>(envelope->msg).value_or(T{}) : T{};
    }
    devservices::NetError Error() const {
        EXPECT_TRUE(envelope && envelope->status != "success") << body;
        return envelope ? engine::json::Read<devservices::NetError>(envelope->msg)
                              .value_or(devservices::NetError{})
                        : devservices::NetError{};
    }
};

struct Session {
    std::string token;
    std::string key;
};

inline void WriteFile(const std::filesystem::path& path, const std::string& text) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

class ServicesTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ =
            std::filesystem::temp_directory_path() / ("devservices-" + engine::Device::NewGuid());
        std::filesystem::create_directories(dir_);
        WriteFile(dir_ / "assets" / "settings.json",
                  R"({"SaveKey":"x","NetworkKey":")" + kNetworkKey + R"("})");
        options_.dataDir = (dir_ / "data").string();
        options_.gameSettingsFile = (dir_ / "assets" / "settings.json").string();
        options_.withdrawTableFile = (dir_ / "assets" / "Config" / "WithDraw.json").string();
        options_.settings.AppSecret = kAppSecret;
        options_.settings.WithDrawTiers = {
            {1, 0.3f, "0", "0", 1},
            {2, 1.0f, "2,3", "0,0", 2},
            {3, 5.0f, "4", "0", -1},
            {4, 1.0f, "1", "0", 0},
        };
        options_.clock = clock_;
    }
    void TearDown() override {
        services_.Stop();
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }

    void Start() {
        std::string error;
        auto urls = services_.Start(options_, &error);
        ASSERT_TRUE(urls) << error;
        urls_ = *urls;
    }

    httplib::Client Client(int readTimeoutMs = 5000) const {
        httplib::Client client("127.0.0.1", urls_.port);
        client.set_connection_timeout(2);
        client.set_read_timeout(readTimeoutMs / 1000, (readTimeoutMs % 1000) * 1000);
        return client;
    }

    // Posts plain JSON enciphered under key (in clear when key is empty) to a
    // game-server path and reads the answer under the same key.
    GameReply CallGame(const std::string& path, const std::string& plain, const std::string& key,
                       const std::string& token = "") const {
        httplib::Headers headers{{"token", token}};
        if (plain.empty()) headers.emplace("url", path);
        std::string body = key.empty() || plain.empty() ? plain : devservices::Encipher(plain, key);
        auto res = Client().Post(plain.empty() ? "/" : "/" + path, headers, body,
                                 "application/json;charset=utf-8");
        GameReply reply;
        if (!res) return reply;
        reply.httpStatus = res->status;
        reply.body = res->body;
        std::optional<std::string> text = key.empty() ? std::optional<std::string>(res->body)
                                                      : devservices::Decipher(res->body, key);
        if (text) reply.envelope = engine::json::Read<devservices::Response>(*text);
        return reply;
    }

    template <class T>
    GameReply Call(const std::string& path, const T& record, const Session& session) const {
        return CallGame(path, engine::json::Write(record), session.key, session.token);
    }

    Session Connect(const std::string& playerId, devservices::ConnectResp* resp = nullptr) const {
        GameReply reply =
            CallGame("connect", engine::json::Write(devservices::ConnectReq{playerId, "game-1"}),
                     kNetworkKey);
        auto answer = reply.Answer<devservices::ConnectResp>();
        if (resp) *resp = answer;
        return {answer.token, answer.signKey};
    }

    // adType 1 = a video that earns an ad coin, 2 = one watched for a withdrawal
    // (a daily benefit's); gameLevel = the level the reports carry.
    void WatchVideos(const Session& session, int count, int adType = 1, int gameLevel = 0) const {
        for (int i = 0; i < count; ++i) {
            clock_->Advance(kVideoSeconds);  // a video and its cool-down
            devservices::AddAdCountReq req;
            req.adType = adType;
            req.gameLevel = gameLevel;
            req.aAdInfo.a_showId = "show-" + std::to_string(i);
            ASSERT_TRUE(Call("addadcount", req, session).Succeeded());
        }
    }

    // A withdrawal of tier code `code` (row id x 100 + ordinal) of kind `type`.
    // Under request key `key` when one is given.
    devservices::WithdrawResp Withdraw(const Session& session, const std::string& code,
                                       const std::string& type = "",
                                       const std::string& key = "") const {
        return Call("withdraw", devservices::WithdrawReq{code, type, 0, key}, session)
            .Answer<devservices::WithdrawResp>();
    }

    // Binds the session's player to a WeChat account of its own name; only a bound
    // player is paid.
    void BindAccount(const Session& session, const std::string& name) const {
        auto reply = Call("bindwechat", devservices::BindWeChatReq{"user-" + name, "open-" + name},
                          session);
        ASSERT_TRUE(reply.Answer<devservices::BindWeChatResp>().success) << reply.body;
    }

    // A form post to the real-name service.
    httplib::Result PostForm(const std::string& path, const std::string& body) const {
        return Client().Post("/" + path, body, "application/x-www-form-urlencoded; charset=UTF-8");
    }

    std::filesystem::path dir_;
    devservices::DevServicesOptions options_;
    std::shared_ptr<engine::FakeClock> clock_ =
        std::make_shared<engine::FakeClock>(engine::DateTime::FromParts(2026, 1, 1, 9, 0, 0));
    devservices::DevServices services_;
    devservices::DevServicesUrls urls_;
    engine::ScopedLogCapture log_;
};

}  // namespace devtest
