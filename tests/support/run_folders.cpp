/*
 * Prepares a temporary game folder for a run and judges what the run left there.
 * lay_out_run_folder copies the built game and then lays the start folder's files over it, so a
 * start file replaces a built one; set_record_field can then change a number in a record file
 * already present. After the run check_expected_files walks the expected folder, where the ending
 * of a file's name picks the kind of check. Both halves share folder_file, for files kept as hex,
 * and table_of, for the fields of record files.
 */
#include "run_folders.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <span>
#include <sstream>
#include <vector>

#include "hex_fixture.hpp"
#include "platform/text.hpp"
#include "png_file.hpp"
#include "record_fields.hpp"
#include "screen_capture.hpp"
#include "text_lines.hpp"

namespace fs = std::filesystem;

namespace {

using Bytes = std::vector<uint8_t>;

// A file of a run's folder: its name in the game folder and its bytes, from hex when it is named <file>.hex.
bool folder_file(const fs::path& p, std::string* name, Bytes* bytes, std::string* error) {
    *name = p.filename().string();
    if (p.extension() != ".hex") {
        *bytes = read_file_bytes(p);
        return true;
    }
    // Cuts ".hex" off, so "QX_SYS.SAV.hex" stands for "QX_SYS.SAV".
    name->resize(name->size() - 4);
    Bytes text = read_file_bytes(p);
    return parse_hex_fixture(std::string(text.begin(), text.end()), bytes, error);
}

// The field table of a record file the game writes, by its name in the game folder.
std::span<const RecordField> table_of(const std::string& rel) {
    // A file with no table gets an empty one: its differences are then reported by offset, and no
    // field can be looked up in it.
    if (rel == "QX_SYS.SAV") return kSysSaveFields;
    if (rel.rfind("SAV/QX_", 0) == 0) return kSlotFileFields;
    return {};
}

// A list line is a field and a number, or a field and a quoted text (UTF-8 here, Shift-JIS in the record, the rest of
// the field zero).
void check_fields(const TempGameFolder& g, const std::string& rel, const fs::path& list) {
    std::span<const RecordField> table = table_of(rel);
    Bytes file = g.read(rel);
    for (const std::string& line : read_lines(list.string())) {
        const size_t quote = line.find('"');
        // The words end at a # or at the opening quote, whichever comes first. With neither, both
        // searches give npos and the whole line is taken; a blank line or a pure comment yields no
        // field and is passed over.
        std::istringstream words(line.substr(0, std::min(line.find('#'), quote)));
        std::string field;
        if (!(words >> field)) continue;
        uint32_t off = 0, size = 0;
        const bool field_ok = record_field_at(table, field, &off, &size);
        // Checked before the bytes are touched, since a run can leave a shorter file, or none at
        // all.
        if (field_ok && off + size > file.size()) {
            ADD_FAILURE() << rel << " is too short for " << field;
            continue;
        }
        if (quote != std::string::npos) {
            const size_t end = line.find('"', quote + 1);
            const std::string text =
                plat::utf8_to_cp932(line.substr(quote + 1, end == std::string::npos ? 0 : end - quote - 1));
            // The length is measured after the conversion, because it is the Shift-JIS bytes that
            // must fit the field.
            if (!field_ok || end == std::string::npos || text.size() > size) {
                ADD_FAILURE() << list << ": not a field and a text that fits it: " << line;
                continue;
            }
            // The zero fill makes leftovers behind a shorter text fail: "AB" in a 4-byte field
            // expects 41 42 00 00.
            Bytes want(size, 0);
            std::copy(text.begin(), text.end(), want.begin());
            EXPECT_EQ(Bytes(file.begin() + off, file.begin() + off + size), want) << rel << " " << field;
            continue;
        }
        long long want = 0;
        if (!(words >> want) || !field_ok || size > 8) {
            ADD_FAILURE() << list << ": not a field and a number: " << line;
            continue;
        }
        uint64_t got = 0;
        for (uint32_t i = 0; i < size; i++) got |= static_cast<uint64_t>(file[off + i]) << (8 * i);
        // Cuts the wanted number to the field's width so that negative values can be listed: -1 in
        // a 1-byte field becomes 255, which is what FF reads as. Eight bytes need their own case,
        // as a shift by 64 is undefined.
        uint64_t mask = size == 8 ? ~uint64_t{0} : (uint64_t{1} << (8 * size)) - 1;
        EXPECT_EQ(got, static_cast<uint64_t>(want) & mask) << rel << " " << field;
    }
}

void check_picture(const TempGameFolder& g, const std::string& rel, const fs::path& golden, bool update) {
    if (!g.exists(rel)) {
        ADD_FAILURE() << "the run wrote no " << rel;
        return;
    }
    // In update mode the run's picture becomes the new golden one and nothing is compared.
    if (update) {
        fs::copy_file(g.file(rel), golden, fs::copy_options::overwrite_existing);
        return;
    }
    int w = 0, h = 0;
    Bytes picture;
    if (!read_png(g.file(rel), &w, &h, &picture)) {
        ADD_FAILURE() << rel << " is not a picture";
        return;
    }
    EXPECT_TRUE(matches_golden(picture, w, h, golden.string())) << rel;
}

// The file as the run found it: the start folder's (written from hex where it is a .hex), else the built game
// folder's; absent when neither had it.
void check_unchanged(const TempGameFolder& g, const std::string& rel, const fs::path& start) {
    Bytes before;
    bool existed = false;
    std::string name, error;
    // The start folder is asked before the built one because lay_out_run_folder lets its files
    // win. The plain file goes before the .hex one, and the first found ends the search.
    for (const fs::path& p : {start / rel, start / (rel + ".hex")}) {
        if (existed || !fs::exists(p)) continue;
        if (!folder_file(p, &name, &before, &error)) ADD_FAILURE() << p << ": " << error;
        existed = true;
    }
    const char* built = std::getenv("QX_GAME_DIR");
    if (!existed && built && fs::exists(fs::path(built) / rel)) {
        before = read_file_bytes((fs::path(built) / rel).string());
        existed = true;
    }
    // A file that neither folder had must still be absent after the run.
    if (!existed) {
        EXPECT_FALSE(g.exists(rel)) << "the run wrote " << rel;
        return;
    }
    if (!g.exists(rel)) {
        ADD_FAILURE() << "the run took " << rel << " away";
        return;
    }
    EXPECT_TRUE(g.read(rel) == before) << rel << " was changed by the run";
}

} // namespace

