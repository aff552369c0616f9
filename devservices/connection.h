#pragma once
// Ends a TCP connection of this process without an answer.

namespace devservices {

// Shuts down the socket whose local and peer ports are these (both directions):
// the peer sees the connection closed, and the server's own write then fails.
// False when no such socket is open.
bool ShutDownConnection(int localPort, int peerPort);

}  // namespace devservices
