/*
 * Runs web requests against real HTTP and HTTPS servers on the loopback address and checks the
 * outcome the caller sees. A request is created, configured and sent; it then advances only while
 * the test drives the shared WebRequests set through WaitAll or Pump, as the servers answer on
 * threads of their own. What a handler records or reads therefore passes through a mutex or an
 * atomic. The set of running requests and the CA file are shared by the whole process, so the
 * tests leave no request active and reset the CA file when they are done.
 */
#include "engine/net/web_request.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <mutex>

#include "engine/sys/log.h"
#include "loopback_server.h"

using engine::WebRequest;
using engine::WebRequests;
using WebError = WebRequest::WebError;
using nettest::LoopbackServer;

namespace {

// Zero bytes at the start and in the middle show that a body is carried by length; the explicit 6
// keeps the literal from ending at its first byte.
const std::string kBinary("\x00\x01\x02\xff\x00z", 6);

// What the server saw of the last request.
struct Seen {
    // Handlers write the fields on a server thread while the test reads them on its own, so both
    // sides take this lock.
    std::mutex mutex;
    std::string method, body;
    httplib::Headers headers;

    std::string Header(const std::string& name) {
        std::lock_guard lock(mutex);
        auto it = headers.find(name);
        return it == headers.end() ? "<none>" : it->second;
    }
};

// Gives each test its own server with a fixed set of routes. Requests that need headers, a limit
// or a time-out are configured before they are passed to Run.
class WebRequestTest : public ::testing::Test {
protected:
    void SetUp() override {
        server_->Get("/hello", [](const httplib::Request&, httplib::Response& res) {
            res.set_content("hello world", "text/plain");
        });
        server_->Get("/binary", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(kBinary, "application/octet-stream");
        });
        server_->Get("/fail", [](const httplib::Request&, httplib::Response& res) {
            res.status = 500;
            res.set_content("boom", "text/plain");
        });
        server_->Get("/moved", [](const httplib::Request&, httplib::Response& res) {
            res.set_redirect("/hello");
        });
        // The target is read at the time of the request, so one route serves every redirect case.
        server_->Get("/go", [this](const httplib::Request&, httplib::Response& res) {
            std::lock_guard lock(seen_.mutex);
            res.set_redirect(redirectTo_);
        });
        server_->Get("/big", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(std::string(5000, 'b'), "text/plain");
        });
        // Sized answers are refused from their length, chunked ones while they arrive.
        server_->Get("/chunked", [](const httplib::Request&, httplib::Response& res) {
            // The total length is not announced: five parts of 1000 bytes give the same 5000 bytes
            // as "/big", but the client learns the size only by counting.
            res.set_chunked_content_provider("text/plain", [](size_t, httplib::DataSink& sink) {
                std::string part(1000, 'c');
                for (int i = 0; i < 5; ++i) sink.write(part.data(), part.size());
                sink.done();
                return true;
            });
        });
        // The hold ends early when the server is torn down, so a test that gave up on the answer
        // does not wait the full ten seconds.
        server_->Get("/slow", [this](const httplib::Request&, httplib::Response& res) {
            server_.Hold(std::chrono::seconds(10));
            res.set_content("late", "text/plain");
        });
        server_->Post("/echo", [this](const httplib::Request& req, httplib::Response& res) {
            std::lock_guard lock(seen_.mutex);
            seen_.method = req.method;
            seen_.body = req.body;
            seen_.headers = req.headers;
            res.set_content("got " + std::to_string(req.body.size()), "text/plain");
        });
        // The routes are in place before the server thread starts to serve, and the port is known
        // only from here on.
        base_ = server_.Start();
    }
    void TearDown() override {
        // Ends transfers still running while the server is alive, and keeps them from leaking into
        // the next test through the shared set.
        WebRequests::AbortAll();
        EXPECT_EQ(WebRequests::ActiveCount(), 0);
    }

    // Sends the request and drives the set until it is empty. The same pointer is returned, so a
    // request can be created and run in one expression.
    static std::shared_ptr<WebRequest> Run(std::shared_ptr<WebRequest> request) {
        request->Send();
        EXPECT_TRUE(WebRequests::WaitAll(10));
        EXPECT_TRUE(request->isDone());
        return request;
    }

    LoopbackServer server_;
    Seen seen_;
    std::string redirectTo_;  // where "/go" sends a request (under seen_.mutex)
    std::string base_;
};

