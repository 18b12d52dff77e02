// The plain-text log LOG.TXT (written while the log option is on) and the engine's HTML log with its console
// mirror (written only when the engine is given a log file name).
#pragma once
#include <cstdarg>

// Appends a formatted line (at most 1,023 bytes) to LOG.TXT; the first line of a run recreates the file.
void log_txt_printf(const char* format, ...) __attribute__((format(printf, 1, 2)));
// Test seam: the next line is again the first of a run (each test program is one process for many tests).
void log_txt_new_run();

// The engine log's settings; a null or empty file name leaves the log closed.
void LogConfigure(const char* file_name, const char* title, bool console);
void LogOpen();
void LogClose();
void LogTitle(const char* text);
void LogBlue(const char* format, ...) __attribute__((format(printf, 1, 2)));
void LogRed(const char* format, ...) __attribute__((format(printf, 1, 2)));
void LogGreen(const char* format, ...) __attribute__((format(printf, 1, 2)));
void LogBold(const char* format, ...) __attribute__((format(printf, 1, 2)));
void LogPrintf(const char* format, ...) __attribute__((format(printf, 1, 2)));
void LogBreak();
void ConsolePrintf(const char* format, ...) __attribute__((format(printf, 1, 2)));
