#ifndef _WIN32
#include "runtime/win32/date_field_edit.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QProxyStyle>
#include <QStyleOption>
#include <QToolButton>
#include <utility>

namespace vandra::win32 {
namespace {

// The drop-down button as wide as a scroll bar, the edit field taking the rest.
class PickerStyle : public QProxyStyle {
public:
    QRect subControlRect(ComplexControl control, const QStyleOptionComplex* option, SubControl part,
                         const QWidget* widget) const override {
        if (control != CC_ComboBox || (part != SC_ComboBoxArrow && part != SC_ComboBoxEditField))
            return QProxyStyle::subControlRect(control, option, part, widget);
        const QRect r = option->rect;
        const int frame = 2;
        const int button = pixelMetric(PM_ScrollBarExtent, option, widget);
        const QRect shown = part == SC_ComboBoxArrow
                                ? QRect(r.right() - frame - button + 1, r.top() + frame, button, r.height() - 2 * frame)
                                : QRect(r.left() + frame, r.top() + frame, r.width() - button - 2 * frame,
                                        r.height() - 2 * frame);
        return visualRect(option->direction, r, shown);
    }
};

QStyle* pickerStyle() {
    static PickerStyle* style = new PickerStyle;
    return style;
}

// The most digits a field takes and its largest value.
struct FieldLimits {
    int digits;
    int largest;
};

FieldLimits limitsOf(QDateTimeEdit::Section field) {
    switch (field) {
    case QDateTimeEdit::YearSection: return {4, 9999};
    case QDateTimeEdit::MonthSection: return {2, 12};
    case QDateTimeEdit::DaySection: return {2, 31};
    case QDateTimeEdit::HourSection: return {2, 23};
    case QDateTimeEdit::MinuteSection:
    case QDateTimeEdit::SecondSection: return {2, 59};
    default: return {0, 0};
    }
}

// A year typed with one or two digits lies between 1930 and 2029.
int fullYear(int typed, int digits) {
    if (digits > 2) return typed;
    return typed < 30 ? 2000 + typed : 1900 + typed;
}

bool isSeparator(const QString& text) {
    return text.size() == 1 && QStringLiteral("/-.:年月日 ").contains(text.front());
}

}  // namespace

DateFieldEdit::DateFieldEdit(QWidget* parent) : QDateTimeEdit(parent) {
    setStyle(pickerStyle());
    setWrapping(true);  // Up on the 31st gives the 1st of the same month, as the system's picker does
}

void DateFieldEdit::dropDownCalendar() {
    setCalendarPopup(true);
    setCalendarWidget(new YearCalendar);
}

void DateFieldEdit::selectField(int index) {
    finishYear();
    if (index < 0 || index >= sectionCount()) return;
    // The editor learns its field from a move of the cursor, so the cursor
    // first leaves the place it goes to (the new text may put it there already).
    lineEdit()->deselect();
    lineEdit()->setCursorPosition(index == 0 ? int(text().size()) : 0);
    setCurrentSectionIndex(index);
    setSelectedSection(sectionAt(index));
}

// A year is set once four digits are typed, or with fewer when its field is left.
void DateFieldEdit::finishYear() {
    const QString typed = std::exchange(typed_, QString());
    if (!typed.isEmpty() && currentSection() == YearSection && typed.toInt() > 0)
        setField(YearSection, fullYear(typed.toInt(), int(typed.size())));
}

void DateFieldEdit::setField(Section field, int value) {
    QDate date = dateTime().date();
    QTime time = dateTime().time();
    const int day = date.day();
    switch (field) {
    case YearSection: date = QDate(value, date.month(), 1); break;
    case MonthSection: date = QDate(date.year(), value, 1); break;
    case DaySection: date = QDate(date.year(), date.month(), 1); break;
    case HourSection: time.setHMS(value, time.minute(), time.second()); break;
    case MinuteSection: time.setHMS(time.hour(), value, time.second()); break;
    case SecondSection: time.setHMS(time.hour(), time.minute(), value); break;
    default: return;
    }
    // The day stays where the month allows it; a typed day larger than the month is its last day.
    const int wantedDay = field == DaySection ? value : day;
    if (date.isValid()) date.setDate(date.year(), date.month(), std::min(std::max(wantedDay, 1), date.daysInMonth()));
    if (!date.isValid() || !time.isValid()) return;
    setDateTime(QDateTime(date, time, dateTime().timeSpec()));
}

// The digits typed into a field so far give its value; a digit that would
// make it too large starts the field afresh. A field that can take no further
// digit is done, and the next field is selected.
void DateFieldEdit::typeDigit(int digit) {
    const int index = currentSectionIndex();  // before the text changes length under the cursor
    const Section field = currentSection();
    const FieldLimits limits = limitsOf(field);
    if (limits.digits == 0) return;
    QString typed = typed_ + QChar('0' + digit);
    if (typed.toInt() > limits.largest) typed = QString(QChar('0' + digit));
    const int value = typed.toInt();
    const bool done = typed.size() >= limits.digits || value * 10 > limits.largest;
    const bool counted = field == YearSection || field == MonthSection || field == DaySection;  // from 1
    if (field != YearSection && (value > 0 || !counted)) setField(field, value);
    if (field == YearSection && done) setField(field, value);
    typed_.clear();
    if (done) {
        selectField(index + 1 < sectionCount() ? index + 1 : index);
        movedOn_ = true;
        return;
    }
    selectField(index);
    typed_ = typed;
}

void DateFieldEdit::keyPressEvent(QKeyEvent* event) {
    const int index = currentSectionIndex();
    // A separator typed after a field that moved on by itself has nothing left to do.
    const bool movedOn = std::exchange(movedOn_, false);
    switch (event->key()) {
    case Qt::Key_Left: return selectField(std::max(index - 1, 0));
    case Qt::Key_Right: return selectField(std::min(index + 1, sectionCount() - 1));
    case Qt::Key_Home: return selectField(0);
    case Qt::Key_End: return selectField(sectionCount() - 1);
    case Qt::Key_Up:
    case Qt::Key_Down:
        if (event->modifiers() & Qt::AltModifier) break;  // drops the calendar down
        stepBy(event->key() == Qt::Key_Up ? 1 : -1);
        return selectField(index);
    case Qt::Key_Backspace:
    case Qt::Key_Delete: return selectField(index);
    default:
        if (event->text().size() == 1 && event->text().front().isDigit())
            return typeDigit(event->text().front().digitValue());
        if (isSeparator(event->text())) return movedOn ? void() : selectField(std::min(index + 1, sectionCount() - 1));
        if (!event->text().isEmpty() && event->text().front().isPrint()) return;  // no other text enters a date
    }
    QDateTimeEdit::keyPressEvent(event);
}

void DateFieldEdit::focusOutEvent(QFocusEvent* event) {
    finishYear();
    QDateTimeEdit::focusOutEvent(event);
}

void DateFieldEdit::focusInEvent(QFocusEvent* event) {
    QDateTimeEdit::focusInEvent(event);
    selectField(currentSectionIndex());
}

void DateFieldEdit::mousePressEvent(QMouseEvent* event) {
    QDateTimeEdit::mousePressEvent(event);
    if (lineEdit()->geometry().contains(event->position().toPoint())) selectField(currentSectionIndex());
}

YearCalendar::YearCalendar(QWidget* parent) : QCalendarWidget(parent) {
    setVerticalHeaderFormat(NoVerticalHeader);  // no week numbers, as the system's drop-down has none
    auto* bar = findChild<QWidget*>(QStringLiteral("qt_calendar_navigationbar"));
    auto* row = bar ? qobject_cast<QHBoxLayout*>(bar->layout()) : nullptr;
    if (!row) return;
    const auto yearButton = [this, bar](const QString& name, const QString& text, const QString& tip, int years) {
        auto* b = new QToolButton(bar);
        b->setObjectName(name);
        b->setText(text);
        b->setToolTip(tip);
        b->setAccessibleName(tip);
        b->setAutoRaise(true);
        b->setFocusPolicy(Qt::NoFocus);
        connect(b, &QToolButton::clicked, this, [this, years] { setCurrentPage(yearShown() + years, monthShown()); });
        return b;
    };
    row->insertWidget(0, yearButton(QStringLiteral("prevyear"), QStringLiteral("«"), QStringLiteral("上一年"), -1));
    row->addWidget(yearButton(QStringLiteral("nextyear"), QStringLiteral("»"), QStringLiteral("下一年"), 1));
}

}  // namespace vandra::win32
#endif
