/*
 * Runs requests as libcurl easy handles on one shared multi handle. Send builds a handle and Start
 * registers it; Pump then drives the transfers, with curl calling OnHeader and OnBody along the
 * way, and hands each ended one to Finish, which turns curl's result into the request's outcome.
 * The registry holds a shared reference while a transfer runs, so the raw pointers given to curl
 * stay valid. A handle has to leave the multi handle before Release frees it; Pump, Abort and
 * shutdown keep this order.
 */
#include "engine/net/web_request.h"

#include <curl/curl.h>

#include <algorithm>
#include <cmath>
#include <cctype>
#include <chrono>
#include <cstdlib>
#include <map>
#include <optional>

#include "engine/net/web_request_shared.h"

namespace engine {
namespace {

using web_detail::HttpErrorText;
using web_detail::SameName;

// The multi handle and the requests it runs. A running request is owned here
// until it finishes, so dropping the caller's pointer does not cut a transfer.
struct Registry {
    CURLM* multi = nullptr;
    std::map<CURL*, std::shared_ptr<WebRequest>> active;

    Registry() {
        curl_global_init(CURL_GLOBAL_DEFAULT);
        multi = curl_multi_init();
    }
    ~Registry() {
        // Handles are detached first: clear() may destroy requests, whose Release frees their
        // handles, and the multi handle goes last.
        for (auto& [easy, request] : active) curl_multi_remove_handle(multi, easy);
        active.clear();
        curl_multi_cleanup(multi);
    }
};

Registry& State() {
    static Registry registry;
    return registry;
}

// Scheme, host and port of an absolute address, or nothing when it does not parse.
struct Origin {
    std::string scheme, host, port;
    bool operator==(const Origin&) const = default;
};

std::optional<Origin> OriginOf(CURLU* url) {
    Origin origin;
    const std::pair<CURLUPart, std::string*> parts[] = {
        {CURLUPART_SCHEME, &origin.scheme}, {CURLUPART_HOST, &origin.host}, {CURLUPART_PORT, &origin.port}};
    for (auto [part, out] : parts) {
        char* text = nullptr;
        // CURLU_DEFAULT_PORT: "http://a" and "http://a:80" are one origin.
        if (curl_url_get(url, part, &text, part == CURLUPART_PORT ? CURLU_DEFAULT_PORT : 0) != CURLUE_OK)
            return std::nullopt;
        *out = text;
        curl_free(text);
    }
    for (char& c : origin.host) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return origin;
}

// An address on this machine: "localhost", 127.0.0.0/8 or ::1.
bool IsLoopback(const std::string& url) {
    CURLU* parsed = curl_url();
    bool loopback = false;
    if (curl_url_set(parsed, CURLUPART_URL, url.c_str(), 0) == CURLUE_OK)
        if (auto origin = OriginOf(parsed))
            loopback = origin->host == "localhost" || origin->host.starts_with("127.") ||
                       origin->host == "[::1]";
    curl_url_cleanup(parsed);
    return loopback;
}

}  // namespace

bool WebRequest::RedirectAllowed(std::string_view location) const {
    CURLU* base = curl_url();
    CURLU* target = curl_url();
    std::string current = url_;
    if (transfer_) {
        char* effective = nullptr;
        if (curl_easy_getinfo(static_cast<CURL*>(transfer_), CURLINFO_EFFECTIVE_URL, &effective) == CURLE_OK &&
            effective)
            current = effective;
    }
    bool allowed = false;
    // The location may be relative to the address that answered.
    if (curl_url_set(base, CURLUPART_URL, url_.c_str(), 0) == CURLUE_OK &&
        curl_url_set(target, CURLUPART_URL, current.c_str(), 0) == CURLUE_OK &&
        curl_url_set(target, CURLUPART_URL, std::string(location).c_str(), 0) == CURLUE_OK) {
        // A relative target is resolved against the address that answered, but the result is
        // compared with url_, so a chain of redirects cannot drift away from the first origin. For
        // an https request, "/y" keeps the origin and passes, while a plain http target on the
        // same host differs in scheme and in default port, 80 against 443.
        std::optional<Origin> from = OriginOf(base);
        std::optional<Origin> to = OriginOf(target);
        allowed = from && to && *from == *to;
    }
    curl_url_cleanup(base);
    curl_url_cleanup(target);
    return allowed;
}

size_t WebRequest::OnBody(char* data, size_t size, size_t count, void* self) {
    auto* request = static_cast<WebRequest*>(self);
    size_t n = size * count;
    // Checked before appending, so body_ does not grow past the limit; a body of exactly the limit
    // passes. With a limit of 10 and 8 bytes held, 3 more would make 11 and are refused.
    if (request->maxAnswerBytes > 0 && request->body_.size() + n > request->maxAnswerBytes) {
        request->refusal_ = "answer larger than " + std::to_string(request->maxAnswerBytes) + " bytes";
        return 0;  // curl ends the transfer with a write error
    }
    request->body_.append(data, n);
    return n;
}

size_t WebRequest::OnHeader(char* data, size_t size, size_t count, void* self) {
    auto* request = static_cast<WebRequest*>(self);
    std::string_view line(data, size * count);
    while (!line.empty() && (line.back() == '\r' || line.back() == '\n' || line.back() == ' '))
        line.remove_suffix(1);
    if (line.starts_with("HTTP/")) {
        // The last status line wins: redirects and "100 Continue" come first.
        request->statusLine_ = std::string(line);
        request->responseHeaders_.clear();
        auto space = line.find(' ');
        // "HTTP/1.1 302 Found" gives 302, the three characters after the first space; a line
        // without a space gives 0, which is outside the redirect range below.
        request->headerStatus_ = space == std::string_view::npos ? 0 : std::atol(std::string(line.substr(space + 1, 3)).c_str());
        return size * count;
    }
    web_detail::KeepResponseHeader(request->responseHeaders_, line);
    constexpr std::string_view kLocation = "location:";
    if (request->headerStatus_ >= 300 && request->headerStatus_ < 400 && line.size() > kLocation.size() &&
        SameName(std::string(line.substr(0, kLocation.size())), std::string(kLocation))) {
        std::string_view target = line.substr(kLocation.size());
        while (!target.empty() && (target.front() == ' ' || target.front() == '\t')) target.remove_prefix(1);
        // curl delivers the header before it follows the redirect, so a refusal comes before the
        // other host is contacted. Returning a count other than the one given makes curl fail with
        // a write error, and Finish reports refusal_ in its place.
        if (!request->RedirectAllowed(target)) {
            request->refusal_ = "redirect to another origin refused: " + std::string(target.substr(0, 200));
            return 0;  // curl ends the transfer before following it
        }
    }
    return size * count;
}

void WebRequest::Send() {
    if (!BeginSend()) return;
    CURL* easy = curl_easy_init();
    if (!easy) {
        Finish(CURLE_FAILED_INIT, true);
        return;
    }
    transfer_ = easy;
    curlError_.assign(CURL_ERROR_SIZE, '\0');

    curl_easy_setopt(easy, CURLOPT_URL, url_.c_str());
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    // Redirects keep the scheme (the header callback also holds them to the origin).
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, url_.starts_with("https:") ? "https" : "http,https");
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(easy, CURLOPT_MAXREDIRS, 32L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!web_detail::Settings().caFile.empty()) curl_easy_setopt(easy, CURLOPT_CAINFO, web_detail::Settings().caFile.c_str());
    // Compressed answers pay off over a network; on this machine they only cost
    // both ends the work.
    if (!IsLoopback(url_)) curl_easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, "");
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, curlError_.data());
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &WebRequest::OnBody);
    // curl keeps bare pointers to the request and to the error buffer above. The reference that
    // Start puts in the registry keeps both alive, and curlError_ must not be resized meanwhile.
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, this);
    curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, &WebRequest::OnHeader);
    curl_easy_setopt(easy, CURLOPT_HEADERDATA, this);
    if (timeout > 0) curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, static_cast<long>(timeout) * 1000L);
    if (maxAnswerBytes > 0)
        curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(maxAnswerBytes));

    if (method_ == "POST") {
        curl_easy_setopt(easy, CURLOPT_POST, 1L);
        // The size is given because the body may contain zero bytes. curl does not copy
        // POSTFIELDS, so requestBody_ has to stay unchanged until the transfer ends.
        curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE,
                         static_cast<curl_off_t>(requestBody_.size()));
        curl_easy_setopt(easy, CURLOPT_POSTFIELDS, requestBody_.data());
    } else {
        curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
    }

    // "Expect:" stops curl from waiting for "100 Continue" before larger bodies.
    headerList_ = curl_slist_append(headerList_, "Expect:");
    for (auto& [name, value] : headers_) {
        // "Name;" sends an empty value; "Name:" would drop the header, which is
        // what an empty content type asks for.
        std::string line = value.empty() ? name + (SameName(name, "Content-Type") ? ":" : ";")
                                         : name + ": " + value;
        headerList_ = curl_slist_append(headerList_, line.c_str());
    }
    curl_easy_setopt(easy, CURLOPT_HTTPHEADER, headerList_);

    // Start leaves completion messages for Pump to read, so Finish runs inside Send() only when
    // the start failed.
    if (!WebRequests::Start(shared_from_this())) Finish(CURLE_FAILED_INIT, true);
}

