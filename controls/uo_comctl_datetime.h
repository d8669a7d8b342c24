#pragma once
// The date picker control: a user object whose window is the system's
// date-and-time picker, filling the control, driven by one wrapper object.
// It reads and sets the picked date as a date-time, a date, a time of day or
// an eight-character text (yyyymmdd).
#include <QWidget>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "controls/nvo_comctl_datetime.h"
#include "runtime/values/datetime.h"

namespace vandra {

class uo_comctl_datetime : public QWidget {
public:
    // Class properties.
    static constexpr const char* classname = "sysdatetimepick32";
    static constexpr const char* libraryname = "comctl32.dll";
    static constexpr std::uint32_t style = 0x46000000;  // WS_CHILD + WS_CLIPSIBLINGS + WS_CLIPCHILDREN
    static constexpr int defaultWidth = 507, defaultHeight = 100;  // window units
    static constexpr long backcolor = 0;

    // objectName = name; default size 507 x 100 window units.
    explicit uo_comctl_datetime(QWidget* parent, const QString& name = QStringLiteral("uo_comctl_datetime"));
    ~uo_comctl_datetime() override;

    void of_getobject(nvo_comctl_datetime*& auodatetimepicker);
    NDateTime of_getdate();
    void of_setdate(const NDate& ld_rq);
    void of_setdate(const NDateTime& ldt_rq);
    void of_setdate(const std::optional<std::string>& ls_rq);
    void of_getdate(std::optional<std::string>& ls_date);
    void of_getdate(NDateTime& ldt_rq);
    void of_getdate(NDate& ld_rq);
    void of_getdate(NTime& lt_rq);
    void of_setdate(const NTime& lt_time);

    // The handle of the control's own window (the picker), 0 when it has none.
    std::int32_t handle() const { return window_; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void createWindow();
    std::int32_t constructor();

    std::unique_ptr<nvo_comctl_datetime> iuodatetime;
    std::int32_t window_ = 0;
};

}  // namespace vandra
