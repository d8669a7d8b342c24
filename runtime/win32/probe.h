#pragma once
// Inspection hooks into this platform's Win32 layer, for tests: what
// CreateWindowExA and SendMessageA were given, and a process without
// registered window classes.
#ifndef _WIN32
#include <functional>
#include <string>

#include "runtime/win32/win32.h"

namespace vandra::win32::probe {

struct Creation {
    DWORD exStyle;
    std::string className, windowName;
    DWORD style;
    int x, y, width, height;
    HWND parent;
    HMENU menu;
    HINSTANCE instance;
    void* param;
    HWND result;
};
using CreateHook = std::function<void(const Creation&)>;
using SendHook = std::function<void(HWND, UINT, WPARAM, LPARAM)>;

// Runs after every CreateWindowExA; an empty hook removes it.
void onCreate(CreateHook hook);
// Runs when SendMessageA is called, before the window sees the message.
void onSend(SendHook hook);
// Forgets every registered window class, as before InitCommonControlsEx.
void unregisterClasses();

}  // namespace vandra::win32::probe
#endif
