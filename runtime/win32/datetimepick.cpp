#ifndef _WIN32
#include "runtime/win32/datetimepick.h"

#include <QCheckBox>
#include <QDateTimeEdit>
#include <QHBoxLayout>
#include <QLocale>
#include <utility>

#include "runtime/win32/date_field_edit.h"
#include "runtime/win32/format_picture.h"
#include "runtime/win32/systemtime.h"

namespace vandra::win32 {
namespace {

// A new picker holds the current local date and time, to the second.
QDateTime nowOnTheWallClock() {
    const QDateTime now = QDateTime::currentDateTime();
    const QTime t = now.time();
    return QDateTime(now.date(), QTime(t.hour(), t.minute(), t.second()), Qt::UTC);
}

// The locale's long time format without its time-zone field.
QString timeFormat() {
    QString f = QLocale().timeFormat(QLocale::LongFormat);
    f.remove(QLatin1Char('t'));
    return f.trimmed();
}

}  // namespace

QWidget* DateTimePick::create(DWORD style, QWidget* parent) { return new DateTimePick(style, parent); }

DateTimePick::DateTimePick(DWORD style, QWidget* parent)
    : QWidget(parent), style_(style), edit_(new DateFieldEdit(this)) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    if (style_ & DTS_SHOWNONE) showNoneBox();
    layout->addWidget(edit_, 1);
    edit_->setObjectName(QStringLiteral("datetime"));
    edit_->setTimeSpec(Qt::UTC);
    edit_->setDateTimeRange(earliestPickable(), latestPickable());
    edit_->setDisplayFormat(defaultFormat());
    if (!(style_ & DTS_UPDOWN)) edit_->dropDownCalendar();
    edit_->setDateTime(nowOnTheWallClock());
    if (edit_->calendarPopup()) colors_.applyTo(edit_->calendarWidget());
    setFocusProxy(edit_);
}

void DateTimePick::showNoneBox() {
    noneBox_ = new QCheckBox(this);
    noneBox_->setObjectName(QStringLiteral("shownone"));
    noneBox_->setChecked(true);
    layout()->addWidget(noneBox_);
    connect(noneBox_, &QCheckBox::toggled, edit_, &QWidget::setEnabled);
}

LRESULT DateTimePick::windowProc(UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
    case DTM_GETSYSTEMTIME: return getSystemTime(reinterpret_cast<SYSTEMTIME*>(lParam));
    case DTM_SETSYSTEMTIME: return setSystemTime(wParam, reinterpret_cast<const SYSTEMTIME*>(lParam));
    case DTM_GETRANGE: return getRange(reinterpret_cast<SYSTEMTIME*>(lParam));
    case DTM_SETRANGE: return setRange(wParam, reinterpret_cast<const SYSTEMTIME*>(lParam));
    case DTM_SETFORMATA: return setFormat(reinterpret_cast<const char*>(lParam));
    case DTM_SETMCCOLOR: return setCalendarColor(wParam, static_cast<COLORREF>(lParam));
    case DTM_GETMCCOLOR: return getCalendarColor(wParam);
    default: return 0;
    }
}

bool DateTimePick::hasDate() const { return !noneBox_ || noneBox_->isChecked(); }

LRESULT DateTimePick::getSystemTime(SYSTEMTIME* st) const {
    if (!st) return GDT_ERROR;
    if (!hasDate()) return GDT_NONE;
    *st = toSystemTime(edit_->dateTime());
    return GDT_VALID;
}

// GDT_NONE clears the check box, which only a DTS_SHOWNONE picker has. An
// invalid date is refused; a valid one outside the range is answered TRUE
// but not taken, as the system's picker does: the picker keeps its date.
LRESULT DateTimePick::setSystemTime(WPARAM flag, const SYSTEMTIME* st) {
    if (flag == static_cast<WPARAM>(GDT_NONE)) {
        if (!noneBox_) return FALSE;
        noneBox_->setChecked(false);
        return TRUE;
    }
    if (flag != static_cast<WPARAM>(GDT_VALID) || !st) return FALSE;
    const auto dt = fromSystemTime(*st);
    if (!dt) return FALSE;
    if (*dt < edit_->minimumDateTime() || *dt > edit_->maximumDateTime()) return TRUE;
    edit_->setDateTime(*dt);
    if (noneBox_) noneBox_->setChecked(true);
    return TRUE;
}

LRESULT DateTimePick::getRange(SYSTEMTIME* st) const {
    if (!st) return 0;
    st[0] = st[1] = SYSTEMTIME{};
    if (rangeFlags_ & GDTR_MIN) st[0] = toSystemTime(edit_->minimumDateTime());
    if (rangeFlags_ & GDTR_MAX) st[1] = toSystemTime(edit_->maximumDateTime());
    return static_cast<LRESULT>(rangeFlags_);
}

// Each flag sets its limit from its element; a missing flag removes the
// limit. A limit that is no valid date-time leaves the range as it was; a
// minimum after the maximum is taken with the two swapped, as the system's
// picker does. The shown date moves into the new range (the system's picker
// keeps a date outside it; the Qt editor cannot hold one).
LRESULT DateTimePick::setRange(WPARAM flags, const SYSTEMTIME* st) {
    if (!st) return FALSE;
    QDateTime low = earliestPickable(), high = latestPickable();
    if (flags & GDTR_MIN) {
        const auto dt = fromSystemTime(st[0]);
        if (!dt) return FALSE;
        low = std::max(*dt, low);
    }
    if (flags & GDTR_MAX) {
        const auto dt = fromSystemTime(st[1]);
        if (!dt) return FALSE;
        high = std::min(*dt, high);
    }
    if (low > high) std::swap(low, high);
    edit_->setDateTimeRange(low, high);
    rangeFlags_ = static_cast<DWORD>(flags) & (GDTR_MIN | GDTR_MAX);
    return TRUE;
}

// The editor resets the fields its new format does not show (the time of a
// date-only format); the picker keeps the whole date-time, so it is restored.
LRESULT DateTimePick::setFormat(const char* picture) {
    const QDateTime held = edit_->dateTime();
    edit_->setDisplayFormat(picture ? displayFormatFromPicture(picture) : defaultFormat());
    edit_->setDateTime(held);
    return TRUE;
}

LRESULT DateTimePick::setCalendarColor(WPARAM index, COLORREF color) {
    if (!CalendarColors::validIndex(index)) return -1;
    const COLORREF previous = colors_.set(index, color);
    if (edit_->calendarPopup()) colors_.applyTo(edit_->calendarWidget());
    return static_cast<LRESULT>(previous);
}

LRESULT DateTimePick::getCalendarColor(WPARAM index) const {
    return CalendarColors::validIndex(index) ? static_cast<LRESULT>(colors_.get(index)) : -1;
}

// DTS_TIMEFORMAT holds the up-down bit, so it is tested as a whole.
QString DateTimePick::defaultFormat() const {
    if ((style_ & DTS_TIMEFORMAT) == DTS_TIMEFORMAT) return timeFormat();
    if (style_ & DTS_LONGDATEFORMAT) return QLocale().dateFormat(QLocale::LongFormat);
    return QLocale().dateFormat(QLocale::ShortFormat);
}

}  // namespace vandra::win32
#endif
