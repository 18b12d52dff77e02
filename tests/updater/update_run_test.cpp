// The updater from start to end in a temporary tree: the key store names the install folder, the dialogs are
// answered by a script, the boxes recorded.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include "game_folder.hpp"
#include "platform/dialog/screen.hpp"
#include "platform/dialog/scripted.hpp"
#include "platform/text.hpp"
#include "png_file.hpp"
#include "recorded_boxes.hpp"
#include "update_tree.hpp"
#include "updater/key_store.hpp"
#include "updater/update_main.hpp"
#include "updater/update_path.hpp"

namespace fs = std::filesystem;

namespace {

const char* const kList = "#TITLE \"クエスト\"\r\n"
                          "#TITLE_OLD \"クエスト旧\"\r\n"
                          "#PATH \"GAME\"\r\n"
                          "#REG_S \"TAVOLINSOFT\"\r\n"
                          "#REG_T \"QX\"\r\n"
                          "#INSTALL_LST\r\n[BASE]\r\n[VOICE]\r\n##\r\n"
                          "#FILE\r\n"
                          "[BASE]\r\n"
                          "qx_base.dat\r\n"
                          "data\\bgm.dat\r\n"
                          "new\\表.txt\r\n"
                          "deep\\er\\x.txt\r\n"
                          "missing.dat\r\n"
                          "[VOICE]\r\n"
                          "voice.dat\r\n"
                          "..\\evil.txt\r\n"
                          "/abs_update_test.txt\r\n"
                          "link\\victim.txt\r\n"
                          "leak.dat\r\n"
                          "[]\r\n"
                          "skip.dat\r\n"
                          "##\r\n";

TEST(UpdateRun, CopiesGoodFilesRefusesEscapesAndCountsThem) {
    UpdateTree t;
    TempGameFolder& tmp = t.tmp;
    tmp.write("update.ini", kList);
    tmp.write("GAME/QX_BASE.DAT", "new base\n");
    tmp.write("GAME/DATA/BGM.DAT", std::string("\x00\x01\x02\xFF music", 11));
    tmp.write(plat::cp932_to_utf8("GAME/new/表.txt"), "new folder file"); // names on disk are UTF-8
    tmp.write("GAME/deep/er/x.txt", "two new folders");
    tmp.write("GAME/voice.dat", "voice");
    tmp.write("GAME/skip.dat", "never copied");
    tmp.write("GAME/link/victim.txt", "escaped");
    tmp.write("evil.txt", "source of the escape");
    tmp.write("outside/victim.txt", "outside, untouched");
    tmp.write("install/QX_BASE.DAT", "old base");
    tmp.write("install/MISSING.DAT", "old and kept");
    chmod(tmp.file("install/QX_BASE.DAT").c_str(), 0444);
    fs::create_directory_symlink(tmp.file("outside"), tmp.file("install/link"));
    fs::create_symlink(tmp.file("outside/victim.txt"), tmp.file("GAME/leak.dat")); // a source that leads out
    auto outside_before = tree_listing(tmp.file("outside"));
    std::string evil_before = read_text(tmp.file("evil.txt"));

    plat::dlg::ScriptedAnswers answers("dialog UPDATE\n  press 1\ndialog FILECOPY\n");
    answers.install();
    RecordedBoxes boxes;
    EXPECT_EQ(update_main(), 0);

    // The good files arrive byte for byte; the read-only target is replaced (under its own name) and writable.
    EXPECT_EQ(read_text(tmp.file("install/QX_BASE.DAT")), "new base\n");
    int base_files = 0;
    for (const auto& e : fs::directory_iterator(tmp.file("install")))
        if (strcasecmp(e.path().filename().c_str(), "qx_base.dat") == 0) base_files++;
    EXPECT_EQ(base_files, 1);
    struct stat st;
    ASSERT_EQ(stat(tmp.file("install/QX_BASE.DAT").c_str(), &st), 0);
    EXPECT_TRUE(st.st_mode & S_IWUSR);
    EXPECT_EQ(read_text(tmp.file("install/data/bgm.dat")), std::string("\x00\x01\x02\xFF music", 11));
    EXPECT_EQ(read_text(tmp.file(plat::cp932_to_utf8("install/new/表.txt"))), "new folder file");
    EXPECT_EQ(read_text(tmp.file("install/voice.dat")), "voice");
    EXPECT_FALSE(fs::exists(tmp.file("install/skip.dat")));
    EXPECT_FALSE(fs::exists(tmp.file("install/deep"))); // only one new folder level is made
    EXPECT_EQ(read_text(tmp.file("install/MISSING.DAT")), "old and kept");

    // Nothing outside the install folder changed, and no temporary file is left behind.
    EXPECT_EQ(tree_listing(tmp.file("outside")), outside_before);
    EXPECT_EQ(read_text(tmp.file("evil.txt")), evil_before);
    EXPECT_FALSE(fs::exists("/abs_update_test.txt"));
    for (const auto& [path, body] : tree_listing(tmp.file("install")))
        EXPECT_EQ(path.find(".qxupdate"), std::string::npos) << path;

    EXPECT_FALSE(fs::exists(tmp.file("install/leak.dat")));
    EXPECT_EQ(update_copy.refused, 4);
    EXPECT_EQ(update_copy.failed, 2);
    EXPECT_TRUE(update_copy.success);
    ASSERT_FALSE(boxes.boxes.empty());
    int refused_boxes = 0, failed_boxes = 0;
    for (const auto& b : boxes.boxes) {
        if (b.text.find("コピーしません") != std::string::npos) refused_boxes++;
        if (b.text.find("のファイルコピーができません。") != std::string::npos) failed_boxes++;
    }
    EXPECT_EQ(refused_boxes, 4);
    EXPECT_EQ(failed_boxes, 2);
    const auto& last = boxes.boxes.back();
    EXPECT_EQ(last.caption, "クエストのＵＰＤＡＴＥ");
    EXPECT_EQ(last.text, "ＵＰＤＡＴＥが完了しました。\nコピーできなかったファイル：6個（拒否 4個、失敗 2個）");
}

TEST(UpdateRun, MissingOrWrongKeyGivesTheNotInstalledBox) {
    struct Case {
        const char* store_key; // null: no key store file at all
        const char* list;
    } cases[] = {
        {nullptr, "#TITLE_OLD \"旧作\"\n#REG_T \"QX\"\n"},
        {"Software\\TAVOLINSOFT\\QX", "#TITLE_OLD \"旧作\"\n#REG_T \"OTHER\"\n"},
        {"Software\\TAVOLINSOFT\\QX", "#TITLE_OLD \"旧作\"\n"}, // the default key names "GAME"
    };
    for (const Case& c : cases) {
        UpdateTree t;
        if (!c.store_key) fs::remove(t.tmp.file("config/qx/keystore"));
        t.tmp.write("update.ini", c.list);
        plat::dlg::ScriptedAnswers answers("dialog UPDATE\n  press 1\n");
        answers.install();
        RecordedBoxes boxes;
        update_main();
        ASSERT_EQ(boxes.boxes.size(), 1u);
        EXPECT_EQ(boxes.boxes[0].caption, "ＵＰＤＡＴＥの失敗");
        EXPECT_EQ(boxes.boxes[0].text, "旧作がインストールされていません");
        EXPECT_EQ(answers.pending(), 1u); // the dialog never opened
    }
}

TEST(UpdateRun, TypedFolderIsCleanedUpAndTested) {
    struct Case {
        std::string typed; // relative to the temporary folder
        const char* caption;
        const char* text;
    } cases[] = {
        {"//install//", "クエストのＵＰＤＡＴＥ", "ＵＰＤＡＴＥが完了しました。"},
        {"/install/QX.exe", "クエストのＵＰＤＡＴＥ", "ＵＰＤＡＴＥが完了しました。"}, // the program gives its folder
        {"/nowhere", "ＵＰＤＡＴＥの失敗", "フォルダがありません。"},
        {"/afile", "フォルダ名の失敗", "フォルダ名と同じファイルが存在します。このフォルダ名は使えません。"},
    };
    for (const Case& c : cases) {
        UpdateTree t;
        t.tmp.write("update.ini", "#TITLE クエスト\n#REG_T QX\n");
        t.tmp.write("afile", "x");
        t.tmp.write("install/QX.exe", "program");
        plat::dlg::ScriptedAnswers answers("dialog UPDATE\n  set 1001 " + t.tmp.path() + c.typed +
                                           "\n  press 1\ndialog FILECOPY\n");
        answers.install();
        RecordedBoxes boxes;
        update_main();
        ASSERT_EQ(boxes.boxes.size(), 1u) << c.typed;
        EXPECT_EQ(boxes.boxes[0].caption, c.caption) << c.typed;
        EXPECT_EQ(boxes.boxes[0].text, c.text) << c.typed;
    }

    // Leaving the dialog without its start button ends the program without a word.
    UpdateTree t;
    t.tmp.write("update.ini", "#REG_T QX\n");
    plat::dlg::ScriptedAnswers answers("dialog UPDATE\n  press 2\n");
    answers.install();
    RecordedBoxes boxes;
    update_main();
    EXPECT_TRUE(boxes.boxes.empty());
}

TEST(UpdatePath, NormalisingAFolder) {
    TempGameFolder tmp;
    tmp.write("Game.v2/QX.exe", "program");
    std::string base = plat::utf8_to_cp932(tmp.path());
    struct Case {
        std::string in, out;
    } cases[] = {
        {"\\\\srv\\\\game\\\\", "/srv/game"},
        {"/a//b///c/", "/a/b/c"},
        {"/a/\r\nb\n", "/a/b"},
        {"/表/ソ", "/表/ソ"},                   // trail bytes 0x5C stay inside their characters
        {base + "/Game.v2", base + "/Game.v2"}, // a folder with a dot is a folder
        {base + "/Game.v2/QX.exe", base + "/Game.v2"},
        {base + "/Game.v2/none.txt", base + "/Game.v2/none.txt"}, // not an existing file: kept, then found missing
        {"/", "/"},
    };
    for (const Case& c : cases) EXPECT_EQ(update_normalize_path(c.in), c.out) << c.in;
}

TEST(UpdatePath, RelativeNamesFromTheList) {
    struct Case {
        const char* in;
        bool ok;
        std::vector<std::string> parts;
    } cases[] = {
        {"a\\b.dat", true, {"a", "b.dat"}},
        {"./a//b.dat", true, {"a", "b.dat"}},
        {"表\\x", true, {"\xE8\xA1\xA8", "x"}},
        {"..\\evil", false, {}},
        {"a\\..\\..\\b", false, {}},
        {"/abs", false, {}},
        {"\\abs", false, {}},
        {"C:\\x", false, {}},
        {"c:x", false, {}},
        {"", false, {}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> parts;
        EXPECT_EQ(update_split_relative(c.in, &parts), c.ok) << c.in;
        if (c.ok) {
            EXPECT_EQ(parts, c.parts) << c.in;
        }
    }
    EXPECT_TRUE(update_path_inside("/g/a", "/g"));
    EXPECT_TRUE(update_path_inside("/g", "/g"));
    EXPECT_FALSE(update_path_inside("/gx/a", "/g"));
    EXPECT_FALSE(update_path_inside("/", "/g"));
}

TEST(KeyStore, ReadsTheGamesFormat) {
    TempGameFolder tmp;
    ConfigHome config(tmp.file("config"));
    EXPECT_EQ(update_reg_read("Software\\TAVOLINSOFT\\QX"), ""); // no file: nothing, and nothing made
    EXPECT_FALSE(fs::exists(tmp.file("config")));
    std::string store = "# comment\n\ntoo\tfew\tfields\n";
    store += "software\\tavolinsoft\\qx\tGAMEPATH\tdw\t1\n"; // another type: ignored
    store += "SOFTWARE\\TAVOLINSOFT\\QX\tgamepath\tsz\t/home/me/" + plat::cp932_to_utf8("ゲーム") + "\\\\x\\ty\r\n";
    store += "Software\\TAVOLINSOFT\\QX\tGAMEPATH\tsz\t/second\n"; // the first line holds the value
    store += "Software\\TAVOLINSOFT\\QX\tCDPATH\tsz\t" + std::string(5000, 'c') + "\n";
    tmp.write("config/qx/keystore", store);
    EXPECT_EQ(update_reg_read("Software\\TAVOLINSOFT\\QX"), "/home/me/ゲーム\\x\ty");
    EXPECT_EQ(key_store_read("Software\\TAVOLINSOFT\\QX", "CDPATH", 8192), ""); // longer than a value may be
    EXPECT_EQ(update_reg_read("Software\\TAVOLINSOFT\\GAME"), "");
}

} // namespace

namespace {

// Draws each dialog instead of running it, then answers Cancel.
class CapturingDialogs final : public plat::dlg::Provider {
public:
    CapturingDialogs() { plat::dlg::install(this); }
    ~CapturingDialogs() override { plat::dlg::install(nullptr); }
    int run(plat::dlg::Dialog& d, plat::dlg::Handler* h) override {
        shots.emplace_back();
        captions.push_back(d.caption);
        if (!plat::dlg::capture(d, h, &shots.back())) shots.pop_back();
        captions.back() = d.caption; // as the dialog set it when it opened
        return plat::dlg::kIdCancel;
    }
    std::vector<plat::dlg::Capture> shots;
    std::vector<std::string> captions;
};

TEST(UpdateRun, UpdateDialogDrawsWithItsJapaneseTexts) {
    UpdateTree t;
    t.tmp.write("update.ini", "#TITLE \"クエスト\"\n#REG_T QX\n");
    CapturingDialogs dialogs;
    RecordedBoxes boxes;
    update_main();
    ASSERT_EQ(dialogs.shots.size(), 1u);
    EXPECT_EQ(dialogs.captions[0], "クエストのＵＰＤＡＴＥ");
    const plat::dlg::Capture& cap = dialogs.shots[0];
    EXPECT_EQ(cap.w, static_cast<int>(203 * plat::dlg::kUnitPixels));
    // Glyphs of the first line of text (dialog units 5, 25): dark pixels in that band.
    int dark = 0;
    for (int y = 25 * 2; y < 25 * 2 + 14; y++)
        for (int x = 10; x < cap.w; x++) {
            const uint8_t* p = &cap.rgba[(static_cast<size_t>(y) * cap.w + x) * 4];
            if (p[0] < 100 && p[1] < 100 && p[2] < 100) dark++;
        }
    EXPECT_GT(dark, 200);
    const char* dir = std::getenv("TEST_OUTPUT_DIR");
    EXPECT_TRUE(write_png(std::string(dir && *dir ? dir : ".") + "/update_dialog.png", cap.w, cap.h, cap.rgba));
    EXPECT_TRUE(boxes.boxes.empty()); // Cancel: the program ends without a word
}

} // namespace

namespace {

TEST(UpdateRun, FolderChooserReplacesTheFolder) {
    UpdateTree t;
    t.tmp.write("update.ini", "#REG_T QX\n#INSTALL_LST\n[A]\n#FILE\n[A]\na.dat\n");
    t.tmp.write("GAME/a.dat", "a");
    fs::create_directories(t.tmp.file("other/inner"));
    // The store names "install"; the chooser goes to other/inner, then up one folder with the ".." row.
    plat::dlg::ScriptedAnswers answers("dialog UPDATE\n  press 1000\n  press 1\n"
                                       "dialog FOLDER\n  set 10 " +
                                       t.tmp.file("other/inner") +
                                       "\n  value 11 0\n  press 1\n"
                                       "dialog FILECOPY\n");
    answers.install();
    RecordedBoxes boxes;
    update_main();
    EXPECT_EQ(read_text(t.tmp.file("other/a.dat")), "a");
    EXPECT_FALSE(fs::exists(t.tmp.file("install/a.dat")));
    EXPECT_EQ(answers.pending(), 0u);
}

// The list file is open only while it is read and while the copy runs: update_ini_close leaves no handle on it.
int open_handles_on(const std::string& file) {
    int n = 0;
    for (const auto& e : fs::directory_iterator("/proc/self/fd")) {
        std::error_code ec;
        fs::path target = fs::read_symlink(e.path(), ec);
        if (!ec && target == fs::path(file)) n++;
    }
    return n;
}

TEST(UpdateRun, TheListFileIsClosedAfterReadingAndAfterTheCopy) {
    UpdateTree t;
    t.tmp.write("update.ini", "#REG_T QX\n#INSTALL_LST\n[A]\n#FILE\n[A]\na.dat\n");
    t.tmp.write("GAME/a.dat", "a");
    const std::string ini = fs::canonical(t.tmp.file("update.ini")).string();
    ASSERT_TRUE(update_ini_open());
    EXPECT_EQ(open_handles_on(ini), 1);
    EXPECT_NE(update_ini_read().find("#REG_T QX"), std::string::npos);
    update_ini_close();
    EXPECT_EQ(open_handles_on(ini), 0);
    update_ini_close(); // closing what is not open does nothing
    EXPECT_EQ(update_ini_read(), "");

    plat::dlg::ScriptedAnswers answers("dialog UPDATE\n  press 1\ndialog FILECOPY\n");
    answers.install();
    RecordedBoxes boxes;
    update_main();
    EXPECT_EQ(read_text(t.tmp.file("install/a.dat")), "a");
    EXPECT_EQ(open_handles_on(ini), 0);
}

// The folder chooser's callback: nothing preselected at the start, and the status text follows the selected folder.
class BrowseWatch final : public plat::dlg::Provider {
public:
    int run(plat::dlg::Dialog& d, plat::dlg::Handler* h) override {
        plat::dlg::Modal m(d, h);
        m.open();
        int path = 0, folders = 0, status = 0;
        for (const plat::dlg::Control& c : d.controls) {
            if (c.kind == plat::dlg::Ctl::edit) path = c.id;
            if (c.kind == plat::dlg::Ctl::list) folders = c.id;
            if (c.kind == plat::dlg::Ctl::text) status = c.id;
        }
        opened_path = m.text(path);
        opened_status = m.text(status);
        opened_row = m.value(folders);
        m.set_text(path, target);
        m.command(path);
        typed_status = m.text(status);
        m.set_value(folders, 0); // ".."
        m.command(folders);
        up_status = m.text(status);
        m.command(plat::dlg::kIdOk);
        return m.result();
    }
    std::string target, opened_path, opened_status, typed_status, up_status;
    int opened_row = 0;
};

TEST(UpdateRun, TheChooserShowsTheSelectedFolderAsItsStatus) {
    TempGameFolder g;
    fs::create_directories(g.file("outer/inner"));
    BrowseWatch watch;
    watch.target = g.file("outer/inner");
    plat::dlg::install(&watch);
    std::string chosen;
    EXPECT_TRUE(update_browse_folder(&chosen, "choose"));
    plat::dlg::install(nullptr);
    EXPECT_EQ(watch.opened_row, -1); // nothing preselected
    EXPECT_EQ(watch.opened_status, watch.opened_path);
    EXPECT_EQ(watch.typed_status, g.file("outer/inner"));
    EXPECT_EQ(watch.up_status, g.file("outer"));
    EXPECT_EQ(chosen, g.file("outer"));

    // Called by itself: a preselection from the caller's data, then the status.
    plat::dlg::Dialog d;
    d.controls = {plat::dlg::ctl(plat::dlg::Ctl::edit, 10, 0, 0, 10, 10),
                  plat::dlg::ctl(plat::dlg::Ctl::text, 12, 0, 0, 10, 10)};
    plat::dlg::Modal m(d, nullptr);
    EXPECT_EQ(update_browse_callback(m, kBrowseInitialized, "/tmp/x//y/"), 0);
    EXPECT_EQ(m.text(10), "/tmp/x//y/");
    update_browse_callback(m, kBrowseSelChanged, "");
    EXPECT_EQ(m.text(12), "/tmp/x/y");
}

} // namespace

namespace {

// Runs each dialog in its own window and types into it: one list of keys per dialog, in the order they open. The
// keys go in a few frames apart, as a person types, so that a field has taken the focus before the text arrives.
class TypedDialogs final : public plat::dlg::Provider {
public:
    struct Press {
        SDL_Keycode key; // 0: type `text`
        bool shift = false;
        const char* text = "";
    };
    explicit TypedDialogs(std::vector<std::vector<Press>> keys) : keys_(std::move(keys)) { plat::dlg::install(this); }
    ~TypedDialogs() override { plat::dlg::install(nullptr); }

