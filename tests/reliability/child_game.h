#pragma once
// The game program as a child process: started with arguments, its output
// going to a log file, killed or waited for; and the stored player record of a
// data folder read the way the operator's save tool reads it.
#include <fcntl.h>
#include <signal.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/io/json.h"
#include "game/data/save_tool.h"
#include "tests/support/child_process.h"
#include "tests/support/test_world.h"

namespace reliability {

class ChildGame {
public:
    // Starts GAME_BINARY with args; stdout and stderr go to logPath. With
    // unprivileged, a child started by root runs as the user "nobody", for
    // whom file permissions hold.
    ChildGame(const std::vector<std::string>& args, const std::string& logPath, bool unprivileged = false) {
        std::vector<std::string> all{GAME_BINARY};
        all.insert(all.end(), args.begin(), args.end());
        pid_ = testsupport::StartChild(std::move(all), logPath, unprivileged);
    }
    ~ChildGame() {
        if (started() && !reaped_) Kill();
    }
    ChildGame(const ChildGame&) = delete;
    ChildGame& operator=(const ChildGame&) = delete;

    bool started() const { return pid_ > 0; }
    pid_t pid() const { return pid_; }
    // Sends SIGKILL and reaps the child; true when the kill ended it (it was
    // still running).
    bool Kill() {
        if (!started() || reaped_) return false;
        kill(pid_, SIGKILL);
        int status = 0;
        waitpid(pid_, &status, 0);
        reaped_ = true;
        return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
    }
    // Waits for the exit; the exit status, or -1 when a signal ended it.
    int Wait() {
        if (!started() || reaped_) return -1;
        int status = 0;
        waitpid(pid_, &status, 0);
        reaped_ = true;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    // True while the child has not exited.
    bool Running() {
        if (!started() || reaped_) return false;
        int status = 0;
        if (waitpid(pid_, &status, WNOHANG) == 0) return true;
        reaped_ = true;
        exitStatus_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        return false;
    }
    int exitStatus() const { return exitStatus_; }
    // Resident memory of the running child in kB (0 once it is gone).
    long RssKb() const {
        std::ifstream in("/proc/" + std::to_string(pid_) + "/status");
        std::string line;
        while (std::getline(in, line))
            if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
        return 0;
    }

private:
    pid_t pid_ = -1;
    bool reaped_ = false;
    int exitStatus_ = -1;
};

// The fields of a stored player record that must never go back.
struct StoredProgress {
    bool present = false;  // a player record is stored
    int GameLevel = 0;
    int Level = 0;
    int videoNum = 0;
    int64_t Money = 0;
    // Seconds played in all: it only grows, and a record of an earlier moment
    // shows as less of it.
    double TotalOnlineTime = 0;
};

// Reads the stored records of dataDir with the operator's save tool (`game
// save show --data-dir`); nothing (with the tool's message) when a stored
// record does not load.
inline std::optional<StoredProgress> LoadStored(const std::string& dataDir, std::string* error) {
    std::ostringstream out, err;
    int status = game::SaveTool::Run({"save", "show", "--data-dir", dataDir}, out, err);
    if (status != 0) {
        if (error) *error = err.str();
        return std::nullopt;
    }
    std::optional<engine::json::Json> doc = engine::json::Parse(out.str(), error);
    if (!doc) return std::nullopt;
    StoredProgress p;
    const engine::json::Json& player = (*doc)["Player_tovk"];
    if (player.is_null()) return p;
    p.present = true;
    p.GameLevel = player.value("GameLevel", 0);
    p.Level = player.value("Level", 0);
    p.videoNum = player.value("videoNum", 0);
    p.Money = player.value("Money", int64_t{0});
    p.TotalOnlineTime = player.value("TotalOnlineTime", 0.0);
    return p;
}

using testsupport::ReadText;

}  // namespace reliability
