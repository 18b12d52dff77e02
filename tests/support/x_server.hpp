// A virtual X server of the test's own: Xvfb on a display number it finds free itself, open only to clients that
// hold the cookie written for it, stopped (and its lock and socket removed) when the object goes or the test dies.
#pragma once
#include <string>

#include "child_process.hpp"

class XServer {
public:
    // Starts the server with a 1920 x 1200 screen (a 16:10 desktop, as large as the largest dialog's window needs);
    // the cookie and the server's messages go into `folder`. Waits (bounded) until it takes connections. False with
    // the reason.
    bool start(const std::string& folder, std::string* error);
    const std::string& display() const { return display_; } // ":3"
    const std::string& auth_file() const { return auth_; }
    pid_t pid() const { return process_.pid(); }
    // The lock file the running server holds.
    std::string lock_file() const;
    // The last lines of the server's own messages, for a failure.
    std::string messages() const;
    void stop() { process_.stop(); }

private:
    ChildProcess process_;
    std::string display_, auth_, log_;
};

// The program's full path on PATH, or empty.
std::string program_on_path(const std::string& name);
// The last `count` lines of a text file.
std::string last_lines(const std::string& file, int count);
