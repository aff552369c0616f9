#pragma once
// A run's tape: everything from outside that made one run of the game what it
// was (the seed, the store it started from, each frame's time, the wall clock,
// every input, host message and web answer, the draws of the secure random
// source), so that the run can be played again frame for frame.
//
// The file is text, one record a line, fields separated by one blank. Text
// fields are percent-encoded so that they hold no blank or line break: bytes
// outside '!'..'~', and '%' itself, as %XX; the empty text is a lone "%".
//
//   mergedefence-run-tape 1       the format and its version
//   build HEX                     the build of the program that recorded it
//   seed N                        the seed of the run's random source
//   info NAME TEXT                what the program needs to start as recorded
//   device TEXT                   the device id
//   clock UTC OFFSET              the wall clock at the start (ticks of 100 ns)
//   store i|f|s KEY VALUE         the preference store at the start, a value a line
//   events
//   FRAME WHEN KIND ARG...        WHEN: p before the frame's step, s during it,
//                                 n at the send of the request it answers
//   end FRAMES DIGEST             the run's frames and the store's digest at its end
//
// Kinds: dt SECONDS (the frame time from this frame on); clock UTC OFFSET (the
// wall clock from here); tick UTC OFFSET (the wall clock at the frame's step);
// down|move|up X Y (the pointer, world units); text TEXT; backspace; endedit;
// key NAME; app NAME VALUE (an input the program defines); host OBJECT METHOD
// ARG (a host message delivered); net SEQ METHOD URL HASH ERROR STATUS
// TIMEDOUT ERRORTEXT BODY (the answer to the SEQ-th request sent); draw
// STREAM VALUE (a value of a random source that cannot be seeded).
//
// A tape is outside input when it is played: Parse checks every line and
// refuses a damaged one with the line's number.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct TapeEvent {
    int64_t frame = 0;
    char when = 'p';  // 'p' before the step, 's' during it, 'n' at a request's send
    std::string kind;
    std::vector<std::string> args;  // decoded
};

// One value of the preference store; ints and floats in their text form.
struct StoreValue {
    char type = 's';  // 'i', 'f' or 's'
    std::string key;
    std::string value;
    bool operator==(const StoreValue&) const = default;
};

struct RunTape {
    static constexpr const char* kMagic = "mergedefence-run-tape";
    static constexpr int kVersion = 1;
    // Largest file read: far more than hours of play with their downloads.
    static constexpr uint64_t kMaxFileBytes = 512ull << 20;

    std::string build;
    uint64_t seed = 0;
    std::map<std::string, std::string> info;
    std::string device;
    int64_t clockUtc = 0, clockOffset = 0;
    std::vector<StoreValue> store;
    std::vector<TapeEvent> events;
    std::optional<int64_t> endFrames;  // missing when the recorded run did not finish
    std::string endDigest;

    // The header lines, through "events".
    std::string HeaderText() const;
    static std::string EventLine(const TapeEvent& e);
    static std::string EndLine(int64_t frames, const std::string& digest);

    // Checks and reads a whole tape; nothing, with the reason and line, when
    // it is damaged or of another format.
    static std::optional<RunTape> Parse(std::string_view text, std::string& error);
    // Reads a file (at most kMaxFileBytes) and parses it.
    static std::optional<RunTape> Load(const std::string& path, std::string& error);
};

namespace tape {

std::string Encode(std::string_view text);
std::optional<std::string> Decode(std::string_view field);
// The float as the shortest text that reads back as the same float.
std::string FloatField(float value);

// The whole preference store, in key order; its digest.
std::vector<StoreValue> SnapshotStore();
std::string StoreDigest(const std::vector<StoreValue>& values);
// Sets each value into the store.
void FillStore(const std::vector<StoreValue>& values);

}  // namespace tape
}  // namespace engine
