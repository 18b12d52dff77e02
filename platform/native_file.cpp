/*
 * Replaces files whole and reads them up to a size limit, accepting regular files alone. A writer
 * takes a name from replace_temp_path, opens it with replace_open, writes to the descriptor and
 * passes it to replace_commit, which renames the result over the target. Until that rename the
 * target keeps its old content. replace_leftovers_remove clears temporary files that an
 * interrupted run left in a folder, so it needs the same suffix.
 */
#include "platform/native_file.hpp"

#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace plat {
namespace {

std::string folder_of(const std::string& path) {
    size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// The size test comes first: with a shorter s the subtraction would wrap round.
bool ends_with(std::string_view s, std::string_view tail) {
    return s.size() >= tail.size() && s.substr(s.size() - tail.size()) == tail;
}

// Opens for writing without following a link and without waiting for a reader of a pipe; only a regular file is
// kept open.
int open_regular_for_write(const std::string& path, unsigned mode) {
    int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, mode);
    if (fd < 0) return -1;
    struct stat st;
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        close(fd);
        // Set after close, which may change errno itself.
        errno = EINVAL;
        return -1;
    }
    return fd;
}

} // namespace

// "a/b.txt" with ".tmp" gives "a/.b.txt.tmp": in the target's own folder, as rename cannot cross
// file systems.
std::string replace_temp_path(const std::string& target, std::string_view suffix) {
    size_t slash = target.rfind('/');
    std::string dir = slash == std::string::npos ? std::string() : target.substr(0, slash + 1);
    std::string name = slash == std::string::npos ? target : target.substr(slash + 1);
    return dir + "." + name + std::string(suffix);
}

int replace_open(const std::string& temp, unsigned mode) {
    int fd = open_regular_for_write(temp, mode);
    if (fd < 0) {
        // Whatever stands there is a leftover of this very name: it goes, and the file is made anew.
        struct stat st;
        // lstat looks at a link itself and unlink removes the link, not what it points to; a
        // folder is left alone.
        if (lstat(temp.c_str(), &st) != 0 || S_ISDIR(st.st_mode) || unlink(temp.c_str()) != 0) return -1;
        fd = open_regular_for_write(temp, mode);
        if (fd < 0) return -1;
    }
    // A reused file keeps its old mode through the truncation.
    if (fchmod(fd, mode) != 0) {
        int err = errno;
        close(fd);
        errno = err;
        return -1;
    }
    return fd;
}

// Takes over fd and closes it in every case. The flush comes before the rename, so that after a
// crash the target's name does not stand for content that never reached the disk.
bool replace_commit(int fd, const std::string& temp, const std::string& target) {
    bool ok = fsync(fd) == 0;
    int err = errno;
    if (close(fd) != 0 && ok) {
        ok = false;
        err = errno;
    }
    if (ok && rename(temp.c_str(), target.c_str()) != 0) {
        ok = false;
        err = errno;
    }
    if (!ok) {
        unlink(temp.c_str());
        errno = err;
        return false;
    }
    // False from here still means the target has been replaced; only flushing its folder failed.
    return sync_folder(folder_of(target));
}

bool sync_folder(const std::string& dir) {
    int fd = open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    // Some file systems cannot flush a folder; the rename stands all the same there.
    bool ok = fsync(fd) == 0 || errno == EINVAL;
    int err = errno;
    close(fd);
    errno = err;
    return ok;
}

int replace_leftovers_remove(const std::string& dir, std::string_view suffix) {
    DIR* d = opendir(dir.empty() ? "." : dir.c_str());
    if (!d) return 0;
    int removed = 0;
    while (dirent* e = readdir(d)) {
        std::string_view name = e->d_name;
        // At least one character must stand between the dot and the suffix: with ".tmp", "..tmp"
        // is skipped and ".a.tmp" qualifies.
        if (name.size() <= suffix.size() + 1 || name[0] != '.' || !ends_with(name, suffix)) continue;
        struct stat st;
        if (fstatat(dirfd(d), e->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0) continue;
        if (!S_ISREG(st.st_mode) && !S_ISLNK(st.st_mode)) continue;
        if (unlinkat(dirfd(d), e->d_name, 0) == 0) removed++;
    }
    closedir(d);
    return removed;
}

int open_regular_file(const std::string& path) {
    // O_NONBLOCK keeps the open of a pipe from waiting for a writer.
    int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return -1;
    struct stat st;
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        close(fd);
        errno = EINVAL;
        return -1;
    }
    return fd;
}

// A longer file is cut at limit and still gives true: with 100000, full reads take 65536 and then
// 34464 bytes. After a failed read, out keeps what had arrived.
bool read_open_file(int fd, size_t limit, std::string* out) {
    out->clear();
    if (lseek(fd, 0, SEEK_SET) < 0) return false;
    char buf[1 << 16];
    while (out->size() < limit) {
        size_t want = limit - out->size() < sizeof(buf) ? limit - out->size() : sizeof(buf);
        ssize_t r = read(fd, buf, want);
        if (r < 0 && errno == EINTR) continue;
        if (r < 0) return false;
        if (r == 0) break;
        out->append(buf, static_cast<size_t>(r));
    }
    return true;
}

bool read_regular_file(const std::string& path, size_t limit, std::string* out) {
    out->clear();
    int fd = open_regular_file(path);
    if (fd < 0) return false;
    bool ok = read_open_file(fd, limit, out);
    close(fd);
    return ok;
}

} // namespace plat
