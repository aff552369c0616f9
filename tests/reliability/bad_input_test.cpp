// Malformed, truncated, huge and wrongly typed input to every reader of
// outside data: the table loader, the string table, the save loader, the
// answers of the game server and the real-name service, and the host's
// callbacks. Nothing crashes; each fails as its reader documents, with a log line.
#include <gtest/gtest.h>

#include <random>

#include "engine/host/host_bridge.h"
#include "engine/io/prefs.h"
#include "game/data/cryption.h"
#include "game/foundation/localization_manager.h"
#include "game/foundation/tables/hero_tbl.h"
#include "game/platform/id_authentic.h"
#include "tests/game/platform/capture_server.h"
#include "tests/game/platform/platform_fixture.h"

namespace {

using game::TableManager;

// Deep(3) gives "[[[]]]". The brackets balance, so the text is well formed and nothing but its
// depth is a reason to refuse it. A reader that recurses once per level without a limit could run
// out of stack.
std::string Deep(size_t depth) {
    return std::string(depth, '[') + std::string(depth, ']');
}

// The standard fixes the output of mt19937 for a given seed, so a failing input can be produced
// again on any platform. The cast keeps part of each 32-bit number as one byte, and zero bytes can
// occur, so the result must be handled by length and not as a C string.
std::string RandomBytes(size_t n, unsigned seed) {
    std::mt19937 random(seed);
    std::string s(n, '\0');
    for (char& c : s) c = static_cast<char>(random());
    return s;
}

// Text that every reader must refuse or skip, whatever its format.
std::vector<std::pair<std::string, std::string>> Garbage() {
    // The first of each pair names the case in failure messages. "eight megabytes" is also looked
    // up by name in the save loader test, so renaming it here means renaming it there.
    return {
        {"empty", ""},
        {"open bracket", "["},
        {"truncated", R"([{"Level": 1, "Name": "剑)"},
        {"not JSON", "<html>502 Bad Gateway</html>"},
        {"binary", RandomBytes(4096, 1)},
        {"nested a hundred thousand deep", Deep(100000)},
        {"eight megabytes", std::string(8 << 20, 'x')},
        {"invalid UTF-8", "[{\"Name\": \"\xff\xfe\"}]"},
    };
}

// The fixture supplies the world, the log and the network objects; the override asks it for the
// main scene as well.
class BadInputTest : public platformtest::PlatformTest {
protected:
    bool WithMainScene() const override { return true; }
};

// A failed refresh must leave the old table in use. The check compares the table pointer as well
// as the row count, so a reader that replaced the table with an equal or half-filled one would
// fail too.
TEST_F(BadInputTest, TheTableLoaderKeepsTheLastGoodCopy) {
    auto good = TableManager::GetTable<game::HeroTbl>();
    ASSERT_TRUE(good);
    const size_t rows = good->list.size();
    auto inputs = Garbage();
    // These are aimed at the step after parsing: most are valid JSON whose shape or value does not
    // fit the table, such as 1e300, which no int can hold.
    inputs.insert(inputs.end(), {
                                    {"an object for the list", R"({"list": []})"},
                                    {"numbers for rows", "[1, 2, 3]"},
                                    {"text for a number", R"([{"Level": "one"}])"},
                                    {"a list for a number", R"([{"Attack": [1, 2]}])"},
                                    {"a number past int", R"([{"Level": 1e300}])"},
                                    {"text after the list", R"([] , "x": 5)"},
                                });
    for (const auto& [what, text] : inputs) {
        // Clearing the log for each input ensures that the error found below comes from this input
        // and not from an earlier one.
        world.log().Clear();
        TableManager::RefreshTbl("Hero", text);
        EXPECT_EQ(TableManager::GetTable<game::HeroTbl>(), good) << what;
        EXPECT_EQ(good->list.size(), rows) << what;
        EXPECT_TRUE(world.log().ContainsError("获取表格出错")) << what;
    }
    // The text "[]" is a well-formed list, so the error can only be about the table's name.
    world.log().Clear();
    TableManager::RefreshTbl("NoSuchTable", "[]");
    EXPECT_TRUE(world.log().ContainsError("请检查是否有该表格")) << "an unknown table";
}

// None of these texts gives common_ok a usable value. If a refresh merged into what was loaded
// before, an earlier common_ok would still be found and the lookup would not fail.
TEST_F(BadInputTest, TheStringTableReaderSkipsWhatIsNotAnEntry) {
    auto* texts = game::LocalizationManager::Instance();
    ASSERT_NE(texts, nullptr);
    auto inputs = Garbage();
    // The case with zero bytes passes its length, 16, explicitly. Without it the string would end
    // at the first zero and hold just "common".
    inputs.insert(inputs.end(),
                  {
                      {"byte order mark only", "\xEF\xBB\xBF"},
                      {"no equals sign", "common_ok\n"},
                      {"no key", "= 确定\n"},
                      {"no value", "common_ok =\n"},
                      {"zero bytes", std::string("common\0ok = a\0b\n", 16)},
                      {"carriage returns only", "\r\r\r\r"},
                      {"a line of four megabytes", "common_cancel = " + std::string(4 << 20, 'v')},
                  });
    for (const auto& [what, text] : inputs) {
        world.log().Clear();
        texts->RefreshDic(text);
        // A key the text does not give reads as itself, with the error line.
        EXPECT_EQ(texts->GetString("common_ok"), "common_ok") << what;
        EXPECT_TRUE(world.log().ContainsError("can not find key in zhhans.txt, key : common_ok"))
            << what;
    }
    // Loading the real table again shows that the bad texts left no lasting damage: the same key
    // now has a text of its own.
    texts->Init();
    EXPECT_NE(texts->GetString("common_ok"), "common_ok");
}

// An unreadable save must not cost the player the stored text: the loader starts a new record and
// puts the old text, unchanged, under the backup key.
TEST_F(BadInputTest, TheSaveLoaderStartsANewRecordAndKeepsTheUnreadableText) {
    auto* data = game::DataManager::Instance();
    auto cipher = game::DataManager::CreateSaveCipher();
    std::vector<std::pair<std::string, std::string>> inputs = Garbage();
    // The garbage is encrypted first, so that decryption succeeds and the record reader behind it
    // is what meets the bad text. The eight-megabyte case stays unencrypted and tries the
    // decryption step itself.
    for (auto& [what, text] : inputs)
        text = what == "eight megabytes" ? text : game::AES::Encrypt(text);
    // "!!!!" fails at the outermost layer, since "!" is not in the Base64 alphabet. The others are
    // properly encrypted records with wrong content.
    inputs.insert(inputs.end(),
                  {
                      {"not Base64", "!!!!"},
                      {"null record", game::DataManager::EncryptRecord(*cipher, "null")},
                      {"text for a number",
                       game::DataManager::EncryptRecord(*cipher, R"({"GameLevel": "high"})")},
                      {"an object for a list",
                       game::DataManager::EncryptRecord(*cipher, R"({"ItemDatas": {"index": 1}})")},
                  });
    for (const auto& [what, text] : inputs) {
        if (text.empty()) continue;  // no record at all is a first launch
        // Level 42 is saved first so that level 1 after the load can only come from a new record.
        // The bad text has to be written after this save, which would otherwise overwrite it.
        Player().GameLevel = 42;
        data->SavePlayerData();
        ASSERT_TRUE(engine::PlayerPrefs::SetString(game::DataManager::PlayerKey, text));
        // An earlier case has left its own text under the backup key. With that removed, whatever
        // is found there after Init was put there by this load.
        engine::PlayerPrefs::DeleteKey(std::string(game::DataManager::PlayerKey) +
                                       game::DataManager::BackupSuffix);
        world.log().Clear();
        data->Init();
        EXPECT_TRUE(world.log().ContainsError("get error while load playerdata")) << what;
        EXPECT_EQ(Player().GameLevel, 1) << what;
        EXPECT_EQ(engine::PlayerPrefs::GetString(std::string(game::DataManager::PlayerKey) +
                                                 game::DataManager::BackupSuffix),
                  text)
            << what;
    }
    // A huge but well-formed record loads.
    Player().BossRedPocketList.assign(200000, 5);
    // The 200000 entries go through a full save and load. A reader that refused input for its size
    // alone would pass the garbage cases but fail here.
    data->SavePlayerData();
    data->Init();
    EXPECT_EQ(Player().BossRedPocketList.size(), 200000u);
}

// Before a session is open the client reads answers in clear: the envelope
// reading is what is tried here (undecipherable answers: the fault tests).
TEST_F(BadInputTest, GameServerAnswersThatAreNotEnvelopesFailTheRequestOnce) {
    // An envelope has a status and a msg, and msg is a string that may hold JSON of its own, hence
    // the escaped quotes. On success msg is handed on unread: the huge answer's msg is a plain run
    // of "m" and still counts as a success. On a refusal it is read for an error code.
    struct Case {
        std::string what;
        std::string answer;
        bool success;
    } cases[] = {
        {"a good answer", R"({"status":"success","msg":"{}"})", true},
        {"empty", "", false},
        {"truncated", R"({"status":"succ)", false},
        {"binary", RandomBytes(64, 2), false},
        {"not JSON", "not json", false},
        {"not an envelope", "[1, 2]", false},
        {"wrong types", R"({"status": 5, "msg": []})", false},
        {"refusal without a record", R"({"status":"fail","msg":"nope"})", false},
        {"refusal with a wrong record", R"({"status":"fail","msg":"{\"errorCode\":\"x\"}"})",
         false},
        {"refusal with a code past int", R"({"status":"fail","msg":"{\"errorCode\":1e300}"})",
         false},
        {"deep", Deep(100000), false},
        {"huge", R"({"status":"success","msg":")" + std::string(6 << 20, 'm') + "\"}", true},
        {"huge garbage", std::string(6 << 20, 'A'), false},
    };
    // What is read is the answer: a loaded machine may take its time with the huge ones.
    net->Timeout = 60;
    for (const Case& c : cases) {
        // A new server for each case gives the same fixed answer to whatever is sent, and the
        // client is pointed at it before sending.
        platformtest::CaptureServer server(c.answer);
        net->Url = server.Url();
        int success = 0, error = 0;
        world.log().Clear();
        net->Send(
            "syncadcount", "{}", [&](const std::string&) { ++success; }, [&] { ++error; });
        // The callbacks refer to counters that live for one pass of the loop, so the pass waits
        // until no request is pending. Settling afterwards gives a second callback time to show
        // up, since the counts must be exactly one and zero.
        ASSERT_TRUE(Await([&] { return net->PendingRequests() == 0; })) << c.what;
        Settle();
        EXPECT_EQ(success, c.success ? 1 : 0) << c.what;
        EXPECT_EQ(error, c.success ? 0 : 1) << c.what;
        if (!c.success) {
            EXPECT_GT(world.log().ErrorCount(), 0u) << c.what;
        }
    }
}

