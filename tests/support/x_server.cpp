/*
 * Runs an Xvfb process for a test and learns from it which display it took. XServer::start writes
 * the authority file, hands the child the write end of a pipe and waits on the read end for the
 * display number. It sets auth_ and log_ before the launch and display_ only at the end, so
 * messages can serve a failed start, while lock_file needs one that succeeded.
 */
#include "x_server.hpp"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <fcntl.h>
#include <fstream>
#include <poll.h>
#include <sys/random.h>
#include <unistd.h>

namespace {

constexpr int kStartSeconds = 30;

// An authority file with one cookie that serves any display of this machine: the display number is not known
// before the server has chosen it.
bool write_cookie(const std::string& path, std::string* error) {
    unsigned char cookie[16];
    if (getrandom(cookie, sizeof(cookie), 0) != static_cast<ssize_t>(sizeof(cookie))) {
        *error = "no random bytes for the server's cookie";
        return false;
    }
    std::string bytes;
    // Each field is a two-byte length, high byte first, and then the data: the 18-byte name is
    // preceded by 00 12.
    auto field = [&](const void* data, size_t n) {
        bytes += static_cast<char>(n >> 8);
        bytes += static_cast<char>(n & 0xFF);
        bytes.append(static_cast<const char*>(data), n);
    };
    bytes += "\xFF\xFF"; // any address family
    field("", 0);        // any address
    field("", 0);        // any display number
    field("MIT-MAGIC-COOKIE-1", 18);
    field(cookie, sizeof(cookie));
    // Whoever can read the cookie can connect, so the file is created for its owner alone. A short
    // write counts as a failure.
    int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    bool ok = fd >= 0 && write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
    if (fd >= 0) close(fd);
    if (!ok) *error = "cannot write " + path;
    return ok;
}

} // namespace

std::string program_on_path(const std::string& name) {
    const char* path = std::getenv("PATH");
    std::string dirs = path ? path : "/usr/bin:/bin";
    size_t at = 0;
    // An empty entry is skipped, not read as the current folder: "/a::/b" tries only /a and /b.
    while (at <= dirs.size()) {
        size_t end = dirs.find(':', at);
        if (end == std::string::npos) end = dirs.size();
        std::string candidate = dirs.substr(at, end - at) + "/" + name;
        if (end > at && access(candidate.c_str(), X_OK) == 0) return candidate;
        at = end + 1;
    }
    return {};
}

std::string last_lines(const std::string& file, int count) {
    std::ifstream in(file, std::ios::binary);
    // Holds no more than `count` lines while reading, so a long log costs little memory. An
    // unreadable file gives an empty text.
    std::deque<std::string> lines;
    for (std::string l; std::getline(in, l);) {
        lines.push_back(l);
        if (static_cast<int>(lines.size()) > count) lines.pop_front();
    }
    std::string out;
    for (const std::string& l : lines) out += "    " + l + "\n";
    return out;
}

bool XServer::start(const std::string& folder, std::string* error) {
    std::string xvfb = program_on_path("Xvfb");
    if (xvfb.empty()) {
        *error = "Xvfb is not installed (scripts/setup installs it)";
        return false;
    }
    auth_ = folder + "/xauthority";
    log_ = folder + "/xvfb.txt";
    if (!write_cookie(auth_, error)) return false;
    int ends[2];
    if (pipe2(ends, O_CLOEXEC) != 0) {
        *error = std::string("no pipe: ") + std::strerror(errno);
        return false;
    }
    ChildStart how;
    how.program = xvfb;
    // The server writes the display number it took to descriptor 3 once it takes connections.
    how.args = {"-displayfd", "3", "-screen", "0", "1920x1200x24", "-nolisten", "tcp", "-noreset", "-auth", auth_};
    how.env = environment_without({});
    how.output = log_;
    how.pass_fd = ends[1];
    how.stop_signal = SIGTERM; // then it removes its lock file and socket
    how.death_signal = SIGTERM;
    bool started = process_.start(how, error);
    // The parent's copy of the write end must go, or the read below would not see end of file when
    // the server dies and the loop would wait its full time.
    close(ends[1]);
    if (!started) {
        close(ends[0]);
        return false;
    }
    std::string number;
    pollfd p{ends[0], POLLIN, 0};
    // At most 300 polls of 100 ms. The number may arrive in pieces, so only the newline ends the
    // wait early with success.
    for (int waited = 0; waited < kStartSeconds * 10 && number.find('\n') == std::string::npos; ++waited) {
        if (poll(&p, 1, 100) <= 0) continue;
        char buf[32];
        ssize_t n = read(ends[0], buf, sizeof(buf));
        if (n <= 0) break; // the server ended
        number.append(buf, static_cast<size_t>(n));
    }
    close(ends[0]);
    // Digits without their newline may be cut short, so they count as no display.
    if (number.find('\n') == std::string::npos) {
        process_.stop();
        *error = "Xvfb took no display within " + std::to_string(kStartSeconds) + " s (" + process_.describe_end() +
                 "); its messages:\n" + messages();
        return false;
    }
    display_ = ":" + number.substr(0, number.find('\n'));
    return true;
}

std::string XServer::lock_file() const {
    // Display ":3" gives /tmp/.X3-lock. An empty display_ makes substr throw.
    return "/tmp/.X" + display_.substr(1) + "-lock";
}

std::string XServer::messages() const {
    return last_lines(log_, 20);
}
