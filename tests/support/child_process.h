#pragma once
// Starts a program of the build as a child process with its output (stdout and
// stderr) going to a log file. With unprivileged, a child started by root runs
// as the user "nobody", for whom file permissions hold.
#include <fcntl.h>
#include <sys/types.h>
#include <unistd.h>

#include <string>
#include <vector>

namespace testsupport {

// The child's pid (-1 when it could not be forked); the child ends with 127
// when the program cannot be run, 126 when it cannot drop its rights.
inline pid_t StartChild(std::vector<std::string> argv, const std::string& logPath, bool unprivileged = false) {
    std::vector<char*> args;
    for (auto& a : argv) args.push_back(a.data());
    args.push_back(nullptr);
    pid_t pid = fork();
    if (pid == 0) {
        int fd = open(logPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (fd >= 0) {
            dup2(fd, 1);
            dup2(fd, 2);
            close(fd);
        }
        if (unprivileged && geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(126);
        execv(args[0], args.data());
        _exit(127);
    }
    return pid;
}

}  // namespace testsupport
