// The monster encyclopaedia of the camp menu: the kind families in a list, the kinds of the hovered family beside
// it, those never seen greyed (and nameless until the adventure level passes 100), those once owned starred.
#pragma once
#include <cstdint>

// The families the encyclopaedia lists, in its order, and their labels.
constexpr int32_t kZukanRows = 10;
extern const int32_t zukan_mon_families[kZukanRows];
extern const char* const zukan_family_labels[13];

void zukan_mon_open();
// 1 when the encyclopaedia has ended (its information window is gone; zukan_mon_close takes the rest).
int32_t zukan_mon_update();
void zukan_mon_close();
