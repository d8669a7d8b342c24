#pragma once
// The six colours of the picker's drop-down month calendar (MCSC_ indexes),
// as Win32 COLORREF values, and how they paint a Qt calendar.
#include <array>

#include "runtime/win32/win32.h"

class QCalendarWidget;

namespace vandra::win32 {

class CalendarColors {
public:
    CalendarColors();  // the system's colours: window, window text, highlight, ...

    static bool validIndex(WPARAM index) { return index < 6; }
    COLORREF get(WPARAM index) const { return colors_[index]; }
    // Stores the colour and returns the one it replaces.
    COLORREF set(WPARAM index, COLORREF color);

    void applyTo(QCalendarWidget* calendar) const;

private:
    std::array<COLORREF, 6> colors_{};
};

}  // namespace vandra::win32
