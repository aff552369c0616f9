#pragma once
// A way for one service path to misbehave, so the game's failure paths can be
// exercised over real HTTP. Written as text in settings and on the command line:
//   "none"          answer normally
//   "delay:MS"      wait MS milliseconds first (combines with one of the others)
//   "status:CODE"   answer with that HTTP status and no envelope
//   "close"         close the connection without answering
//   "refuse[:CODE]" a well-formed refusal: the game server's envelope with a
//                   NetError of CODE (default 7), the real-name answer with
//                   `code` CODE, the IP answer with status "fail", and for the
//                   version and bundle downloads HTTP 403
//   "garbage"       a body that is neither cipher text nor JSON
//   "badjson"       a body that deciphers (where a cipher applies) to text that
//                   is not JSON
// Several parts are joined with commas: "delay:3000,refuse:7".
#include <optional>
#include <string>
#include <string_view>

namespace devservices {

struct Fault {
    enum class Kind { None, HttpStatus, Close, Refuse, Garbage, BadJson };

    int delayMs = 0;
    Kind kind = Kind::None;
    int code = 0;  // HTTP status for HttpStatus, error code for Refuse

    static constexpr int DefaultRefusalCode = 7;

    static Fault Delay(int ms) { return {ms, Kind::None, 0}; }
    static Fault Status(int httpStatus) { return {0, Kind::HttpStatus, httpStatus}; }
    static Fault Close() { return {0, Kind::Close, 0}; }
    static Fault Refuse(int errorCode = DefaultRefusalCode) { return {0, Kind::Refuse, errorCode}; }
    static Fault Garbage() { return {0, Kind::Garbage, 0}; }
    static Fault BadJson() { return {0, Kind::BadJson, 0}; }

    bool IsNone() const { return delayMs <= 0 && kind == Kind::None; }

    // Nothing (and error set) for text that is not one of the forms above.
    static std::optional<Fault> Parse(std::string_view text, std::string* error = nullptr);
    std::string ToString() const;

    bool operator==(const Fault&) const = default;
};

// Splits "path=mode" as given on the command line.
bool ParseFaultAssignment(std::string_view text, std::string* path, Fault* fault,
                          std::string* error);

}  // namespace devservices
