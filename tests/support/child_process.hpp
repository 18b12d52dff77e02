// A program started by a test as a process of its own, which never outlives the test: it is stopped when the
// object goes (a failed assertion included), and the kernel ends it when the test process dies, however it dies.
#pragma once
#include <csignal>
#include <string>
#include <sys/types.h>
#include <vector>

struct ChildStart {
    std::string program;
    std::vector<std::string> args; // after the program's own name
    std::vector<std::string> env;  // the whole environment, "NAME=value"
    std::string cwd;               // empty: the test's
    std::string output;            // file that takes the standard output and error streams; empty: the test's
    int pass_fd = -1;              // a descriptor the program gets as descriptor 3 (a pipe it writes to)
    int stop_signal = SIGKILL;     // sent to end it early (a display server cleans up on SIGTERM)
    int death_signal = SIGKILL;    // what the kernel sends it when the test process dies
};

class ChildProcess {
public:
    ChildProcess() = default;
    ~ChildProcess() { stop(); }
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    // False with the reason when it cannot be started; a program that cannot be run ends at once with code 127.
    bool start(const ChildStart& how, std::string* error);
    pid_t pid() const { return pid_; }
    // Still running (an ended one is reaped here).
    bool running();
    // Waits up to `seconds` for the end; false when it still runs.
    bool wait_end(double seconds);
    // After the end: its exit code, or -1 when a signal ended it.
    int exit_code() const;
    // "exit code 3", "ended by signal 11", "still running".
    std::string describe_end() const;
    // Sends the stop signal to its process group, waits up to `grace` seconds, then kills the group; reaps it.
    void stop(double grace = 5);

private:
    pid_t pid_ = -1;
    int stop_signal_ = SIGKILL;
    bool ended_ = false;
    int status_ = 0;
};

// The test's environment without the named variables, for a child's own.
std::vector<std::string> environment_without(const std::vector<std::string>& names);
