// The gallery's content: each heroine's event pictures, her thumbnails and the pictures the download edition
// replaces. The order of the rows is the order of the thumbnails on both pages.
#include "ui/story/cgmode.hpp"

// clang-format off
const CG_ENTRY cg_entry_tbl[kCgRows + 1] = {
    {2, 10, {"CID_EV_K0002_A", "CID_EV_K0002_B", "CID_EV_K0002_C", "CID_EV_K0002_D"}},
    {9, 10, {"CID_EV_K0009_A", "CID_EV_K0009_B", "CID_EV_K0009_C", "CID_EV_K0009_D", "CID_EV_K0009_E"}},
    {11, 10, {"CID_EV_K0011_A", "CID_EV_K0011_B", "CID_EV_K0011_C", "CID_EV_K0011_D"}},
    {13, 10, {"CID_EV_K0013_A", "CID_EV_K0013_B", "CID_EV_K0013_C", "CID_EV_K0013_D", "CID_EV_K0013_E", "CID_EV_K0013_F", "CID_EV_K0013_G", "CID_EV_K0013_H"}},
    {15, 10, {"CID_EV_K0015_A", "CID_EV_K0015_B", "CID_EV_K0015_C", "CID_EV_K0015_D"}},
    {17, 10, {"CID_EV_K0017_A", "CID_EV_K0017_B", "CID_EV_K0017_C", "CID_EV_K0017_D"}},
    {19, 10, {"CID_EV_K0019_A", "CID_EV_K0019_B", "CID_EV_K0019_C", "CID_EV_K0019_D"}},
    {21, 10, {"CID_EV_K0021_A", "CID_EV_K0021_B", "CID_EV_K0021_C", "CID_EV_K0021_D"}},
    {23, 10, {"CID_EV_K0023_A", "CID_EV_K0023_B", "CID_EV_K0023_C", "CID_EV_K0023_D"}},
    {25, 10, {"CID_EV_K0025_A", "CID_EV_K0025_B", "CID_EV_K0025_C", "CID_EV_K0025_D"}},
    {30, 10, {"CID_EV_K0030_A", "CID_EV_K0030_B", "CID_EV_K0030_C", "CID_EV_K0030_D"}},
    {36, 10, {"CID_EV_K0036_A", "CID_EV_K0036_B", "CID_EV_K0036_C", "CID_EV_K0036_D"}},
    {37, 10, {"CID_EV_K0037_A", "CID_EV_K0037_B", "CID_EV_K0037_C", "CID_EV_K0037_D"}},
    {54, 10, {"CID_EV_K0054_A", "CID_EV_K0054_B", "CID_EV_K0054_C", "CID_EV_K0054_D"}},
    {96, 10, {"CID_EV_K0096_A", "CID_EV_K0096_B", "CID_EV_K0096_C", "CID_EV_K0096_D"}},
    {97, 10, {"CID_EV_K0097_A", "CID_EV_K0097_B", "CID_EV_K0097_C", "CID_EV_K0097_D"}},
    {112, 10, {"CID_EV_K0112_A", "CID_EV_K0112_B", "CID_EV_K0112_C", "CID_EV_K0112_D"}},
    {120, 10, {"CID_EV_K0120_A", "CID_EV_K0120_B", "CID_EV_K0120_C", "CID_EV_K0120_D"}},
    {123, 10, {"CID_EV_K0123_A", "CID_EV_K0123_B", "CID_EV_K0123_C", "CID_EV_K0123_D"}},
    {63, 10, {"CID_EV_K0063_A", "CID_EV_K0063_B", "CID_EV_K0063_C", "CID_EV_K0063_D"}},
    {230, 10, {"CID_EV_K0230_A", "CID_EV_K0230_B", "CID_EV_K0230_C", "CID_EV_K0230_D"}},
    {-1, 0, {}},
};
// clang-format on

const char* const cg_gallery_label_tbl[kCgRows] = {
    "CID_CGM_K0002", "CID_CGM_K0009", "CID_CGM_K0011", "CID_CGM_K0013", "CID_CGM_K0015", "CID_CGM_K0017",
    "CID_CGM_K0019", "CID_CGM_K0021", "CID_CGM_K0023", "CID_CGM_K0025", "CID_CGM_K0030", "CID_CGM_K0036",
    "CID_CGM_K0037", "CID_CGM_K0054", "CID_CGM_K0096", "CID_CGM_K0097", "CID_CGM_K0112", "CID_CGM_K0120",
    "CID_CGM_K0123", "CID_CGM_K0063", "CID_CGM_K0230",
};

// cg_dl_label compares a finished thumbnail label with these by strcmp, so each must carry the
// page suffix that cgmode_init appends: _0 for the picture page, _1 for the scene page. For
// example, row 1 on page 1 gives "CID_CGM_K0009_1", which matches the fourth entry, and
// "CID_CGM_K0009_1_DL" is loaded if that file exists; otherwise the plain label stays. The search
// stops at the first match, so the order here is free. It walks all kCgDlLabels slots without a
// null test, so the constant must equal the number of strings: a larger one would leave null
// pointers for strcmp to read.
const char* const cg_dl_label_tbl[kCgDlLabels] = {
    "CID_CGM_K0002_0", "CID_CGM_K0002_1", "CID_CGM_K0009_0", "CID_CGM_K0009_1",
    "CID_CGM_K0011_0", "CID_CGM_K0011_1", "CID_CGM_K0013_0", "CID_CGM_K0013_1",
};
