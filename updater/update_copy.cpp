#include "updater/update_copy.hpp"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "platform/dialog/dialog.hpp"
#include "platform/fs.hpp"
#include "platform/msgbox.hpp"
#include "platform/text.hpp"
#include "updater/update_path.hpp"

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
const char* const kStatus = "インストール元　%s\nインストール先　%s\n";

std::string resolved(const std::string& path) {
    char buf[PATH_MAX];
    return realpath(path.c_str(), buf) ? std::string(buf) : std::string();
}

void refuse(UpdateCopy& c, const std::string& name, const char* text) {
    char msg[plat::kFormatLimit];
    plat::text_format(msg, sizeof(msg), text, name.c_str());
    plat::message_box(kCopyCaption, msg, plat::BoxIcon::none);
    c.refused++;
}

void fail(UpdateCopy& c, const std::string& src, const std::string& dst) {
    char msg[plat::kFormatLimit];
    plat::text_format(msg, sizeof(msg), kCopyFailed, plat::utf8_to_cp932(src).c_str(),
                      plat::utf8_to_cp932(dst).c_str());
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

// Copies into a new file beside the target, then puts it in the target's place: a copy that fails half-way leaves
// the old file whole. The new file is writable and keeps the source's modification time.
bool copy_file(const std::string& src, const std::string& dst) {
    int in = open(src.c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0) return false;
    struct stat st;
    if (fstat(in, &st) != 0 || !S_ISREG(st.st_mode)) {
        close(in);
        return false;
    }
    static unsigned serial = 0;
    size_t slash = dst.rfind('/');
    std::string tmp = dst.substr(0, slash + 1) + "." + dst.substr(slash + 1) + ".update-" + std::to_string(getpid()) +
                      "-" + std::to_string(++serial);
    int out = open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (out < 0) {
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
    }
    close(in);
    timespec times[2] = {st.st_atim, st.st_mtim};
    ok = ok && fsync(out) == 0 && futimens(out, times) == 0;
    ok = close(out) == 0 && ok;
    ok = ok && rename(tmp.c_str(), dst.c_str()) == 0;
    if (!ok) unlink(tmp.c_str());
    return ok;
}

// The target of an entry inside the install folder; its last folder is made when missing. Returns 0 and the path,
// 1 when the entry would lead outside the folder, 2 when the folder cannot be reached or made.
int target_path(const UpdateCopy& c, const std::vector<std::string>& parts, std::string* out) {
    std::string dir = c.root;
    for (size_t i = 0; i + 1 < parts.size(); i++) {
        std::string found = plat::find_folded(dir, parts[i]);
        std::string p = dir + "/" + (found.empty() ? parts[i] : found);
        if (found.empty()) {
            // Only the entry's last folder is made, and only in a folder that exists, as updates always did.
            if (i + 2 != parts.size() || mkdir(p.c_str(), 0777) != 0) {
                *out = p;
                return 2;
            }
            dir = p;
            continue;
        }
        std::string real = resolved(p);
        if (real.empty()) {
            *out = p;
            return 2;
        }
        if (!update_path_inside(real, c.root)) return 1;
        dir = real;
    }
    std::string found = plat::find_folded(dir, parts.back());
    std::string target = dir + "/" + (found.empty() ? parts.back() : found);
    struct stat st;
    if (lstat(target.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) {
        // A link is followed only while it stays inside the folder; the file it names is replaced.
        std::string real = resolved(target);
        if (real.empty() || !update_path_inside(real, c.root)) return 1;
        target = real;
    }
    *out = target;
    return 0;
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
    std::string src, dst;
    std::string src_root;
    if (!update_split_relative(f->name, &parts) || !update_source_path(c.cwd, list.path, f->name, &src) ||
        !update_source_root(c.cwd, list.path, &src_root)) {
        refuse(c, f->name, kRefusedOutside);
        return true;
    }
    // A source reached through a link must stay inside the source folder too.
    std::string src_real = resolved(src);
    if (!src_real.empty() && !update_path_inside(src_real, resolved(src_root))) {
        refuse(c, f->name, kRefusedOutside);
        return true;
    }
    switch (target_path(c, parts, &dst)) {
    case 1:
        refuse(c, f->name, kRefusedOutside);
        return true;
    case 2:
        fail(c, src, dst);
        return true;
    default:
        break;
    }
    char status[plat::kFormatLimit];
    plat::text_format(status, sizeof(status), kStatus, plat::utf8_to_cp932(src).c_str(),
                      plat::utf8_to_cp932(dst).c_str());
    c.status = status;
    if (!copy_file(src, dst)) fail(c, src, dst);
    return true;
}

bool update_copy_proc(const UpdateList& list, const std::string& folder, UpdateCopy* result) {
    UpdateCopy& c = *result;
    c = UpdateCopy{};
    c.cwd = update_cwd();
    c.root = resolved(plat::cp932_to_utf8(folder));
    if (c.root.empty()) return false;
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
