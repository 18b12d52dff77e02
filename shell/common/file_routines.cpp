/*
 * Reads, writes, dates and probes the game's own files, turning each name into a full path with
 * game_path. A caller that finds loaded data damaged calls file_set_aside, and may save under the
 * old name only if that returned 1. Saves write a replacement that takes the file's place on
 * commit, with retries in between. file_date and file_date_fields work as a pair through the
 * stored date and time words.
 */
#include "shell/common/file_routines.hpp"

#include <cstring>
#include <string>

#include "platform/clock.hpp"
#include "platform/fs.hpp"
#include "shell/common/boxes.hpp"
#include "shell/common/frame_clock.hpp"
#include "shell/common/game_path.hpp"
#include "shell/common/log.hpp"

int file_save_success = 0;
uint32_t file_save_error = 0;

namespace {

constexpr int kSaveAttempts = 10;
constexpr uint32_t kRetrySleepMs = 120;
constexpr int kAsideNames = 99;

bool repaired_in_run = false;
uint16_t date_word = 0;
uint16_t time_word = 0;
FILE_DATE date_fields;

void read_failed(const std::string& path) {
    std::string text = "ファイルの読み込みに失敗しました > " + path;
    fatal_box(text.c_str());
}

} // namespace

int file_load(const char* name, void* buffer, uint32_t size, uint64_t* file_bytes) {
    frame_resync = 10;
    // Clearing first means that a missing file, or the part beyond the end of a short one, reads
    // as zeros.
    std::memset(buffer, 0, size);
    if (file_bytes) *file_bytes = 0;
    std::string path = game_path(name);
    plat::File f;
    if (!f.open_read(path)) {
        uint32_t err = plat::last_error();
        // A missing file is an ordinary outcome, such as before the first save, so no box is
        // shown.
        if (err == plat::kErrFileNotFound || err == plat::kErrPathNotFound) return 0;
        // The box names the file as well as the cause, so that the player knows which file to look at.
        const char* text = plat::error_text(err);
        std::string shown = path + "\n" + (text ? text : "ERR:" + std::to_string(err));
        plat::message_box("Error", shown.c_str(), plat::BoxIcon::none);
        return -1;
    }
    if (file_bytes) *file_bytes = f.size();
    // Fewer bytes than asked for still count as success; a caller that needs an exact length has
    // to compare file_bytes.
    if (f.read(buffer, size) < 0) {
        std::memset(buffer, 0, size);
        read_failed(path);
        return -1;
    }
    return 1;
}

int file_set_aside(const char* name) {
    // The damaged file keeps its bytes under a name that says what happened; an earlier one is never replaced.
    std::string from = game_path(name);
    std::string kept;
    // Preset so that the message names this cause when all 99 names are taken and no rename was
    // even tried.
    uint32_t err = plat::kErrAlreadyExists;
    for (int n = 1; n <= kAsideNames && kept.empty(); n++) {
        std::string candidate = std::string(name) + ".damaged" + (n == 1 ? "" : "." + std::to_string(n));
        if (plat::path_exists(game_path(candidate))) continue;
        if (plat::rename_file(from, game_path(candidate)))
            kept = game_path(candidate);
        else if ((err = plat::last_error()) != plat::kErrAlreadyExists)
            break;
    }
    if (kept.empty()) {
        const char* text = plat::error_text(err);
        log_txt_printf("%s is damaged and could not be kept aside\n", from.c_str());
        InfoBox("%sは壊れているため使えません。\n別の名前にして残すこともできませんでした。\n原因：%s", from.c_str(),
                text ? text : "");
        return 0;
    }
    log_txt_printf("%s is damaged; kept as %s\n", from.c_str(), kept.c_str());
    InfoBox("%sは壊れているため使えません。\n%sとして残し、新しく作り直します。", from.c_str(), kept.c_str());
    return 1;
}