TEST_F(BadInputTest, RealNameAnswersThatDoNotReadFailTheRequestOnce) {
    auto* id = game::IdAuthentic::Instance();
    ASSERT_NE(id, nullptr);
    id->Timeout = 60;  // what is read is the answer, however slowly it comes
    // Here a code of 0 means success, and the data field may be missing, as in the huge answer. If
    // it is present it must be an object: text in its place fails the request even with code 0.
    struct Case {
        std::string what;
        std::string answer;
        bool success;
    } cases[] = {
        {"a good answer", R"({"code":0,"msg":"ok","data":{}})", true},
        {"empty", "", false},
        {"not JSON", "<html>", false},
        {"a list", "[]", false},
        {"text for the code", R"({"code":"zero"})", false},
        {"text for the record", R"({"code":0,"data":"verified"})", false},
        {"a refusal", R"({"code":5,"msg":"no"})", false},
        {"binary", RandomBytes(256, 3), false},
        {"deep", Deep(100000), false},
        {"huge", "{\"code\":0,\"msg\":\"" + std::string(6 << 20, 'm') + "\"}", true},
    };
    for (const Case& c : cases) {
        platformtest::CaptureServer server(c.answer);
        int success = 0;
        // A list instead of a counter is used because the error callback passes a code. The number
        // of entries is what is checked.
        std::vector<int> errors;
        world.log().Clear();
        auto request = id->Send(
            server.Url() + "api/open/queryRealName", "a=1", [&](const game::IDInfo&) { ++success; },
            [&](int code) { errors.push_back(code); });
        ASSERT_TRUE(request) << c.what;
        // Either callback ends the wait. The exact counts are compared after settling, so a
        // success followed by an error would still be caught.
        ASSERT_TRUE(Await([&] { return success + static_cast<int>(errors.size()) > 0; })) << c.what;
        Settle();
        EXPECT_EQ(success, c.success ? 1 : 0) << c.what;
        EXPECT_EQ(errors.size(), c.success ? 0u : 1u) << c.what;
        // A refusal is a well-formed answer, so it calls the error callback but need not leave an
        // error line.
        if (!c.success && c.what != "a refusal") {
            EXPECT_GT(world.log().ErrorCount(), 0u) << c.what;
        }
    }
}

