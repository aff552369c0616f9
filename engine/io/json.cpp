#include "engine/io/json.h"

#include <cmath>

namespace engine::json {

std::optional<Json> Parse(std::string_view text, std::string* error) {
    try {
        return Json::parse(text);
    } catch (const std::exception& e) {
        if (error) *error = e.what();
        return std::nullopt;
    }
}

std::string FloatShortest(float f) {
    if (!std::isfinite(f)) return "0";
    char buf[32];
    auto r = std::to_chars(buf, buf + sizeof buf, f);
    return std::string(buf, r.ptr);
}

}  // namespace engine::json
