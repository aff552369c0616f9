/*
 * Checks two text parsers directly, without starting a service: fault descriptions, alone or
 * assigned to a path, and URL-encoded form bodies. Both refuse text they cannot read in full, and
 * both are also run from value to text and back, so that writer and parser stay in step.
 */
#include <gtest/gtest.h>

#include "devservices/fault.h"
#include "devservices/form.h"

using namespace devservices;

namespace {

TEST(FaultText, ParsesEveryModeAndRefusesTheRest) {
    struct Case {
        const char* text;
        std::optional<Fault> fault;
    } cases[] = {
        {"none", Fault{}},
        {"delay:250", Fault::Delay(250)},
        {"status:503", Fault::Status(503)},
        {"close", Fault::Close()},
        {"refuse", Fault::Refuse(7)},
        {"refuse:12", Fault::Refuse(12)},
        {"garbage", Fault::Garbage()},
        {"badjson", Fault::BadJson()},
        {"delay:100,close", Fault{100, Fault::Kind::Close, 0}},
        {"status:99", std::nullopt},
        {"status", std::nullopt},
        {"delay:-5", std::nullopt},
        {"delay:soon", std::nullopt},
        {"close:1", std::nullopt},
        {"close,garbage", std::nullopt},
        {"explode", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::optional<Fault> parsed = Fault::Parse(c.text);
        EXPECT_EQ(parsed, c.fault);
        if (parsed) {
            // Compares values and not texts, since "refuse" and "refuse:7" mean the same fault.
            EXPECT_EQ(Fault::Parse(parsed->ToString()), parsed);
        }
    }
    std::string path, error;
    Fault fault;
    EXPECT_TRUE(ParseFaultAssignment("api/open/loginReport=refuse:3", &path, &fault, &error));
    EXPECT_EQ(path, "api/open/loginReport");
    EXPECT_EQ(fault, Fault::Refuse(3));
    EXPECT_FALSE(ParseFaultAssignment("=close", &path, &fault, &error));
    EXPECT_FALSE(ParseFaultAssignment("connect", &path, &fault, &error));
}

TEST(FormBody, DecodesPercentEscapesAndPlusAndRefusesBrokenOnes) {
    auto pairs = ParseForm("a=1&real_name=%E5%BC%A0+%26%3D&empty=&k%41=v");
    ASSERT_TRUE(pairs);
    EXPECT_EQ(*pairs, (FormPairs{{"a", "1"}, {"real_name", "张 &="}, {"empty", ""}, {"kA", "v"}}));
    EXPECT_EQ(ParseForm("")->size(), 0u);
    // A trailing or doubled & leaves an empty pair without "=", which is refused like the bare
    // "a".
    for (const char* bad : {"a", "a=1&", "a=%4", "a=%g1", "a=1&&b=2"}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(ParseForm(bad));
    }
    // The encoder writes a space as %20, though the parser takes + for one too. A real + must
    // become %2B or it would come back as a space.
    FormPairs original{{"name", "a&b=c d+e%"}, {"id", "11010519491231002X"}};
    EXPECT_EQ(FormEncode(original), "name=a%26b%3Dc%20d%2Be%25&id=11010519491231002X");
    EXPECT_EQ(ParseForm(FormEncode(original)), original);
}

}  // namespace
