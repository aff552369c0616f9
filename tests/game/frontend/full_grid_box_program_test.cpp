// The shipped play script of a box bought into a full grid, run by the game
// program on a fresh data folder: the box is paid for once, waits in the
// record's queue, and lands in the cell a sold hero frees; `game save show`
// shows the record as the script left it.
#include <gtest/gtest.h>

#include <regex>

#include "engine/io/json.h"
#include "tests/game/frontend/game_run.h"

namespace {

using frontend::Outcome;
using frontend::RunGame;
using Json = engine::json::Json;

constexpr int kBoxPrice = 1000;  // the shop's one-box offer, in money units
constexpr int kBox = 3;          // ItemType of a box
constexpr int kHero = 1;

Json Cell(const Json& record, int index) {
    for (const Json& r : record.at("ItemDatas"))
        if (r.at("index") == index) return r.at("itemData");
    ADD_FAILURE() << "no record of cell " << index;
    return Json::object();
}

int FreeCells(const Json& record) {
    int free = 0;
    for (const Json& r : record.at("ItemDatas")) free += r.at("itemData").at("ItemType") == 0;
    return free;
}

TEST(FullGridBoxProgram, ABoxBoughtIntoAFullGridLandsWhenAHeroIsSold) {
    testsupport::TempDir dir;
    const std::string d = dir.path(), data = d + "/data";
    std::string script = frontend::ReadText(std::string(PROJECT_ASSETS_DIR) +
                                            "/../scripts/play/full_grid_box.txt");
    ASSERT_FALSE(script.empty());
    script = std::regex_replace(script, std::regex("/tmp/full-grid-"), d + "/");
    std::string path = frontend::WriteScript(dir, script, "full_grid_box.txt");
    Outcome run = RunGame("--headless --seed 7 --data-dir " + data + " --script " + path);
    ASSERT_EQ(run.status, 0) << run.output;

    auto read = [&](const char* name) {
        return Json::parse(frontend::ReadText(d + "/" + name + ".json"), nullptr, false);
    };
    Json full = read("full"), bought = read("bought"), sold = read("sold");
    ASSERT_FALSE(full.is_discarded() || bought.is_discarded() || sold.is_discarded());

    EXPECT_EQ(FreeCells(full), 0) << "the grid was full";
    EXPECT_TRUE(full.at("BoxQueue").empty());
    // Paid once (the battle may have paid a kill or two meanwhile), and queued.
    const int64_t spent = full.at("Money").get<int64_t>() - bought.at("Money").get<int64_t>();
    EXPECT_LE(spent, kBoxPrice);
    EXPECT_GT(spent, kBoxPrice - 200);
    ASSERT_EQ(bought.at("BoxQueue").size(), 1u);
    EXPECT_EQ(FreeCells(bought), 0);
    EXPECT_EQ(Cell(bought, 1).at("ItemType"), kHero);

    // Sold: the box stands where the hero was, the queue is empty, nothing charged again.
    EXPECT_EQ(Cell(sold, 1).at("ItemType"), kBox);
    EXPECT_TRUE(sold.at("BoxQueue").empty());
    EXPECT_GE(sold.at("Money").get<int64_t>(), bought.at("Money").get<int64_t>());

    // The save inspector reads the same record from the store.
    Outcome shown = RunGame("save show --data-dir " + data);
    ASSERT_EQ(shown.status, 0) << shown.output;
    size_t open = shown.output.find('{');
    ASSERT_NE(open, std::string::npos) << shown.output;
    Json saved = Json::parse(shown.output.substr(open), nullptr, false);
    ASSERT_FALSE(saved.is_discarded()) << shown.output;
    Json record;
    for (const auto& [key, value] : saved.items())
        if (key.starts_with("Player")) record = value;
    ASSERT_TRUE(record.is_object()) << shown.output;
    EXPECT_EQ(record.at("Money"), sold.at("Money"));
    EXPECT_TRUE(record.at("BoxQueue").empty());
    EXPECT_EQ(Cell(record, 1).at("ItemType"), kBox);
}

}  // namespace