TEST_F(WebRequestTest, GetOutcomes) {
    struct Case {
        std::string path;
        WebError error;
        long code;
        std::string body, errorText;
    } cases[] = {
        {"/hello", WebError::None, 200, "hello world", ""},
        {"/binary", WebError::None, 200, kBinary, ""},
        {"/moved", WebError::None, 200, "hello world", ""},
        {"/fail", WebError::Protocol, 500, "boom", "HTTP/1.1 500 Internal Server Error"},
        {"/nothing-here", WebError::Protocol, 404, "", "HTTP/1.1 404 Not Found"},
    };
    // An HTTP error status still delivers its body, with the status line as the error text. After
    // a redirect the code is that of the final answer, so "/moved" gives 200.
    for (auto& c : cases) {
        SCOPED_TRACE(c.path);
        auto r = Run(WebRequest::Get(base_ + c.path));
        EXPECT_EQ(r->error(), c.error);
        EXPECT_EQ(r->responseCode(), c.code);
        EXPECT_EQ(r->bytes(), c.body);
        EXPECT_EQ(r->errorText(), c.errorText);
        EXPECT_FALSE(r->timedOut());
    }
}

TEST_F(WebRequestTest, RedirectsAreFollowedOnlyOnTheirOwnOrigin) {
    // A second party on another port counts what reaches it (a token among it).
    LoopbackServer other;
    std::atomic<int> reached{0};
    other->Get("/hello", [&](const httplib::Request&, httplib::Response& res) {
        ++reached;
        res.set_content("elsewhere", "text/plain");
    });
    std::string otherBase = other.Start();
    std::string port = base_.substr(base_.rfind(':') + 1);
    struct Case {
        std::string name, location;
        bool followed;
    } cases[] = {
        {"relative path", "/hello", true},
        {"same origin spelt out", base_ + "/hello", true},
        {"other port", otherBase + "/hello", false},
        {"other host name for the same address", "http://localhost:" + port + "/hello", false},
        {"other scheme", "ftp://127.0.0.1:" + port + "/hello", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        {
            std::lock_guard lock(seen_.mutex);
            redirectTo_ = c.location;
        }
        auto request = WebRequest::Get(base_ + "/go");
        // The header stands for a credential that must not travel to another origin along with a
        // followed redirect.
        request->SetRequestHeader("token", "session-token");
        Run(request);
        if (c.followed) {
            EXPECT_EQ(request->error(), WebError::None) << request->errorText();
            EXPECT_EQ(request->text(), "hello world");
        } else {
            // A refused redirect counts as a connection error, and nothing of the redirecting
            // answer is offered as text.
            EXPECT_EQ(request->error(), WebError::Connection);
            EXPECT_NE(request->errorText().find("redirect to another origin refused"), std::string::npos)
                << request->errorText();
            EXPECT_EQ(request->text(), "");
        }
    }
    // Checked after all cases: the refusal has to come before the other server is contacted, not
    // after its answer is in.
    EXPECT_EQ(reached.load(), 0);
}

TEST_F(WebRequestTest, AnswersOverTheLimitFailWithoutABody) {
    struct Case {
        const char* path;
        size_t limit;
        bool taken;
    } cases[] = {
        {"/big", 5000, true}, {"/big", 4999, false}, {"/chunked", 5000, true}, {"/chunked", 4999, false},
        {"/big", 0, true},  // 0: no limit
    };
    // The limit is inclusive: 5000 bytes pass a limit of 5000 and fail at 4999, whether or not the
    // length was announced.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.path) + " " + std::to_string(c.limit));
        auto request = WebRequest::Get(base_ + c.path);
        request->maxAnswerBytes = c.limit;
        Run(request);
        if (c.taken) {
            EXPECT_EQ(request->error(), WebError::None) << request->errorText();
            EXPECT_EQ(request->text().size(), 5000u);
        } else {
            EXPECT_EQ(request->error(), WebError::Connection);
            // The text names the limit, not the size of the answer. Both failing cases use 4999,
            // so a new case with another limit needs its own text here.
            EXPECT_EQ(request->errorText(), "answer larger than 4999 bytes");
            EXPECT_TRUE(request->text().empty());
        }
    }
}

