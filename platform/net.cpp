/*
 * Looks up IPv4 host names and works on stream sockets the caller supplies, turning system error
 * codes into the kNetErr numbers. No state is kept between calls. Sending and receiving return at
 * once, so the caller must try again later when a socket is not ready.
 */
#include "platform/net.hpp"

#include <arpa/inet.h>
#include <errno.h>
#include <netdb.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>

namespace plat {
namespace {

int from_errno(int e) {
    switch (e) {
    case EINTR:
        return kNetErrInterrupted;
    case EBADF:
        return kNetErrBadHandle;
    case EACCES:
        return kNetErrAccess;
    case EFAULT:
        return kNetErrFault;
    case EMFILE:
        return kNetErrTooManyOpen;
    case EAGAIN:
        return kNetErrWouldBlock;
    case ENOTSOCK:
        return kNetErrNotSocket;
    case ECONNABORTED:
        return kNetErrConnAborted;
    // A send after the peer has closed fails with EPIPE; it is reported as 10054, just like a
    // reset.
    case ECONNRESET:
    case EPIPE:
        return kNetErrConnReset;
    case ENOBUFS:
        return kNetErrNoBuffers;
    case ENOTCONN:
        return kNetErrNotConnected;
    case ETIMEDOUT:
        return kNetErrTimedOut;
    case ECONNREFUSED:
        return kNetErrRefused;
    case EHOSTUNREACH:
        return kNetErrHostUnreachable;
    default:
        return kNetErrInvalid;
    }
}

int from_gai(int e) {
    switch (e) {
    case EAI_NONAME:
        return kNetErrHostNotFound;
    case EAI_AGAIN:
        return kNetErrTryAgain;
    case EAI_FAIL:
        return kNetErrNoRecovery;
    case EAI_NODATA:
        return kNetErrNoData;
    default:
        return kNetErrNoRecovery;
    }
}

} // namespace

bool net_resolve(const char* host, NetHost* out, int* error) {
    addrinfo hints{};
    hints.ai_family = AF_INET;
    // Without a socket type, getaddrinfo would list each address once per type.
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = AI_CANONNAME;
    addrinfo* list = nullptr;
    int r = getaddrinfo(host ? host : "", nullptr, &hints, &list);
    if (r != 0) {
        if (error) *error = from_gai(r);
        return false;
    }
    // Only the first entry carries the canonical name. `out` is first written here, so a failed
    // lookup leaves it unchanged.
    out->name = list->ai_canonname ? list->ai_canonname : (host ? host : "");
    out->aliases.clear();
    out->addresses.clear();
    for (addrinfo* a = list; a; a = a->ai_next) {
        char dotted[INET_ADDRSTRLEN];
        auto* sin = reinterpret_cast<sockaddr_in*>(a->ai_addr);
        if (!inet_ntop(AF_INET, &sin->sin_addr, dotted, sizeof(dotted))) continue;
        // Repeats are dropped while the resolver's order is kept.
        bool seen = false;
        for (const std::string& s : out->addresses) seen = seen || s == dotted;
        if (!seen) out->addresses.emplace_back(dotted);
    }
    freeaddrinfo(list);
    return true;
}

int net_send(int sock, const void* data, int length, int* error) {
    // Without MSG_NOSIGNAL, sending to a closed peer would raise SIGPIPE, which ends the process
    // by default. A send may be partial: if 300 of 1,000 bytes are taken, 300 is returned and the
    // caller still has 700 to send.
    ssize_t n = send(sock, data, static_cast<size_t>(length), MSG_NOSIGNAL | MSG_DONTWAIT);
    if (n < 0) {
        // The two codes are equal on Linux, so separate case labels in from_errno would not
        // compile.
        if (error) *error = from_errno(errno == EWOULDBLOCK ? EAGAIN : errno);
        return -1;
    }
    return static_cast<int>(n);
}

int net_recv(int sock, void* buffer, int length) {
    ssize_t n = recv(sock, buffer, static_cast<size_t>(length), MSG_DONTWAIT);
    return n < 0 ? -1 : static_cast<int>(n);
}

// The peer reads the end of the stream after the data already queued, while net_recv still works
// here.
void net_shutdown_send(int sock) {
    shutdown(sock, SHUT_WR);
}
// The descriptor stays open until net_close.
void net_shutdown_both(int sock) {
    shutdown(sock, SHUT_RDWR);
}
void net_close(int sock) {
    close(sock);
}

} // namespace plat
