// The Windows branch of the host functions that need no Qt: the instance
// handle of the program and sizing a window, straight from USER32 and KERNEL32.
#ifdef _WIN32
#include "runtime/win32/host.h"

namespace vandra::win32 {

HINSTANCE applicationInstance() { return ::GetModuleHandleA(nullptr); }

void resizeWindow(HWND hwnd, int width, int height) {
    ::SetWindowPos(hwnd, nullptr, 0, 0, width, height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

}  // namespace vandra::win32
#endif
