/*
 * Windows-style file calls over POSIX. A CP932 game path goes through native_path, which finds the
 * name on disk whatever its ASCII case, and the result goes to the system call. A failed call
 * turns errno into a Windows number, kept per thread for last_error, and returns false, -1 or an
 * empty string. File holds one descriptor at a time: either the named file itself, or a temporary
 * file that takes the target's place only when commit succeeds.
 */
#include "platform/fs.hpp"
#include "platform/fs_test.hpp"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/native_file.hpp"
#include "platform/text.hpp"

namespace plat {
namespace {

// Each thread has its own number. Success does not reset it, so it means something only right
// after a call that reported failure.
thread_local uint32_t error_code = 0;

// The result is false by design, so that a caller can record the error and leave in one statement.
bool fail(int err) {
    error_code = error_from_errno(err);
    return false;
}

// As on Windows, a missing folder on the way is "path not found", a missing last component "file not found".
bool fail_open(const std::string& path, int err) {
    // For a missing "SAV/A.DAT" the folder "SAV" is examined: if that fails the answer is 3,
    // otherwise ENOENT maps to 2. A slash at position 0 is skipped because the root itself cannot
    // be missing.
    if (err == ENOENT) {
        size_t slash = path.rfind('/');
        if (slash != std::string::npos && slash > 0) {
            struct stat st;
            if (stat(path.substr(0, slash).c_str(), &st) != 0) {
                error_code = kErrPathNotFound;
                return false;
            }
        }
    }
    return fail(err);
}

// An empty dir means the current folder and must not gain a leading slash, which would make the
// path absolute.
std::string join(const std::string& dir, const std::string& name) {
    if (dir.empty()) return name;
    if (dir == "/") return "/" + name;
    return dir + "/" + name;
}

FileTime to_filetime(const timespec& ts) {
    return filetime_from_unix_ns(static_cast<int64_t>(ts.tv_sec) * 1000000000LL + ts.tv_nsec);
}

timespec to_timespec(FileTime ft) {
    int64_t ns = filetime_to_unix_ns(ft);
    timespec ts;
    ts.tv_sec = static_cast<time_t>(ns / 1000000000LL);
    ts.tv_nsec = static_cast<long>(ns % 1000000000LL);
    // Division truncates toward zero, so times before 1970 can leave a negative remainder, which
    // timespec does not allow. For ns = -1 the parts are 0 and -1, corrected here to -1 s and
    // 999999999 ns.
    if (ts.tv_nsec < 0) {
        ts.tv_nsec += 1000000000L;
        ts.tv_sec -= 1;
    }
    return ts;
}

} // namespace

std::string find_folded(const std::string& dir, const std::string& name) {
    DIR* d = opendir(dir.empty() ? "." : dir.c_str());
    if (!d) return {};
    std::string found;
    while (dirent* e = readdir(d)) {
        // The scan goes on after a match in another case, since the exact name may come later.
        // Without an exact name the last match in directory order wins.
        if (strcasecmp(e->d_name, name.c_str()) == 0) {
            found = e->d_name;
            if (found == name) break;
        }
    }
    closedir(d);
    return found;
}

uint32_t last_error() {
    return error_code;
}
void set_last_error(uint32_t code) {
    error_code = code;
}

// Several errno values share one Windows number, so the mapping cannot be reversed. Anything
// unlisted becomes access denied; that includes EBADF, which the File methods report when nothing
// is open.
uint32_t error_from_errno(int err) {
    switch (err) {
    case 0:
        return kErrNone;
    case ENOENT:
        return kErrFileNotFound;
    case ENOTDIR:
        return kErrPathNotFound;
    case EACCES:
    case EPERM:
    case EISDIR:
    case EROFS:
        return kErrAccessDenied;
    case EMFILE:
    case ENFILE:
        return kErrTooManyOpenFiles;
    case ENOMEM:
        return kErrNotEnoughMemory;
    case EBUSY:
    case ETXTBSY:
    case EWOULDBLOCK:
        return kErrSharingViolation;
    case EEXIST:
        return kErrAlreadyExists;
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
        return kErrDiskFull;
    case ENAMETOOLONG:
        return kErrFilenameTooLong;
    case ENOTEMPTY:
        return kErrDirNotEmpty;
    case EINVAL:
        return kErrInvalidParameter;
    case ENOTSUP:
        return kErrNotSupported;
    case EIO:
        return kErrWriteFault;
    default:
        return kErrAccessDenied;
    }
}

const char* error_text(uint32_t code) {
    switch (code) {
    case kErrNone:
        return "この操作を正しく終了しました。";
    case kErrFileNotFound:
        return "指定されたファイルが見つかりません。";
    case kErrPathNotFound:
        return "指定されたパスが見つかりません。";
    case kErrTooManyOpenFiles:
        return "開いているファイルが多すぎます。";
    case kErrAccessDenied:
        return "アクセスが拒否されました。";
    case kErrNotEnoughMemory:
        return "この操作に必要なメモリが足りません。";
    case kErrWriteFault:
        return "書き込みに失敗しました。";
    case kErrReadFault:
        return "読み込みに失敗しました。";
    case kErrSharingViolation:
        return "別の処理がこのファイルを使っているため、開けません。";
    case kErrNotSupported:
        return "この操作には対応していません。";
    case kErrFileExists:
        return "このファイルは既にあります。";
    case kErrInvalidParameter:
        return "引数が正しくありません。";
    case kErrDiskFull:
        return "ディスクに空きがありません。";
    case kErrInvalidName:
        return "ファイル名、フォルダ名、またはボリュームラベルの形式が正しくありません。";
    case kErrDirNotEmpty:
        return "フォルダが空ではありません。";
    case kErrAlreadyExists:
        return "既にあるファイルは作成できません。";
    case kErrFilenameTooLong:
        return "ファイル名または拡張子が長すぎます。";
    default:
        return nullptr;
    }
}

std::string native_path(std::string_view game_path) {
    std::string utf8 = cp932_to_utf8(game_path);
    // Slashes are replaced only after the conversion to UTF-8. In CP932 the byte 0x5C can also be
    // the second half of a character, as in "ソ" (83 5C), and replacing it there would split the
    // character.
    for (char& c : utf8)
        if (c == '\\') c = '/';
    std::string out = !utf8.empty() && utf8[0] == '/' ? "/" : "";
    size_t pos = 0;
    bool missing = false; // once a component is missing, the rest cannot exist either
    // After the last component pos becomes size + 1, which ends the loop; an empty path takes one
    // empty turn.
    while (pos <= utf8.size()) {
        size_t end = utf8.find('/', pos);
        if (end == std::string::npos) end = utf8.size();
        std::string part = utf8.substr(pos, end - pos);
        pos = end + 1;
        // Doubled and trailing slashes vanish here: "SAV//A/" gives "SAV/A".
        if (part.empty()) continue;
        std::string candidate = join(out, part);
        if (!missing && part != "." && part != "..") {
            struct stat st;
            // The name as given is tried first, which spares a folder scan and lets an exact match
            // win. lstat also accepts a symbolic link whose target is gone. With a folder "SAV" on
            // disk, "sav\new.sav" becomes "SAV" by the scan, then "SAV/new.sav", its last part
            // kept as given if nothing matches.
            if (lstat(candidate.c_str(), &st) != 0) {
                std::string folded = find_folded(out, part);
                if (folded.empty())
                    missing = true;
                else
                    candidate = join(out, folded);
            }
        }
        out = candidate;
    }
    if (out.empty() && !utf8.empty()) out.push_back('.'); // assigning "." here draws a false warning from GCC 12
    return out;
}

bool path_exists(std::string_view game_path) {
    struct stat st;
    if (stat(native_path(game_path).c_str(), &st) != 0) return fail(errno);
    return true;
}

// A path that exists but is no folder also returns false, and then the error number is left
// untouched.
bool path_is_dir(std::string_view game_path) {
    struct stat st;
    if (stat(native_path(game_path).c_str(), &st) != 0) return fail(errno);
    return S_ISDIR(st.st_mode);
}

bool make_dir(std::string_view game_path) {
    if (mkdir(native_path(game_path).c_str(), 0777) != 0) return fail(errno);
    return true;
}

bool remove_file(std::string_view game_path) {
    if (unlink(native_path(game_path).c_str()) != 0) return fail(errno);
    return true;
}

bool rename_file(std::string_view from, std::string_view to) {
    std::string a = native_path(from), b = native_path(to);
    // The kernel checks for the new name and renames in one step, so no file can appear in
    // between. An existing name gives EEXIST, hence kErrAlreadyExists.
    if (renameat2(AT_FDCWD, a.c_str(), AT_FDCWD, b.c_str(), RENAME_NOREPLACE) == 0) return true;
    // Only these two values mean that the flag or the call is unsupported. The fallback keeps the
    // no-replace rule because link also fails with EEXIST when the new name is taken.
    if (errno != EINVAL && errno != ENOSYS) return fail(errno);
    // A file system without the no-replace rename: a second name, then the first one goes.
    if (link(a.c_str(), b.c_str()) != 0) return fail(errno);
    unlink(a.c_str());
    return true;
}

bool file_size(std::string_view game_path, uint64_t* size) {
    struct stat st;
    if (stat(native_path(game_path).c_str(), &st) != 0) return fail(errno);
    *size = static_cast<uint64_t>(st.st_size);
    return true;
}

std::string current_dir() {
    char buf[kPathLimit];
    if (!getcwd(buf, sizeof(buf))) {
        fail(errno);
        return {};
    }
    return utf8_to_cp932(buf);
}

bool set_current_dir(std::string_view game_path) {
    if (chdir(native_path(game_path).c_str()) != 0) return fail(errno);
    return true;
}

namespace {
std::string module_override;
} // namespace

void module_path_override(std::string_view cp932_path) {
    module_override = std::string(cp932_path);
}

std::string module_path() {
    if (!module_override.empty()) return module_override;
    char buf[kPathLimit];
    // readlink adds no terminator, so one byte is held back for the zero written at buf[n].
    ssize_t n = readlink("/proc/self/exe", buf, sizeof(buf) - 1);
    if (n < 0) {
        fail(errno);
        return {};
    }
    buf[n] = 0;
    return utf8_to_cp932(buf);
}

bool File::open_read(std::string_view game_path) {
    // Closing first drops any uncommitted replacement. The members are set only on success, so a
    // failed open leaves the object closed.
    close();
    std::string p = native_path(game_path);
    int fd = ::open(p.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return fail_open(p, errno);
    struct stat st;
    // POSIX lets a folder be opened for reading, so it has to be turned away after the open.
    if (fstat(fd, &st) != 0 || S_ISDIR(st.st_mode)) {
        ::close(fd);
        return fail(EACCES); // as on Windows: a folder is not a file
    }
    fd_ = fd;
    path_ = p;
    return true;
}

bool File::create_replace(std::string_view game_path) {
    close();
    std::string target = native_path(game_path);
    struct stat st;
    if (stat(target.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) return fail(EACCES);
    // Keep the old file's permissions where there is one; otherwise the usual ones for a new file.
    mode_t mode = 0666;
    if (stat(target.c_str(), &st) == 0) {
        mode = st.st_mode & 07777;
    } else {
        // The mask can only be read by setting it, so it is put back at once. A mask of 022 turns
        // 0666 into 0644.
        mode_t mask = umask(0);
        umask(mask);
        mode &= ~mask;
    }
    std::string tmp = replace_temp_path(target, kReplaceSuffix);
    int fd = replace_open(tmp, mode);
    // The error is worked out from the target's path, the one the caller knows, not from the
    // temporary name.
    if (fd < 0) return fail_open(target, errno);
    fd_ = fd;
    path_ = tmp;
    // A non-empty target_ marks the object as replacing: commit requires it, and close then
    // deletes path_.
    target_ = target;
    return true;
}

int remove_unfinished_replacements(std::string_view game_folder) {
    return replace_leftovers_remove(native_path(game_folder), kReplaceSuffix);
}

bool File::open_append(std::string_view game_path) {
    close();
    std::string p = native_path(game_path);
    // With O_APPEND the system puts each write at the current end of the file, even after a seek.
    int fd = ::open(p.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0666);
    if (fd < 0) return fail_open(p, errno);
    fd_ = fd;
    path_ = p;
    return true;
}

bool File::create_always(std::string_view game_path) {
    close();
    std::string p = native_path(game_path);
    // O_TRUNC discards the old contents at the open, before any write; create_replace keeps them
    // until commit.
    int fd = ::open(p.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0) return fail_open(p, errno);
    fd_ = fd;
    path_ = p;
    return true;
}

int64_t File::read(void* buf, size_t n) {
    if (fd_ < 0) return fail(EBADF), -1;
    size_t done = 0;
    // A single read may return fewer bytes than asked, so it repeats until n bytes or the end of
    // the file. A result below n therefore means the end was reached. An error part-way gives -1,
    // and the count so far is lost.
    while (done < n) {
        ssize_t r = ::read(fd_, static_cast<char*>(buf) + done, n - done);
        if (r < 0) {
            if (errno == EINTR) continue;
            fail(errno);
            return -1;
        }
        if (r == 0) break;
        done += static_cast<size_t>(r);
    }
    return static_cast<int64_t>(done);
}

bool File::write(const void* buf, size_t n) {
    if (fd_ < 0) return fail(EBADF);
    size_t done = 0;
    // Short writes are continued from where they stopped. On failure some of the bytes may already
    // be in the file.
    while (done < n) {
        ssize_t r = ::write(fd_, static_cast<const char*>(buf) + done, n - done);
        if (r < 0) {
            if (errno == EINTR) continue;
            return fail(errno);
        }
        done += static_cast<size_t>(r);
    }
    return true;
}

bool File::seek(uint64_t pos) {
    if (fd_ < 0) return fail(EBADF);
    if (lseek(fd_, static_cast<off_t>(pos), SEEK_SET) < 0) return fail(errno);
    return true;
}

uint64_t File::tell() const {
    if (fd_ < 0) return 0;
    off_t p = lseek(fd_, 0, SEEK_CUR);
    return p < 0 ? 0 : static_cast<uint64_t>(p);
}

uint64_t File::size() const {
    struct stat st;
    if (fd_ < 0 || fstat(fd_, &st) != 0) return 0;
    return static_cast<uint64_t>(st.st_size);
}

bool File::flush() {
    if (fd_ < 0) return fail(EBADF);
    return true; // writes go straight to the system; commit() makes them durable
}

bool File::times(FileTimes* out) const {
    struct stat st;
    if (fd_ < 0 || fstat(fd_, &st) != 0) return fail(fd_ < 0 ? EBADF : errno);
    out->last_access = to_filetime(st.st_atim);
    out->last_write = to_filetime(st.st_mtim);
    // struct stat has no creation time, so the earlier of last write and last status change stands
    // in. A file whose write time was set back reports that older time, and creation is never
    // later than last write.
    out->creation = out->last_write < to_filetime(st.st_ctim) ? out->last_write : to_filetime(st.st_ctim);
    return true;
}

bool File::set_times(const FileTimes& t) {
    if (fd_ < 0) return fail(EBADF);
    // futimens expects the access time first, then the write time.
    timespec ts[2] = {to_timespec(t.last_access), to_timespec(t.last_write)};
    if (futimens(fd_, ts) != 0) return fail(errno);
    return true;
}

bool File::commit() {
    if (fd_ < 0 || target_.empty()) return fail(EBADF);
    int fd = fd_;
    // The descriptor is given up before the commit, so a later close neither closes it again nor
    // deletes the file.
    fd_ = -1;
    bool ok = replace_commit(fd, path_, target_);
    // errno is saved before the string assignments below, which could change it.
    int err = errno;
    path_ = ok ? target_ : std::string();
    target_.clear();
    return ok ? true : fail(err);
}

void File::close() {
    if (fd_ >= 0) {
        ::close(fd_);
        fd_ = -1;
        // Reached only with an open descriptor, so a committed file is not deleted. Calling close
        // again does nothing.
        if (!target_.empty()) unlink(path_.c_str()); // an uncommitted replacement
    }
    target_.clear();
    path_.clear();
}

} // namespace plat
