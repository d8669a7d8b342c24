#include "controls/nvo_comctl_datetime.h"

#include "controls/comctl_externals.h"

namespace vandra {

using namespace comctl;

// The create event triggers `constructor`; the destroy event triggers a
// `destructor` that has nothing to do, so the window is left alone.
nvo_comctl_datetime::nvo_comctl_datetime() { constructor(); }
nvo_comctl_datetime::~nvo_comctl_datetime() = default;

// Registers the picker's window class for the process; the result is not needed.
std::int32_t nvo_comctl_datetime::constructor() {
    initcommoncontrolsex licc;
    licc.dwsize = 8;
    licc.dwicc = icc_date_classes;
    comctl::initcommoncontrolsex(licc);
    return 0;
}

bool nvo_comctl_datetime::hasWindow() { return iswindow(ilhandle); }

// The day of the week and the milliseconds are not read.
NDateTime nvo_comctl_datetime::of_getdatetime(const systemtime& apsystemtime) {
    const NDate date = Date::make(apsystemtime.wyear, apsystemtime.wmonth, apsystemtime.wday);
    const NTime time = Time::make(apsystemtime.whour, apsystemtime.wminute, apsystemtime.wsecond);
    return dateTimeOf(date, time);
}

// The day of the week and the milliseconds stay 0; a null date-time gives an all-zero structure.
void nvo_comctl_datetime::of_getsystemtime(const NDateTime& adtdatetime, systemtime& apsystemtime) {
    systemtime lsystemtime;
    if (adtdatetime) {
        const Date lddate = adtdatetime->date;
        const Time lttime = adtdatetime->time;
        lsystemtime.wyear = static_cast<std::uint16_t>(lddate.year);
        lsystemtime.wmonth = static_cast<std::uint16_t>(lddate.month);
        lsystemtime.wday = static_cast<std::uint16_t>(lddate.day);
        lsystemtime.whour = static_cast<std::uint16_t>(lttime.hour);
        lsystemtime.wminute = static_cast<std::uint16_t>(lttime.minute);
        lsystemtime.wsecond = static_cast<std::uint16_t>(lttime.second);
    }
    apsystemtime = lsystemtime;
}

NDateTime nvo_comctl_datetime::of_getdatetime() {
    systemtime lpsystemtime;
    const std::int32_t llretval =
        hasWindow() ? sendmessagesystemtime(ilhandle, dtm_getsystemtime, 0, lpsystemtime) : gdt_none;
    if (llretval == gdt_valid) return of_getdatetime(lpsystemtime);
    return std::nullopt;
}

// The style is the arithmetic sum alstyle + WS_CHILD + WS_VISIBLE in 32 bits,
// so a style that already holds either bit gives a different style.
std::int32_t nvo_comctl_datetime::of_create(std::int32_t alparent, std::int32_t alstyle, std::int32_t alx,
                                            std::int32_t aly, std::int32_t alwidth, std::int32_t alheight) {
    constexpr std::uint32_t ws_child = 0x40000000;
    constexpr std::uint32_t ws_visible = 0x10000000;
    if (hasWindow()) return ilhandle;
    const std::uint32_t style = static_cast<std::uint32_t>(alstyle) + ws_child + ws_visible;
    const std::int32_t llhandle = createwindowexa(0, datetime_class, "", style, alx, aly, alwidth, alheight, alparent,
                                                  id_datetime, applicationHandle(), 0);
    if (iswindow(llhandle)) ilhandle = llhandle;
    return llhandle;
}

// The handle is kept after the window is gone; the window test then fails.
bool nvo_comctl_datetime::of_destroy() {
    bool lbdestroy = true;
    if (hasWindow()) lbdestroy = destroywindow(ilhandle);
    return lbdestroy;
}

std::int32_t nvo_comctl_datetime::of_gethandle() { return hasWindow() ? ilhandle : -1; }

// A handle that is no window changes nothing; adopting a window destroys the current one first.
void nvo_comctl_datetime::of_sethandle(std::int32_t alhandle) {
    if (!iswindow(alhandle)) return;
    if (hasWindow()) of_destroy();
    ilhandle = alhandle;
}

std::int32_t nvo_comctl_datetime::of_getrange(NDateTime& adtmin, NDateTime& adtmax) {
    std::array<systemtime, 2> lpsystemtime{};
    const std::int32_t llrange = hasWindow() ? sendmessagesystemtime(ilhandle, dtm_getrange, 0, lpsystemtime) : -1;
    const bool hasMin = llrange == gdtr_min || llrange == gdtr_min + gdtr_max;
    const bool hasMax = llrange == gdtr_max || llrange == gdtr_min + gdtr_max;
    adtmin = hasMin ? of_getdatetime(lpsystemtime[0]) : std::nullopt;
    adtmax = hasMax ? of_getdatetime(lpsystemtime[1]) : std::nullopt;
    return llrange;
}

// A null limit is left out: its flag is not sent and its element stays zero.
bool nvo_comctl_datetime::of_setrange(const NDateTime& adtmin, const NDateTime& adtmax) {
    if (!hasWindow()) return false;
    std::array<systemtime, 2> lpsystemtime{};
    std::int32_t llminmax = 0;
    if (adtmin) {
        llminmax += gdtr_min;
        of_getsystemtime(adtmin, lpsystemtime[0]);
    }
    if (adtmax) {
        llminmax += gdtr_max;
        of_getsystemtime(adtmax, lpsystemtime[1]);
    }
    return sendmessagesystemtime(ilhandle, dtm_setrange, llminmax, lpsystemtime) != 0;
}

bool nvo_comctl_datetime::of_setformat(const std::optional<std::string>& asformat) {
    if (!hasWindow()) return false;
    return send(ilhandle, dtm_setformat, 0, asformat) != 0;
}

// The control answers the colour it replaced, or -1 when it refuses: a
// replaced black (0) is a success and -1 a failure.
bool nvo_comctl_datetime::of_setmcolor(std::int16_t icolor, std::int32_t lrgb) {
    if (!hasWindow()) return false;
    return send(ilhandle, dtm_setmccolor, icolor, lrgb) != -1;
}

std::int32_t nvo_comctl_datetime::of_getmcolor(std::int16_t icolor) {
    if (!hasWindow()) return -1;
    return send(ilhandle, dtm_getmccolor, icolor, 0);
}

// A null date-time asks for no date (GDT_NONE), which only a DTS_SHOWNONE
// picker accepts. The picker answers TRUE for a valid date outside its range
// but keeps its own date, so a date is read back: true only when it was taken.
bool nvo_comctl_datetime::of_setdatetime(const NDateTime& adtdatetime) {
    if (!hasWindow()) return false;
    systemtime lpsystemtime;
    if (!adtdatetime) return sendmessagesystemtime(ilhandle, dtm_setsystemtime, gdt_none, lpsystemtime) != 0;
    of_getsystemtime(adtdatetime, lpsystemtime);
    if (sendmessagesystemtime(ilhandle, dtm_setsystemtime, gdt_valid, lpsystemtime) == 0) return false;
    return of_getdatetime() == adtdatetime;
}

}  // namespace vandra
