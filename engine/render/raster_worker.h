#pragma once
// Pictures and texts drawn into surfaces on a thread of their own, so that a
// frame never waits for them: the frame posts a job under an id, goes on
// drawing what it has, and takes the finished surfaces at the start of a
// later frame (turning them into textures there, which is a copy). Each job
// is posted once while it is pending. In the browser build there is no
// thread: jobs run when the finished ones are taken.
#include <SDL.h>

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_set>
#include <vector>

namespace engine {

// A finished job: its surface (nullptr when it failed), owned by the taker.
struct Raster {
    std::string id;
    SDL_Surface* surface = nullptr;
    bool opaque = false;  // every pixel fully opaque
    SDL_Rect solid{};     // a fully opaque rectangle around the centre, maybe empty
};

class RasterWorker {
public:
    using Job = std::function<Raster()>;

    RasterWorker();
    ~RasterWorker();  // drops the jobs not begun, waits for the one running
    RasterWorker(const RasterWorker&) = delete;
    RasterWorker& operator=(const RasterWorker&) = delete;

    // Queues the job unless one under the id is pending; the job's Raster gets the id.
    void Post(const std::string& id, Job job);
    bool Pending(const std::string& id) const;
    size_t pending() const;
    // The jobs finished since the last call, in the order they were posted.
    std::vector<Raster> TakeDone();
    // Waits until every posted job has finished (tests, the end of a run).
    void WaitIdle();

private:
    void Run();

    mutable std::mutex mutex_;
    std::condition_variable wake_, idle_;
    std::deque<std::pair<std::string, Job>> queue_;
    std::vector<Raster> done_;
    std::unordered_set<std::string> pending_;  // queued, running or done and not yet taken
    bool busy_ = false;
    bool stop_ = false;
#if !defined(__EMSCRIPTEN__)
    std::thread thread_;
#endif
};

}  // namespace engine
