#pragma once
// Drives one window of the system's date-and-time picker ("SysDateTimePick32")
// through its messages: the selected date-time, the allowed range, the display
// format and the colours of the drop-down month calendar. It can create such
// a window or adopt one that exists; destroying this object leaves the
// window alone.
#include <cstdint>
#include <optional>
#include <string>

#include "runtime/values/datetime.h"

namespace vandra {

class nvo_comctl_datetime {
public:
    // Named values; apart from datetime_class and id_datetime each is the
    // Win32 constant of the same name.
    static constexpr std::int32_t dts_updown = 1;
    static constexpr std::int32_t dts_shownone = 2;
    static constexpr std::int32_t dts_shortdateformat = 0;
    static constexpr std::int32_t dts_longdateformat = 4;
    static constexpr std::int32_t dts_timeformat = 9;
    static constexpr std::int32_t dts_appcanparse = 0x10;
    static constexpr std::int32_t dts_rightalign = 0x20;
    static constexpr std::int32_t mcsc_background = 0;
    static constexpr std::int32_t mcsc_text = 1;
    static constexpr std::int32_t mcsc_titlebk = 2;
    static constexpr std::int32_t mcsc_titletext = 3;
    static constexpr std::int32_t mcsc_monthbk = 4;
    static constexpr std::int32_t mcsc_trailingtext = 5;
    static constexpr const char* datetime_class = "SysDateTimePick32";
    static constexpr std::int32_t id_datetime = 100;  // control identifier of a window made by of_create
    static constexpr std::int32_t icc_listview_classes = 0x1;
    static constexpr std::int32_t icc_treeview_classes = 0x2;
    static constexpr std::int32_t icc_bar_classes = 0x4;
    static constexpr std::int32_t icc_tab_classes = 0x8;
    static constexpr std::int32_t icc_updown_class = 0x10;
    static constexpr std::int32_t icc_progress_class = 0x20;
    static constexpr std::int32_t icc_hotkey_class = 0x40;
    static constexpr std::int32_t icc_animate_class = 0x80;
    static constexpr std::int32_t icc_win95_classes = 0xFF;
    static constexpr std::int32_t icc_date_classes = 0x100;
    static constexpr std::int32_t icc_userex_classes = 0x200;
    static constexpr std::int32_t icc_cool_classes = 0x400;
    static constexpr std::int32_t gdt_error = -1;
    static constexpr std::int32_t gdt_valid = 0;
    static constexpr std::int32_t gdt_none = 1;
    static constexpr std::int32_t gdtr_min = 1;
    static constexpr std::int32_t gdtr_max = 2;
    static constexpr std::int32_t dtm_first = 0x1000;
    static constexpr std::int32_t dtm_getsystemtime = 0x1001;
    static constexpr std::int32_t dtm_setsystemtime = 0x1002;
    static constexpr std::int32_t dtm_getrange = 0x1003;
    static constexpr std::int32_t dtm_setrange = 0x1004;
    static constexpr std::int32_t dtm_setformat = 0x1005;  // the ANSI form
    static constexpr std::int32_t dtm_setmccolor = 0x1006;
    static constexpr std::int32_t dtm_getmccolor = 0x1007;

    // The Win32 SYSTEMTIME and INITCOMMONCONTROLSEX, field for field.
    struct systemtime {
        std::uint16_t wyear = 0, wmonth = 0, wdayofweek = 0, wday = 0;
        std::uint16_t whour = 0, wminute = 0, wsecond = 0, wmilliseconds = 0;
    };
    struct initcommoncontrolsex {
        std::uint32_t dwsize = 0, dwicc = 0;
    };
    static_assert(sizeof(systemtime) == 16);
    static_assert(sizeof(initcommoncontrolsex) == 8);

    nvo_comctl_datetime();
    ~nvo_comctl_datetime();
    nvo_comctl_datetime(const nvo_comctl_datetime&) = delete;
    nvo_comctl_datetime& operator=(const nvo_comctl_datetime&) = delete;

    NDateTime of_getdatetime(const systemtime& apsystemtime);
    void of_getsystemtime(const NDateTime& adtdatetime, systemtime& apsystemtime);
    // The selected date-time; null when the picker holds no date or there is no window.
    NDateTime of_getdatetime();
    // Creates a picker window unless one exists; its handle, 0 when creation failed.
    std::int32_t of_create(std::int32_t alparent, std::int32_t alstyle, std::int32_t alx, std::int32_t aly,
                           std::int32_t alwidth, std::int32_t alheight);
    bool of_destroy();
    std::int32_t of_gethandle();
    void of_sethandle(std::int32_t alhandle);
    std::int32_t of_getrange(NDateTime& adtmin, NDateTime& adtmax);
    bool of_setrange(const NDateTime& adtmin, const NDateTime& adtmax);
    // A Win32 format picture; null restores the picker's own format.
    bool of_setformat(const std::optional<std::string>& asformat);
    bool of_setmcolor(std::int16_t icolor, std::int32_t lrgb);
    std::int32_t of_getmcolor(std::int16_t icolor);
    bool of_setdatetime(const NDateTime& adtdatetime);

protected:
    std::int32_t constructor();

private:
    bool hasWindow();

    std::int32_t ilhandle = -1;
};

}  // namespace vandra
