#pragma once
// A program run as a child process with its output in a file, waited for with
// a limit of real time (a run past it is killed).
#include <atomic>
#include <string>
#include <vector>

namespace app {

struct ChildResult {
    bool started = false;
    bool timedOut = false;
    int status = -1;  // exit status; -1 when a signal ended it
    int signal = 0;   // the signal that ended it
    bool Ok() const { return started && !timedOut && status == 0; }
    std::string Describe() const;
};

// Runs argv[0] with argv, stdout appended to outPath and stderr to errPath
// (empty: to outPath too). Once *stop turns true the child is sent SIGINT.
ChildResult RunChild(const std::vector<std::string>& argv, const std::string& outPath,
                     double limitSeconds, const std::string& errPath = {},
                     const std::atomic<bool>* stop = nullptr);

}  // namespace app