void WebRequest::Finish(int curlCode, bool atSend) {
    auto code = static_cast<CURLcode>(curlCode);
    // Read while the handle still exists, as Release below frees it. The code stays 0 when no
    // response came.
    if (transfer_) curl_easy_getinfo(static_cast<CURL*>(transfer_), CURLINFO_RESPONSE_CODE, &responseCode_);
    if (code == CURLE_OK) {
        if (responseCode_ >= 400) {
            error_ = WebError::Protocol;
            errorText_ = HttpErrorText(statusLine_, responseCode_);
        }
    } else {
        error_ = WebError::Connection;
        if (code == CURLE_FILESIZE_EXCEEDED)
            refusal_ = "answer larger than " + std::to_string(maxAnswerBytes) + " bytes";
        // A cut made by the callbacks arrives as a plain write error, so the recorded reason is
        // looked at first, and the partial body is dropped. Other failures keep what had arrived.
        if (!refusal_.empty()) {
            errorText_ = refusal_;
            body_.clear();
        } else if (code == CURLE_OPERATION_TIMEDOUT) {
            timedOut_ = true;
            errorText_ = "Request timeout";
        } else if (!curlError_.empty() && curlError_[0] != '\0') {
            errorText_ = curlError_.data();
        } else {
            errorText_ = curl_easy_strerror(code);
        }
    }
    done_ = true;
    Release();
    // Told last, when done_ is set and the handle is released, so the tap sees the finished
    // outcome.
    if (auto tap = web_detail::Settings().tap) tap->Finished(*this, atSend);
}