bool lay_out_run_folder(const TempGameFolder& g, const fs::path& start, bool with_program, std::string* error) {
    const char* built = std::getenv("QX_GAME_DIR");
    if (!built) {
        *error = "QX_GAME_DIR names the built game folder (ctest sets it)";
        return false;
    }
    // A folder that cannot be opened gives an empty loop with ec set, which the check behind the
    // loop turns into the error message.
    std::error_code ec;
    for (const auto& e : fs::recursive_directory_iterator(built, ec)) {
        std::string rel = fs::relative(e.path(), built).generic_string();
        // rel is the path from the top of the built folder, so only a top-level "updater" or "QX"
        // is held back; the same name in a subfolder is copied.
        if (!e.is_regular_file() || rel == "updater" || (rel == "QX" && !with_program)) continue;
        fs::create_directories(fs::path(g.file(rel)).parent_path());
        if (!fs::copy_file(e.path(), g.file(rel), fs::copy_options::overwrite_existing, ec)) {
            *error = "cannot copy " + e.path().string() + ": " + ec.message();
            return false;
        }
    }
    if (ec) {
        *error = std::string("cannot read ") + built + ": " + ec.message();
        return false;
    }
    // Sets the owner's read, write and execute rights, so the copied program can be started.
    if (with_program) fs::permissions(g.file("QX"), fs::perms::owner_all, ec);
    // The start folder is optional; without it the run begins with the built files alone.
    if (!fs::exists(start)) return true;
    for (const auto& e : fs::recursive_directory_iterator(start)) {
        if (!e.is_regular_file()) continue;
        std::string name;
        Bytes bytes;
        if (!folder_file(e.path(), &name, &bytes, error)) {
            *error = e.path().string() + ": " + *error;
            return false;
        }
        // For a file at the top the relative folder is ".", and lexically_normal turns
        // "./QX_SYS.SAV" into "QX_SYS.SAV", the form of name that table_of knows.
        fs::path rel = fs::relative(e.path().parent_path(), start) / name;
        g.write(rel.lexically_normal().generic_string(), bytes);
    }
    return true;
}

