/*
 * Finds a socket of this process by its port pair through Linux's /proc/self/fd and shuts it down,
 * leaving the descriptor open for its owner to close.
 */
#include "devservices/connection.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/stat.h>

#include <charconv>
#include <filesystem>
#include <string>

namespace devservices {
namespace {

// Ports are converted to host byte order. Other families, such as Unix sockets, give -1, which
// matches no real port.
int PortOf(const sockaddr_storage& addr) {
    if (addr.ss_family == AF_INET)
        return ntohs(reinterpret_cast<const sockaddr_in&>(addr).sin_port);
    if (addr.ss_family == AF_INET6)
        return ntohs(reinterpret_cast<const sockaddr_in6&>(addr).sin6_port);
    return -1;
}

}  // namespace

bool ShutDownConnection(int localPort, int peerPort) {
    // The server library does not hand its socket to the handler, so the socket is
    // found among this process's open descriptors by its two ports.
    std::error_code ec;
    // With the error_code overload, a folder that cannot be opened yields an empty loop and the
    // function returns false.
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd", ec)) {
        std::string name = entry.path().filename().string();
        int fd = -1;
        if (std::from_chars(name.data(), name.data() + name.size(), fd).ec != std::errc()) continue;
        struct stat st {};
        if (fstat(fd, &st) != 0 || !S_ISSOCK(st.st_mode)) continue;
        sockaddr_storage local{}, peer{};
        socklen_t localLen = sizeof local, peerLen = sizeof peer;
        // A listening socket shares the local port but has no peer, so getpeername fails and it is
        // skipped.
        if (getsockname(fd, reinterpret_cast<sockaddr*>(&local), &localLen) != 0 ||
            getpeername(fd, reinterpret_cast<sockaddr*>(&peer), &peerLen) != 0)
            continue;
        if (PortOf(local) == localPort && PortOf(peer) == peerPort) {
            return shutdown(fd, SHUT_RDWR) == 0;
        }
    }
    return false;
}

}  // namespace devservices
