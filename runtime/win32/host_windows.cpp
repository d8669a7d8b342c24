#ifdef _WIN32
#include <QWidget>

#include "win32/host.h"

namespace vandra::win32 {

std::int32_t handleOf(QWidget* widget) {
    return widget ? toLong(reinterpret_cast<HWND>(widget->winId())) : 0;
}

HINSTANCE applicationInstance() { return ::GetModuleHandleA(nullptr); }

void resizeWindow(HWND hwnd, int width, int height) {
    ::SetWindowPos(hwnd, nullptr, 0, 0, width, height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

}  // namespace vandra::win32
#endif
