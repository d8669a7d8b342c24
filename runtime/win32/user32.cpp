#ifndef _WIN32
// CreateWindowExA, DestroyWindow, IsWindow and SendMessageA over the table of
// window handles.
#include <QWidget>
#include <algorithm>

#include "runtime/win32/probe.h"
#include "runtime/win32/window_class.h"
#include "runtime/win32/window_table.h"

namespace vandra::win32 {
namespace {

probe::CreateHook& createHook() {
    static probe::CreateHook hook;
    return hook;
}

probe::SendHook& sendHook() {
    static probe::SendHook hook;
    return hook;
}

// The parent widget, or null for a top-level window. Fails (false) for a
// parent handle that is not a window, and for a child window without parent.
bool parentWidget(HWND parent, DWORD style, QWidget*& widget) {
    widget = parent ? table::find(parent) : nullptr;
    if (parent) return widget != nullptr;
    return !(style & WS_CHILD);
}

HWND createWindow(LPCSTR className, LPCSTR windowName, DWORD style, int x, int y, int width, int height,
                  HWND parent) {
    const WindowClass* windowClass = registeredClass(className);
    QWidget* parentW = nullptr;
    if (!windowClass || !parentWidget(parent, style, parentW)) return nullptr;
    QWidget* w = windowClass->create(style, parentW);
    if (parentW && !(style & WS_CHILD)) w->setWindowFlag(Qt::Window);  // an owned top-level window
    w->setObjectName(QLatin1String(windowClass->name));
    w->setWindowTitle(QString::fromUtf8(windowName ? windowName : ""));
    w->setGeometry(x, y, std::max(width, 0), std::max(height, 0));
    const HWND hwnd = table::add(w, true);
    if (style & WS_VISIBLE) w->show();
    return hwnd;
}

}  // namespace

HWND CreateWindowExA(DWORD dwExStyle, LPCSTR lpClassName, LPCSTR lpWindowName, DWORD dwStyle, int x, int y,
                     int nWidth, int nHeight, HWND hWndParent, HMENU hMenu, HINSTANCE hInstance, LPVOID lpParam) {
    const HWND result = createWindow(lpClassName, lpWindowName, dwStyle, x, y, nWidth, nHeight, hWndParent);
    if (createHook())
        createHook()({dwExStyle, lpClassName ? lpClassName : "", lpWindowName ? lpWindowName : "", dwStyle, x, y,
                      nWidth, nHeight, hWndParent, hMenu, hInstance, lpParam, result});
    return result;
}

// Only windows made by CreateWindowExA are destroyed here; a widget that was
// merely given a handle belongs to its Qt owner, which deletes it.
BOOL DestroyWindow(HWND hWnd) {
    if (!table::createdHere(hWnd)) return FALSE;
    delete table::find(hWnd);
    return TRUE;
}

BOOL IsWindow(HWND hWnd) { return table::find(hWnd) ? TRUE : FALSE; }

LRESULT SendMessageA(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam) {
    if (sendHook()) sendHook()(hWnd, Msg, wParam, lParam);
    auto* procedure = dynamic_cast<table::WindowProcedure*>(table::find(hWnd));
    return procedure ? procedure->windowProc(Msg, wParam, lParam) : 0;
}

void probe::onCreate(CreateHook hook) { createHook() = std::move(hook); }
void probe::onSend(SendHook hook) { sendHook() = std::move(hook); }

}  // namespace vandra::win32
#endif
