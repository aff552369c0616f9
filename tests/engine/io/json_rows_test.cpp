#include "engine/io/json_rows.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace {

enum class Kind { One = 1, Two = 2 };

struct Inner {
    int level = 3;
    std::string tag = "t";
    ENGINE_FIELDS(level, tag)
};

struct Row {
    int id = 1;
    int64_t big = 0;
    float f = 0.5f;
    double d = 0;
    bool flag = false;
    std::string name = "x";
    std::vector<int> nums = {7};
    Inner inner;
    std::vector<Inner> inners;
    Kind kind = Kind::One;
    ENGINE_FIELDS(id, big, f, d, flag, name, nums, inner, inners, kind)
};

// The rows as text, or nothing when the text is refused.
std::optional<std::string> ReadWithRows(const std::string& text) {
    std::vector<Row> rows{Row{}};  // whatever was there before is replaced
    if (!engine::json::ReadRows(text, rows)) return std::nullopt;
    return engine::json::Write(rows);
}

// The same through a whole document and the member-by-name conversion.
std::optional<std::string> ReadWithDocument(const std::string& text) {
    try {
        nlohmann::json doc = nlohmann::json::parse(text);
        std::vector<Row> rows;
        if (!doc.is_null()) doc.get_to(rows);
        return engine::json::Write(rows);
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

}  // namespace

TEST(JsonRows, ReadsRowsByMemberNameWithTheRulesOfTheDocumentReader) {
    struct Case {
        const char* text;
        bool ok;
        const char* check = nullptr;  // a member of the first row, as written back
    };
    const Case cases[] = {
        {"null", true},
        {"[]", true},
        {R"([{"id":5,"name":"a"}])", true, R"("id":5)"},
        {R"([{"id":5,"unknown":{"deep":[1,{"x":null}]},"more":[[]]}])", true, R"("id":5)"},
        {R"([{"id":null,"name":null}])", true, R"("id":1,)"},             // null keeps the default
        {R"([{"id":5,"id":6}])", true, R"("id":6)"},                      // the last of a twice-given member
        {R"([{"id":"bad","id":6}])", true, R"("id":6)"},                  // only the last counts
        {R"([{"id":6,"id":"bad"}])", false},
        {R"([{"id":6,"id":null}])", true, R"("id":1,)"},
        {R"([{"nums":[1,2],"nums":[3]}])", true, R"("nums":[3])"},        // a list is replaced, not extended
        {R"([{"nums":[]}])", true, R"("nums":[])"},
        {R"([{"nums":[1,null]}])", false},
        {R"([{"inner":{"tag":"z"}}])", true, R"("inner":{"level":3,"tag":"z"})"},
        {R"([{"inners":[{"level":9},{}]}])", true, R"("inners":[{"level":9,"tag":"t"},{"level":3,"tag":"t"}])"},
        {R"([{"inners":[null]}])", false},
        {R"([{"inner":5}])", false},
        {R"([{"id":2.9}])", true, R"("id":2,)"},   // a fraction is cut toward zero
        {R"([{"id":-2.9}])", true, R"("id":-2,)"},
        {R"([{"id":3000000000}])", false},        // past the field's range
        {R"([{"id":1e300}])", false},
        {R"([{"id":true}])", true, R"("id":1,)"},  // an int takes a boolean
        {R"([{"big":true}])", false},              // a 64-bit integer does not
        {R"([{"big":9007199254740993}])", true, R"("big":9007199254740993)"},
        {R"([{"f":true}])", false},
        {R"([{"f":2}])", true, R"("f":2.0)"},
        {R"([{"flag":1}])", false},
        {R"([{"name":5}])", false},
        {R"([{"kind":2}])", true, R"("kind":2)"},
        {R"([5])", false},                  // a row is an object
        {R"([[]])", false},
        {R"([null])", false},
        {R"({"id":1})", false},             // the list is an array
        {R"("rows")", false},
        {R"([] [])", false},                // nothing may follow it
        {R"([{"id":1},])", false},
        {"", false},
        {"[{\"name\":\"\xff\"}]", false},   // not UTF-8
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::optional<std::string> got = ReadWithRows(c.text);
        EXPECT_EQ(got.has_value(), c.ok);
        EXPECT_EQ(got, ReadWithDocument(c.text));
        if (got && c.check) EXPECT_NE(got->find(c.check), std::string::npos) << *got;
    }
}

// Texts made at random from the members a row has, members it does not have,
// values of every kind and damaged bytes: the rows read are those the whole
// document gives, and a text is refused exactly when the document refuses it.
TEST(JsonRows, ReadsWhatTheDocumentReaderReadsForEveryText) {
    std::mt19937 random(20260424);
    auto pick = [&random](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    const char* keys[] = {"id", "big", "f", "d", "flag", "name", "nums", "inner", "inners", "kind", "level",
                          "tag", "other"};
    const char* scalars[] = {"null", "true", "false", "0", "-1", "7", "2.5", "-0.5", "1e3", "3000000000",
                             "18446744073709551615", "99999999999999999999", "\"s\"", "\"\"", "1e400"};
    std::function<std::string(int)> value = [&](int depth) -> std::string {
        int kind = depth > 2 ? 0 : pick(4);
        if (kind == 0) return scalars[pick(std::size(scalars))];
        std::string out = kind == 1 ? "[" : "{";
        for (int n = pick(4), i = 0; i < n; ++i) {
            if (i) out += ",";
            if (kind != 1) out += std::string("\"") + keys[pick(std::size(keys))] + "\":";
            out += value(depth + 1);
        }
        return out + (kind == 1 ? "]" : "}");
    };
    int refused = 0, read = 0;
    for (int n = 0; n < 20000; ++n) {
        std::string text = "[";
        for (int rows = pick(3), r = 0; r < rows; ++r) text += (r ? "," : "") + value(1);
        text += "]";
        if (pick(10) == 0) text = value(0);
        if (pick(8) == 0 && !text.empty()) text[pick(static_cast<int>(text.size()))] = "{}[],:\"x1 "[pick(11)];
        std::optional<std::string> got = ReadWithRows(text);
        ASSERT_EQ(got, ReadWithDocument(text)) << text;
        ++(got ? read : refused);
    }
    // Both outcomes came up often enough for the comparison to mean something.
    EXPECT_GT(read, 2000);
    EXPECT_GT(refused, 2000);
}
