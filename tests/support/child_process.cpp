/*
 * Starts a program in a process group of its own, polls for its end and stops the whole group.
 * start() forks and remembers the child, running() collects its status without blocking, and
 * wait_end() and stop() build on that. exit_code() and describe_end() only read the stored status,
 * so an end shows there once one of those three has noticed it.
 */
#include "child_process.hpp"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

extern char** environ;

namespace {

// The monotonic clock keeps timeouts right when the system time is changed.
double now_seconds() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

// The pointers lead into the caller's strings, which must stay unchanged until execve; the closing
// null is the end mark it requires.
std::vector<char*> pointers(std::vector<std::string>& words) {
    std::vector<char*> p;
    for (std::string& w : words) p.push_back(w.data());
    p.push_back(nullptr);
    return p;
}

} // namespace

bool ChildProcess::start(const ChildStart& how, std::string* error) {
    stop();
    // Everything the child needs is made before the fork: between fork and exec only plain system calls are safe
    // in a process that has threads.
    std::vector<std::string> argv_words = {how.program};
    argv_words.insert(argv_words.end(), how.args.begin(), how.args.end());
    std::vector<std::string> env_words = how.env;
    std::vector<char*> argv = pointers(argv_words), envp = pointers(env_words);
    int out = -1;
    if (!how.output.empty()) {
        out = open(how.output.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        if (out < 0) {
            *error = "cannot write " + how.output + ": " + std::strerror(errno);
            return false;
        }
    }
    const pid_t parent = getpid();
    pid_t pid = fork();
    if (pid < 0) {
        *error = std::string("fork failed: ") + std::strerror(errno);
        if (out >= 0) close(out);
        return false;
    }
    if (pid == 0) {
        prctl(PR_SET_PDEATHSIG, how.death_signal);
        if (getppid() != parent) _exit(126); // the test died before the death signal was armed
        setpgid(0, 0);
        if (out >= 0 && (dup2(out, 1) < 0 || dup2(out, 2) < 0)) _exit(126);
        if (how.pass_fd >= 0) {
            // dup2 onto the same number does nothing and would leave a close-on-exec flag set, so
            // the flag is cleared by hand.
            if (how.pass_fd == 3) {
                fcntl(3, F_SETFD, 0);
            } else if (dup2(how.pass_fd, 3) < 0) {
                _exit(126);
            }
        }
        if (!how.cwd.empty() && chdir(how.cwd.c_str()) != 0) _exit(126);
        execve(how.program.c_str(), argv.data(), envp.data());
        // Reached only when execve fails. _exit keeps the child from running the test's exit
        // handlers or flushing its copied buffers.
        _exit(127);
    }
    if (out >= 0) close(out);
    setpgid(pid, pid); // also here, so that the group exists whichever of the two runs first
    pid_ = pid;
    stop_signal_ = how.stop_signal;
    ended_ = false;
    status_ = 0;
    return true;
}

bool ChildProcess::running() {
    if (pid_ < 0 || ended_) return false;
    int status = 0;
    pid_t r = waitpid(pid_, &status, WNOHANG);
    // ECHILD means there is no child left to wait for; it counts as ended with status 0, or
    // wait_end() would poll until its timeout.
    if (r == pid_ || (r < 0 && errno == ECHILD)) {
        ended_ = true;
        status_ = r == pid_ ? status : 0;
    }
    return !ended_;
}

bool ChildProcess::wait_end(double seconds) {
    const double until = now_seconds() + seconds;
    while (running()) {
        if (now_seconds() >= until) return false;
        usleep(10000);
    }
    return true;
}

int ChildProcess::exit_code() const {
    return ended_ && WIFEXITED(status_) ? WEXITSTATUS(status_) : -1;
}

std::string ChildProcess::describe_end() const {
    if (pid_ < 0) return "not started";
    if (!ended_) return "still running";
    if (WIFEXITED(status_)) return "exit code " + std::to_string(WEXITSTATUS(status_));
    if (WIFSIGNALED(status_)) return "ended by signal " + std::to_string(WTERMSIG(status_));
    return "ended";
}

// The negative pid addresses the group, so the child's own children in it get the signal too.
// SIGKILL cannot be caught, which is why the last waitpid may block.
void ChildProcess::stop(double grace) {
    if (pid_ < 0 || !running()) return;
    kill(-pid_, stop_signal_);
    if (wait_end(grace)) return;
    kill(-pid_, SIGKILL);
    int status = 0;
    if (waitpid(pid_, &status, 0) == pid_) status_ = status;
    ended_ = true;
}

std::vector<std::string> environment_without(const std::vector<std::string>& names) {
    std::vector<std::string> env;
    for (char** e = environ; e && *e; ++e) {
        std::string var = *e;
        // Whole names are compared: dropping PATH keeps PATHEXT.
        std::string name = var.substr(0, var.find('='));
        bool drop = false;
        for (const std::string& n : names) drop = drop || n == name;
        if (!drop) env.push_back(var);
    }
    return env;
}
