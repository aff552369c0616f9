/*
 * Turns a run's tape into text and back, and reads or refills the preference store it starts from.
 * One table, kKinds, says for each event kind which fields follow and when it may come; EventLine
 * uses it to choose the arguments to encode, Parse to check and decode them. Parse reads the
 * header up to its events line, then the events in order, and copies what it keeps, so the tape
 * does not depend on the text passed in. Load puts the file checks around Parse.
 */
#include "engine/replay/run_tape.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "engine/crypto/crypto.h"
#include "engine/io/prefs.h"

namespace engine {
namespace {

constexpr int64_t kMaxFrame = 1'000'000'000'000LL;          // years of frames
constexpr int64_t kMaxTicks = 3'155'378'975'999'999'999LL;  // the end of year 9999
constexpr int64_t kMaxOffset = 24 * 36'000'000'000LL;       // a day, in ticks
constexpr float kMaxCoordinate = 1e6f;

// Field types of a kind's arguments, one letter each:
//   f  a finite float within kMaxCoordinate     d  a frame time, 0 to 1 s
//   c  clock ticks                              o  a local offset in ticks
//   u  a whole number >= 0                      b  0 or 1
//   e  a web error (0 none, 1 connection, 2 protocol)
//   r  an HTTP status (0 to 999)                m  GET or POST
//   h  16 hex digits                            n  a name: a-z, 0-9, '-', at most 32
//   t  any text
struct KindRule {
    const char* kind;
    const char* fields;
    const char* when;  // the WHEN letters allowed
};

// The letters stand in the order of TapeEvent::args: in net, args[3] is the 'h' field and args[8]
// the last 't'. The tape player reads arguments by these positions, and a changed rule changes
// which recorded tapes Parse accepts.
constexpr KindRule kKinds[] = {
    {"dt", "d", "p"},
    {"clock", "co", "p"},
    {"tick", "co", "p"},
    {"down", "ff", "p"},
    {"move", "ff", "p"},
    {"up", "ff", "p"},
    {"text", "t", "p"},
    {"backspace", "", "p"},
    {"endedit", "", "p"},
    {"key", "t", "p"},
    {"app", "nt", "p"},
    {"host", "ttt", "s"},
    {"net", "umtherbtt", "psn"},
    {"draw", "nt", "ps"},
};

const KindRule* FindKind(std::string_view kind) {
    for (const KindRule& k : kKinds)
        if (kind == k.kind) return &k;
    return nullptr;
}

// Blanks are not merged: "a", two blanks and "b" give "a", "" and "b", and an empty line gives one
// empty field. So callers may read the first field without a test. The views point into line.
std::vector<std::string_view> Split(std::string_view line) {
    std::vector<std::string_view> out;
    size_t start = 0;
    for (;;) {
        size_t blank = line.find(' ', start);
        out.push_back(line.substr(
            start, blank == std::string_view::npos ? std::string_view::npos : blank - start));
        if (blank == std::string_view::npos) return out;
        start = blank + 1;
    }
}

// from_chars stops at the first character that does not fit, so the end test is what refuses
// "12x"; a value out of range comes back as an error code. out may be written even when the result
// is false.
bool ToInt64(std::string_view s, int64_t& out) {
    if (s.empty()) return false;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && end == s.data() + s.size();
}

bool ToUint64(std::string_view s, uint64_t& out) {
    if (s.empty() || s[0] == '-' || s[0] == '+') return false;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && end == s.data() + s.size();
}

// strtof needs a terminated string, which a view into the tape does not give, hence the copy. It
// also reads "inf" and "nan" and turns an overflow such as 1e99 into infinity; the isfinite test
// refuses all three.
bool ToFloat(std::string_view s, float& out) {
    if (s.empty() || s.size() > 40) return false;
    std::string copy(s);
    char* end = nullptr;
    out = std::strtof(copy.c_str(), &end);
    return end == copy.c_str() + copy.size() && std::isfinite(out);
}

// Lower case only. An empty string passes, so callers test the length themselves.
bool IsHex(std::string_view s) {
    for (char c : s)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    return true;
}

bool IsName(std::string_view s) {
    if (s.empty() || s.size() > 32) return false;
    for (char c : s)
        if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-')) return false;
    return true;
}

// Checks one field against its type letter; "" when it is good.
std::string CheckField(char type, std::string_view raw) {
    int64_t whole = 0;
    uint64_t count = 0;
    float number = 0;
    // Each phrase completes the message Parse builds, as in "down: field 1 is not a point
    // coordinate".
    switch (type) {
        case 'f':
            if (!ToFloat(raw, number) || std::fabs(number) > kMaxCoordinate)
                return "a point coordinate";
            return "";
        case 'd':
            if (!ToFloat(raw, number) || number < 0.f || number > 1.f)
                return "a frame time of 0 to 1 s";
            return "";
        case 'c':
            if (!ToInt64(raw, whole) || whole < 0 || whole > kMaxTicks) return "a clock reading";
            return "";
        case 'o':
            if (!ToInt64(raw, whole) || whole < -kMaxOffset || whole > kMaxOffset)
                return "a local offset";
            return "";
        case 'u':
            if (!ToUint64(raw, count) || count > static_cast<uint64_t>(kMaxFrame))
                return "a whole number";
            return "";
        case 'b':
            if (raw != "0" && raw != "1") return "0 or 1";
            return "";
        case 'e':
            if (raw != "0" && raw != "1" && raw != "2") return "a web error 0, 1 or 2";
            return "";
        case 'r':
            if (!ToInt64(raw, whole) || whole < 0 || whole > 999) return "an HTTP status";
            return "";
        case 'm':
            if (raw != "GET" && raw != "POST") return "GET or POST";
            return "";
        case 'h':
            if (raw.size() != 16 || !IsHex(raw)) return "16 hex digits";
            return "";
        case 'n':
            if (!IsName(raw)) return "a name";
            return "";
        default:
            if (!tape::Decode(raw)) return "a text";
            return "";
    }
}

std::string Line(int number, const std::string& reason) {
    return "line " + std::to_string(number) + ": " + reason;
}

// HeaderText and StoreDigest both use this form; a change to it would alter the digests, and tapes
// already recorded would no longer match at their end.
std::string StoreLine(const StoreValue& v) {
    return std::string("store ") + v.type + " " + tape::Encode(v.key) + " " +
           tape::Encode(v.value) + "\n";
}

std::string ClockFields(int64_t utc, int64_t offset) {
    return std::to_string(utc) + " " + std::to_string(offset);
}

}  // namespace

namespace tape {

// "a b%" becomes "a%20b%25". Empty text needs a mark of its own, since Decode refuses an empty
// field; the lone "%" cannot be confused with an encoded percent sign, which is "%25".
std::string Encode(std::string_view text) {
    if (text.empty()) return "%";
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    // As a signed char, a byte from 0x80 up would be negative, and hex[c >> 4] would then index
    // outside the table.
    for (unsigned char c : text) {
        if (c > ' ' && c < 0x7f && c != '%') {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

// Nothing means damaged text, while a lone "%" gives an empty string. Hex digits must be upper
// case. Escapes of plain characters are accepted, so "%41" reads as "A", though Encode would write
// the letter itself.
std::optional<std::string> Decode(std::string_view field) {
    if (field == "%") return std::string();
    if (field.empty()) return std::nullopt;
    auto digit = [](char c) -> int {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    };
    std::string out;
    out.reserve(field.size());
    for (size_t i = 0; i < field.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(field[i]);
        if (c == '%') {
            if (i + 2 >= field.size()) return std::nullopt;
            int hi = digit(field[i + 1]), lo = digit(field[i + 2]);
            if (hi < 0 || lo < 0) return std::nullopt;
            out += static_cast<char>(hi * 16 + lo);
            i += 2;
        } else if (c > ' ' && c < 0x7f) {
            out += static_cast<char>(c);
        } else {
            return std::nullopt;
        }
    }
    return out;
}

std::string FloatField(float value) {
    char buf[32];
    // Nine significant digits tell any two floats apart, so strtof gives the same value back: 0.1f
    // is written as 0.100000001.
    std::snprintf(buf, sizeof buf, "%.9g", static_cast<double>(value));
    return buf;
}

std::vector<StoreValue> SnapshotStore() {
    // Each key holds one type; a read as another type gives the default, so
    // two different defaults tell the type.
    static constexpr std::string_view kNone = "\x01\x02no string\x02\x01";
    std::vector<StoreValue> values;
    // The values keep the order of Keys(); nothing is sorted here. Parse wants strictly rising
    // keys and the player compares whole lists, so both depend on that order.
    for (const std::string& key : PlayerPrefs::Keys()) {
        std::string text = PlayerPrefs::GetString(key, kNone);
        // A stored int 7 gives 7 for both defaults and so is taken as an int; a stored float gives
        // back 0 and then 1, the two defaults, and lands in the last branch.
        if (text != kNone)
            values.push_back({'s', key, std::move(text)});
        else if (PlayerPrefs::GetInt(key, 0) == PlayerPrefs::GetInt(key, 1))
            values.push_back({'i', key, std::to_string(PlayerPrefs::GetInt(key))});
        else
            values.push_back({'f', key, FloatField(PlayerPrefs::GetFloat(key))});
    }
    return values;
}

std::string StoreDigest(const std::vector<StoreValue>& values) {
    std::string all;
    for (const StoreValue& v : values) all += StoreLine(v);
    return crypto::Md5Hex(all);
}

// Keys that are not in values stay as they are, so the store equals values afterwards only if it
// was empty before. The number texts are not checked here: atoi gives 0 for text that is no
// number, so the checks in Parse must come first.
void FillStore(const std::vector<StoreValue>& values) {
    for (const StoreValue& v : values) {
        if (v.type == 'i')
            PlayerPrefs::SetInt(v.key, std::atoi(v.value.c_str()));
        else if (v.type == 'f')
            PlayerPrefs::SetFloat(v.key, std::strtof(v.value.c_str(), nullptr));
        else
            PlayerPrefs::SetString(v.key, v.value);
    }
}

}  // namespace tape

std::string RunTape::HeaderText() const {
    std::string out = std::string(kMagic) + " " + std::to_string(kVersion) + "\n";
    out += "build " + build + "\n";
    out += "seed " + std::to_string(seed) + "\n";
    for (const auto& [name, value] : info) out += "info " + name + " " + tape::Encode(value) + "\n";
    out += "device " + tape::Encode(device) + "\n";
    out += "clock " + ClockFields(clockUtc, clockOffset) + "\n";
    for (const StoreValue& v : store) out += StoreLine(v);
    out += "events\n";
    return out;
}

std::string RunTape::EventLine(const TapeEvent& e) {
    std::string out = std::to_string(e.frame) + " " + e.when + " " + e.kind;
    const KindRule* rule = FindKind(e.kind);
    // Only 't' arguments are encoded; the other types hold no blank. Arguments beyond the rule, or
    // of an unknown kind, count as text. A "down" at frame 10 gives "10 p down 1.5 -2".
    for (size_t i = 0; i < e.args.size(); ++i) {
        char type =
            rule && i < std::char_traits<char>::length(rule->fields) ? rule->fields[i] : 't';
        out += ' ';
        out += type == 't' ? tape::Encode(e.args[i]) : e.args[i];
    }
    out += '\n';
    return out;
}

std::string RunTape::EndLine(int64_t frames, const std::string& digest) {
    return "end " + std::to_string(frames) + " " + digest + "\n";
}

// A tape without an end line is accepted and leaves endFrames unset. The first damaged line stops
// the reading, and error is written only then.
std::optional<RunTape> RunTape::Parse(std::string_view text, std::string& error) {
    RunTape tape;
    std::vector<std::string_view> lines;
    // Every line must end in a line break, the last included, so a file cut inside a line is
    // noticed even when the rest would read as a valid record.
    for (size_t start = 0; start < text.size();) {
        size_t nl = text.find('\n', start);
        if (nl == std::string_view::npos) {
            error = Line(static_cast<int>(lines.size()) + 1,
                         "the file ends inside a line (it was cut short)");
            return std::nullopt;
        }
        lines.push_back(text.substr(start, nl - start));
        start = nl + 1;
    }
    if (lines.empty()) {
        error = "the file is empty";
        return std::nullopt;
    }
    auto first = Split(lines[0]);
    if (first.size() != 2 || first[0] != kMagic) {
        error = "not a recording of a run of this game";
        return std::nullopt;
    }
    if (first[1] != std::to_string(kVersion)) {
        error = "a recording of format " + std::string(first[1].substr(0, 20)) +
                "; this game reads format " + std::to_string(kVersion);
        return std::nullopt;
    }
    size_t i = 1;
    bool sawBuild = false, sawSeed = false, sawDevice = false, sawClock = false, sawEvents = false;
    // Header lines may come in any order before "events". Once that line is seen, ++i still runs
    // before the loop ends, so i stands on the first event.
    for (; i < lines.size() && !sawEvents; ++i) {
        const int number = static_cast<int>(i) + 1;
        auto f = Split(lines[i]);
        auto bad = [&](const std::string& reason) {
            error = Line(number, reason);
            return std::nullopt;
        };
        const std::string_view key = f[0];
        // Each condition includes the field count and, where a line may come only once, its flag;
        // a second build line, or one with a field missing, falls through to the "unexpected"
        // message.
        if (key == "build" && f.size() == 2 && !f[1].empty() && f[1].size() <= 128 && IsHex(f[1]) &&
            !sawBuild) {
            tape.build = std::string(f[1]);
            sawBuild = true;
        } else if (key == "seed" && f.size() == 2 && !sawSeed) {
            if (!ToUint64(f[1], tape.seed)) return bad("the seed is not a whole number");
            sawSeed = true;
        } else if (key == "info" && f.size() == 3) {
            auto value = tape::Decode(f[2]);
            if (!IsName(f[1]) || !value) return bad("a damaged info line");
            if (!tape.info.emplace(std::string(f[1]), *value).second)
                return bad("info " + std::string(f[1]) + " twice");
        } else if (key == "device" && f.size() == 2 && !sawDevice) {
            auto value = tape::Decode(f[1]);
            if (!value || value->size() > 256) return bad("a damaged device id");
            tape.device = *value;
            sawDevice = true;
        } else if (key == "clock" && f.size() == 3 && !sawClock) {
            if (!CheckField('c', f[1]).empty() || !CheckField('o', f[2]).empty())
                return bad("a damaged clock");
            ToInt64(f[1], tape.clockUtc);
            ToInt64(f[2], tape.clockOffset);
            sawClock = true;
        } else if (key == "store" && f.size() == 4) {
            auto k = tape::Decode(f[2]);
            auto v = tape::Decode(f[3]);
            if (f[1].size() != 1 || !k || !v || k->empty()) return bad("a damaged store value");
            char type = f[1][0];
            int64_t whole = 0;
            float real = 0;
            // FillStore reads ints with atoi, so the range is held to 32 bits here.
            if (type == 'i' && (!ToInt64(*v, whole) || whole < INT32_MIN || whole > INT32_MAX))
                return bad("a stored int that is not one");
            if (type == 'f' && !ToFloat(*v, real)) return bad("a stored float that is not one");
            if (type != 'i' && type != 'f' && type != 's')
                return bad("a store value of an unknown type");
            // Strictly rising, so a repeated key is refused as well: after "b", both "a" and "b"
            // fail.
            if (!tape.store.empty() && tape.store.back().key >= *k)
                return bad("store keys out of order");
            tape.store.push_back({type, std::move(*k), std::move(*v)});
        } else if (key == "events" && f.size() == 1) {
            sawEvents = true;
        } else {
            return bad("unexpected \"" + std::string(lines[i].substr(0, 40)) + "\"");
        }
    }
    // Info and store lines may be missing: a run can start from an empty store.
    if (!sawEvents || !sawBuild || !sawSeed || !sawDevice || !sawClock) {
        error = "the header is incomplete (build, seed, device, clock and events are needed)";
        return std::nullopt;
    }
    int64_t lastFrame = 0;
    char lastWhen = 'p';
    for (; i < lines.size(); ++i) {
        const int number = static_cast<int>(i) + 1;
        auto f = Split(lines[i]);
        auto bad = [&](const std::string& reason) {
            error = Line(number, reason);
            return std::nullopt;
        };
        if (f[0] == "end") {
            int64_t frames = 0;
            // The frame count may equal the last ordered event's frame but not lie below it: after
            // an event at frame 41, 41 passes and 40 does not.
            if (f.size() != 3 || !ToInt64(f[1], frames) || frames < lastFrame ||
                frames > kMaxFrame || f[2].size() != 32 || !IsHex(f[2]))
                return bad("a damaged end line");
            if (i + 1 != lines.size()) return bad("lines after the end");
            tape.endFrames = frames;
            tape.endDigest = std::string(f[2]);
            break;
        }
        if (f.size() < 3) return bad("a damaged event");
        TapeEvent e;
        if (!ToInt64(f[0], e.frame) || e.frame < 0 || e.frame > kMaxFrame)
            return bad("a damaged frame number");
        if (f[1].size() != 1) return bad("a damaged event");
        e.when = f[1][0];
        const KindRule* rule = FindKind(f[2]);
        if (!rule) return bad("an unknown event \"" + std::string(f[2].substr(0, 20)) + "\"");
        e.kind = rule->kind;
        if (std::string_view(rule->when).find(e.when) == std::string_view::npos)
            return bad(e.kind + " cannot come at '" + std::string(1, e.when) + "'");
        const size_t arity = std::char_traits<char>::length(rule->fields);
        if (f.size() != 3 + arity)
            return bad(e.kind + " needs " + std::to_string(arity) + " fields");
        // Within a frame 'p' comes before 's': after a "7 s" event, a "7 p" is refused while an "8
        // p" passes. An 'n' event is held only to the frame test.
        if (e.frame < lastFrame || (e.frame == lastFrame && lastWhen == 's' && e.when == 'p'))
            return bad("an event out of order");
        for (size_t a = 0; a < arity; ++a) {
            std::string problem = CheckField(rule->fields[a], f[3 + a]);
            if (!problem.empty())
                return bad(e.kind + ": field " + std::to_string(a + 1) + " is not " + problem);
            // The field has passed CheckField, which decoded it, so the dereference finds a value.
            e.args.push_back(rule->fields[a] == 't' ? *tape::Decode(f[3 + a])
                                                    : std::string(f[3 + a]));
        }
        // An 'n' event does not move the mark, so 'p' events of the same frame may still follow
        // it.
        if (e.when != 'n') {
            lastFrame = e.frame;
            lastWhen = e.when;
        }
        tape.events.push_back(std::move(e));
    }
    return tape;
}

std::optional<RunTape> RunTape::Load(const std::string& path, std::string& error) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) {
        error = path + ": no such file";
        return std::nullopt;
    }
    auto size = std::filesystem::file_size(path, ec);
    if (ec || size > kMaxFileBytes) {
        error =
            path + ": " +
            (ec ? "cannot be read" : "larger than " + std::to_string(kMaxFileBytes >> 20) + " MiB");
        return std::nullopt;
    }
    // Binary mode keeps the bytes read equal to the file's size; where text mode translates line
    // ends, the read would come up short and fail.
    std::ifstream in(path, std::ios::binary);
    std::string text(static_cast<size_t>(size), '\0');
    if (!in || !in.read(text.data(), static_cast<std::streamsize>(size))) {
        error = path + ": cannot be read";
        return std::nullopt;
    }
    auto tape = Parse(text, error);
    if (!tape) error = path + ": " + error;
    return tape;
}

}  // namespace engine
