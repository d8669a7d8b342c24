#pragma once
// The window class "SysDateTimePick32": a date-time editor with a drop-down
// month calendar (or up-down buttons with DTS_UPDOWN) and, with DTS_SHOWNONE,
// a check box that clears the date. It answers the DTM_ messages.
#ifndef _WIN32
#include <QWidget>

#include "runtime/win32/calendar_colors.h"
#include "runtime/win32/date_field_edit.h"
#include "runtime/win32/window_table.h"

class QCheckBox;

namespace vandra::win32 {

class DateTimePick : public QWidget, public table::WindowProcedure {
public:
    static QWidget* create(DWORD style, QWidget* parent);
    DateTimePick(DWORD style, QWidget* parent);

    LRESULT windowProc(UINT msg, WPARAM wParam, LPARAM lParam) override;

private:
    LRESULT getSystemTime(SYSTEMTIME* st) const;
    LRESULT setSystemTime(WPARAM flag, const SYSTEMTIME* st);
    LRESULT getRange(SYSTEMTIME* st) const;
    LRESULT setRange(WPARAM flags, const SYSTEMTIME* st);
    LRESULT setFormat(const char* picture);
    LRESULT setCalendarColor(WPARAM index, COLORREF color);
    LRESULT getCalendarColor(WPARAM index) const;

    bool hasDate() const;
    QString defaultFormat() const;
    void showNoneBox();

    DWORD style_;
    DateFieldEdit* edit_;
    QCheckBox* noneBox_ = nullptr;
    DWORD rangeFlags_ = 0;
    CalendarColors colors_;
};

}  // namespace vandra::win32
#endif
