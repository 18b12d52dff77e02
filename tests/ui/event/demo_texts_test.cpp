// The demo's texts fit the windows that show them, counted as each window counts: a story or talk line in the
// message window of its event (a cell a code, new rows only where the line says "CR", at most the four rows of the
// CG window), a balloon line in the speech balloon (rows of 38 bytes, all of it within its four rows, no row
// beginning with a closing mark), a help line on the help page (50 characters a row, 30 rows a page), a difficulty
// text in the title's message window. Names print at their longest: the hero's as long as the name entry takes it,
// a reward item's as the demo's longest item name with its icon, a quest's place as the longest place.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "data/item.hpp"
#include "data/para_dat.hpp"
#include "data/para_layout.hpp"
#include "event_fixture.hpp"
#include "platform/bytes.hpp"
#include "platform/text.hpp"
#include "quest/quest_texts.hpp"
#include "ui/event/mes_file_layout.hpp"
#include "ui/message/serifu.hpp"

namespace {

enum class Window { Event, Balloon, HelpPage, Difficulty };

// The windows of the message ids whose scripts no event plays (a script whose first line chooses a window type is
// an event whatever its id).
struct ShownIn {
    int32_t first, last;
    Window window;
};
constexpr ShownIn kShownIn[] = {
    {67, 71, Window::Difficulty}, // the new game's question, through the title's message window
    {72, 131, Window::HelpPage},  // help texts
    {144, 163, Window::Balloon},  // set-up hints
    {386, 410, Window::Balloon},  // tutorials and unlocks
    {454, 492, Window::HelpPage}, // the FAQ viewer's pages
    {493, 504, Window::Balloon},  // the field's further notices
    {505, 513, Window::HelpPage},
};

// The help page: 50 characters a row, 30 rows, the hero printed as the placeholder word.
constexpr int32_t kHelpColumns = 50, kHelpRows = 30;
// The CG window shows four rows and does not scroll.
constexpr int32_t kCgRows = 4;
// The title's name entry takes six characters.
constexpr int32_t kHeroNameChars = 6;
constexpr int32_t kHeroEntry = 0, kRewardItemEntry = kSubstItem, kPlaceEntry = kSubstPlace;
// Marks that close a phrase: a balloon row that begins with one looks broken off its sentence.
constexpr const char* kClosingMarks[] = {"。", "、", "」", "』", "）", "！", "？", "…"};

std::string utf8(const std::string& cp932) {
    return plat::cp932_to_utf8(cp932);
}

struct Script {
    int32_t id;
    std::vector<std::string> lines;
};

bool starts_with(const std::string& s, const char* prefix) {
    return s.compare(0, std::strlen(prefix), prefix) == 0;
}

struct DemoTexts : EventFixture {
    void SetUp() override {
        EventFixture::SetUp();
        if (HasFatalFailure()) return;
        para_dat_load(); // the items and the units' speech sets
        mes_data_load(0);
        char* hero = mes_name_table(kHeroEntry);
        std::memset(hero, 0, kMesNameSize);
        for (int32_t i = 0; i < kHeroNameChars; i++) std::memcpy(hero + 2 * i, "ン", 2);
        text_copy(mes_name_table(kRewardItemEntry), longest_item_name());
        text_copy(mes_name_table(kPlaceEntry), longest_place_name());
    }
    void TearDown() override {
        serifu_close();
        std::memset(mes_name_table(kHeroEntry), 0, kMesNameSize);
        std::memset(mes_name_table(kRewardItemEntry), 0, kMesNameSize);
        std::memset(mes_name_table(kPlaceEntry), 0, kMesNameSize);
        EventFixture::TearDown();
    }

    static void text_copy(char* to, const std::string& text) {
        std::memset(to, 0, kMesNameSize);
        std::memcpy(to, text.data(), std::min<size_t>(text.size(), kMesNameSize - 1));
    }
    static std::string longest_place_name() {
        std::string longest;
        for (int32_t place = 0; place < 256; place++) // past the named places the name is empty
            if (std::strlen(quest_place_name(place)) > longest.size()) longest = quest_place_name(place);
        return longest;
    }
    // The longest item name as the game prints it, its icon first.
    static std::string longest_item_name() {
        std::string longest;
        for (uint32_t id = 0; id < para_count(para::TBL_ITEM); id++) {
            const char* name = item_data_name(static_cast<int32_t>(id));
            if (name && name[0] && std::strlen(item_name(static_cast<int32_t>(id))) > longest.size())
                longest = item_name(static_cast<int32_t>(id));
        }
        return longest;
    }

