/*
 * Gives tab 47 a start, end and frame that do nothing.
 */
#include "castle/screens/siro_tabs.hpp"
void siro_chr_init() {}
void siro_chr_term() {}
void siro_chr_update() {}
