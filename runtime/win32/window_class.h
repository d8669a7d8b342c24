#pragma once
// Window classes this layer can create, registered per process by
// InitCommonControlsEx; class names match without regard to case.
#ifndef _WIN32
#include "runtime/win32/win32.h"

class QWidget;

namespace vandra::win32 {

struct WindowClass {
    const char* name;
    DWORD iccFlag;  // the ICC_ flag that registers the class
    QWidget* (*create)(DWORD style, QWidget* parent);
};

// The registered class of that name, or null.
const WindowClass* registeredClass(LPCSTR name);

// Registers every class whose ICC_ flag is in `icc`.
void registerClasses(DWORD icc);

}  // namespace vandra::win32
#endif
