/*
 * Starts a program with its streams redirected and polls it every 20 ms until it ends or its time
 * runs out, passing on a stop request meanwhile. RunChild records the outcome in a ChildResult,
 * and Describe words it for a failure message.
 */
#include "apps/game/report/child_process.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <thread>

extern char** environ;

namespace app {

std::string ChildResult::Describe() const {
    if (!started) return "did not start";
    // Tested before the signal, since a run stopped at the limit also carries SIGKILL in signal.
    if (timedOut) return "ran past its time limit and was stopped";
    if (status >= 0) return "exited with status " + std::to_string(status);
    return std::string("was ended by signal ") + std::to_string(signal) + " (" + strsignal(signal) +
           ")";
}

ChildResult RunChild(const std::vector<std::string>& args, const std::string& outPath,
                     double limitSeconds, const std::string& errPath,
                     const std::atomic<bool>* stop) {
    ChildResult result;
    if (args.empty()) return result;
    std::vector<char*> argv;
    // posix_spawn wants writable char pointers; the copy keeps them alive until the call returns.
    std::vector<std::string> copy = args;
    for (std::string& a : copy) argv.push_back(a.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_APPEND,
                                     0644);
    // File actions run in the order added, so stderr duplicates stdout only once that points at
    // outPath.
    if (errPath.empty())
        posix_spawn_file_actions_adddup2(&actions, 1, 2);
    else
        posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(),
                                         O_WRONLY | O_CREAT | O_APPEND, 0644);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    pid_t pid = 0;
    int rc = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) return result;
    result.started = true;

    auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(limitSeconds);
    int status = 0;
    bool told = false;
    while (true) {
        pid_t done = waitpid(pid, &status, WNOHANG);
        if (done == pid) break;
        if (done < 0 && errno != EINTR) return result;
        // SIGINT goes out once; the loop then keeps waiting, so a child that ignores it still
        // meets the deadline.
        if (stop && *stop && !told) {
            told = true;
            kill(pid, SIGINT);
        }
        if (std::chrono::steady_clock::now() >= deadline) {
            result.timedOut = true;
            kill(pid, SIGKILL);
            // SIGKILL cannot be ignored, so this blocking wait ends and reaps the child, leaving
            // no zombie.
            waitpid(pid, &status, 0);
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    if (WIFEXITED(status))
        result.status = WEXITSTATUS(status);
    else if (WIFSIGNALED(status))
        result.signal = WTERMSIG(status);
    return result;
}

}  // namespace app
