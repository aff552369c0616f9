/*
 * Converts between a Fault and its text form. Parse splits the text at commas and lets ApplyPart
 * add one part after another to a single Fault, so the checks on combinations rest on what earlier
 * parts have set. ToString writes the form Parse reads, and ParseFaultAssignment puts a path in
 * front of it. Failures come back as an empty or false result, with a message if the caller gave
 * an error pointer.
 */
#include "devservices/fault.h"

#include <charconv>
#include <vector>

namespace devservices {
namespace {

// Keeps empty parts: "a,,b" gives three, and empty text gives one empty part, which ApplyPart then
// refuses as an unknown mode. The views point into text, which has to outlive them.
std::vector<std::string_view> Split(std::string_view text, char separator) {
    std::vector<std::string_view> parts;
    size_t start = 0;
    while (true) {
        size_t at = text.find(separator, start);
        parts.push_back(text.substr(start, at == std::string_view::npos ? at : at - start));
        if (at == std::string_view::npos) return parts;
        start = at + 1;
    }
}

std::optional<int> ParseInt(std::string_view text) {
    int value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text has to be used up, so "7x" and "" fail. A minus sign is accepted, which
    // leaves range checks to the caller.
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

bool Fail(std::string* error, std::string message) {
    if (error) *error = std::move(message);
    return false;
}

// Applies one comma-separated part to fault.
bool ApplyPart(std::string_view part, Fault& fault, std::string* error) {
    size_t colon = part.find(':');
    std::string_view name = part.substr(0, colon);
    std::optional<std::string_view> arg;
    if (colon != std::string_view::npos) arg = part.substr(colon + 1);
    // A plain int with a flag: GCC 12 reports an optional<int> built from a
    // conditional as maybe uninitialized in release builds.
    bool hasNumber = false;
    int number = 0;
    if (arg) {
        std::optional<int> parsed = ParseInt(*arg);
        if (!parsed) return Fail(error, "not a number in fault part: " + std::string(part));
        hasNumber = true;
        number = *parsed;
    }

    // Changes nothing, so "refuse:7,none" still refuses.
    if (name == "none" && !arg) return true;
    // Handled before the check on kind, so a delay may stand before or after the mode. With two
    // delays the last one counts.
    if (name == "delay") {
        if (!hasNumber || number < 0) return Fail(error, "delay needs milliseconds: delay:MS");
        fault.delayMs = number;
        return true;
    }
    if (fault.kind != Fault::Kind::None)
        return Fail(error, "only one of status, close, refuse, garbage, badjson may be given");
    if (name == "status") {
        if (!hasNumber || number < 100 || number > 599)
            return Fail(error, "status needs an HTTP status: status:CODE");
        fault.kind = Fault::Kind::HttpStatus;
        fault.code = number;
        return true;
    }
    if (name == "refuse") {
        fault.kind = Fault::Kind::Refuse;
        // Plain "refuse" gets code 7, "refuse:12" gets 12. Any int is accepted, unlike for status.
        fault.code = hasNumber ? number : Fault::DefaultRefusalCode;
        return true;
    }
    if (arg) return Fail(error, "fault mode takes no argument: " + std::string(part));
    if (name == "close")
        fault.kind = Fault::Kind::Close;
    else if (name == "garbage")
        fault.kind = Fault::Kind::Garbage;
    else if (name == "badjson")
        fault.kind = Fault::Kind::BadJson;
    else
        return Fail(error, "unknown fault mode: " + std::string(part));
    return true;
}

}  // namespace

std::optional<Fault> Fault::Parse(std::string_view text, std::string* error) {
    Fault fault;
    for (std::string_view part : Split(text, ',')) {
        if (!ApplyPart(part, fault, error)) return std::nullopt;
    }
    return fault;
}

std::string Fault::ToString() const {
    std::string text;
    if (delayMs > 0) text = "delay:" + std::to_string(delayMs);
    std::string mode;
    switch (kind) {
        case Kind::None:
            break;
        case Kind::HttpStatus:
            mode = "status:" + std::to_string(code);
            break;
        case Kind::Close:
            mode = "close";
            break;
        case Kind::Refuse:
            mode = "refuse:" + std::to_string(code);
            break;
        case Kind::Garbage:
            mode = "garbage";
            break;
        case Kind::BadJson:
            mode = "badjson";
            break;
    }
    // The comma appears only after a delay: 3000 ms with refusal code 7 gives
    // "delay:3000,refuse:7", which Parse turns back into an equal Fault.
    if (!mode.empty()) text += (text.empty() ? "" : ",") + mode;
    return text.empty() ? "none" : text;
}

bool ParseFaultAssignment(std::string_view text, std::string* path, Fault* fault,
                          std::string* error) {
    // Cuts at the first '=', and an empty path is refused. Whether the path exists is not checked
    // here. path and fault must not be null and are written only on success.
    size_t eq = text.find('=');
    if (eq == std::string_view::npos || eq == 0)
        return Fail(error, "a fault is written path=mode: " + std::string(text));
    std::optional<Fault> parsed = Fault::Parse(text.substr(eq + 1), error);
    if (!parsed) return false;
    *path = std::string(text.substr(0, eq));
    *fault = *parsed;
    return true;
}

}  // namespace devservices
