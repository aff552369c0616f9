// The browser's transport of WebRequest: emscripten's fetch (an
// XMLHttpRequest underneath). The browser calls back between frames; the
// callbacks only note that a transfer ended, and WebRequests::Pump finishes
// the request inside the frame, as on the desktop. Time-outs are counted here
// from Send(), so that a time-out is told apart from a refused connection.
#include <emscripten/emscripten.h>
#include <emscripten/fetch.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <map>
#include <string_view>
#include <vector>

#include "engine/net/web_request.h"
#include "engine/net/web_request_shared.h"

namespace engine {
namespace {

enum class Ending { Running, Succeeded, Failed };

struct Running {
    std::shared_ptr<WebRequest> request;
    Ending ending = Ending::Running;
};

struct Registry {
    std::map<emscripten_fetch_t*, Running> active;
};

Registry& State() {
    static Registry registry;
    return registry;
}

void Note(emscripten_fetch_t* fetch, Ending ending) {
    auto& active = State().active;
    if (auto it = active.find(fetch); it != active.end() && it->second.ending == Ending::Running)
        it->second.ending = ending;
}

void OnSuccess(emscripten_fetch_t* fetch) { Note(fetch, Ending::Succeeded); }
void OnError(emscripten_fetch_t* fetch) { Note(fetch, Ending::Failed); }

// Headers a page may not set (the browser refuses them with an error in the
// console); the browser sends its own.
bool ForbiddenHeader(const std::string& name) {
    std::string lower(name);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    static const char* const kNames[] = {
        "accept-charset", "accept-encoding", "access-control-request-headers",
        "access-control-request-method", "connection", "content-length", "cookie", "cookie2", "date",
        "dnt", "expect", "host", "keep-alive", "origin", "referer", "te", "trailer",
        "transfer-encoding", "upgrade", "via"};
    for (const char* n : kNames)
        if (lower == n) return true;
    return lower.starts_with("proxy-") || lower.starts_with("sec-");
}

const char* kConnectionFailed = "Could not connect to the server";

}  // namespace

bool WebRequest::RedirectAllowed(std::string_view) const { return true; }
size_t WebRequest::OnBody(char*, size_t, size_t, void*) { return 0; }
size_t WebRequest::OnHeader(char*, size_t, size_t, void*) { return 0; }

void WebRequest::Send() {
    if (!BeginSend()) return;

    emscripten_fetch_attr_t attr;
    emscripten_fetch_attr_init(&attr);
    std::strncpy(attr.requestMethod, method_.c_str(), sizeof attr.requestMethod - 1);
    attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
    attr.onsuccess = OnSuccess;
    attr.onerror = OnError;
    // The browser reads the header list and the body when the fetch starts.
    std::vector<const char*> headers;
    for (auto& [name, value] : headers_) {
        // An empty content type asks for none; a browser cannot leave it out, so
        // it sends its own default.
        if (value.empty() || ForbiddenHeader(name)) continue;
        headers.push_back(name.c_str());
        headers.push_back(value.c_str());
    }
    headers.push_back(nullptr);
    attr.requestHeaders = headers.data();
    if (method_ == "POST") {
        attr.requestData = requestBody_.data();
        attr.requestDataSize = requestBody_.size();
    }
    startedAt_ = emscripten_get_now();
    emscripten_fetch_t* fetch = emscripten_fetch(&attr, url_.c_str());
    if (!fetch) {
        Finish(1, true);
        return;
    }
    transfer_ = fetch;
    State().active[fetch] = Running{shared_from_this()};
}

void WebRequest::Finish(int code, bool atSend) {
    auto* fetch = static_cast<emscripten_fetch_t*>(transfer_);
    if (fetch) {
        responseCode_ = fetch->status;
        // The browser hands over the final response's headers as "Name: value" lines.
        std::string headers(emscripten_fetch_get_response_headers_length(fetch) + 1, '\0');
        headers.resize(emscripten_fetch_get_response_headers(fetch, headers.data(), headers.size()));
        responseHeaders_.clear();
        for (size_t at = 0; at < headers.size();) {
            size_t end = headers.find('\n', at);
            if (end == std::string::npos) end = headers.size();
            std::string_view line(headers.data() + at, end - at);
            while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.remove_suffix(1);
            web_detail::KeepResponseHeader(responseHeaders_, line);
            at = end + 1;
        }
        if (fetch->data && fetch->numBytes > 0)
            body_.assign(fetch->data, static_cast<size_t>(fetch->numBytes));
    }
    if (!refusal_.empty()) {
        // Cut by this side (a time-out, an oversized answer) before the fetch ended.
        error_ = WebError::Connection;
        errorText_ = refusal_;
        body_.clear();
    } else if (code != 0 || !fetch || responseCode_ == 0) {
        error_ = WebError::Connection;
        errorText_ = kConnectionFailed;
        body_.clear();
    } else if (maxAnswerBytes > 0 && body_.size() > maxAnswerBytes) {
        error_ = WebError::Connection;
        errorText_ = "answer larger than " + std::to_string(maxAnswerBytes) + " bytes";
        body_.clear();
    } else if (responseCode_ >= 400) {
        // The browser does not tell the protocol version; the services speak HTTP/1.1.
        std::string statusLine = "HTTP/1.1 " + std::to_string(responseCode_);
        if (fetch->statusText[0] != '\0') statusLine += std::string(" ") + fetch->statusText;
        error_ = WebError::Protocol;
        errorText_ = web_detail::HttpErrorText(statusLine, responseCode_);
    }
    done_ = true;
    Release();
    if (auto tap = web_detail::Settings().tap) tap->Finished(*this, atSend);
}

void WebRequest::Release() {
    // Closing a fetch still running aborts it; its callbacks are not called after.
    if (transfer_) emscripten_fetch_close(static_cast<emscripten_fetch_t*>(transfer_));
    transfer_ = nullptr;
}

bool WebRequests::Start(const std::shared_ptr<WebRequest>&) { return true; }

void WebRequests::Stop(WebRequest* request) {
    if (request->transfer_) State().active.erase(static_cast<emscripten_fetch_t*>(request->transfer_));
}

void WebRequests::Pump() {
    if (auto tap = web_detail::Settings().tap) tap->Pump();
    auto& active = State().active;
    if (active.empty()) return;
    const double now = emscripten_get_now();
    std::vector<std::shared_ptr<WebRequest>> ended;
    for (auto it = active.begin(); it != active.end();) {
        Running& r = it->second;
        WebRequest& request = *r.request;
        if (r.ending == Ending::Running && request.timeout > 0 &&
            now - request.startedAt_ >= request.timeout * 1000.0) {
            request.timedOut_ = true;
            request.refusal_ = "Request timeout";
            r.ending = Ending::Failed;
        }
        if (r.ending == Ending::Running) {
            ++it;
            continue;
        }
        ended.push_back(std::move(r.request));
        it = active.erase(it);
    }
    // The status tells success from failure: 0 is no answer, 400 and more an HTTP error.
    for (auto& request : ended) request->Finish(0);
}

bool WebRequests::WaitAll(double) {
    // A page cannot wait: answers arrive only between frames.
    Pump();
    return ActiveCount() == 0;
}

void WebRequests::WaitForActivity(double) { Pump(); }

int WebRequests::ActiveCount() { return static_cast<int>(State().active.size()); }

void WebRequests::AbortAll() {
    std::vector<std::shared_ptr<WebRequest>> running;
    for (auto& [fetch, r] : State().active) running.push_back(r.request);
    for (auto& request : running) request->Abort();
}

}  // namespace engine
