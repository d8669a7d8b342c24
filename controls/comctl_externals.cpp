/*
 * Carries the picker wrapper's long handles, numbers and structures over to the Win32 calls. A
 * handle goes in through toHwnd, and a created window comes back through toLong. A structure is
 * copied byte for byte into the system's own type before the call; for the time messages it is
 * also copied back after. Each reply is narrowed to 32 bits.
 */
#include "controls/comctl_externals.h"

#include <cstring>

#include "runtime/win32/host.h"
#include "runtime/win32/win32.h"

namespace vandra::comctl {
namespace {

using win32::toHwnd;

// The structures are copied field for field into the system's own types
// (the layouts are identical), sent, and copied back.
template <size_t N>
std::int32_t sendSystemTimes(std::int32_t hwnd, std::int32_t umsg, std::int32_t wparam, systemtime* lpst) {
    static_assert(sizeof(systemtime) == sizeof(win32::SYSTEMTIME));
    win32::SYSTEMTIME st[N];
    // All N structures are copied both ways. A get message that fills the buffer reaches the
    // caller, and a set message sees the caller's values. With N = 2 the system gets 32
    // consecutive bytes, element 0 first.
    std::memcpy(st, lpst, sizeof st);
    const auto reply = win32::SendMessageA(toHwnd(hwnd), static_cast<win32::UINT>(umsg),
                                           static_cast<win32::WPARAM>(wparam), reinterpret_cast<win32::LPARAM>(st));
    std::memcpy(lpst, st, sizeof st);
    return static_cast<std::int32_t>(reply);
}

}  // namespace

bool initcommoncontrolsex(nvo_comctl_datetime::initcommoncontrolsex& lpinitcommoncontrols) {
    // The compile-time size check keeps the copy of the two 32-bit fields from reading past either
    // structure.
    static_assert(sizeof(nvo_comctl_datetime::initcommoncontrolsex) == sizeof(win32::INITCOMMONCONTROLSEX));
    win32::INITCOMMONCONTROLSEX icc{};
    std::memcpy(&icc, &lpinitcommoncontrols, sizeof icc);
    return win32::InitCommonControlsEx(&icc) != 0;
}

std::int32_t createwindowexa(std::uint32_t dwexstyle, const std::string& lpclassname, const std::string& lpwindowname,
                             std::uint32_t dwstyle, std::int32_t xpos, std::int32_t ypos, std::int32_t nwidth,
                             std::int32_t nheight, std::int32_t hwndparent, std::int32_t hmenu,
                             std::intptr_t hinstance, std::int32_t lpparam) {
    // The long menu argument is widened through intptr_t before the pointer cast, so a child
    // identifier such as 100 arrives as 100.
    const win32::HWND hwnd = win32::CreateWindowExA(
        dwexstyle, lpclassname.c_str(), lpwindowname.c_str(), dwstyle, xpos, ypos, nwidth, nheight,
        toHwnd(hwndparent), reinterpret_cast<win32::HMENU>(static_cast<std::intptr_t>(hmenu)),
        reinterpret_cast<win32::HINSTANCE>(hinstance), reinterpret_cast<void*>(static_cast<std::intptr_t>(lpparam)));
    // Callers test this result with iswindow rather than comparing it with a fixed value.
    return win32::toLong(hwnd);
}

bool destroywindow(std::int32_t hwnd) { return win32::DestroyWindow(toHwnd(hwnd)) != 0; }

bool iswindow(std::int32_t hwnd) { return win32::IsWindow(toHwnd(hwnd)) != 0; }

std::int32_t sendmessagesystemtime(std::int32_t hwnd, std::int32_t umsg, std::int32_t wparam, systemtime& lpst) {
    return sendSystemTimes<1>(hwnd, umsg, wparam, &lpst);
}

std::int32_t sendmessagesystemtime(std::int32_t hwnd, std::int32_t umsg, std::int32_t wparam,
                                   std::array<systemtime, 2>& lpst) {
    return sendSystemTimes<2>(hwnd, umsg, wparam, lpst.data());
}

std::int32_t send(std::int32_t handle, std::int32_t msg, std::int32_t wparam, std::int32_t lparam) {
    // lparam goes as a plain number, so a colour value or -1 passes through with its bits
    // unchanged; the reply is cut to 32 bits.
    return static_cast<std::int32_t>(win32::SendMessageA(toHwnd(handle), static_cast<win32::UINT>(msg),
                                                         static_cast<win32::WPARAM>(wparam), lparam));
}

std::int32_t send(std::int32_t handle, std::int32_t msg, std::int32_t wparam,
                  const std::optional<std::string>& lparam) {
    // The pointer is used only during the call: SendMessageA waits for the window's reply, so the
    // string is still alive while the window reads it.
    const win32::LPARAM text = lparam ? reinterpret_cast<win32::LPARAM>(lparam->c_str()) : 0;
    return static_cast<std::int32_t>(win32::SendMessageA(toHwnd(handle), static_cast<win32::UINT>(msg),
                                                         static_cast<win32::WPARAM>(wparam), text));
}

std::intptr_t applicationHandle() { return reinterpret_cast<std::intptr_t>(win32::applicationInstance()); }

}  // namespace vandra::comctl