    // Every script of the loaded message files, by the id the game reads it under.
    static std::vector<Script> scripts() {
        std::vector<Script> out;
        for (const MES_FILE_SLOT& f : mes_files) {
            if (!f.loaded) continue;
            for (int32_t i = 0; i < f.script_count; i++) {
                const uint32_t name = plat::rd_u32(f.scripts, MESS::SIZE * i + MESS::OFF_NAME);
                Script s{mes_id_find(reinterpret_cast<const char*>(f.bytes + name)), {}};
                if (s.id <= 0) continue;
                for (int32_t n = 0; n < mes_line_count(s.id); n++) s.lines.emplace_back(mes_line_get(s.id, n));
                out.push_back(s);
            }
        }
        return out;
    }
    static Window window_of(const Script& s) {
        if (!s.lines.empty() && starts_with(s.lines[0], "#TYPE_")) return Window::Event;
        for (const ShownIn& r : kShownIn)
            if (s.id >= r.first && s.id <= r.last) return r.window;
        return Window::Event;
    }
    // The layout an event's first line chooses; the CG window, which the game starts in, for any other.
    static void event_layout(const Script& s) {
        const std::string first = s.lines.empty() ? "" : s.lines[0];
        for (const char* classic : {"#TYPE_I", "#TYPE_C", "#TYPE_N", "#TYPE_R", "#TYPE_OP"})
            if (first == classic) return mes_type_classic();
        mes_type_cgwin();
    }

    // What is wrong with a line laid in the message window as it stands ("" when it fits): each laid cell must sit on
    // the row its "CR" codes lead to, so that the window wraps nothing by itself.
    static std::string message_window_misfit(const std::string& line) {
        static uint16_t codes[kMesCodeMax];
        MES_WINDOW* w = mes_window;
        mes_window_clear();
        mes_parse_line(line.c_str(), codes, nullptr, nullptr, w->name_mode, w->columns);
        mes_layout_cells(codes);
        int32_t row = 0;
        for (int32_t k = 0; k < w->ring; k++) {
            if (w->cells[k].y / w->pitch_y != row) return "wraps past " + std::to_string(w->columns) + " columns";
            if (w->cells[k].code == kMesCodeCR) row++;
        }
        const bool open_row = w->ring > 0 && w->cells[w->ring - 1].code != kMesCodeCR;
        const int32_t rows = row + (open_row ? 1 : 0);
        if (w->name_mode == kMesNameKeep && rows > kCgRows) return std::to_string(rows) + " rows";
        return "";
    }

    // A balloon line: the rows the balloon cuts must hold all of it, and none after the first opens with a mark
    // that closes a phrase.
    static std::string balloon_misfit(const char* text) {
        char rows[kSerifuRows][kSerifuRowSize];
        const int32_t count = serifu_split_rows(text, rows);
        std::string shown;
        for (int32_t k = 0; k < count; k++) {
            shown += rows[k];
            for (const char* mark : kClosingMarks)
                if (k > 0 && starts_with(rows[k], mark)) return "row " + std::to_string(k + 1) + " opens with a mark";
        }
        if (shown != text) return "runs past the balloon's " + std::to_string(kSerifuRows) + " rows";
        return "";
    }

    // A help line on the page: its rows as the page writes them (a new row at "CR"; CL, SI, WA and SE not shown).
    static std::string help_misfit(const std::string& line, int32_t* page_rows) {
        static uint16_t codes[kMesCodeMax];
        mes_name_placeholder_once = 1;
        mes_parse_line(line.c_str(), codes, nullptr, nullptr, kMesNameKeep, kHelpColumns);
        int32_t cells = 0;
        (*page_rows)++;
        for (const uint16_t* c = codes; *c; c++) {
            if (*c == kMesCodeCR) {
                cells = 0;
                (*page_rows)++;
            } else if (*c != kMesCodeCL && *c != kMesCodeSI && *c != kMesCodeWA && *c != kMesCodeSE &&
                       ++cells > kHelpColumns) {
                return "wraps past " + std::to_string(kHelpColumns) + " columns";
            }
        }
        if (*page_rows > kHelpRows) return "the page runs past " + std::to_string(kHelpRows) + " rows";
        return "";
    }

