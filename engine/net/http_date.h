#pragma once
// The date of an HTTP message ("Date: Sun, 06 Nov 1994 08:49:37 GMT"), the
// form a server stamps its answers with.
#include <optional>
#include <string>
#include <string_view>

#include "engine/sys/date_time.h"

namespace engine {

// A universal time as an HTTP date, to the second.
std::string HttpDate(DateTime utc);
// The universal time of an HTTP date in that form; nothing for any other text.
std::optional<DateTime> ParseHttpDate(std::string_view text);

}  // namespace engine
