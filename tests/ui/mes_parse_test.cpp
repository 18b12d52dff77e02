// The message markup over a table of lines: speaker names, name tokens, voice tags, the control codes, line
// breaks, half-width characters beside full-width ones, and tags and characters cut off by the line's end.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "shell/common/sys_save.hpp"
#include "ui/message/mes_window.hpp"

namespace {

// The codes as text: a double-byte character as itself, any other code in angle brackets.
std::string readable(const uint16_t* codes) {
    std::string s;
    for (const uint16_t* c = codes; *c; c++) {
        const char lo = static_cast<char>(*c & 0xFF), hi = static_cast<char>(*c >> 8);
        if (static_cast<uint8_t>(lo) >= 0x80) {
            s += lo;
            s += hi;
        } else {
            s += '<';
            s += lo;
            if (hi) s += hi;
            s += '>';
        }
    }
    return s;
}

struct Parsed {
    std::string codes, voice, speaker;
};

Parsed parse(const char* line, int32_t mode, int32_t columns = 32) {
    uint16_t codes[kMesCodeMax];
    char voice[kMesVoiceSize], speaker[kMesSpeakerSize];
    mes_parse_line(line, codes, voice, speaker, mode, columns);
    return {readable(codes), voice, speaker};
}

struct MesParse : ::testing::Test {
    void SetUp() override {
        std::memset(sys_save, 0, sizeof(sys_save));
        std::strcpy(mes_name_table(0), "ゆうしゃ");
        std::strcpy(mes_name_table(1), "リナ");
        mes_name_placeholder_once = 0;
    }
    void TearDown() override { std::memset(sys_save, 0, sizeof(sys_save)); }
};

TEST_F(MesParse, LinesToCodesSpeakerAndVoice) {
    struct Case {
        const char* line;
        int32_t mode;
        const char* codes;
        const char* speaker;
        const char* voice;
    } cases[] = {
        // Speakers: ： is dropped, 「 stays; a cut speaker takes its name with it.
        {"アリス：こんにちは", kMesNameKeep, "アリスこんにちは", "アリス", ""},
        {"アリス「こんにちは」", kMesNameKeep, "アリス「こんにちは」", "アリス", ""},
        {"アリス「こんにちは」", kMesNameCut, "「こんにちは」", "アリス", ""},
        {"アリス：こんにちは", kMesNameCut, "こんにちは", "アリス", ""},
        {"こんにちは", kMesNameKeep, "こんにちは", "", ""},
        // Name tokens print the name table and record no speaker; ： after one is kept only in name mode 1.
        {"NA00「やあ」", kMesNameKeep, "ゆうしゃ「やあ」", "", ""},
        {"NA01：やあ", kMesNameKeep, "リナやあ", "", ""},
        {"NA01：やあ", kMesNameHang, "リナ：やあ", "", ""},
        {"NA01：やあ", kMesNameCut, "やあ", "", ""},
        {"NA01「やあ」", kMesNameCut, "「やあ」", "", ""},
        {"NA07です", kMesNameKeep, "ははです", "", ""}, // an empty entry: the runner's fallback name
        {"NA9", kMesNameKeep, "（仮です）", "", ""},    // 90: a token cut short by the line's end
        // Control codes, digit pairs and line breaks; a control code closes the speaker part without a speaker.
        {"SI0005あWA0030い", kMesNameKeep, "<SI><00><05>あ<WA><00><30>い", "", ""},
        {"CLあSEいCRう", kMesNameKeep, "<CL>あ<SE>い<CR>う", "", ""},
        {"あ\r\nい\nう\rえ", kMesNameKeep, "あ<CR>い<CR>う<CR>え", "", ""},
        {"アリスCR「やあ」", kMesNameKeep, "アリス<CR>「やあ」", "", ""},
        // Voice tags: spaces dropped, any other tag dropped, a "]" as second byte of a character does not end one.
        {"[V001]あ", kMesNameKeep, "あ", "", "V001"},
        {"[ V 0 01 ]あ", kMesNameKeep, "あ", "", "V001"},
        {"[X12]あ", kMesNameKeep, "あ", "", ""},
        {"[Vゾ]あ", kMesNameKeep, "あ", "", "Vゾ"},
        {"アリス「あ」[V_A]", kMesNameKeep, "アリス「あ」", "アリス", "V_A"},
        // A tag left open at the end takes the rest of the line and gives no voice.
        {"あ[V001い", kMesNameKeep, "あ", "", ""},
        // Half-width characters beside full-width ones: letters are dropped, digits pair up, and a digit before a
        // double-byte character goes alone so that the character stays whole.
        {"AあBいC", kMesNameKeep, "あい", "", ""},
        {"12あ", kMesNameKeep, "<12>あ", "", ""},
        {"1あ", kMesNameKeep, "<1>あ", "", ""},
        {"X", kMesNameKeep, "", "", ""},
        // A first byte with nothing after it ends the line.
        {"あ\x82", kMesNameKeep, "あ", "", ""},
        {"", kMesNameKeep, "", "", ""},
    };
    for (const Case& c : cases) {
        const Parsed p = parse(c.line, c.mode);
        EXPECT_EQ(p.codes, c.codes) << c.line;
        EXPECT_EQ(p.speaker, c.speaker) << c.line;
        EXPECT_EQ(p.voice, c.voice) << c.line;
    }
    uint16_t codes[4];
    EXPECT_EQ(mes_parse_line(nullptr, codes, nullptr, nullptr, kMesNameKeep, 32), 0);
    EXPECT_EQ(codes[0], 0);
}

TEST_F(MesParse, ThePlaceholderNamesTheHeroOnceForTheFirstSixTokens) {
    mes_name_placeholder_once = 1;
    EXPECT_EQ(parse("NA00「やあ」NA05NA06", kMesNameKeep).codes, "主人公「やあ」主人公ちち");
    EXPECT_EQ(mes_name_placeholder_once, 0);
    EXPECT_EQ(parse("NA00", kMesNameKeep).codes, "ゆうしゃ");
}

// Name mode 1: once a row holds the column count of double-byte characters (the speaker's and the bracket
// included), continuation rows begin with spaces as wide as the name and its bracket.
TEST_F(MesParse, ContinuationRowsHangUnderTheTextAfterTheSpeaker) {
    EXPECT_EQ(parse("アリス「あいうえおかき」", kMesNameHang, 6).codes,
              "アリス「あい　　　　うえ　　　　おか　　　　き」");
    EXPECT_EQ(parse("アリス「あいうえおかき」", kMesNameKeep, 6).codes, "アリス「あいうえおかき」");
    // A line break starts the count again; a token's characters are not counted and record no speaker.
    EXPECT_EQ(parse("アリス「あいCRうえおかき」", kMesNameHang, 6).codes, "アリス「あい<CR>うえおかき」");
    EXPECT_EQ(parse("NA00「あいうえおかき」", kMesNameHang, 6).codes, "ゆうしゃ「あいうえおかき」");
}

// All hundred entries lie in the system file, 50-59 over the battle set-up's target records; no entry is read
// past its 32 bytes.
TEST_F(MesParse, TheNameTableKeepsItsFileLayoutAndEndsEveryName) {
    EXPECT_EQ(mes_name_table(0), reinterpret_cast<char*>(sys_save + OFF_SYS_SAVE_NAME_TABLE));
    EXPECT_EQ(mes_name_table(49), reinterpret_cast<char*>(sys_save + OFF_SYS_SAVE_NAME_TABLE + 49 * 32));
    EXPECT_EQ(mes_name_table(50), reinterpret_cast<char*>(sys_save + OFF_SYS_SAVE_SORTIE_TARGET));
    EXPECT_EQ(mes_name_table(99), reinterpret_cast<char*>(sys_save + OFF_SYS_SAVE_NAME_TABLE + 99 * 32));
    EXPECT_EQ(mes_name_table(100), nullptr);
    EXPECT_EQ(mes_name_table(-1), nullptr);
    std::strcpy(mes_name_table(52), "やくそう");
    EXPECT_EQ(parse("NA52", kMesNameKeep).codes, "やくそう");
    std::memset(mes_name_table(2), 0x82, 32); // 32 bytes and no end
    std::memcpy(mes_name_table(3), "\x82\xa0", 3);
    EXPECT_EQ(parse("NA02", kMesNameKeep).codes, std::string(32, '\x82'));
    std::memset(mes_name_table(2), 0, 64);
    std::strcpy(mes_name_table(50), "");
    EXPECT_EQ(parse("NA50", kMesNameKeep).codes, "＃場所＃");
    EXPECT_EQ(parse("NA60", kMesNameKeep).codes, "（仮です）"); // no fallback name past 59
}

// A line far longer than the code buffer is cut, never written past.
TEST_F(MesParse, ALongLineIsCutAtTheCodeBuffer) {
    std::string line;
    for (int i = 0; i < 3000; i++) line += "あ";
    uint16_t codes[kMesCodeMax + 8];
    codes[kMesCodeMax] = 0xBEEF;
    EXPECT_EQ(mes_parse_line(line.c_str(), codes, nullptr, nullptr, kMesNameKeep, 32), kMesCodeMax - 1);
    EXPECT_EQ(codes[kMesCodeMax - 1], 0);
    EXPECT_EQ(codes[kMesCodeMax], 0xBEEF);
    // A voice tag longer than the voice name is cut at a character boundary.
    std::string tag = "[V";
    for (int i = 0; i < 200; i++) tag += "ア";
    char voice[kMesVoiceSize];
    mes_parse_line((tag + "]").c_str(), codes, voice, nullptr, kMesNameKeep, 32);
    EXPECT_EQ(std::strlen(voice), 255u);
}

} // namespace
