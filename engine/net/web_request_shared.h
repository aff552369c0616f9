#pragma once
// What both transports of WebRequest share (libcurl on the desktop, the
// browser's fetch in the web build): the settings every request starts from,
// the tap, and the texts of an ended request. Internal to engine/net.
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/net/web_request.h"

namespace engine::web_detail {

struct Shared {
    std::string caFile;
    size_t answerLimit = 16u << 20;
    std::shared_ptr<WebTap> tap;
};
Shared& Settings();

bool SameName(const std::string& a, const std::string& b);
bool HasLineBreak(const std::string& s);
// "HTTP/1.1 404 Not Found" from a status line, with the reason phrase added
// where the line has none ("HTTP/2 404"); "HTTP 404" without a line.
std::string HttpErrorText(const std::string& statusLine, long code);
// The reason phrase of a status, empty for one not listed.
const char* ReasonPhrase(long code);
// Keeps a "Name: value" line of a response (at most 64 headers, values cut at 1 KiB).
void KeepResponseHeader(std::vector<std::pair<std::string, std::string>>& headers, std::string_view line);

}  // namespace engine::web_detail
