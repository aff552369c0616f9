#pragma once
// Web requests: on libcurl's multi interface on the desktop, on the browser's
// fetch in the web build (the same contract; a browser follows redirects and
// checks TLS itself). A request is created, configured
// and started with Send(); the transfer runs inside WebRequests::Pump(), which
// the frame loop calls once per frame, and game code polls isDone(). Nothing
// here blocks except WebRequests::WaitAll (tools and tests) and
// WebRequests::WaitForActivity (a headless loop's spare time). All
// calls belong to the game thread.
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

struct curl_slist;

namespace engine {

class WebRequests;
class WebRequest;

// How a request ended, as the game reads it.
struct WebOutcome {
    int error = 0;  // a WebRequest::WebError
    long responseCode = 0;
    std::string errorText;
    bool timedOut = false;
    std::string body;
};

// Sees every request sent and every transfer's end (a recording of the run),
// or answers requests itself with no transfer (a replay of one). Game thread.
class WebTap {
public:
    virtual ~WebTap() = default;
    // At Send(); true when the tap answers the request itself: no transfer
    // starts, and the tap ends it later with WebRequest::Answer.
    virtual bool Sent(const std::shared_ptr<WebRequest>& request) = 0;
    // A transfer ended; atSend when it could not even start (inside Send()).
    // Not told for Abort().
    virtual void Finished(const WebRequest& request, bool atSend) = 0;
    // Once a frame from WebRequests::Pump, before the transfers move.
    virtual void Pump() = 0;
};

class WebRequest : public std::enable_shared_from_this<WebRequest> {
public:
    enum class WebError {
        None,
        Connection,  // refused, unresolved host, time-out, TLS failure, aborted
        Protocol,    // the server answered with an HTTP status of 400 or more
    };

    static std::shared_ptr<WebRequest> Get(std::string url);
    static std::shared_ptr<WebRequest> Post(std::string url, std::string body,
                                            std::string contentType = "application/json");
    ~WebRequest();
    WebRequest(const WebRequest&) = delete;
    WebRequest& operator=(const WebRequest&) = delete;

    // Sets (or replaces, by case-insensitive name) a request header. Only
    // before Send(); names or values with line breaks are refused.
    void SetRequestHeader(const std::string& name, const std::string& value);

    // Whole-transfer time-out in seconds; 0 means none.
    int timeout = 0;
    // The largest answer body taken, in bytes; a longer one ends the transfer
    // as a Connection error and leaves no body. Starts as WebRequests' limit.
    size_t maxAnswerBytes;

    // Starts the transfer. A request is sent once; later calls are ignored.
    void Send();
    // Stops a running transfer; it ends as a Connection error "Request aborted".
    void Abort();

    bool isDone() const { return done_; }
    WebError error() const { return error_; }
    long responseCode() const { return responseCode_; }
    // "Request timeout", the status line of an HTTP error ("HTTP/1.1 404 Not
    // Found") or the transport's own message; empty on success.
    const std::string& errorText() const { return errorText_; }
    bool timedOut() const { return timedOut_; }
    // The response body, as text or as raw bytes (the same buffer).
    const std::string& text() const { return body_; }
    const std::string& bytes() const { return body_; }

    const std::string& url() const { return url_; }
    const std::string& method() const { return method_; }
    const std::string& requestBody() const { return requestBody_; }
    const std::vector<std::pair<std::string, std::string>>& requestHeaders() const {
        return headers_;
    }
    // A header of the final response, by case-insensitive name; empty when absent.
    std::string responseHeader(std::string_view name) const;

    // The outcome of an ended request.
    WebOutcome Outcome() const;
    // Ends a request the web tap took at Send() with that outcome.
    void Answer(const WebOutcome& outcome);

private:
    friend class WebRequests;
    WebRequest(std::string method, std::string url);

    // Marks the request sent; false when it was already, or the web tap took
    // it (no transfer is started then).
    bool BeginSend();

    static size_t OnBody(char* data, size_t size, size_t count, void* self);
    static size_t OnHeader(char* data, size_t size, size_t count, void* self);
    // A redirect is followed only to the origin (scheme, host and port) the
    // request was made for: so it never goes from https to http, and headers
    // such as a session token never reach another host.
    bool RedirectAllowed(std::string_view location) const;
    // Called by WebRequests when the transport reports the transfer finished
    // (a CURLcode on the desktop, 0 or a failure of the fetch in the browser).
    void Finish(int code, bool atSend = false);
    void Release();

    std::string method_;
    std::string url_;
    std::string requestBody_;
    std::vector<std::pair<std::string, std::string>> headers_;

    void* transfer_ = nullptr;  // the transport's transfer: a CURL handle, a browser fetch
    curl_slist* headerList_ = nullptr;
    std::vector<char> curlError_;  // CURLOPT_ERRORBUFFER
    std::string statusLine_;
    std::vector<std::pair<std::string, std::string>> responseHeaders_;  // of the last response

    bool sent_ = false;
    bool done_ = false;
    WebError error_ = WebError::None;
    long responseCode_ = 0;
    std::string errorText_;
    bool timedOut_ = false;
    std::string body_;
    long headerStatus_ = 0;  // status of the response whose headers are arriving
    std::string refusal_;    // why the transfer was cut (an oversized answer, a redirect)
    double startedAt_ = 0;   // browser: when the fetch began, in milliseconds
};

// The set of running transfers.
class WebRequests {
public:
    // Moves every running transfer forward without waiting and finishes the
    // ones curl reports complete. Called once per frame.
    static void Pump();
    // Pumps until no transfer is running or maxSeconds have passed. True when
    // all finished.
    static bool WaitAll(double maxSeconds);
    // Waits until a running transfer has news (data, its end) or maxSeconds
    // have passed, then pumps; returns at once when nothing runs. For a loop
    // that has time to spare while transfers are in flight.
    static void WaitForActivity(double maxSeconds);
    // Certificate authority file used to verify TLS peers (tests with their own
    // certificate); empty means the system store. Peers are always verified.
    static void SetCaFile(std::string path);
    // The answer limit of requests created from now on (bytes; 0 means none).
    static void SetAnswerLimit(size_t bytes);
    static size_t AnswerLimit();
    static int ActiveCount();
    // Aborts every running transfer (shutdown, tests).
    static void AbortAll();
    // Installs the tap (nullptr: none); it applies to requests sent from now on.
    static void SetTap(std::shared_ptr<WebTap> tap);

private:
    friend class WebRequest;
    static bool Start(const std::shared_ptr<WebRequest>& request);
    static void Stop(WebRequest* request);
};

}  // namespace engine
