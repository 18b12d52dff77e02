// Stand-ins for the environment report and its dialog until they are built: writes nothing, names no system.
#include "pending/call_record.hpp"
#include "shell/dialogs.hpp"
#include "shell/sysinfo.hpp"

void SysInfoReport(plat::File*) {}
const char* os_name() {
    return "";
}
void dlg_kankyo_open(plat::Window*) {
    stand_in_record("dlg_kankyo_open");
}
