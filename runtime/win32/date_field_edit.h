#pragma once
// The editor inside the date-and-time picker, keyed like the system's picker:
// one field (year, month, day, hour, ...) is selected at a time; digits typed
// set that field and, once it can take no further digit, move on to the next;
// Left and Right choose the field, Up and Down step it (wrapping within the
// field), a separator key moves on. Its drop-down calendar turns by year as
// well as by month, and its drop-down button is as narrow as a scroll bar, as
// the system draws it, which leaves the date the room laid out for it.
#ifndef _WIN32
#include <QCalendarWidget>
#include <QDateTimeEdit>

namespace vandra::win32 {

class DateFieldEdit : public QDateTimeEdit {
public:
    explicit DateFieldEdit(QWidget* parent);
    // Drops a YearCalendar down from the button (once the format shows a date).
    void dropDownCalendar();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    void selectField(int index);
    void typeDigit(int digit);
    void finishYear();
    void setField(Section field, int value);
    // Digits typed into the selected field so far.
    QString typed_;
    // The last digit completed its field and selected the next.
    bool movedOn_ = false;
};

// The month calendar of the drop-down: «, » turn a year back and forward
// beside the month buttons.
class YearCalendar : public QCalendarWidget {
public:
    explicit YearCalendar(QWidget* parent = nullptr);
};

}  // namespace vandra::win32
#endif
