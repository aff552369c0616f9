// The run tape's file format and its player answering requests without a transfer.
#include "engine/replay/run_tape.h"

#include <gtest/gtest.h>

#include <set>

#include "engine/net/web_request.h"
#include "engine/replay/tape_player.h"
#include "engine/sys/device.h"
#include "tests/support/test_world.h"

namespace {

using engine::RunTape;
using engine::TapeEvent;
namespace tape = engine::tape;

// Encode and Decode have to be exact inverses for all 256 byte values, because blanks separate the
// fields of a line and breaks separate the lines. An empty text must still encode to something, or
// its field would vanish between two blanks and shift those after it.
TEST(RunTapeCodec, EveryByteComesBackAndNoFieldHoldsABlankOrABreak) {
    std::string all;
    for (int c = 0; c < 256; ++c) all += static_cast<char>(c);
    for (const std::string& text :
         {all, std::string(), std::string("%"), std::string("张三 11010519491231002X\n")}) {
        std::string field = tape::Encode(text);
        EXPECT_EQ(field.find_first_of(" \n\r\t"), std::string::npos);
        EXPECT_FALSE(field.empty());
        EXPECT_EQ(tape::Decode(field), text);
    }
    // Refused are an empty field, escapes that are cut short or not hexadecimal, a raw blank and a
    // raw control byte.
    for (const char* damaged : {"", "%4", "%zz", "a b", "%4g", "\x7f"})
        EXPECT_FALSE(tape::Decode(damaged)) << damaged;
}

// The comparison is exact, so the text must carry enough digits for strtof to find the same float.
// Nine significant digits are enough for that, as in 0.0166666675 for 1/60.
TEST(RunTapeCodec, FloatsReadBackAsTheSameFloat) {
    for (float f : {1.f / 60.f, 0.1f, -123.456f, 1e-7f, 0.f, 719.99994f}) {
        float back = std::strtof(tape::FloatField(f).c_str(), nullptr);
        EXPECT_EQ(back, f) << tape::FloatField(f);
    }
}

// The values sit on the edges of the format: the largest 64-bit seed, texts with blanks, breaks,
// quotes and multi-byte characters, empty fields, a negative coordinate and three events on one
// frame. Frames must not fall from one event to the next (0, 3, 3, 3, 4), since the parser refuses
// a tape that goes back in time.
RunTape SampleTape() {
    RunTape t;
    t.build = "c7a54aa5";
    t.seed = 18446744073709551615ull;
    t.info = {{"content", "3f2a"}, {"game-server", "http://127.0.0.1:5/"}};
    t.device = "0123456789abcdef0123456789abcdef";
    t.clockUtc = 639000000000000000;
    t.clockOffset = 8 * 36'000'000'000LL;
    t.store = {{'f', "A", "0.5"}, {'i', "B", "-7"}, {'s', "C", "{\"Name\": \"张三\"}"}};
    t.events = {
        {0, 'p', "dt", {"0.0166666675"}},
        {3, 'p', "text", {"a b\nc"}},
        {3,
         'n',
         "net",
         {"0", "GET", "http://x/", "0123456789abcdef", "1", "0", "1", "Request timeout", ""}},
        {3, 's', "host", {"SDKManager", "PlayVideoCallBack", ""}},
        {4, 'p', "down", {"-12.5", "300"}}};
    return t;
}

TEST(RunTapeFormat, WhatIsWrittenReadsBack) {
    RunTape t = SampleTape();
    std::string text = t.HeaderText();
    for (const TapeEvent& e : t.events) text += RunTape::EventLine(e);
    // The end frame 5 lies one past the last event, which is on frame 4.
    text += RunTape::EndLine(5, std::string(32, 'a'));
    std::string error;
    auto back = RunTape::Parse(text, error);
    ASSERT_TRUE(back) << error;
    EXPECT_EQ(back->build, t.build);
    EXPECT_EQ(back->seed, t.seed);
    EXPECT_EQ(back->info, t.info);
    EXPECT_EQ(back->device, t.device);
    EXPECT_EQ(back->clockOffset, t.clockOffset);
    EXPECT_EQ(back->store, t.store);
    // Asserted, not just expected, because the loop below indexes the parsed events by the
    // original count.
    ASSERT_EQ(back->events.size(), t.events.size());
    for (size_t i = 0; i < t.events.size(); ++i) {
        EXPECT_EQ(back->events[i].frame, t.events[i].frame);
        EXPECT_EQ(back->events[i].when, t.events[i].when);
        EXPECT_EQ(back->events[i].args, t.events[i].args) << t.events[i].kind;
    }
    EXPECT_EQ(back->endFrames, 5);
}

TEST(RunTapeFormat, AProblemNamesItsLine) {
    RunTape t = SampleTape();
    const std::string header = t.HeaderText();
    const int firstEvent = static_cast<int>(std::count(header.begin(), header.end(), '\n')) + 1;
    struct Case {
        std::string events;
        int line;
    };
    // Of the rows without a note, the net row has the nine fields of the sample's net event but
    // the method PUT, the tick row starts with a negative number, and the end row carries three
    // characters where the round-trip test writes 32.
    const Case cases[] = {
        {"0 p dt 2\n", firstEvent},                       // longer than a second
        {"0 p dt 0.1\n0 p up 1\n", firstEvent + 1},       // a field short
        {"5 s host a b c\n4 p key A\n", firstEvent + 1},  // back in time
        {"0 p net 0 PUT u 0123456789abcdef 0 200 0 % %\n", firstEvent},
        {"0 p tick -1 0\n", firstEvent},
        {"end 3 abc\n", firstEvent},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(RunTape::Parse(header + c.events, error)) << c.events;
        // Searching backwards from position 0 can match only at the very start, so the message has
        // to begin with the line number and not merely contain it.
        EXPECT_EQ(error.rfind("line " + std::to_string(c.line) + ":", 0), 0u) << c.events << error;
    }
}

// The example tape (also the fuzzer's seed) holds every kind of event and reads.
TEST(RunTapeFormat, TheExampleTapeReads) {
    std::string error;
    auto t = RunTape::Load(std::string(TEST_FIXTURES_DIR) + "/tapes/boot.tape", error);
    ASSERT_TRUE(t) << error;
    std::set<std::string> kinds;
    for (const TapeEvent& e : t->events) kinds.insert(e.kind);
    EXPECT_EQ(kinds, (std::set<std::string>{"dt", "clock", "tick", "down", "move", "up", "text",
                                            "backspace", "endedit", "key", "app", "host", "net",
                                            "draw"}));
    EXPECT_EQ(t->store.size(), 2u);
    EXPECT_EQ(t->endFrames, 40);
}

// The player must have begun before the request is sent, or the request would not be matched
// against the tape. After that each frame runs BeginFrame, BeforeStep, the world step and
// EndFrame, in that order.
TEST(TapePlayerTest, RequestsAreAnsweredFromTheTapeAtTheirFrameWithoutATransfer) {
    testsupport::TestWorld world;
    RunTape t = SampleTape();
    t.store.clear();
    // Nothing listens on port 9: only the tape can answer.
    const std::string url = "http://127.0.0.1:9/connect";
    // This request is not sent. It only supplies the hash for the tape event, which matches the
    // real request below because both have the same method, address and body.
    auto probe = engine::WebRequest::Post(url, "body");
    t.events = {{2,
                 's',
                 "net",
                 {"0", "POST", url, tape::RequestHash(*probe), "0", "200", "0", "", "answer"}}};
    t.endFrames = 4;
    engine::TapePlayer player(std::move(t));
    std::string error;
    ASSERT_TRUE(player.Begin(error)) << error;
    auto request = engine::WebRequest::Post(url, "body");
    request->Send();
    EXPECT_EQ(engine::WebRequests::ActiveCount(), 0);
    for (int frame = 0; frame < 4; ++frame) {
        player.BeginFrame();
        player.BeforeStep();
        engine::World::Step(1.f / 60.f);
        player.EndFrame();
        // The answer is recorded on frame 2, so the request is still open after frames 0 and 1 and
        // done after frames 2 and 3.
        EXPECT_EQ(request->isDone(), frame >= 2) << frame;
    }
    EXPECT_EQ(request->text(), "answer");
    EXPECT_EQ(request->responseCode(), 200);
    // Four frames have run, which is the tape's endFrames.
    EXPECT_TRUE(player.Over());
    EXPECT_EQ(player.divergence(), "");
}

// The tape expects address /a for request 0 and the program asks for /b. The mismatch is reported
// as soon as the request is sent, without a frame having run.
TEST(TapePlayerTest, ARequestWithOtherContentIsADivergence) {
    testsupport::TestWorld world;
    RunTape t = SampleTape();
    t.store.clear();
    t.events = {
        {0,
         's',
         "net",
         {"0", "GET", "http://127.0.0.1:9/a", "0123456789abcdef", "0", "200", "0", "", "x"}}};
    engine::TapePlayer player(std::move(t));
    std::string error;
    ASSERT_TRUE(player.Begin(error)) << error;
    engine::WebRequest::Get("http://127.0.0.1:9/b")->Send();
    EXPECT_NE(player.divergence().find("request 0 is GET http://127.0.0.1:9/b"), std::string::npos)
        << player.divergence();
}

}  // namespace
