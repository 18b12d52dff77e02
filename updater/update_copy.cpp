#include "updater/update_copy.hpp"

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <iterator>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "platform/dialog/dialog.hpp"
#include "platform/fs.hpp"
#include "platform/msgbox.hpp"
#include "platform/native_file.hpp"
#include "platform/text.hpp"
#include "updater/update_copy_test.hpp"
#include "updater/update_path.hpp"
#include "updater/update_shown.hpp"

namespace {

using plat::dlg::Ctl;
using plat::dlg::ctl;

constexpr int kIdStatus = 1009;
constexpr int kIdStep = 1010;
constexpr int kTimerMs = 60;

const char* const kCopyCaption = "ファイルコピー失敗";
const char* const kCopyFailed = "%s -> %sのファイルコピーができません。";
const char* const kRefusedOutside = "%sはゲームのフォルダの外を指すので、コピーしません。";
const char* const kRefusedLong = "%sは名前が長すぎるので、コピーしません。";
const char* const kRefusedNotFile = "%sはファイルではないので、コピーしません。";
const char* const kStatus = "インストール元　%s\nインストール先　%s\n";

// The temporary file of a copy: ".<name>.qxupdate" beside the target, one name per target.
constexpr std::string_view kTempSuffix = ".qxupdate";
constexpr int kLeftoverDepth = 16;

// The temporary file being written, for the signal handler: a signal that ends the program takes it along.
char pending_temp[PATH_MAX];
volatile sig_atomic_t pending_set = 0;
constexpr int kEndSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};
void (*chunk_hook)() = nullptr;

void on_end_signal(int sig) {
    if (pending_set) unlink(pending_temp);
    signal(sig, SIG_DFL);
    raise(sig);
}

void set_pending(const std::string& path) {
    pending_set = 0;
    std::snprintf(pending_temp, sizeof(pending_temp), "%s", path.c_str());
    pending_set = path.size() < sizeof(pending_temp);
}

// Handlers for the signals that end the program, for the time of the copy.
class EndSignals {
public:
    EndSignals() {
        struct sigaction sa {};
        sa.sa_handler = on_end_signal;
        sigemptyset(&sa.sa_mask);
        for (size_t i = 0; i < std::size(kEndSignals); i++) sigaction(kEndSignals[i], &sa, &old_[i]);
    }
    ~EndSignals() {
        for (size_t i = 0; i < std::size(kEndSignals); i++) sigaction(kEndSignals[i], &old_[i], nullptr);
    }

private:
    struct sigaction old_[std::size(kEndSignals)];
};

std::string resolved(const std::string& path) {
    char buf[PATH_MAX];
    return realpath(path.c_str(), buf) ? std::string(buf) : std::string();
}

// Names from the list are shown with their control characters written out, so that none reaches a terminal.
std::string shown(std::string_view cp932) {
    return update_shown_text(cp932);
}

void refuse(UpdateCopy& c, const std::string& name, const char* text) {
    char msg[plat::kFormatLimit];
    plat::text_format(msg, sizeof(msg), text, shown(name).c_str());
    plat::message_box(kCopyCaption, msg, plat::BoxIcon::none);
    c.refused++;
}

void fail(UpdateCopy& c, const std::string& src, const std::string& dst) {
    char msg[plat::kFormatLimit];
    plat::text_format(msg, sizeof(msg), kCopyFailed, shown(plat::utf8_to_cp932(src)).c_str(),
                      shown(plat::utf8_to_cp932(dst)).c_str());
    plat::message_box(kCopyCaption, msg, plat::BoxIcon::none);
    c.failed++;
}

bool write_all(int fd, const char* p, size_t n) {
    while (n > 0) {
        ssize_t w = write(fd, p, n);
        if (w < 0 && errno == EINTR) continue;
        if (w <= 0) return false;
        p += w;
        n -= static_cast<size_t>(w);
    }
    return true;
}

// The mode of the new file: a replaced file keeps its own (the program stays runnable), a new one takes the source's
// execute bits; either way it is writable, as the read-only attribute is cleared.
unsigned target_mode(const std::string& dst, const struct stat& src) {
    struct stat st;
    if (stat(dst.c_str(), &st) == 0 && S_ISREG(st.st_mode)) return (st.st_mode & 0777) | S_IWUSR;
    mode_t mask = umask(0);
    umask(mask);
    return ((0666 | (src.st_mode & 0111)) & ~mask) | S_IWUSR;
}

