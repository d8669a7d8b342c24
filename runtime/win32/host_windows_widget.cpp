// The Windows branch of a widget's handle: Qt's native window id is the HWND.
#ifdef _WIN32
#include <QWidget>

#include "runtime/win32/host.h"

namespace vandra::win32 {

std::int32_t handleOf(QWidget* widget) {
    return widget ? toLong(reinterpret_cast<HWND>(widget->winId())) : 0;
}

}  // namespace vandra::win32
#endif
