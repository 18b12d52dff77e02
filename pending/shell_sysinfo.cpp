// Stand-in for the environment report, until it is built: writes nothing.
#include "shell/sysinfo.hpp"

void SysInfoReport(plat::File*) {}
