// The environment report, written into an open file.
#pragma once
#include "platform/fs.hpp"

void SysInfoReport(plat::File* file);
// The operating system's name for the log and the report.
const char* os_name();