    int run(plat::dlg::Dialog& d, plat::dlg::Handler* h) override {
        names.push_back(d.name);
        std::vector<Press> keys;
        if (next_ < keys_.size()) keys = keys_[next_++];
        Typist typist(h, keys);
        int result = plat::dlg::kIdCancel;
        EXPECT_TRUE(plat::dlg::run_on_window(d, &typist, &result)) << d.name;
        return result;
    }
    std::vector<std::string> names;

private:
    class Typist final : public plat::dlg::Handler {
    public:
        Typist(plat::dlg::Handler* inner, std::vector<Press> keys) : inner_(inner), keys_(std::move(keys)) {}
        void init(plat::dlg::Modal& m) override {
            if (inner_) inner_->init(m);
            m.set_timer(1);
        }
        bool command(plat::dlg::Modal& m, int id) override { return inner_ && inner_->command(m, id); }
        // A key goes down on one tick and up three ticks later (ImGui sees the keys held in each frame).
        void tick(plat::dlg::Modal& m) override {
            const int phase = ++ticks_ % 6;
            if (phase != 0 && phase != 3) return;
            if (phase == 3) {
                if (at_ > 0 && keys_[at_ - 1].key != 0) push_key(keys_[at_ - 1], false);
                return;
            }
            if (at_ == keys_.size()) {
                if (ticks_ > 600) m.end(plat::dlg::kIdCancel); // the keys did not end it
                return;
            }
            const Press& p = keys_[at_++];
            if (p.key != 0) {
                push_key(p, true);
                return;
            }
            SDL_Event e{};
            e.type = SDL_TEXTINPUT;
            std::snprintf(e.text.text, sizeof(e.text.text), "%s", p.text);
            SDL_PushEvent(&e);
        }
        static void push_key(const Press& p, bool down) {
            SDL_Event e{};
            e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
            e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
            e.key.keysym.sym = p.key;
            e.key.keysym.scancode = SDL_GetScancodeFromKey(p.key);
            e.key.keysym.mod = p.shift ? KMOD_LSHIFT : KMOD_NONE;
            SDL_PushEvent(&e);
        }

