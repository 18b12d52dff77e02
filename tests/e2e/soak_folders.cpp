#include "soak_folders.hpp"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <fstream>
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

constexpr const char* kTestFolderNote = "soak_test_folder";

// A folder of this user's by that path, no link, opened; -1 otherwise.
int open_own_folder(const std::filesystem::path& path, struct stat* st) {
    const int fd = open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return -1;
    if (fstat(fd, st) == 0 && S_ISDIR(st->st_mode) && st->st_uid == geteuid()) return fd;
    close(fd);
    return -1;
}

// The test program's folder that a dead soak's places folder notes, removed while it is the folder noted (another
// made since under the same name stays); its name when it went.
std::string remove_noted_test_folder(const std::filesystem::path& temp, const std::filesystem::path& places) {
    static const std::regex kName("qxtest[A-Za-z0-9]{6}");
    std::ifstream note(places / kTestFolderNote);
    std::string name;
    unsigned long long dev = 0, ino = 0;
    if (!(note >> name >> dev >> ino) || !std::regex_match(name, kName)) return "";
    struct stat st {};
    const int fd = open_own_folder(temp / name, &st);
    if (fd < 0) return "";
    const bool same = st.st_dev == dev && st.st_ino == ino;
    close(fd);
    std::error_code gone;
    if (!same || std::filesystem::remove_all(temp / name, gone) == 0 || gone) return "";
    return name;
}

// A process id names a live process while a signal could be sent to it, whoever owns it. An id taken again by
// another process since keeps the folder until that one ends too: a leftover stays a while, never a live run's goes.
bool process_lives(pid_t pid) {
    return kill(pid, 0) == 0 || errno != ESRCH;
}

} // namespace

void note_test_folder(const std::string& places, const std::filesystem::path& folder) {
    std::error_code ec;
    const std::filesystem::path temp = std::filesystem::temp_directory_path(ec);
    if (ec || !std::filesystem::equivalent(folder.parent_path(), temp, ec)) return;
    struct stat st {};
    if (stat(folder.c_str(), &st) != 0) return;
    std::ofstream(std::filesystem::path(places) / kTestFolderNote)
        << folder.filename().string() << " " << st.st_dev << " " << st.st_ino << "\n";
}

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
        struct stat st {};
        const int fd = open_own_folder(entry.path(), &st);
        if (fd < 0) continue; // a link, a file or another user's folder by that name
        if (flock(fd, LOCK_EX | LOCK_NB) == 0) {
            const std::string test_folder = m[1] == "qxrun" ? remove_noted_test_folder(temp, entry.path()) : "";
            if (!test_folder.empty()) removed.push_back(test_folder);
            std::error_code gone;
            std::filesystem::remove_all(entry.path(), gone);
            if (!gone) removed.push_back(name);
        }
        close(fd);
    }
    return removed;
}
