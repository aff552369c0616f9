#pragma once
// A loopback HTTP server that records every request that reaches it and
// answers each with one fixed text: the exact wire form of what a client sent.
// Held, it records requests at once and keeps their answers back until released.
#include <httplib.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace platformtest {

class CaptureServer {
public:
    explicit CaptureServer(std::string answer = "") : answer_(std::move(answer)) {
        auto record = [this](const httplib::Request& req, httplib::Response& res) {
            std::unique_lock lock(mutex_);
            requests_.push_back(req);
            released_.wait(lock, [this] { return !held_; });
            res.set_content(answer_, "text/plain");
        };
        // One request per connection, so no kept-alive socket delays the stop.
        // The wait for that request is not cut short: with no wait, a client
        // whose request comes a moment after its connection (a loaded machine)
        // got an empty reply.
        server_.set_keep_alive_max_count(1);
        server_.set_keep_alive_timeout(5);
        server_.set_read_timeout(5, 0);
        server_.Post(R"(/(.*))", record);
        server_.Get(R"(/(.*))", record);
        // Bound and listening from here on; connections wait until the thread accepts.
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        AwaitRunning();
    }
    ~CaptureServer() {
        Release();
        // A stop before the thread began listening does nothing, and the thread
        // would then listen for ever: stop only a running server.
        AwaitRunning();
        server_.stop();
        thread_.join();
    }
    CaptureServer(const CaptureServer&) = delete;
    CaptureServer& operator=(const CaptureServer&) = delete;

    // "http://127.0.0.1:PORT/"
    std::string Url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/"; }
    // Answers from now on wait for Release(): a server as slow as a test needs.
    void Hold() {
        std::lock_guard lock(mutex_);
        held_ = true;
    }
    void Release() {
        {
            std::lock_guard lock(mutex_);
            held_ = false;
        }
        released_.notify_all();
    }
    int Count() {
        std::lock_guard lock(mutex_);
        return static_cast<int>(requests_.size());
    }
    httplib::Request Last() {
        std::lock_guard lock(mutex_);
        return requests_.empty() ? httplib::Request{} : requests_.back();
    }
    std::vector<std::string> Bodies() {
        std::lock_guard lock(mutex_);
        std::vector<std::string> bodies;
        for (const auto& req : requests_) bodies.push_back(req.body);
        return bodies;
    }

private:
    void AwaitRunning() {
        for (int i = 0; i < 5000 && !server_.is_running(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }

    std::string answer_;
    httplib::Server server_;
    std::thread thread_;
    std::mutex mutex_;
    std::condition_variable released_;
    bool held_ = false;
    std::vector<httplib::Request> requests_;
    int port_ = 0;
};

}  // namespace platformtest
