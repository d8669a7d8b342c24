#pragma once
// The table of window handles: each handle names one live widget. Handles are
// never reused, so a handle kept after its window was destroyed stays dead
// instead of silently naming some later window.
#ifndef _WIN32
#include "runtime/win32/win32.h"

class QWidget;

namespace vandra::win32::table {

// A window that answers messages (a window of a registered class).
class WindowProcedure {
public:
    virtual ~WindowProcedure() = default;
    virtual LRESULT windowProc(UINT msg, WPARAM wParam, LPARAM lParam) = 0;
};

// Enters a widget and returns its new handle. `createdHere` marks windows
// made by CreateWindowExA, the only ones DestroyWindow may delete.
HWND add(QWidget* widget, bool createdHere);

// The live widget of a handle, or null.
QWidget* find(HWND hwnd);

// Whether the handle names a live window made by CreateWindowExA.
bool createdHere(HWND hwnd);

// The handle the widget was entered with, or 0.
HWND handleOf(const QWidget* widget);

}  // namespace vandra::win32::table
#endif