    // Every line of every script that fails its window, as "NAME line n: why: text".
    std::vector<std::string> misfits() {
        std::vector<std::string> out;
        auto note = [&](const Script& s, size_t n, const std::string& why, const std::string& text) {
            if (!why.empty())
                out.push_back(std::string(mes_names[s.id]) + " line " + std::to_string(n) + ": " + why + ": " +
                              utf8(text));
        };
        for (const Script& s : scripts()) {
            switch (window_of(s)) {
            case Window::Event:
                event_layout(s);
                for (size_t n = 0; n < s.lines.size(); n++)
                    if (!starts_with(s.lines[n], "#")) note(s, n, message_window_misfit(s.lines[n]), s.lines[n]);
                break;
            case Window::Difficulty:
                // The title shows the first four lines one under the other, in the columns the window is made with.
                mes_type_cgwin();
                for (size_t n = 0; n < s.lines.size(); n++) {
                    const std::string why = n >= kCgRows ? "past the window's rows" : message_window_misfit(s.lines[n]);
                    note(s, n, why, s.lines[n]);
                }
                break;
            case Window::Balloon:
                serifu_play_event(s.id);
                for (int32_t n = 0; n < serifu_lines.count; n++)
                    note(s, static_cast<size_t>(n), balloon_misfit(serifu_lines.text[n]), serifu_lines.text[n]);
                serifu_close();
                break;
            case Window::HelpPage: {
                int32_t page_rows = 0;
                for (size_t n = 0; n < s.lines.size(); n++) {
                    if (starts_with(s.lines[n], "#")) {
                        page_rows = 0;
                        continue;
                    }
                    note(s, n, help_misfit(s.lines[n], &page_rows), s.lines[n]);
                }
                break;
            }
            }
        }
        return out;
    }
};

TEST_F(DemoTexts, EveryScriptLineFitsItsWindow) {
    const std::vector<Script> all = scripts();
    ASSERT_GT(all.size(), 400u); // both files of the demo are read
    const std::vector<std::string> bad = misfits();
    for (const std::string& b : bad) ADD_FAILURE() << b;
}

// The units' own lines play in the balloon as they stand.
TEST_F(DemoTexts, EveryUnitSpeechLineFitsTheBalloon) {
    int lines = 0;
    for (uint32_t set = 0; set < para_count(para::TBL_SERIFU); set++)
        for (int32_t n = 0; n < static_cast<int32_t>(SERIFU::LINE_COUNT); n++) {
            const char* text = serifu_line(set, n);
            if (!text || !text[0]) continue;
            lines++;
            const std::string why = balloon_misfit(text);
            EXPECT_EQ(why, "") << "speech set " << set << " line " << n << ": " << utf8(text);
        }
    EXPECT_GT(lines, 0);
}

// The checks catch what they are for: a line one character too long for each window, and a balloon row that would
// open with the end of its sentence.
TEST_F(DemoTexts, TheChecksRefuseWhatRunsOver) {
    std::string cg_full, cg_over;
    for (int i = 0; i < 32; i++) cg_full += "あ";
    cg_over = cg_full + "。」";
    mes_type_cgwin();
    EXPECT_EQ(message_window_misfit(cg_full), "");
    EXPECT_EQ(message_window_misfit("あCR" + cg_full), "");
    // A full row has already moved the window on: a "CR" after it leaves an empty row.
    EXPECT_NE(message_window_misfit(cg_full + "CR" + cg_full), "");
    EXPECT_NE(message_window_misfit(cg_over), "");
    EXPECT_NE(message_window_misfit(cg_full + "CRあCRあCRあCRあ"), ""); // five rows
    // The name counts where the window counts it: a six-character hero tips a 27-character line over.
    std::string line27 = "NA00「";
    for (int i = 0; i < 26; i++) line27 += "い";
    EXPECT_NE(message_window_misfit(line27), "");

    std::string balloon_row, balloon_over;
    for (int i = 0; i < 19; i++) balloon_row += "う";
    EXPECT_EQ(balloon_misfit((balloon_row + "え").c_str()), "");
    EXPECT_NE(balloon_misfit((balloon_row + "。").c_str()), "");
    EXPECT_NE(balloon_misfit((balloon_row + balloon_row + balloon_row + balloon_row + "え").c_str()), "");

    std::string help;
    for (int i = 0; i < 51; i++) help += "お";
    int32_t rows = 0;
    EXPECT_NE(help_misfit(help, &rows), "");
    rows = kHelpRows;
    EXPECT_NE(help_misfit("お", &rows), "");
}

} // namespace
