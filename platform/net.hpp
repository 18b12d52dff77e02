// Stream sockets for the engine's network service. The program never opens a listening socket.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace plat {

// Socket error numbers as the network service reports them.
enum : int {
    kNetErrInterrupted = 10004,
    kNetErrBadHandle = 10009,
    kNetErrAccess = 10013,
    kNetErrFault = 10014,
    kNetErrInvalid = 10022,
    kNetErrTooManyOpen = 10024,
    kNetErrWouldBlock = 10035,
    kNetErrNotSocket = 10038,
    kNetErrConnAborted = 10053,
    kNetErrConnReset = 10054,
    kNetErrNoBuffers = 10055,
    kNetErrNotConnected = 10057,
    kNetErrTimedOut = 10060,
    kNetErrRefused = 10061,
    kNetErrHostUnreachable = 10065,
    kNetErrHostNotFound = 11001,
    kNetErrTryAgain = 11002,
    kNetErrNoRecovery = 11003,
    kNetErrNoData = 11004,
};

struct NetHost {
    std::string name;
    std::vector<std::string> aliases;
    std::vector<std::string> addresses; // dotted IPv4
};

// Resolves a host name or dotted address; false and the error number on failure.
bool net_resolve(const char* host, NetHost* out, int* error);
// Bytes sent (>= 0), or -1 with the error number (kNetErrWouldBlock when the socket cannot take more now).
int net_send(int sock, const void* data, int length, int* error);
// Bytes read, 0 at the end, -1 on error (or when nothing waits).
int net_recv(int sock, void* buffer, int length);
void net_shutdown_send(int sock);
void net_shutdown_both(int sock);
void net_close(int sock);

} // namespace plat
