/*
 * Holds the six month-calendar colours as COLORREF values, starts them from the application's Qt
 * palette, and paints them onto a Qt calendar. The constructor seeds every entry, set replaces one
 * entry at a time, and applyTo copies the calendar's palette, maps each entry onto one or more
 * palette roles and writes the palette back. Indexes are not checked here; callers test them with
 * validIndex first.
 */
#include "runtime/win32/calendar_colors.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QPalette>

namespace vandra::win32 {
namespace {

// COLORREF packs red in the low byte, then green, then blue; QColor(0x12, 0x34, 0x56) gives
// 0x563412. Alpha is dropped.
COLORREF toColorRef(const QColor& c) {
    return static_cast<COLORREF>(c.red() | (c.green() << 8) | (c.blue() << 16));
}

// Reverses toColorRef, ignoring the top byte.
QColor toQColor(COLORREF c) { return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); }

}  // namespace

CalendarColors::CalendarColors() {
    const QPalette p = QApplication::palette();
    colors_[MCSC_BACKGROUND] = toColorRef(p.color(QPalette::Window));
    colors_[MCSC_TEXT] = toColorRef(p.color(QPalette::Text));
    colors_[MCSC_TITLEBK] = toColorRef(p.color(QPalette::Highlight));
    colors_[MCSC_TITLETEXT] = toColorRef(p.color(QPalette::HighlightedText));
    colors_[MCSC_MONTHBK] = toColorRef(p.color(QPalette::Base));
    colors_[MCSC_TRAILINGTEXT] = toColorRef(p.color(QPalette::Disabled, QPalette::Text));
}

// The index must already have passed validIndex.
COLORREF CalendarColors::set(WPARAM index, COLORREF color) {
    const COLORREF previous = colors_[index];
    colors_[index] = color;
    return previous;
}

// The title bar and the selected day share the title colours, as in the
// system's calendar; days of the neighbouring months use the trailing text.
void CalendarColors::applyTo(QCalendarWidget* calendar) const {
    QPalette p = calendar->palette();
    p.setColor(QPalette::Window, toQColor(colors_[MCSC_BACKGROUND]));
    p.setColor(QPalette::Text, toQColor(colors_[MCSC_TEXT]));
    p.setColor(QPalette::WindowText, toQColor(colors_[MCSC_TEXT]));
    p.setColor(QPalette::Highlight, toQColor(colors_[MCSC_TITLEBK]));
    p.setColor(QPalette::HighlightedText, toQColor(colors_[MCSC_TITLETEXT]));
    p.setColor(QPalette::Base, toQColor(colors_[MCSC_MONTHBK]));
    p.setColor(QPalette::AlternateBase, toQColor(colors_[MCSC_MONTHBK]));
    p.setColor(QPalette::Disabled, QPalette::Text, toQColor(colors_[MCSC_TRAILINGTEXT]));
    calendar->setPalette(p);
}

}  // namespace vandra::win32
