#include "data/units/roster_families.hpp"

// Groups 1-7 the monster families, 8 the further group, 10 the male and 11 the female adventurers (the guest
// kinds among them); 0, 9 and 12 stay empty.
const int16_t roster_families[kRosterGroups][kRosterFamilyMax + 1] = {
    {-1},
    {600, 606, 864, 829, -1},
    {601, 607, -1},
    {602, 608, -1},
    {603, 609, -1},
    {605, 610, -1},
    {611, 612, -1},
    {613, 614, -1},
    {682, 683,  684,  685,  686,  687,  688,  689,  690,  691,  692,  693,  694,  695,  696,
     697, 698,  699,  700,  701,  702,  703,  704,  705,  706,  707,  708,  709,  710,  711,
     712, 1174, 1175, 1176, 1197, 1198, 1199, 1200, 1201, 1202, 1203, 1204, 1205, 1206, -1},
    {-1},
    {1, 4, 5, 8, 6, 39, 10, -1},
    {2, 3, 7, 9, 11, 403, 471, 369, 297, 298, 299, 300, -1},
    {-1},
};
