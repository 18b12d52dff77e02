// The environment report: the machine, the device's survey, the sound device, the save names and the folders, as
// Shift-JIS text with CR LF line ends.
#pragma once
#include <cstddef>

#include "platform/fs.hpp"

// Writes the report into the open file. It also writes the system file, and says whether that worked.
void SysInfoReport(plat::File* file);
// Appends the report to LOG.TXT between blank lines while the log option is on.
void log_txt_sysinfo();

// "name Version major.minor Build:n" of the running system, for the report and the first log line.
const char* os_name();

constexpr size_t kCpuTextSize = 1024;
// Clears the three buffers (kCpuTextSize bytes each) and fills them with the processor's name, its identifier and
// its clock in MHz ("%d"); what the system does not say stays empty.
void cpu_name(char* name, char* identifier, char* clock);

// Hundredths of a mebibyte, as the report and the environment dialog show sizes: whole MiB and the hundredths of
// the rest, truncated.
struct MegaBytes {
    int whole, hundredths;
};
MegaBytes mega_bytes(uint64_t bytes);