// Copies the open source into the target's temporary file, then puts it in the target's place: a copy that fails
// half-way leaves the old file whole. The new file keeps the source's modification time. Closes `in`.
bool copy_file(int in, const struct stat& st, const std::string& dst) {
    std::string tmp = plat::replace_temp_path(dst, kTempSuffix);
    set_pending(tmp);
    int out = plat::replace_open(tmp, target_mode(dst, st));
    if (out < 0) {
        pending_set = 0;
        close(in);
        return false;
    }
    bool ok = true;
    std::vector<char> buf(1 << 16);
    for (;;) {
        ssize_t r = read(in, buf.data(), buf.size());
        if (r < 0 && errno == EINTR) continue;
        if (r < 0) ok = false;
        if (r <= 0) break;
        if (!write_all(out, buf.data(), static_cast<size_t>(r))) {
            ok = false;
            break;
        }
        if (chunk_hook) chunk_hook();
    }
    close(in);
    timespec times[2] = {st.st_atim, st.st_mtim};
    ok = ok && futimens(out, times) == 0;
    if (ok) {
        ok = plat::replace_commit(out, tmp, dst);
    } else {
        close(out);
        unlink(tmp.c_str());
    }
    pending_set = 0;
    return ok;
}

// Removes what copies ended by a kill left in the install folder and below; links are not followed.
void remove_leftovers(const std::string& dir, int depth) {
    plat::replace_leftovers_remove(dir, kTempSuffix);
    if (depth >= kLeftoverDepth) return;
    DIR* d = opendir(dir.c_str());
    if (!d) return;
    std::vector<std::string> folders;
    while (dirent* e = readdir(d)) {
        std::string n = e->d_name;
        struct stat st;
        if (n == "." || n == ".." || fstatat(dirfd(d), e->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0) continue;
        if (S_ISDIR(st.st_mode)) folders.push_back(dir + "/" + n);
    }
    closedir(d);
    for (const std::string& f : folders) remove_leftovers(f, depth + 1);
}

enum class Target { ok, outside, unreachable, not_a_file };

// The target of an entry inside the install folder; its last folder is made when missing (and named in `made`).
Target target_path(const UpdateCopy& c, const std::vector<std::string>& parts, std::string* out, std::string* made) {
    std::string dir = c.root;
    for (size_t i = 0; i + 1 < parts.size(); i++) {
        std::string found = plat::find_folded(dir, parts[i]);
        std::string p = dir + "/" + (found.empty() ? parts[i] : found);
        if (found.empty()) {
            // Only the entry's last folder is made, and only in a folder that exists, as updates always did.
            if (i + 2 != parts.size() || mkdir(p.c_str(), 0777) != 0) {
                *out = p;
                return Target::unreachable;
            }
            *made = p;
            dir = p;
            continue;
        }
        std::string real = resolved(p);
        if (real.empty()) {
            *out = p;
            return Target::unreachable;
        }
        if (!update_path_inside(real, c.root)) return Target::outside;
        dir = real;
    }
    std::string found = plat::find_folded(dir, parts.back());
    std::string target = dir + "/" + (found.empty() ? parts.back() : found);
    *out = target;
    struct stat st;
    if (lstat(target.c_str(), &st) != 0) return Target::ok;
    if (S_ISLNK(st.st_mode)) {
        // A link is followed only while it stays inside the folder; the file it names is replaced.
        std::string real = resolved(target);
        if (real.empty() || !update_path_inside(real, c.root)) return Target::outside;
        target = real;
        *out = target;
        if (stat(target.c_str(), &st) != 0) return Target::ok;
    }
    return S_ISREG(st.st_mode) ? Target::ok : Target::not_a_file;
}

class CopyDialog final : public plat::dlg::Handler {
public:
    CopyDialog(const UpdateList& list, UpdateCopy& c) : list_(list), c_(c) {}

    void init(plat::dlg::Modal& m) override {
        update_ini_open(); // the list file stays open while the copy runs, as it always has
        c_.next = 0;
        c_.copied = 0;
        c_.handed = -1;
        c_.mask = 255;
        c_.refused = list_.files_dropped;
        c_.failed = 0;
        m.set_timer(kTimerMs);
    }

    void tick(plat::dlg::Modal& m) override {
        if (c_.copied != c_.handed) m.command(kIdStep);
    }

    bool command(plat::dlg::Modal& m, int id) override {
        if (id != kIdStep) return false;
        c_.handed = c_.copied;
        if (!update_copy_step(list_, c_)) {
            m.end(plat::dlg::kIdOk);
            return true;
        }
        m.set_text(kIdStatus, c_.status);
        return true;
    }

private:
    const UpdateList& list_;
    UpdateCopy& c_;
};

} // namespace