TEST_F(WebRequestTest, PostCarriesBodyAndHeaders) {
    std::string big(70000, 'x');  // past the size at which curl would wait for "100 Continue"
    struct Case {
        std::string body, contentType;
    } cases[] = {
        {R"({"playerId":"p1"})", "application/json;charset=utf-8"},
        {big, "application/octet-stream"},
        {"", "application/json"},
    };
    for (auto& c : cases) {
        // The size identifies the case; the body itself can be 70000 characters long.
        SCOPED_TRACE(c.body.size());
        auto r = WebRequest::Post(base_ + "/echo", c.body, c.contentType);
        r->SetRequestHeader("token", "abc");
        r->SetRequestHeader("url", "first");
        r->SetRequestHeader("URL", "connect");  // replaces, names are case-insensitive
        Run(r);
        EXPECT_EQ(r->error(), WebError::None) << r->errorText();
        EXPECT_EQ(r->text(), "got " + std::to_string(c.body.size()));
        EXPECT_EQ(seen_.Header("Content-Type"), c.contentType);
        EXPECT_EQ(seen_.Header("token"), "abc");
        EXPECT_EQ(seen_.Header("url"), "connect");
        // A server on this machine is not asked to compress its answer.
        EXPECT_EQ(seen_.Header("Accept-Encoding"), "<none>");
        // Locked only now, because each Header call above takes the same mutex.
        std::lock_guard lock(seen_.mutex);
        EXPECT_EQ(seen_.method, "POST");
        EXPECT_EQ(seen_.body, c.body);
        // httplib keeps headers in a multimap that ignores case, so "url" and "URL" sent as two
        // lines would count as 2.
        EXPECT_EQ(seen_.headers.count("url"), 1u);
    }
}

TEST_F(WebRequestTest, HeaderWithLineBreakIsRefused) {
    engine::ScopedLogCapture log;
    auto r = WebRequest::Post(base_ + "/echo", "{}");
    // Sent as it stands, the value would end its line and start a second header. Only this header
    // is dropped: the request still goes out with its token and succeeds.
    r->SetRequestHeader("X-Note", "a\r\nX-Injected: 1");
    r->SetRequestHeader("token", "t");
    Run(r);
    EXPECT_EQ(r->error(), WebError::None);
    EXPECT_EQ(seen_.Header("token"), "t");
    EXPECT_EQ(seen_.Header("X-Note"), "<none>");
    EXPECT_EQ(seen_.Header("X-Injected"), "<none>");
    EXPECT_TRUE(log->ContainsError("malformed header"));
}

TEST_F(WebRequestTest, RefusedConnectionIsAConnectionError) {
    auto r =
        Run(WebRequest::Get("http://127.0.0.1:" + std::to_string(nettest::ClosedPort()) + "/"));
    EXPECT_EQ(r->error(), WebError::Connection);
    // No answer ever arrived, so there is no status code. The time-out flag stays false, which
    // tells a refusal from a slow server.
    EXPECT_EQ(r->responseCode(), 0);
    EXPECT_FALSE(r->timedOut());
    EXPECT_FALSE(r->errorText().empty());
}

TEST_F(WebRequestTest, OnlyHttpAddressesAreFetched) {
    // With the file scheme allowed, a local file could be returned as if it were a web answer.
    auto r = Run(WebRequest::Get("file:///etc/hostname"));
    EXPECT_EQ(r->error(), WebError::Connection);
    EXPECT_TRUE(r->text().empty());
}

TEST_F(WebRequestTest, SlowAnswerTimesOut) {
    auto r = WebRequest::Get(base_ + "/slow");
    // Must run out well before the handler's ten-second hold ends, or "late" would arrive as a
    // normal answer.
    r->timeout = 1;
    Run(r);
    EXPECT_EQ(r->error(), WebError::Connection);
    EXPECT_TRUE(r->timedOut());
    EXPECT_EQ(r->errorText(), "Request timeout");
}

