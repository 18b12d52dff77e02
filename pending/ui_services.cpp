// Stand-ins for the UI toolkit and story presentation: each records its call.
#include "ui/ui_services.hpp"

#include "pending/call_record.hpp"

int32_t title_mode_select() {
    stand_in_record("title_mode_select");
    return 1;
}
