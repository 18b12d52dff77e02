#include "soak_folders.hpp"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <regex>
#include <system_error>

std::string soak_folder_stem(const char* kind) {
    return std::string(kind) + "-soak" + std::to_string(getpid()) + "-";
}

SoakFolderLock::SoakFolderLock(const std::string& folder)
    : fd_(open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {
    if (fd_ >= 0) flock(fd_, LOCK_EX);
}

SoakFolderLock::~SoakFolderLock() {
    if (fd_ >= 0) close(fd_);
}

namespace {

// A process id names a live process while a signal could be sent to it, whoever owns it. An id taken again by
// another process since keeps the folder until that one ends too: a leftover stays a while, never a live run's goes.
bool process_lives(pid_t pid) {
    return kill(pid, 0) == 0 || errno != ESRCH;
}

} // namespace

std::vector<std::string> remove_soak_leftovers(const std::filesystem::path& temp) {
    // The six characters mkdtemp puts at the end.
    static const std::regex kName("(qxrun|qxgame)-soak([1-9][0-9]{0,9})-[A-Za-z0-9]{6}");
    std::vector<std::string> removed;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(temp, ec)) {
        const std::string name = entry.path().filename().string();
        std::smatch m;
        if (!std::regex_match(name, m, kName)) continue;
        const long long pid = std::stoll(m[2].str());
        if (pid > INT32_MAX || process_lives(static_cast<pid_t>(pid))) continue;
        const int fd = open(entry.path().c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (fd < 0) continue; // a link or a file by that name
        struct stat st {};
        const bool ours = fstat(fd, &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == geteuid();
        if (ours && flock(fd, LOCK_EX | LOCK_NB) == 0) {
            std::error_code gone;
            std::filesystem::remove_all(entry.path(), gone);
            if (!gone) removed.push_back(name);
        }
        close(fd);
    }
    return removed;
}
