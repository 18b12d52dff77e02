// What the shell calls of the battle scene.
#pragma once

void btl_banner_release();
void btl_maou_banner_release();
void bouei_banner_release();
