#pragma once
#include "runtime/ui/window.h"

namespace vandra {

// Half of (screen - window), formed as an integer, halved and truncated toward zero.
int centeredOffset(int screenUnits, int windowUnits);

// Places the window in the middle of the primary screen; its size stays.
void f_window_center(ui::Window& of_window);

}  // namespace vandra