    private:
        plat::dlg::Handler* inner_;
        std::vector<Press> keys_;
        size_t at_ = 0;
        int ticks_ = 0;
    };
    std::vector<std::vector<Press>> keys_;
    size_t next_ = 0;
};

// Keyboard only: the UPDATE dialog's folder typed into its field, and the chooser walked with Tab, the arrows and
// Return.
TEST(UpdateRun, DialogsTakeTheKeyboard) {
    TempGameFolder tmp;
    fs::create_directories(tmp.file("home/a"));
    fs::create_directories(tmp.file("home/b"));
    UpdateList list;
    using P = TypedDialogs::Press;

    std::string folder = tmp.file("install");
    {
        TypedDialogs typed({{P{SDLK_TAB}, P{SDLK_END}, P{0, false, "2"}, P{SDLK_RETURN}}});
        EXPECT_TRUE(update_dlg_proc(list, &folder));
    }
    EXPECT_EQ(folder, tmp.file("install2"));

    ScopedEnv home("HOME", tmp.file("home"));
    std::string chosen;
    {
        // Shift+Tab from nothing: Cancel, OK, the list; two rows down past ".." to "a", into it; then to OK.
        TypedDialogs typed({{{SDLK_TAB, true},
                             {SDLK_TAB, true},
                             {SDLK_TAB, true},
                             {SDLK_DOWN},
                             {SDLK_DOWN},
                             {SDLK_RETURN},
                             {SDLK_TAB},
                             {SDLK_RETURN}}});
        EXPECT_TRUE(update_browse_folder(&chosen, "choose"));
    }
    EXPECT_EQ(chosen, tmp.file("home/a"));

    {
        TypedDialogs typed({{P{SDLK_ESCAPE}}});
        folder = tmp.file("install");
        EXPECT_FALSE(update_dlg_proc(list, &folder));
        EXPECT_EQ(folder, tmp.file("install"));
    }
}

} // namespace
