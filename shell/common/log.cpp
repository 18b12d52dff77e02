/*
 * Writes two logs that share no state. log_txt_printf opens, writes and closes LOG.TXT for each
 * line while the option in sys_save is on; the engine log keeps one HTML file open from LogOpen to
 * LogClose. LogConfigure must come before LogOpen, which reads the file name and title it stored.
 * The styled calls go through html_piece, which formats the text, writes it to the page and
 * mirrors it to the console.
 */
#include "shell/common/log.hpp"

#include <cstdio>
#include <cstring>
#include <string>

#include "platform/bytes.hpp"
#include "platform/fs.hpp"
#include "platform/text.hpp"
#include "shell/common/game_path.hpp"
#include "shell/common/memory.hpp"
#include "shell/common/sys_save.hpp"

namespace {

// Set only once the file was opened, so a first line that fails to open leaves the next one to
// recreate it.
bool log_recreated = false;

bool log_on() {
    return plat::rd_u32(sys_save, OFF_SYS_SAVE_LOG_ON) != 0;
}

// The engine log.
std::string html_file_name;
std::string html_title;
bool console_option = false;
bool console_open = false;
FILE* html_file = nullptr;

// The text is taken as CP932 and converted for stdout; the HTML file gets the same bytes
// unconverted, matching the charset in its header.
void console_write(const char* text) {
    if (!console_open) return;
    std::fputs(plat::cp932_to_utf8(text).c_str(), stdout);
    std::fflush(stdout);
}

// One piece of the engine log: the text wrapped in a style, mirrored to the console.
void html_piece(const char* open, const char* close, const char* format, va_list args) {
    char text[plat::kFormatLimit];
    plat::text_vformat(text, sizeof(text), format, args);
    plat::LockGuard guard(heap_lock());
    if (html_file) {
        std::fprintf(html_file, "%s%s%s", open, text, close);
        std::fflush(html_file);
    }
    if (console_option) console_write(text);
}

} // namespace

void log_txt_new_run() {
    log_recreated = false;
}

void log_txt_printf(const char* format, ...) {
    if (!log_on()) return;
    char text[plat::kFormatLimit];
    va_list args;
    va_start(args, format);
    int n = plat::text_vformat(text, sizeof(text), format, args);
    va_end(args);
    std::string path = game_path("LOG.TXT");
    plat::File f;
    bool opened = log_recreated ? f.open_append(path) : f.create_always(path);
    if (!opened) return; // skipped silently for this line
    log_recreated = true;
    f.write(text, static_cast<size_t>(n));
    f.close();
}

void LogConfigure(const char* file_name, const char* title, bool console) {
    html_file_name = file_name ? file_name : "";
    html_title = title ? title : "";
    console_option = console;
}

// An empty name returns before the console is opened too, so the console needs a file name; a file
// that fails to open does not stop the console. A call while the file is open does nothing, which
// keeps the page from being truncated midway.
void LogOpen() {
    if (html_file_name.empty() || html_file) return;
    // The process's current folder changes here so that a relative log name lands in the game
    // folder.
    plat::set_current_dir(game_dir);
    html_file = std::fopen(plat::native_path(html_file_name).c_str(), "w");
    if (html_file) {
        std::fprintf(html_file,
                     "<HTML>\n<HEAD>\n<TITLE>%s</TITLE>\n"
                     "<META HTTP-EQUIV=\"Content-Type\" CONTENT=\"text/html; charset=Shift_JIS\">\n"
                     "<STYLE TYPE=\"text/css\">\n<!--\nBODY { font-size: 12px; font-family: \"ＭＳ ゴシック\"; "
                     "background-color: #FFFFFF; color: #000000; }\n-->\n</STYLE>\n</HEAD>\n<BODY>\n",
                     html_title.c_str());
        std::fflush(html_file);
    }
    if (console_option && !console_open) console_open = true;
}

void LogClose() {
    plat::LockGuard guard(heap_lock());
    if (html_file) {
        std::fputs("</BODY>\n</HTML>\n", html_file);
        std::fclose(html_file);
        // The null pointer makes later log calls skip the page and lets LogOpen start a new one.
        html_file = nullptr;
    }
    console_open = false;
}

void LogTitle(const char* text) {
    plat::LockGuard guard(heap_lock());
    if (html_file) {
        std::fprintf(html_file,
                     "<TABLE WIDTH=\"100%%\" BGCOLOR=\"#000000\"><TR><TD ALIGN=\"CENTER\">"
                     "<FONT COLOR=\"#FFFFFF\"><B>%s</B></FONT></TD></TR></TABLE>\n",
                     text ? text : "");
        std::fflush(html_file);
    }
    if (console_option) console_write(text ? text : "");
}

// A macro because va_start must run in the variadic function itself; it relies on the last
// parameter being named format.
#define HTML_PIECE(open, close)                                                                                        \
    va_list args;                                                                                                      \
    va_start(args, format);                                                                                            \
    html_piece(open, close, format, args);                                                                             \
    va_end(args)

void LogBlue(const char* format, ...) {
    HTML_PIECE("<FONT COLOR=\"#0000FF\"><B>", "</B></FONT>");
}
void LogRed(const char* format, ...) {
    HTML_PIECE("<FONT COLOR=\"#FF0000\"><B>", "</B></FONT>");
}
void LogGreen(const char* format, ...) {
    HTML_PIECE("<FONT COLOR=\"#008000\"><B>", "</B></FONT>");
}
void LogBold(const char* format, ...) {
    HTML_PIECE("<B>", "</B>");
}
void LogPrintf(const char* format, ...) {
    HTML_PIECE("", "");
}

// The styled pieces add no line end, so several colours can share a line until this is called.
void LogBreak() {
    plat::LockGuard guard(heap_lock());
    if (html_file) {
        std::fputs("<BR>\n", html_file);
        std::fflush(html_file);
    }
    if (console_option) console_write("\n");
}

void ConsolePrintf(const char* format, ...) {
    if (!console_open) return;
    char text[plat::kFormatLimit];
    va_list args;
    va_start(args, format);
    plat::text_vformat(text, sizeof(text), format, args);
    va_end(args);
    console_write(text);
}
