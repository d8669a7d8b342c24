#pragma once
// Where the runtime's Qt widgets meet window handles: the handle of a widget
// (so a control can be the parent of, or adopt, a native-style window), the
// instance handle of the application, and sizing a child window to its host.
#include <cstdint>

#include "runtime/win32/win32.h"

class QWidget;

namespace vandra::win32 {

// The handle of a widget as a long, the way scripts hold handles. A widget
// that has none yet gets one; 0 for no widget.
std::int32_t handleOf(QWidget* widget);

// A handle held as a long, back as a window handle, and the other way.
HWND toHwnd(std::int32_t handle);
std::int32_t toLong(HWND hwnd);

// The instance handle of the running application (never 0).
HINSTANCE applicationInstance();

// Gives the window the size in pixels, keeping its position.
void resizeWindow(HWND hwnd, int width, int height);

}  // namespace vandra::win32
