// One script line: its kind, its command's code and the argument converted into the runner's fields, over a table
// of lines with every kind of argument.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "data/para_dat.hpp"
#include "event_fixture.hpp"
#include "platform/bytes.hpp"
#include "ui/event/event_commands.hpp"
#include "ui/event/event_exec.hpp"

namespace {

struct EventParse : EventFixture {
    void SetUp() override {
        EventFixture::SetUp();
        if (HasFatalFailure()) return;
        para_dat_load(); // unit kind, item and skill names
        ASSERT_TRUE(para_dat_loaded());
    }
    void TearDown() override {
        para_dat_unbind();
        EventFixture::TearDown();
    }
};

std::string text(const char* s) {
    return s;
}

// The runner's fields by name, as text.
const std::map<std::string, std::function<std::string()>> kFields = {
    {"label", [] { return text(event_runner.label); }},
    {"se", [] { return text(event_runner.se_label); }},
    {"slot", [] { return std::to_string(event_runner.pic_slot); }},
    {"sd", [] { return std::to_string(event_runner.sd_alias); }},
    {"fade", [] { return std::to_string(event_runner.fade_speed); }},
    {"alpha", [] { return std::to_string(event_runner.alpha_speed); }},
    {"kind", [] { return std::to_string(static_cast<int32_t>(event_sel_kind)); }},
    {"large", [] { return std::to_string(event_runner.large_figure); }},
    {"layout", [] { return std::to_string(event_runner.figure_layout); }},
    {"music", [] { return std::to_string(event_runner.music); }},
    {"count", [] { return std::to_string(event_runner.choice_count); }},
    {"entries",
     [] {
         std::string s;
         for (int32_t i = 0; i < event_runner.choice_count && i < kEventChoiceMax; i++)
             s += std::string(i ? "|" : "") + event_runner.choices[i];
         return s;
     }},
    {"ext", [] { return std::to_string(event_runner.ext); }},
    {"flag", [] { return std::to_string(event_runner.flag); }},
    {"mes", [] { return std::to_string(event_runner.mes_add); }},
    {"work", [] { return std::to_string(event_runner.mes_work); }},
    {"next", [] { return std::to_string(event_runner.mes_next); }},
    {"wait", [] { return std::to_string(event_runner.wait_time); }},
    {"item", [] { return std::to_string(static_cast<int32_t>(event_sel_item)); }},
    {"skill", [] { return std::to_string(event_runner.skill); }},
    {"retry", [] { return std::to_string(event_runner.retry); }},
    {"map", [] { return std::to_string(event_runner.world_map); }},
    {"index", [] { return std::to_string(event_runner.map_index); }},
    {"gold", [] { return std::to_string(event_runner.gold); }},
    {"lower", [] { return std::to_string(event_runner.lower_layer); }},
    {"upper", [] { return std::to_string(event_runner.upper_layer); }},
    {"psel", [] { return std::to_string(event_runner.psel_case); }},
    {"vsel", [] { return std::to_string(event_runner.vsel_case); }},
    {"fsel", [] { return std::to_string(event_runner.fsel_on) + "/" + std::to_string(event_runner.fsel_flag); }},
    {"fcase", [] { return std::to_string(event_runner.fsel_case); }},
    {"chr", [] { return std::to_string(event_runner.chr_state) + "/" + std::to_string(event_runner.chr_matched); }},
    {"wife", [] { return std::to_string(event_runner.wife_state); }},
    {"lessons",
     [] { return std::to_string(event_choice.lesson_kind) + "/" + std::to_string(event_runner.choice_count); }},
    {"fx",
     [] {
         std::string s;
         for (int32_t i = 0; i < event_fx.count; i++) {
             const EVENT_FX& e = event_fx.list[i];
             s += (s.empty() ? "" : "|") + std::to_string(e.kind) + " " + std::to_string(e.value) + " " + e.label;
         }
         return s;
     }},
};

struct Case {
    std::string line;
    int32_t code;
    std::vector<std::pair<std::string, std::string>> fields; // checked after the line, in the runner's state
};

// The lines run in order: a line may rely on what the one before it left (the sound label, the sections).
TEST_F(EventParse, EveryKindOfLineAndArgument) {
    plat::wr_u32(world.data(), SP::OFF_BACKGROUND, 7);
    plat::wr_u32(world.data(), SP::OFF_QUEST_PLACE, 2);
    plat::wr_u32(world.data(), SP::OFF_MUSIC_WORLD, 6);
    const std::string at_limit = "#WAIT:" + std::string(4092, '0') + "123"; // an argument of 4,095 bytes
    const std::string past_limit = "#WAIT:" + std::string(4093, '0') + "123";
    const std::vector<Case> cases = {
        // Text lines, the end line, unknown names.
        {"こんにちは", 2, {}},
        {"// ちゅうしゃくに　みえる　ぎょう", 2, {}},
        {"#END", 0, {}},
        {"#END:x", 0, {}},
        {"#END_A", 0, {}},
        {"#ENDX", 0, {}},
        {"#ENDING1", 3, {}},
        {"#GAME_ENDING1", 3, {}},
        {"#NOSUCH", 0, {}},
        {"#", 0, {}},
        {"#wait:30", 0, {}}, // names are compared byte for byte
        // Numbers: half-width digits only; quotes and full-width digits are not numbers.
        {"#WAIT:30", 92, {{"wait", "30"}}},
        {"#WAIT", 92, {{"wait", "0"}}},
        {"#WAIT:３０", 92, {{"wait", "0"}}},
        {"#WAIT:\"30\"", 92, {{"wait", "0"}}},
        {"#WAIT: 12ばかり", 92, {{"wait", "12"}}},
        {"#GOLD_ADD:-500", 126, {{"gold", "-500"}}},
        {"#GOLD_SUB:99999999999", 127, {{"gold", "2147483647"}}},
        {at_limit, 92, {{"wait", "123"}}},
        {past_limit, 0, {}},
        {"#" + std::string(1024, 'A') + ":1", 0, {}},
        // Pictures: the label, the slot, the current background, the quest place, aliases, wives.
        {"#BG:EV_SAMPLE", 6, {{"label", "CID_EV_SAMPLE"}, {"slot", "0"}}},
        {"#BG:\"EV_SAMPLE\"", 6, {{"label", "CID_\"EV_SAMPLE\""}}},
        {"#BG:A:B", 6, {{"label", "CID_A:B"}}},
        {"#STL:X", 16, {{"slot", "1"}}},
        {"#CG2:AUTO", 41, {{"label", "CID_BG_07"}, {"slot", "2"}}},
        {"#CG3:ＡＵＴＯ", 42, {{"label", "CID_BG_07"}, {"slot", "3"}}},
        {"#XCG:MOBU_BG", 8, {{"label", "CID_BG_03"}, {"slot", "3"}}},
        {"#CG0:SDサンプル", 39, {{"label", "CID_EV_SAMPLE"}, {"sd", "1"}}},
        {"#CG1_AIN:サンプル", 264, {{"label", "CID_EV_SAMPLE"}, {"sd", "0"}, {"slot", "1"}}},
        {"#CG3_AOUT:アイナ", 270, {{"label", "CID_YOME_AINA_A"}, {"slot", "3"}}},
        {"#CG0:嫁", 39, {{"label", "CID_嫁"}}}, // no wife
        // Fades: 0 is the default speed.
        {"#WFL:0", 11, {{"fade", "30"}, {"slot", "3"}}},
        {"#WFL_SPD:24", 12, {{"fade", "24"}}},
        {"#WHITE_IN", 13, {{"fade", "30"}}},
        {"#AL_SET", 271, {{"alpha", "60"}}},
        {"#ALPHA_SET:20", 271, {{"alpha", "20"}}},
        // Figures and side figures: the speaker's kind, large or small, the layout, the place.
        {"#LSDL:アイナ", 22, {{"kind", "2"}, {"large", "1"}, {"layout", "3"}, {"slot", "1"}}},
        {"#SD2R:せんし", 31, {{"kind", "1"}, {"large", "0"}, {"layout", "2"}, {"slot", "3"}}},
        {"#SDM_DETH:主人公", 36, {{"kind", "8"}, {"slot", "2"}}},
        {"#LSDM:だれでもない", 23, {{"kind", "0"}}},
        {"#CSD_L1:イリス", 279, {{"kind", "9"}, {"slot", "4"}}},
        {"#CSD_R5_OUT:ウルル", 318, {{"kind", "11"}, {"slot", "5"}}},
        {"#CSD_R1_ON:MOBU_CHR", 284, {{"kind", "0"}, {"slot", "9"}}},
        // Music: names, the quest place's music, the extra values, the world's music.
        {"#BGM:ＶＢ＿城", 60, {{"music", "12"}}},
        {"#BGM:MOBU_BGM", 60, {{"music", "5"}}},
        {"#BGM_FADE_IN:VB_CITY", 62, {{"music", "13"}}},
        {"#BGM:MATI", 60, {{"music", "13"}}},
        {"#BGM:ワールド", 60, {{"music", "6"}}},
        {"#WORLD_BGM:MATI", 199, {{"music", "0"}}},
        {"#BGM:ないよ", 60, {{"music", "0"}}},
        // Sound labels: an unknown alias keeps the last one.
        {"#SE:ピッ", 77, {{"se", "SEID_SYS_OK"}}},
        {"#SE_WAIT:しらない", 78, {{"se", "SEID_SYS_OK"}}},
        // Choices and their sections.
        {"#SEL:はい:いいえ:", 81, {{"count", "3"}, {"entries", "はい|いいえ|"}, {"vsel", "-1"}}},
        {"#VSEL:あ:嫁選択ＰＦ３Ａ:い", 244, {{"count", "10"}}},
        {"#VSEL_2", 248, {{"vsel", "2"}}},
        {"#VEND", 243, {}},
        {"#FSEL:STORY_54:ほか", 251, {{"fsel", "1/54"}, {"fcase", "-1"}}},
        {"#FSEL_OFF", 253, {{"fcase", "-3"}}},
        {"#FSEL_3", 257, {{"fcase", "3"}}},
        {"#FEND", 250, {{"fsel", "0/54"}}},
        {"#FSEL:だめ", 251, {{"fsel", "1/-1"}}},
        {"#PSEL:アイナ", 214, {{"psel", "-1"}, {"lessons", "2/0"}}},
        {"#PSEL_HP", 224, {{"psel", "1"}}},
        {"#CHR_GET_ITEM:イリス", 212, {{"lessons", "9/0"}}},
        // Extra values, flags (with the extra fallback), messages, items, skills.
        {"#EXT:SHAKE", 83, {{"ext", "24"}}},
        {"#EXT:なし", 83, {{"ext", "-1"}}},
        {"#EVENT_FLAG_ON:STORY_54", 84, {{"flag", "54"}}},
        {"#EVENT_FLAG_OFF:YOME_12B", 85, {{"flag", "12"}}},
        {"#EVENT_FLAG_END:SIRO", 86, {{"flag", "12"}}},
        {"#EVENT_FLAG_ON:", 84, {{"flag", "-1"}}},
        {"#CALL:TEST_59", 258, {{"mes", "59"}}},
        {"#MES_ADD:NOPE", 89, {{"mes", "-1"}}},
        {"#WORK_MES:OPENING", 90, {{"work", "51"}}},
        {"#NEXT_MES:LEVEL_1", 91, {{"next", "67"}}},
        {"#ITEM_ADD:やくそう", 95, {{"item", "1889"}}},
        {"#ITEM_ADD:ゆうしゃのあかし", 95, {{"item", "2246"}}},
        {"#ITEM_ADD:ないもの", 95, {{"item", "-1"}}},
        {"#WAZA:ファイア", 98, {{"skill", "48"}}},
        {"#YUKI_MEDARU:ないわざ", 262, {{"skill", "0"}}},
        {"#WORLD_MAP:WORLD", 105, {{"map", "1"}}},
        {"#MAP_OPEN:5", 108, {{"index", "0"}}},
        // Companions and the party: special names, kinds by display name, the hero.
        {"#NAKAMA_ADD:ランダム２", 116, {{"kind", "-201"}}},
        {"#NAKAMA_ADD:ぷるぷる", 116, {{"kind", "600"}}},
        {"#NAKAMA_OUT:妻", 118, {{"kind", "-102"}}},
        {"#PARTY_IN:ぷるぷる", 120, {{"kind", "600"}}},
        {"#NAME_INPUT:主人公", 125, {{"kind", "8"}}},
        {"#SITA_CG_ON", 130, {{"lower", "1"}}},
        {"#UE_CG_ON", 131, {{"upper", "1"}}},
        {"#BTL:なんでも", 113, {}},
        // The retry mark is set as the line is read.
        {"#COM_RETRY", 100, {{"retry", "1"}}},
        // Effects are queued as they are read; an unknown sound queues nothing.
        {"#MSE:ピッ", 204, {{"fx", "1 0 SEID_SYS_OK"}}},
        {"#MSE:しらない", 204, {{"fx", ""}}},
        {"#MWCG:サンプル", 205, {{"fx", "2 30 CID_EV_SAMPLE"}}},
        {"#MWFL:0", 207, {{"fx", "4 30 "}}},
        // Branch rows: no wife, so a heroine's row skips and the other section runs.
        {"#@妻いる", 134, {{"wife", "2"}}},
        {"#@妻以外", 139, {{"wife", "1"}}},
        {"#@@アイナ", 141, {{"chr", "2/0"}}},
        {"#@@以外", 194, {{"chr", "1/0"}}},
        {"#@@", 195, {{"chr", "0/0"}}},
    };
    for (const Case& c : cases) {
        event_fx_clear();
        EXPECT_EQ(event_parse_line(c.line.c_str()), c.code) << c.line.substr(0, 40);
        EXPECT_EQ(event_line_code(c.line.c_str()), c.code) << c.line.substr(0, 40);
        for (const auto& [name, want] : c.fields) {
            ASSERT_TRUE(kFields.count(name)) << name;
            EXPECT_EQ(kFields.at(name)(), want) << c.line.substr(0, 40) << " " << name;
        }
    }
}

// A choice entry longer than its 64 bytes is cut on a character boundary, and entries past 32 are not kept.
TEST_F(EventParse, ChoiceEntriesKeepToTheirLists) {
    std::string line = "#SEL:";
    for (int i = 0; i < 40; i++) line += "あいうえおかきくけこさしすせそたちつてとなにぬねのはひふへほまみむめも:";
    event_parse_line(line.c_str());
    EXPECT_EQ(event_runner.choice_count, kEventChoiceMax);
    EXPECT_EQ(std::string(event_runner.choices[0]), "あいうえおかきくけこさしすせそたちつてとなにぬねのはひふへほま");
    EXPECT_EQ(std::strlen(event_runner.choices[31]), 62u);
}

// The character names: the quest's townsperson, the fixed names, the wife, unit kinds, then the name table.
TEST_F(EventParse, CharacterNamesInTheirOrder) {
    plat::wr_u32(world.data(), SP::OFF_QUEST_TOWNSPERSON, 605);
    EXPECT_EQ(event_chr_find("MOBU_CHR"), 605);
    EXPECT_EQ(event_chr_find("主人公"), 8);
    EXPECT_EQ(event_chr_find("嫁"), 0);
    plat::wr_u32(world.data(), SP::OFF_EVENT_FLAGS + 4 * 3, 1); // the heroine of slot 3 (character 9) is married
    EXPECT_EQ(event_chr_find("嫁"), 9);
    EXPECT_EQ(event_chr_find("ほのおどり"), 605);
    std::strcpy(mes_name_table(14), "ポチ"); // a class character's entry
    EXPECT_EQ(event_chr_find("ポチ"), 11);
    EXPECT_EQ(event_chr_find(""), 0);
    EXPECT_EQ(event_chr_find("だれ"), 0);
    std::memset(mes_name_table(14), 0, kMesNameSize);
    // The wife's pictures follow her row of the heroine table.
    event_parse_line("#CG0:嫁");
    EXPECT_STREQ(event_runner.label, "CID_YOME_IRIS_A");
    EXPECT_EQ(event_flag_find("YOME_12B"), 12);
    EXPECT_EQ(event_flag_find("MEDAL_TRADE"), 89);
    EXPECT_EQ(event_flag_find(""), -1);
}

// A sound or picture alias no table row holds keeps its fallback and names its script and line in LOG.TXT; an
// argument of ASCII only is an image label, no alias (a missing picture is named by the archives when it loads).
TEST_F(EventParse, AnAliasNoRowHoldsIsNamedInTheLog) {
    log_on();
    event_runner.event = mes_id_find("OPENING");
    event_runner.line = 4;
    event_parse_line("#SE:ピッ");
    event_parse_line("#SE:ないおと");
    EXPECT_STREQ(event_runner.se_label, "SEID_SYS_OK");
    event_parse_line("#BG:ないえ");
    EXPECT_STREQ(event_runner.label, "CID_ないえ");
    for (const char* known : {"#BG:EV_NOTHING", "#BG:まちかど", "#CG0:アイナ", "#CG0:嫁", "#BG:ＡＵＴＯ", "#SE:ドン"})
        event_parse_line(known);
    const std::string log = log_text();
    EXPECT_NE(log.find("OPENING line 5 : no sound alias ないおと\n"), std::string::npos) << log;
    EXPECT_NE(log.find("OPENING line 5 : no picture alias ないえ\n"), std::string::npos) << log;
    EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 2) << log;
}

