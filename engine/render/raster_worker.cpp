/*
 * Runs posted jobs one at a time in posting order. An id enters pending_ in Post(), its job passes
 * through queue_ to Run(), the result waits in done_, and TakeDone() hands it over and releases
 * the id. mutex_ guards all of this state but is not held while a job runs, so posting doesn't
 * wait for drawing. Under Emscripten, TakeDone() does the work of Run().
 */
#include "engine/render/raster_worker.h"

namespace engine {

RasterWorker::RasterWorker() {
#if !defined(__EMSCRIPTEN__)
    thread_ = std::thread([this] { Run(); });
#endif
}

RasterWorker::~RasterWorker() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stop_ = true;
        queue_.clear();
    }
    wake_.notify_all();
#if !defined(__EMSCRIPTEN__)
    if (thread_.joinable()) thread_.join();
#endif
    // Results nobody took are still owned here; after the join no thread can add more.
    for (Raster& r : done_)
        if (r.surface) SDL_FreeSurface(r.surface);
}

void RasterWorker::Post(const std::string& id, Job job) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // The insert also fails for an id whose result is finished but not yet taken.
        if (stop_ || !pending_.insert(id).second) return;
        queue_.emplace_back(id, std::move(job));
    }
    wake_.notify_one();
}

bool RasterWorker::Pending(const std::string& id) const {
    std::lock_guard<std::mutex> lock(mutex_);
    return pending_.count(id) != 0;
}

size_t RasterWorker::pending() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return pending_.size();
}

std::vector<Raster> RasterWorker::TakeDone() {
#if defined(__EMSCRIPTEN__)
    // No thread: the jobs run now, between frames.
    for (;;) {
        std::pair<std::string, Job> next;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            if (queue_.empty()) break;
            next = std::move(queue_.front());
            queue_.pop_front();
        }
        Raster r = next.second();
        r.id = next.first;
        std::lock_guard<std::mutex> lock(mutex_);
        done_.push_back(r);
    }
#endif
    std::lock_guard<std::mutex> lock(mutex_);
    std::vector<Raster> out;
    out.swap(done_);
    for (const Raster& r : out) pending_.erase(r.id);
    return out;
}

void RasterWorker::WaitIdle() {
#if defined(__EMSCRIPTEN__)
    return;  // the jobs run in TakeDone()
#else
    std::unique_lock<std::mutex> lock(mutex_);
    idle_.wait(lock, [this] { return queue_.empty() && !busy_; });
#endif
}

void RasterWorker::Run() {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stop_ || !queue_.empty(); });
        if (stop_) return;
        std::pair<std::string, Job> next = std::move(queue_.front());
        queue_.pop_front();
        // Set under the same lock as the pop, so WaitIdle() can't see an empty queue while a job
        // is in hand.
        busy_ = true;
        lock.unlock();
        Raster r = next.second();
        r.id = next.first;
        lock.lock();
        busy_ = false;
        // The destructor began during the job, so its surface is freed here instead of being
        // queued.
        if (stop_) {
            if (r.surface) SDL_FreeSurface(r.surface);
            return;
        }
        done_.push_back(r);
        if (queue_.empty()) idle_.notify_all();
    }
}

}  // namespace engine