TEST_F(WebRequestTest, PumpAloneFinishesWithoutBlocking) {
    auto r = WebRequest::Get(base_ + "/hello");
    r->Send();
    // Send does not complete the request by itself; that happens inside the Pump calls below.
    EXPECT_FALSE(r->isDone());
    EXPECT_EQ(WebRequests::ActiveCount(), 1);
    int pumps = 0;
    // At most 1000 rounds with 5 ms of sleep each, so a transfer that never ends fails the test
    // after roughly five seconds instead of hanging it.
    for (; pumps < 1000 && !r->isDone(); ++pumps) {
        WebRequests::Pump();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ASSERT_TRUE(r->isDone()) << "after " << pumps << " pumps";
    EXPECT_EQ(r->error(), WebError::None);
    EXPECT_EQ(r->text(), "hello world");
    EXPECT_EQ(WebRequests::ActiveCount(), 0);
}

TEST_F(WebRequestTest, PumpReturnsWhileTheServerStallsAndAbortEndsTheTransfer) {
    auto r = WebRequest::Get(base_ + "/slow");
    r->Send();
    // The handler is still holding its answer, so a Pump that waited for the transfer would show
    // up here as a finished request or a long stall.
    for (int i = 0; i < 20; ++i) WebRequests::Pump();
    EXPECT_FALSE(r->isDone());
    // Abort finishes the request at once: it is done and out of the active set without a further
    // Pump.
    r->Abort();
    EXPECT_TRUE(r->isDone());
    EXPECT_EQ(r->error(), WebError::Connection);
    EXPECT_EQ(r->errorText(), "Request aborted");
    EXPECT_EQ(WebRequests::ActiveCount(), 0);
}

TEST_F(WebRequestTest, DroppedRequestStillCompletes) {
    std::weak_ptr<WebRequest> weak;
    {
        auto r = WebRequest::Get(base_ + "/hello");
        r->Send();
        weak = r;
    }
    EXPECT_FALSE(weak.expired());  // the running set keeps it
    EXPECT_TRUE(WebRequests::WaitAll(10));
    // Once the transfer is complete the set gives up its reference, which was the last one, and
    // the request is destroyed.
    EXPECT_TRUE(weak.expired());
}

TEST_F(WebRequestTest, SecondSendIsIgnored) {
    engine::ScopedLogCapture log;
    auto r = Run(WebRequest::Get(base_ + "/hello"));
    // The second call logs an error, starts no transfer and leaves the first result readable.
    r->Send();
    EXPECT_EQ(WebRequests::ActiveCount(), 0);
    EXPECT_EQ(r->text(), "hello world");
    EXPECT_TRUE(log->ContainsError("already sent"));
}

// TLS peers are verified: a certificate is accepted only when its authority
// is trusted and it names the host that was dialled.
TEST(WebRequestTls, PeerIsVerified) {
    auto dir = std::filesystem::path(TEST_BINARY_DIR) / "web_request_tls";
    std::filesystem::create_directories(dir);
    struct Case {
        const char* name;
        const char* altName;
        bool trustIt;
        WebError want;
    } cases[] = {
        {"trusted", "IP:127.0.0.1", true, WebError::None},
        {"unknown authority", "IP:127.0.0.1", false, WebError::Connection},
        {"other host", "DNS:elsewhere.test", true, WebError::Connection},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new key and certificate for each case, so trust granted in one case cannot carry over
        // to the next. In the "unknown authority" case the system store does not know this fresh
        // certificate.
        nettest::TestCertificate cert(c.altName);
        auto caFile = (dir / "ca.pem").string();
        ASSERT_TRUE(cert.WritePem(caFile));
        LoopbackServer server(cert);
        server->Get("/hello", [](const httplib::Request&, httplib::Response& res) {
            res.set_content("secure", "text/plain");
        });
        auto base = server.Start();
        WebRequests::SetCaFile(c.trustIt ? caFile : "");  // "" = the system store
        auto r = WebRequest::Get(base + "/hello");
        r->timeout = 5;
        r->Send();
        EXPECT_TRUE(WebRequests::WaitAll(10));
        EXPECT_EQ(r->error(), c.want) << r->errorText();
        // A peer that fails verification must yield no body, even though the server was ready to
        // give one.
        EXPECT_EQ(r->text(), c.want == WebError::None ? "secure" : "");
    }
    WebRequests::SetCaFile("");
}

// A secure request is never redirected to plain HTTP, even on the same host.
TEST(WebRequestTls, RedirectToPlainHttpIsRefused) {
    auto dir = std::filesystem::path(TEST_BINARY_DIR) / "web_request_tls";
    std::filesystem::create_directories(dir);
    nettest::TestCertificate cert("IP:127.0.0.1");
    // A file name of its own, so this test and PeerIsVerified do not overwrite each other's
    // certificate when run side by side.
    auto caFile = (dir / "ca-redirect.pem").string();
    ASSERT_TRUE(cert.WritePem(caFile));
    LoopbackServer plain;
    std::atomic<int> reached{0};
    plain->Get("/hello", [&](const httplib::Request&, httplib::Response& res) {
        ++reached;
        res.set_content("plain", "text/plain");
    });
    std::string plainBase = plain.Start();
    // Declared after plainBase, which its handler reads by reference: locals are destroyed in
    // reverse order, so this server's thread is joined before the string goes away.
    LoopbackServer secure(cert);
    secure->Get("/go", [&](const httplib::Request&, httplib::Response& res) {
        res.set_redirect(plainBase + "/hello");
    });
    auto base = secure.Start();
    WebRequests::SetCaFile(caFile);
    auto r = WebRequest::Get(base + "/go");
    r->timeout = 5;
    r->Send();
    EXPECT_TRUE(WebRequests::WaitAll(10));
    // The certificate is trusted here, so the failure comes from the redirect and not from the
    // handshake; the error text confirms it.
    EXPECT_EQ(r->error(), WebError::Connection);
    EXPECT_NE(r->errorText().find("redirect to another origin refused"), std::string::npos) << r->errorText();
    EXPECT_EQ(reached.load(), 0);
    WebRequests::SetCaFile("");
}

}  // namespace
