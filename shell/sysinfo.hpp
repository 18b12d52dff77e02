// The environment report, written into an open file.
#pragma once
#include "platform/fs.hpp"

void SysInfoReport(plat::File* file);