void update_copy_test_hook(void (*after_chunk)()) {
    chunk_hook = after_chunk;
}

int update_next_file(const UpdateList& list, UpdateCopy& c, const UpdateFile** out) {
    while (c.next >= 0 && static_cast<size_t>(c.next) < list.files.size()) {
        const UpdateFile& f = list.files[c.next++];
        if (f.mask & c.mask) {
            *out = &f;
            return 0;
        }
    }
    return 1;
}

bool update_copy_step(const UpdateList& list, UpdateCopy& c) {
    const UpdateFile* f = nullptr;
    if (update_next_file(list, c, &f)) return false;
    c.copied++; // failed and refused files count as handled
    if (f->too_long) {
        refuse(c, f->name, kRefusedLong);
        return true;
    }
    std::vector<std::string> parts;
    std::string src, dst, made;
    std::string src_root;
    if (!update_split_relative(f->name, &parts) || !update_source_path(c.cwd, list.path, f->name, &src) ||
        !update_source_root(c.cwd, list.path, &src_root)) {
        refuse(c, f->name, kRefusedOutside);
        return true;
    }
    // The source folder must lie inside the current folder, and a source reached through a link inside the source
    // folder: a link anywhere on the way cannot bring in files from elsewhere.
    std::string root_real = resolved(src_root), src_real = resolved(src);
    if ((!root_real.empty() && !update_path_inside(root_real, resolved(c.cwd))) ||
        (!src_real.empty() && !update_path_inside(src_real, root_real))) {
        refuse(c, f->name, kRefusedOutside);
        return true;
    }
    // Only a regular file is copied; it is opened without waiting, so that a pipe or a device cannot hold the
    // update up.
    int in = src_real.empty() ? -1 : open(src_real.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    struct stat st {};
    if (in >= 0 && (fstat(in, &st) != 0 || !S_ISREG(st.st_mode))) {
        close(in);
        refuse(c, f->name, kRefusedNotFile);
        return true;
    }
    Target t = target_path(c, parts, &dst, &made);
    if (t != Target::ok) {
        if (in >= 0) close(in);
        if (!made.empty()) rmdir(made.c_str());
        if (t == Target::unreachable)
            fail(c, src, dst);
        else
            refuse(c, f->name, t == Target::outside ? kRefusedOutside : kRefusedNotFile);
        return true;
    }
    char status[plat::kFormatLimit];
    plat::text_format(status, sizeof(status), kStatus, shown(plat::utf8_to_cp932(src)).c_str(),
                      shown(plat::utf8_to_cp932(dst)).c_str());
    c.status = status;
    if (in < 0 || !copy_file(in, st, dst)) {
        // A folder made for this file alone does not stay behind empty.
        if (!made.empty()) rmdir(made.c_str());
        fail(c, src, dst);
    }
    return true;
}

bool update_copy_proc(const UpdateList& list, const std::string& folder, UpdateCopy* result) {
    UpdateCopy& c = *result;
    c = UpdateCopy{};
    c.cwd = update_cwd();
    c.root = resolved(plat::cp932_to_utf8(folder));
    if (c.root.empty()) return false;
    remove_leftovers(c.root, 0);
    EndSignals signals;
    plat::dlg::Dialog d;
    d.name = "FILECOPY";
    d.caption = "UPDATE中です・・・";
    d.w = 263;
    d.h = 85;
    d.controls.push_back(ctl(Ctl::text, kIdStatus, 5, 10, 250, 60));
    CopyDialog handler(list, c);
    c.success = plat::dlg::run(d, &handler) == plat::dlg::kIdOk;
    update_ini_close();
    return c.success;
}