void file_remove_unfinished() {
    // Only the running copy writes these files (the start holds the single-instance lock), so nothing that is
    // being written is taken away.
    int n = plat::remove_unfinished_replacements(game_path(""));
    n += plat::remove_unfinished_replacements(game_path("SAV"));
    if (n > 0) log_txt_printf("removed %d unfinished save file(s)\n", n);
}

int file_save(const char* name, const void* data, uint32_t size) {
    frame_resync = 10;
    file_save_success = 0;
    std::string path = game_path(name);
    log_txt_printf("save:%s\n", path.c_str());
    bool repaired_now = false;
    for (int attempt = 1; attempt <= kSaveAttempts; attempt++) {
        plat::File f;
        if (!f.create_replace(path)) {
            log_txt_printf("file save open:err %s\n", path.c_str());
            file_save_error = plat::last_error();
            plat::clock_sleep(kRetrySleepMs);
        } else if (f.write(data, size) && f.commit()) {
            file_save_success = 1;
            break;
        } else {
            file_save_error = plat::last_error();
            f.close();
            log_txt_printf("file save w_err %s\n", path.c_str());
        }
        // Reached only after a failed attempt. The first troubled save of a run gets here after
        // its fourth failure, later ones after their first, and each save at most once. Since
        // acl_open_file does nothing, the effect is one more pause: ten failed opens wait 1,320 ms
        // in total.
        if (!repaired_now && attempt >= (repaired_in_run ? 1 : 4)) {
            repaired_in_run = true;
            repaired_now = true;
            acl_open_file(path.c_str());
            plat::clock_sleep(kRetrySleepMs);
        }
    }
    if (!file_save_success) {
        log_txt_printf("file save err %s\n", path.c_str());
        InfoBox(" %sのセーブに失敗しました！！", path.c_str());
        return 0;
    }
    if (repaired_in_run && !repaired_now) acl_open_file(path.c_str());
    return 1;
}

void file_date(const char* name) {
    std::string path = game_path(name);
    plat::File f;
    plat::FileTimes t;
    // If the fatal box returns, the words of the previously dated file stay stored.
    if (!f.open_read(path) || !f.times(&t)) {
        read_failed(path);
        return;
    }
    // After a failed conversion the zeroed words make file_date_fields report year 1980 with month
    // and day 0.
    if (!plat::filetime_to_fat(plat::filetime_to_local(t.last_write), &date_word, &time_word)) {
        date_word = 0;
        time_word = 0;
    }
}

// Unpacks the stored words into one shared record, which the next call overwrites. The time word
// 0x6DAA gives hour 13, minute 45 and second 19.
const FILE_DATE* file_date_fields() {
    date_fields = FILE_DATE{};
    date_fields.year = static_cast<uint16_t>(1980 + (date_word >> 9));
    date_fields.month = static_cast<uint8_t>((date_word >> 5) & 0x0F);
    date_fields.day = static_cast<uint8_t>(date_word & 0x1F);
    date_fields.hour = static_cast<uint8_t>(time_word >> 11);
    date_fields.minute = static_cast<uint8_t>((time_word >> 5) & 0x3F);
    // FAT time counts seconds in units of two. The odd second of the pair is reported, so 10 gives
    // 19, while 0 stays 0 instead of becoming -1.
    uint8_t pairs = static_cast<uint8_t>(time_word & 0x1F);
    date_fields.second = static_cast<uint8_t>(pairs ? 2 * pairs - 1 : 0);
    return &date_fields;
}

int file_exists(const char* name) {
    return plat::path_exists(game_path(name)) ? 1 : 0;
}

uint32_t dummy_file_size() {
    std::string path = game_path("QX_DUMMY.DAT");
    if (!plat::path_exists(path)) return 0;
    plat::File f;
    // The 1 says that the file exists, yet stays far below the size dat_dummy_check compares with.
    if (!f.open_read(path)) return 1;
    return static_cast<uint32_t>(f.size());
}

void acl_open_file(const char*) {}
