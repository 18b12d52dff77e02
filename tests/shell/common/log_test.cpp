// LOG.TXT: written only with the log option, recreated by the first line of a run, one line per open.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "game_folder.hpp"
#include "platform/bytes.hpp"
#include "shell/common/log.hpp"
#include "shell/common/sys_save.hpp"
#include "shell/sysinfo/sysinfo.hpp"

namespace log_test {

std::string text(const std::vector<unsigned char>& v) {
    return std::string(v.begin(), v.end());
}

void set_log_on(uint32_t v) {
    plat::wr_u32(sys_save, OFF_SYS_SAVE_LOG_ON, v);
}

// One test, in order: the "first line of a run" state lasts for the whole process, so the test starts a new run.
TEST(LogTxt, OptionOffThenFirstLineRecreatesThenAppends) {
    TempGameFolder g;
    log_txt_new_run();
    g.write("LOG.TXT", "old run\n");

    set_log_on(0);
    log_txt_printf("MSTART %d\n", 1);
    EXPECT_EQ(text(g.read("LOG.TXT")), "old run\n");

    set_log_on(1);
    log_txt_printf("kidou %s %s\n", "ミレルーン", "Linux");
    log_txt_printf("GAME START\n");
    EXPECT_EQ(text(g.read("LOG.TXT")), "kidou ミレルーン Linux\nGAME START\n");

    std::string big(3000, 'x');
    log_txt_printf("%s", big.c_str());
    const std::string before = "kidou ミレルーン Linux\nGAME START\n" + std::string(1023, 'x');
    EXPECT_EQ(text(g.read("LOG.TXT")), before);

    // The environment report goes behind, between blank lines.
    log_txt_sysinfo();
    const std::string log = text(g.read("LOG.TXT"));
    EXPECT_EQ(log.substr(0, before.size() + 14), before + "\r\n\r\n\r\n■ＯＳ\r\n");
    EXPECT_EQ(log.substr(log.size() - 10), "\r\n\r\n\r\n\r\n\r\n");
    set_log_on(0);
}

TEST(HtmlLog, WritesNothingWithoutAFileName) {
    TempGameFolder g;
    LogConfigure(nullptr, "title", false);
    LogOpen();
    LogBlue("CTextureMgr::Create ");
    LogGreen("Success!");
    LogBreak();
    LogClose();
    EXPECT_TRUE(std::filesystem::is_empty(g.path()));
}

TEST(HtmlLog, WritesStyledPiecesWhenNamed) {
    TempGameFolder g;
    LogConfigure("engine.html", "QX", false);
    LogOpen();
    LogBlue("Op %d ", 7);
    LogRed("Failed!");
    LogBreak();
    LogClose();
    LogConfigure(nullptr, nullptr, false);
    std::string html = text(g.read("engine.html"));
    EXPECT_NE(html.find("<TITLE>QX</TITLE>"), std::string::npos);
    EXPECT_NE(html.find("Shift_JIS"), std::string::npos);
    EXPECT_NE(html.find("<FONT COLOR=\"#0000FF\"><B>Op 7 </B></FONT><FONT COLOR=\"#FF0000\"><B>Failed!</B></FONT><BR>"),
              std::string::npos);
    EXPECT_NE(html.rfind("</BODY>\n</HTML>\n"), std::string::npos);
}

} // namespace log_test