void WebRequest::Release() {
    // The handle goes first because it still points at the header list and the error buffer.
    // Clearing the pointers makes a second call harmless, such as the destructor's after Finish or
    // Abort.
    if (transfer_) curl_easy_cleanup(static_cast<CURL*>(transfer_));
    transfer_ = nullptr;
    if (headerList_) curl_slist_free_all(headerList_);
    headerList_ = nullptr;
    curlError_.clear();
}

bool WebRequests::Start(const std::shared_ptr<WebRequest>& request) {
    auto& s = State();
    auto* easy = static_cast<CURL*>(request->transfer_);
    if (!s.multi || curl_multi_add_handle(s.multi, easy) != CURLM_OK) return false;
    s.active[easy] = request;
    // Opens the connection now, so the time-out counts from Send().
    int running = 0;
    curl_multi_perform(s.multi, &running);
    return true;
}

void WebRequests::Stop(WebRequest* request) {
    auto& s = State();
    auto* easy = static_cast<CURL*>(request->transfer_);
    if (!easy) return;
    curl_multi_remove_handle(s.multi, easy);
    s.active.erase(easy);
}

void WebRequests::Pump() {
    auto& s = State();
    // Runs even when no transfer is active, because requests the tap took are not in the registry.
    if (auto tap = web_detail::Settings().tap) tap->Pump();
    if (s.active.empty()) return;
    int running = 0;
    curl_multi_perform(s.multi, &running);
    int queued = 0;
    while (CURLMsg* msg = curl_multi_info_read(s.multi, &queued)) {
        if (msg->msg != CURLMSG_DONE) continue;
        // Handle and result are copied out first, as removing the handle invalidates msg.
        CURL* easy = msg->easy_handle;
        CURLcode result = msg->data.result;
        curl_multi_remove_handle(s.multi, easy);
        auto it = s.active.find(easy);
        if (it == s.active.end()) continue;
        // The request leaves the map before Finish, whose call to the tap may send or abort
        // requests and so change the map. The local reference keeps it alive until Finish returns.
        auto request = std::move(it->second);
        s.active.erase(it);
        request->Finish(result);
    }
}

bool WebRequests::WaitAll(double maxSeconds) {
    using SteadyClock = std::chrono::steady_clock;
    auto deadline = SteadyClock::now() + std::chrono::duration_cast<SteadyClock::duration>(
                                             std::chrono::duration<double>(maxSeconds));
    for (;;) {
        // Pumping comes first, so even a limit of 0 makes one pass. Requests held by the tap do
        // not count as active.
        Pump();
        if (ActiveCount() == 0) return true;
        auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - SteadyClock::now());
        if (left.count() <= 0) return false;
        // Waits at most 50 ms at a time, so the tap is still pumped while the transfers are quiet.
        curl_multi_poll(State().multi, nullptr, 0,
                        static_cast<int>(std::min<long>(left.count(), 50)), nullptr);
    }
}

void WebRequests::WaitForActivity(double maxSeconds) {
    if (ActiveCount() == 0) return;
    // Rounded up so that a short wait does not become 0 and spin: 0.0004 s gives 1 ms. The cap of
    // 60 s keeps the value within an int; zero or less polls without waiting.
    int waitMs = maxSeconds > 0 ? static_cast<int>(std::ceil(std::min(maxSeconds, 60.0) * 1000.0)) : 0;
    curl_multi_poll(State().multi, nullptr, 0, waitMs, nullptr);
    Pump();
}

int WebRequests::ActiveCount() {
    return static_cast<int>(State().active.size());
}

void WebRequests::AbortAll() {
    // Abort erases from the active map through Stop, so the loop runs over a copy, whose
    // references also keep the requests alive.
    std::vector<std::shared_ptr<WebRequest>> running;
    for (auto& [easy, request] : State().active) running.push_back(request);
    for (auto& request : running) request->Abort();
}

}  // namespace engine
