#pragma once
// The Win32 calls the date picker needs, in namespace vandra::win32.
//
// On Windows these are the real USER32 and COMCTL32 functions and types. On
// other platforms the same names are declared here with the exact Win32
// layouts and implemented by this layer over Qt widgets: window handles live
// in a table, and the one window class offered is the date-and-time picker.
// ANSI text ("A" functions) is read as UTF-8, the narrow code page here.
// The constants are declared only for this layer's own implementation; on
// Windows they are the SDK's macros.
#include <cstdint>

#ifdef _WIN32
#ifndef NOMINMAX
#define NOMINMAX  // keep std::min and std::max usable
#endif
#include <windows.h>
#include <commctrl.h>

namespace vandra::win32 {
using ::BOOL;
using ::COLORREF;
using ::DWORD;
using ::HINSTANCE;
using ::HMENU;
using ::HWND;
using ::INITCOMMONCONTROLSEX;
using ::LPARAM;
using ::LRESULT;
using ::SYSTEMTIME;
using ::UINT;
using ::WORD;
using ::WPARAM;
using ::CreateWindowExA;
using ::DestroyWindow;
using ::InitCommonControlsEx;
using ::IsWindow;
using ::SendMessageA;
}  // namespace vandra::win32

#else

namespace vandra::win32 {

using BOOL = int;
using UINT = unsigned int;
using WORD = std::uint16_t;
using DWORD = std::uint32_t;
using COLORREF = DWORD;  // 0x00bbggrr
using WPARAM = std::uintptr_t;
using LPARAM = std::intptr_t;
using LRESULT = std::intptr_t;
using LPVOID = void*;
using LPCSTR = const char*;
struct HWND__;
using HWND = HWND__*;
struct HMENU__;
using HMENU = HMENU__*;
struct HINSTANCE__;
using HINSTANCE = HINSTANCE__*;

struct SYSTEMTIME {
    WORD wYear, wMonth, wDayOfWeek, wDay, wHour, wMinute, wSecond, wMilliseconds;
};
struct INITCOMMONCONTROLSEX {
    DWORD dwSize;
    DWORD dwICC;
};

constexpr BOOL FALSE = 0;
constexpr BOOL TRUE = 1;

// Window styles.
constexpr DWORD WS_CHILD = 0x40000000;
constexpr DWORD WS_VISIBLE = 0x10000000;
constexpr DWORD WS_CLIPSIBLINGS = 0x04000000;
constexpr DWORD WS_CLIPCHILDREN = 0x02000000;

// Common control classes.
constexpr DWORD ICC_DATE_CLASSES = 0x100;

// Date-and-time picker styles.
constexpr DWORD DTS_UPDOWN = 0x1;
constexpr DWORD DTS_SHOWNONE = 0x2;
constexpr DWORD DTS_SHORTDATEFORMAT = 0x0;
constexpr DWORD DTS_LONGDATEFORMAT = 0x4;
constexpr DWORD DTS_TIMEFORMAT = 0x9;
constexpr DWORD DTS_APPCANPARSE = 0x10;
constexpr DWORD DTS_RIGHTALIGN = 0x20;

// Date-and-time picker messages.
constexpr UINT DTM_FIRST = 0x1000;
constexpr UINT DTM_GETSYSTEMTIME = DTM_FIRST + 1;
constexpr UINT DTM_SETSYSTEMTIME = DTM_FIRST + 2;
constexpr UINT DTM_GETRANGE = DTM_FIRST + 3;
constexpr UINT DTM_SETRANGE = DTM_FIRST + 4;
constexpr UINT DTM_SETFORMATA = DTM_FIRST + 5;
constexpr UINT DTM_SETMCCOLOR = DTM_FIRST + 6;
constexpr UINT DTM_GETMCCOLOR = DTM_FIRST + 7;

constexpr LRESULT GDT_ERROR = -1;
constexpr LRESULT GDT_VALID = 0;
constexpr LRESULT GDT_NONE = 1;
constexpr DWORD GDTR_MIN = 0x1;
constexpr DWORD GDTR_MAX = 0x2;

// Month calendar colours.
constexpr WPARAM MCSC_BACKGROUND = 0;
constexpr WPARAM MCSC_TEXT = 1;
constexpr WPARAM MCSC_TITLEBK = 2;
constexpr WPARAM MCSC_TITLETEXT = 3;
constexpr WPARAM MCSC_MONTHBK = 4;
constexpr WPARAM MCSC_TRAILINGTEXT = 5;

BOOL InitCommonControlsEx(const INITCOMMONCONTROLSEX* picce);
HWND CreateWindowExA(DWORD dwExStyle, LPCSTR lpClassName, LPCSTR lpWindowName, DWORD dwStyle, int x, int y,
                     int nWidth, int nHeight, HWND hWndParent, HMENU hMenu, HINSTANCE hInstance, LPVOID lpParam);
BOOL DestroyWindow(HWND hWnd);
BOOL IsWindow(HWND hWnd);
LRESULT SendMessageA(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam);

}  // namespace vandra::win32

#endif

namespace vandra::win32 {
static_assert(sizeof(SYSTEMTIME) == 16, "SYSTEMTIME has the Win32 layout");
static_assert(sizeof(INITCOMMONCONTROLSEX) == 8, "INITCOMMONCONTROLSEX has the Win32 layout");
}  // namespace vandra::win32
