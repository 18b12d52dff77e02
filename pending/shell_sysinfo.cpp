// Stand-in for the environment report until it is built: writes nothing, names no system.
#include "shell/sysinfo.hpp"

void SysInfoReport(plat::File*) {}
const char* os_name() {
    return "";
}