TEST_F(BadInputTest, HostCallbacksWithAnyTextLeaveTheGameRunning) {
    // Each that reads its text logs what it was given; the interstitial's end
    // carries nothing to read, and a WeChat login answer nobody waits for is dropped.
    const char* methods[] = {"PlayVideoCallBack",     "PlayFullScreenCallBack",
                             "WLoginCallBack",        "LoginCheatCallBack",
                             "WithDrawCheatCallBack", "PlayInteractionCallBack"};
    // Besides broken JSON there are near misses: valid JSON with wrongly typed fields, a
    // twenty-digit number that does not fit in 64 bits, and ":", which is the separator of a login
    // answer with both ids empty.
    const std::string args[] = {"",
                                "garbage",
                                "{",
                                R"({"a_ecpm": 12, "a_networkFirmId": "x"})",
                                "[]",
                                "99999999999999999999",
                                "-1",
                                ":",
                                RandomBytes(512, 4),
                                std::string(2 << 20, '7')};
    for (const char* method : methods) {
        for (const std::string& arg : args) {
            size_t before = world.log().Lines().size();
            // Posting only queues the callback. It is delivered by the step that follows, so the
            // log is compared after that step.
            engine::HostBridge::PostCallback("SDKManager", method, arg);
            world.Step();
            bool reads = std::string(method) != "PlayInteractionCallBack" &&
                         std::string(method) != "WLoginCallBack";
            if (reads) {
                EXPECT_GT(world.log().Lines().size(), before) << method << " left no log line";
            }
        }
    }
    // The log is cleared so that the count covers these two posts alone. One names a missing
    // method on an existing object and the other a missing object, and both must be reported as
    // having no receiver.
    world.log().Clear();
    engine::HostBridge::PostCallback("SDKManager", "NoSuchCallBack", "x");
    engine::HostBridge::PostCallback("NoSuchObject", "PlayVideoCallBack", "x");
    world.Step();
    EXPECT_EQ(world.log().Count("had no receiver"), 2);
    world.RunSeconds(1);  // and frames go on
}

}  // namespace
