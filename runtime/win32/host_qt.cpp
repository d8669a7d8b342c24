/*
 * Outside Windows, handleOf enters a widget in the window table on first request, marked as not
 * created here so DestroyWindow never deletes it, and resizeWindow ignores unknown or dead
 * handles.
 */
#ifndef _WIN32
#include <QWidget>

#include "runtime/win32/host.h"
#include "runtime/win32/window_table.h"

namespace vandra::win32 {

std::int32_t handleOf(QWidget* widget) {
    if (!widget) return 0;
    HWND hwnd = table::handleOf(widget);
    if (!hwnd) hwnd = table::add(widget, false);
    return toLong(hwnd);
}

// The usual load address of an executable image.
HINSTANCE applicationInstance() { return reinterpret_cast<HINSTANCE>(std::intptr_t{0x400000}); }

void resizeWindow(HWND hwnd, int width, int height) {
    if (QWidget* w = table::find(hwnd)) w->resize(width, height);
}

}  // namespace vandra::win32
#endif
