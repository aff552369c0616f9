// A stored player record damaged on the disk (cut short, a bit flipped,
// enciphered under another key, or no record at all): the game loads a new
// record, keeps the damaged text under the backup key and plays on.
#include <gtest/gtest.h>

#include <functional>

#include "engine/crypto/crypto.h"
#include "engine/io/json.h"
#include "engine/io/prefs.h"
#include "engine/io/resources.h"
#include "game/data/cryption.h"
#include "game/data/data_manager.h"
#include "game/data/player_data.h"
#include "tests/reliability/child_game.h"
#include "tests/support/test_world.h"

namespace {

using game::DataManager;

// Flips one bit by XOR, so the result always differs from s: 'A' (65) with bit 0 becomes '@' (64).
// The position must be below s.size() and bit within 0 to 7; s is a copy, so the caller's text
// stays whole.
std::string FlipBit(std::string s, size_t at, int bit) {
    s[at] = static_cast<char>(s[at] ^ (1 << bit));
    return s;
}

// The cipher bytes of a stored text changed by f, written back as Base64.
std::string InCipher(const std::string& stored, const std::function<std::string(std::string)>& f) {
    // The result is well-formed Base64 again, so the damage gets past the decoding and meets the
    // cipher. value() throws when stored is not Base64.
    return engine::crypto::Base64Encode(f(engine::crypto::Base64Decode(stored).value()));
}

// One case of the suite. make gets both the stored text and the plain JSON, as some cases alter
// the first and others encipher anew; name ends up in the test's name, so it must be unique and
// free of spaces.
struct Damage {
    const char* name;
    std::function<std::string(const std::string& stored, const std::string& json)> make;
};

class CorruptionTest : public ::testing::TestWithParam<Damage> {};

TEST_P(CorruptionTest, LoadsANewRecordKeepsTheOldTextAndPlaysOn) {
    testsupport::TempDir dir;
    const std::string data = dir.path() + "/data";
    engine::Resources::SetRoot(PROJECT_ASSETS_DIR);
    // Needs the resource root set above, because the save key comes from the settings file among
    // the assets.
    auto cipher = DataManager::CreateSaveCipher();
    game::PlayerData played;
    played.IsNewPlayer = false;
    played.GameLevel = 37;
    played.Level = 21;
    played.Money = 987654;
    played.GUID = "a-played-record";
    const std::string json = engine::json::Write(played);
    const std::string stored = DataManager::EncryptRecord(*cipher, json);
    const std::string damaged = GetParam().make(stored, json);
    // A case that left the text as it was would hand the game a healthy record and prove nothing.
    ASSERT_NE(damaged, stored);

    engine::PlayerPrefs::Open(data);
    ASSERT_TRUE(engine::PlayerPrefs::SetString(DataManager::PlayerKey, damaged));
    engine::PlayerPrefs::Close();

    const std::string log = dir.path() + "/game.log";
    reliability::ChildGame game(
        {"--headless", "--autoplay", "0.5", "--data-dir", data, "--seed", "3"}, log);
    // A signal gives -1 and a failed exec 127, so 0 means a normal end; the log is read after the
    // exit, when it is complete.
    int status = game.Wait();
    std::string output = reliability::ReadText(log);
    ASSERT_EQ(status, 0) << output;
    EXPECT_NE(output.find("get error while load playerdata"), std::string::npos) << output;
    EXPECT_NE(output.find("the unreadable Player_tovk is kept under Player_tovk_backup"),
              std::string::npos)
        << output;
    EXPECT_NE(output.find("autoplay: "), std::string::npos) << "the run did not play to its end:\n"
                                                            << output;

    engine::PlayerPrefs::Open(data);
    EXPECT_EQ(engine::PlayerPrefs::GetString(std::string(DataManager::PlayerKey) +
                                             DataManager::BackupSuffix),
              damaged);
    std::string now = engine::PlayerPrefs::GetString(DataManager::PlayerKey);
    engine::PlayerPrefs::Close();
    auto record = engine::json::Read<game::PlayerData>(DataManager::DecryptRecord(*cipher, now));
    ASSERT_TRUE(record) << "the new record does not load";
    // Half a minute of play from a new record must stay below game level 37 and hero level 21;
    // reaching them would mean that the damaged record had been read after all.
    EXPECT_NE(record->GUID, played.GUID);
    EXPECT_LT(record->GameLevel, played.GameLevel);
    EXPECT_LT(record->Level, played.Level);
}

// CutToWholeBase64Groups rounds down to groups of four: 204 characters give 204 / 8 * 4 = 100,
// while CutInHalf gives 102, which ends inside a group.
const Damage kDamages[] = {
    {"CutInHalf",
     [](const std::string& s, const std::string&) { return s.substr(0, s.size() / 2); }},
    {"CutToWholeBase64Groups",
     [](const std::string& s, const std::string&) { return s.substr(0, s.size() / 8 * 4); }},
    {"LastCharacterLost",
     [](const std::string& s, const std::string&) { return s.substr(0, s.size() - 1); }},
    {"BitFlippedInTheText",
     [](const std::string& s, const std::string&) { return FlipBit(s, s.size() / 3, 0); }},
    {"BitFlippedInTheMiddleBlock",
     [](const std::string& s, const std::string&) {
         // In a cipher of 96 bytes this changes byte 48 by 32.
         return InCipher(s, [](std::string c) { return FlipBit(c, c.size() / 2, 5); });
     }},
    {"BitFlippedInThePadding",
     [](const std::string& s, const std::string&) {
         return InCipher(s, [](std::string c) { return FlipBit(c, c.size() - 1, 0); });
     }},
    {"EncipheredUnderAnotherKey",
     [](const std::string&, const std::string& json) {
         // The JSON is whole and properly enciphered; only the key differs from the one the game
         // uses.
         return game::Cryption("09876543210987654321098765432109").ConductEncryption(json);
     }},
    {"EncipheredButNotARecord",
     [](const std::string&, const std::string&) {
         // Right key and valid JSON, but an array where a record needs an object, so deciphering
         // works and the reading of the record has to fail.
         return DataManager::EncryptRecord(*DataManager::CreateSaveCipher(), "[\"GameLevel\", 37]");
     }},
};

INSTANTIATE_TEST_SUITE_P(Damaged, CorruptionTest, ::testing::ValuesIn(kDamages),
                         [](const auto& info) { return std::string(info.param.name); });

// One member of the wrong type: it keeps its default, the error names it, the
// rest of the record plays on, and the text is kept under the backup key.
TEST(Corruption, ARecordWithOneBadMemberKeepsTheRest) {
    testsupport::TempDir dir;
    const std::string data = dir.path() + "/data";
    engine::Resources::SetRoot(PROJECT_ASSETS_DIR);
    const std::string stored = DataManager::EncryptRecord(
        *DataManager::CreateSaveCipher(),
        "{\"IsNewPlayer\":false,\"GameLevel\":\"thirty-seven\",\"Level\":21,\"Money\":987654,"
        "\"GUID\":\"a-played-record\"}");
    engine::PlayerPrefs::Open(data);
    engine::PlayerPrefs::SetString(DataManager::PlayerKey, stored);
    engine::PlayerPrefs::Close();

    const std::string log = dir.path() + "/game.log";
    reliability::ChildGame game({"--headless", "--autoplay", "0.5", "--data-dir", data, "--seed", "3"}, log);
    int status = game.Wait();
    std::string output = reliability::ReadText(log);
    ASSERT_EQ(status, 0) << output;
    EXPECT_NE(output.find("member GameLevel cannot be read"), std::string::npos) << output;

    std::string error;
    // LoadStored gives nothing when the save tool refuses the record, so this also shows that the
    // game stored a readable one in place of the faulty text.
    std::optional<reliability::StoredProgress> after = reliability::LoadStored(data, &error);
    ASSERT_TRUE(after && after->present) << error;
    EXPECT_GE(after->Level, 21);
    EXPECT_GE(after->Money, 987654);
    engine::PlayerPrefs::Open(data);
    EXPECT_EQ(engine::PlayerPrefs::GetString(std::string(DataManager::PlayerKey) + DataManager::BackupSuffix), stored);
    auto record = engine::json::Read<game::PlayerData>(
        DataManager::DecryptRecord(*DataManager::CreateSaveCipher(), engine::PlayerPrefs::GetString(DataManager::PlayerKey)));
    engine::PlayerPrefs::Close();
    ASSERT_TRUE(record);
    // The same GUID shows that the old player goes on, where a wholly unreadable record would have
    // given a new one.
    EXPECT_EQ(record->GUID, "a-played-record");
}

}  // namespace