// The labels the demo's archives are packed with (the first word of each line of their lists).
std::set<std::string> demo_labels() {
    std::set<std::string> labels;
    const char* source = std::getenv("QX_SOURCE_DIR");
    if (!source) return labels;
    for (const auto& f : std::filesystem::directory_iterator(std::filesystem::path(source) / "demo" / "archives")) {
        if (f.path().extension() != ".txt") continue;
        std::ifstream in(f.path());
        for (std::string line, first; std::getline(in, line);)
            if (std::istringstream(line) >> first && first.rfind("CID_", 0) == 0) labels.insert(first);
    }
    return labels;
}

// Every picture and sound the demo's scripts name is found: each sound and picture alias in its table, each
// picture in one of the game's archives.
TEST_F(EventParse, EveryPictureAndSoundOfTheDemoScriptsIsFound) {
    const std::set<std::string> labels = demo_labels();
    ASSERT_GT(labels.size(), 100u) << "QX_SOURCE_DIR names the source tree (ctest sets it)";
    log_on();
    const auto picture = [](int32_t c) {
        return (c >= 6 && c <= 10) || (c >= 15 && c <= 20) || (c >= 39 && c <= 46) || (c >= 263 && c <= 270) ||
               c == kEvMwcg || c == kEvMxcg;
    };
    int32_t pictures = 0, sounds = 0;
    for (int32_t id = 1; id < kMesNames; id++) {
        event_runner.event = id;
        for (int32_t n = 0; n < mes_line_count(id); n++) {
            event_runner.line = n;
            const char* line = mes_line_get(id, n);
            const int32_t code = event_parse_line(line);
            const std::string arg = std::strchr(line, ':') ? std::strchr(line, ':') + 1 : ""; // none: a picture off
            if (picture(code) && !arg.empty() && arg != "AUTO" && arg != "MOBU_BG") {
                pictures++;
                EXPECT_TRUE(labels.count(event_runner.label)) << mes_names[id] << " " << line;
            }
            if (code == kEvSe || code == kEvSeWait || code == kEvMse) sounds++;
        }
    }
    EXPECT_GT(pictures, 20);
    EXPECT_GT(sounds, 2);
    EXPECT_EQ(log_text(), "");
}

} // namespace
