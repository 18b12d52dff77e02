// The menu strip on the device: drawn over each shown frame, with the picture placed below it in a window.
#pragma once

// Called after the device is made and after every change between window and full screen.
void menu_strip_bind_device();