void check_expected_files(const TempGameFolder& g, const fs::path& expected, const std::set<std::string>& skip,
                          bool update) {
    // With ec given, a missing expected folder means an empty loop instead of an exception, and so
    // no checks.
    std::error_code ec;
    for (const auto& e : fs::recursive_directory_iterator(expected, ec)) {
        if (!e.is_regular_file()) continue;
        std::string name = e.path().filename().string();
        std::string rel_dir = fs::relative(e.path().parent_path(), expected).lexically_normal().generic_string();
        std::string prefix = rel_dir == "." ? "" : rel_dir + "/";
        // skip holds names as they stand in the expected folder, endings such as .fields included,
        // and applies to its top level only.
        if (prefix.empty() && skip.count(name)) continue;
        if (prefix.empty() && name == "log.txt") {
            std::vector<std::string> log;
            // Turned into UTF-8 to be comparable with the expected lines, which are read as they
            // are.
            for (const std::string& l : read_lines(g.file("LOG.TXT"))) log.push_back(plat::cp932_to_utf8(l));
            EXPECT_TRUE(in_order(log, read_lines(e.path().string()))) << "LOG.TXT against " << e.path();
        } else if (e.path().extension() == ".fields") {
            // stem drops only the last ending, so "QX_SYS.SAV.fields" checks "QX_SYS.SAV".
            check_fields(g, prefix + e.path().stem().string(), e.path());
        } else if (e.path().extension() == ".unchanged") {
            check_unchanged(g, prefix + e.path().stem().string(), expected.parent_path() / "start");
        } else if (e.path().extension() == ".png") {
            check_picture(g, prefix + name, e.path(), update);
        } else {
            Bytes want;
            std::string error;
            // Also rewrites name without a .hex ending, so the lines below use the name in the
            // game folder.
            if (!folder_file(e.path(), &name, &want, &error)) {
                ADD_FAILURE() << e.path() << ": " << error;
                continue;
            }
            if (!g.exists(prefix + name)) {
                ADD_FAILURE() << "the run wrote no " << prefix + name;
                continue;
            }
            EXPECT_RECORD_EQ(table_of(prefix + name), g.read(prefix + name), want) << prefix + name;
        }
    }
}

bool set_record_field(const TempGameFolder& g, const std::string& rel, const std::string& field, long long value,
                      std::string* error) {
    if (!g.exists(rel)) {
        *error = "no " + rel + " in the game folder";
        return false;
    }
    Bytes file = g.read(rel);
    uint32_t off = 0, size = 0;
    // The order matters: off and size mean something only once the field is found. A field wider
    // than 8 bytes is no number and is refused.
    if (!record_field_at(table_of(rel), field, &off, &size) || size > 8 || off + size > file.size()) {
        *error = rel + " has no number field " + field;
        return false;
    }
    // Stored little-endian and cut to the field's width: 300 in a 1-byte field becomes 44, and -2
    // in a 2-byte field becomes FE FF.
    for (uint32_t i = 0; i < size; i++) file[off + i] = static_cast<uint8_t>(static_cast<uint64_t>(value) >> (8 * i));
    g.write(rel, file);
    return true;
}
