/*
 * Keeps a request's state from creation to its end, and the settings requests share: the tap, the
 * certificate file and the answer limit. A request moves one way, from configured to sent to done:
 * BeginSend sets sent_, which freezes the headers, and done_ follows from a transfer's end, Abort
 * or Answer. At BeginSend the tap decides whether a real transfer runs or a later Answer ends the
 * request.
 */
#include "engine/net/web_request.h"

#include <algorithm>
#include <cctype>

#include "engine/net/web_request_shared.h"
#include "engine/sys/log.h"

// The parts of a web request that do not depend on its transport; the
// transport is web_request_curl.cpp on the desktop, web_request_web.cpp in
// the browser.
namespace engine {
namespace web_detail {

Shared& Settings() {
    static Shared shared;
    return shared;
}

bool SameName(const std::string& a, const std::string& b) {
    // Sizes are compared first because std::equal reads b for as long as a lasts. The casts keep
    // bytes above 127 from reaching tolower as negative numbers, which would be undefined.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

bool HasLineBreak(const std::string& s) {
    return s.find_first_of("\r\n") != std::string::npos;
}

const char* ReasonPhrase(long code) {
    switch (code) {
        case 400:
            return "Bad Request";
        case 401:
            return "Unauthorized";
        case 403:
            return "Forbidden";
        case 404:
            return "Not Found";
        case 405:
            return "Method Not Allowed";
        case 408:
            return "Request Timeout";
        case 409:
            return "Conflict";
        case 410:
            return "Gone";
        case 413:
            return "Payload Too Large";
        case 429:
            return "Too Many Requests";
        case 500:
            return "Internal Server Error";
        case 501:
            return "Not Implemented";
        case 502:
            return "Bad Gateway";
        case 503:
            return "Service Unavailable";
        case 504:
            return "Gateway Timeout";
        default:
            return "";
    }
}

std::string HttpErrorText(const std::string& statusLine, long code) {
    if (statusLine.empty()) return "HTTP " + std::to_string(code);
    // "HTTP/1.1 404 Not Found" has three parts; "HTTP/2 404" lacks the reason.
    auto first = statusLine.find(' ');
    // Without a first space, first + 1 would wrap to 0, so npos is passed on. "HTTP/2 404" has no
    // second space and becomes "HTTP/2 404 Not Found"; a code without a phrase leaves the line as
    // it is.
    auto second = first == std::string::npos ? first : statusLine.find(' ', first + 1);
    if (second == std::string::npos && *ReasonPhrase(code))
        return statusLine + " " + ReasonPhrase(code);
    return statusLine;
}

// Lines without a colon, such as the blank one that ends the headers, are skipped. At most 64
// headers are kept, each value cut to 1024 bytes after its leading blanks are gone. Repeated names
// stay as separate entries.
void KeepResponseHeader(std::vector<std::pair<std::string, std::string>>& headers, std::string_view line) {
    auto colon = line.find(':');
    if (colon == std::string_view::npos || headers.size() >= 64) return;
    std::string_view value = line.substr(colon + 1);
    while (!value.empty() && (value.front() == ' ' || value.front() == '\t')) value.remove_prefix(1);
    headers.emplace_back(std::string(line.substr(0, colon)), std::string(value.substr(0, 1024)));
}

}  // namespace web_detail

WebRequest::WebRequest(std::string method, std::string url)
    : maxAnswerBytes(web_detail::Settings().answerLimit), method_(std::move(method)), url_(std::move(url)) {}

WebRequest::~WebRequest() {
    Release();
}

std::shared_ptr<WebRequest> WebRequest::Get(std::string url) {
    return std::shared_ptr<WebRequest>(new WebRequest("GET", std::move(url)));
}

std::shared_ptr<WebRequest> WebRequest::Post(std::string url, std::string body,
                                             std::string contentType) {
    auto request = std::shared_ptr<WebRequest>(new WebRequest("POST", std::move(url)));
    request->requestBody_ = std::move(body);
    // An empty type still has to suppress curl's form default, so it is kept as
    // a header that Send() turns into a removal.
    request->headers_.emplace_back("Content-Type", std::move(contentType));
    return request;
}

void WebRequest::SetRequestHeader(const std::string& name, const std::string& value) {
    if (sent_) {
        Log::ErrorFormat("WebRequest: header {0} set after sending {1}", name, url_);
        return;
    }
    // Headers go out as "name: value" lines, so a colon in the name would move the split and a
    // line break would begin another header.
    if (name.empty() || name.find(':') != std::string::npos || web_detail::HasLineBreak(name) ||
        web_detail::HasLineBreak(value)) {
        Log::ErrorFormat("WebRequest: refused malformed header for {0}", url_);
        return;
    }
    for (auto& [n, v] : headers_) {
        if (web_detail::SameName(n, name)) {
            v = value;
            return;
        }
    }
    headers_.emplace_back(name, value);
}

std::string WebRequest::responseHeader(std::string_view name) const {
    // Of repeated headers, the first one received is returned.
    for (const auto& [n, v] : responseHeaders_)
        if (web_detail::SameName(n, std::string(name))) return v;
    return {};
}

bool WebRequest::BeginSend() {
    if (sent_) {
        Log::ErrorFormat("WebRequest: {0} was already sent", url_);
        return false;
    }
    // Set before the tap is asked, since Answer ignores an unsent request and a tap can answer
    // from inside Sent(). shared_from_this() needs a shared_ptr owner, which Get and Post provide.
    sent_ = true;
    auto tap = web_detail::Settings().tap;
    return !(tap && tap->Sent(shared_from_this()));
}

void WebRequest::Abort() {
    if (!sent_ || done_) return;
    auto self = shared_from_this();  // the registry may hold the last reference
    // Stop has to come before Release: with curl, the transfer must leave the multi handle before
    // it is freed, and Stop finds it through transfer_, which Release clears.
    WebRequests::Stop(this);
    error_ = WebError::Connection;
    errorText_ = "Request aborted";
    done_ = true;
    Release();
}

WebOutcome WebRequest::Outcome() const {
    return {static_cast<int>(error_), responseCode_, errorText_, timedOut_, body_};
}

void WebRequest::Answer(const WebOutcome& outcome) {
    // Only a request the tap took passes: it is sent, not done and has no transfer. Error numbers
    // other than Protocol and Connection become None.
    if (!sent_ || done_ || transfer_) return;
    error_ = outcome.error == static_cast<int>(WebError::Protocol)     ? WebError::Protocol
             : outcome.error == static_cast<int>(WebError::Connection) ? WebError::Connection
                                                                      : WebError::None;
    responseCode_ = outcome.responseCode;
    errorText_ = outcome.errorText;
    timedOut_ = outcome.timedOut;
    body_ = outcome.body;
    done_ = true;
}

void WebRequests::SetTap(std::shared_ptr<WebTap> tap) {
    web_detail::Settings().tap = std::move(tap);
}

void WebRequests::SetCaFile(std::string path) {
    web_detail::Settings().caFile = std::move(path);
}

void WebRequests::SetAnswerLimit(size_t bytes) {
    web_detail::Settings().answerLimit = bytes;
}

size_t WebRequests::AnswerLimit() {
    return web_detail::Settings().answerLimit;
}

}  // namespace engine
