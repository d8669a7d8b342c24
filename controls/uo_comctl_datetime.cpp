#include "controls/uo_comctl_datetime.h"

#include <QResizeEvent>

#include "runtime/ui/units.h"
#include "runtime/win32/host.h"

namespace vandra {

// The wrapper comes first (it registers the picker's window class), then the
// control's window, then `constructor` hands that window to the wrapper.
uo_comctl_datetime::uo_comctl_datetime(QWidget* parent, const QString& name)
    : QWidget(parent), iuodatetime(std::make_unique<nvo_comctl_datetime>()) {
    setObjectName(name);
    resize(ui::unitsToPixelsX(defaultWidth), ui::unitsToPixelsY(defaultHeight));
    createWindow();
    constructor();
}

// The window goes with this widget; the wrapper leaves it alone.
uo_comctl_datetime::~uo_comctl_datetime() = default;

// The window of class `classname` with `style`, made visible, filling the control.
void uo_comctl_datetime::createWindow() {
    constexpr std::uint32_t ws_visible = 0x10000000;
    const win32::HWND hwnd = win32::CreateWindowExA(0, classname, "", style | ws_visible, 0, 0, width(), height(),
                                                    win32::toHwnd(win32::handleOf(this)), nullptr,
                                                    win32::applicationInstance(), nullptr);
    window_ = win32::toLong(hwnd);
}

std::int32_t uo_comctl_datetime::constructor() {
    iuodatetime->of_sethandle(handle());
    return 0;
}

void uo_comctl_datetime::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    win32::resizeWindow(win32::toHwnd(window_), event->size().width(), event->size().height());
}

void uo_comctl_datetime::of_getobject(nvo_comctl_datetime*& auodatetimepicker) {
    auodatetimepicker = iuodatetime.get();
}

NDateTime uo_comctl_datetime::of_getdate() {
    nvo_comctl_datetime* lnvodatetime = nullptr;
    of_getobject(lnvodatetime);
    return lnvodatetime->of_getdatetime();
}

void uo_comctl_datetime::of_getdate(NDateTime& ldt_rq) { ldt_rq = of_getdate(); }

void uo_comctl_datetime::of_getdate(NDate& ld_rq) {
    const NDateTime ldtselected = of_getdate();
    ld_rq = ldtselected ? NDate(ldtselected->date) : std::nullopt;
}

void uo_comctl_datetime::of_getdate(NTime& lt_rq) {
    const NDateTime ldtselected = of_getdate();
    lt_rq = ldtselected ? NTime(ldtselected->time) : std::nullopt;
}

// The year without leading zeros, then month and day as two digits each: 20040307.
void uo_comctl_datetime::of_getdate(std::optional<std::string>& ls_date) {
    NDate ldselected;
    of_getdate(ldselected);
    if (!ldselected) {
        ls_date = std::nullopt;
        return;
    }
    ls_date = integerToText(ldselected->year) + numberToText00(ldselected->month) + numberToText00(ldselected->day);
}

// The picker refuses a null date-time (it has no check box), so a null keeps the shown date.
void uo_comctl_datetime::of_setdate(const NDateTime& ldt_rq) { iuodatetime->of_setdatetime(ldt_rq); }

void uo_comctl_datetime::of_setdate(const NDate& ld_rq) { of_setdate(dateTimeOf(ld_rq, Time{})); }

// An eight-character text yyyymmdd becomes yyyy-mm-dd; any other text is converted as it stands.
void uo_comctl_datetime::of_setdate(const std::optional<std::string>& ls_rq) {
    std::optional<std::string> text = ls_rq;
    if (text && text->size() == 8) text = text->substr(0, 4) + "-" + text->substr(4, 2) + "-" + text->substr(6, 2);
    of_setdate(text ? textToDate(*text) : NDate());
}

// The time of day on 1 January 1900.
void uo_comctl_datetime::of_setdate(const NTime& lt_time) {
    of_setdate(dateTimeOf(textToDate("1900-01-01"), lt_time));
}

}  // namespace vandra
