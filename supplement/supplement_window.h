#pragma once
// What the two supplement windows share: building their controls, filling the
// drop-down lists from the code tables, fetching an inspection-date range,
// writing one value into a whole column, running a price pass and saving.
// Each window keeps its own controls and one short method per event.
#include <string>
#include <utility>
#include <vector>

#include "price.h"
#include "ui/window.h"
#include "values/value.h"

namespace vandra {
class uo_comctl_datetime;
namespace ui {
class DataWindow;
}
}  // namespace vandra

namespace vandra::supplement {

// One code table copied into drop-down lists: for each row, the text of each
// column number goes to its list, all in one pass.
struct CodeListFill {
    std::string definition;
    std::vector<std::pair<int, ui::DropDownListBox*>> lists;
};

// Colours of the window's texts.
inline constexpr long kGrey = 8421504;      // RGB(128, 128, 128)
inline constexpr long kDarkRed = 128;       // RGB(128, 0, 0)
inline constexpr long kTeal = 8421376;      // RGB(0, 128, 128)
inline constexpr long kWindowText = 33554432;
inline constexpr long kButtonFace = 67108864;

class SupplementWindow : public ui::Window {
    Q_OBJECT
public:
    ui::DataWindow* grid() const { return dw_1; }

protected:
    SupplementWindow(const QString& name, const QString& title);

    // Control builders, positions and sizes in window units.
    ui::GroupBox* frame(int x, int y, int w, int h);
    ui::StaticText* heading(const QString& text);
    ui::StaticText* caption(const QString& name, const QString& text, int x, int y, int w, int h,
                            long color = kWindowText);
    ui::SingleLineEdit* entry(const QString& name, int x, int y, int w, int h);
    // A drop-down list; `dropHeight` is its height when dropped down.
    ui::DropDownListBox* list(const QString& name, int x, int y, int w, int dropHeight, int points = 9,
                              bool scrollBar = true);
    uo_comctl_datetime* picker(const QString& name, int x, int y, int w, int h);
    ui::DataWindow* itemGrid(const std::string& definition, int x, int y, int w, int h);
    template <class W>
    ui::CommandButton* command(const QString& name, const QString& text, int x, int y, int w, int h,
                               void (W::*clicked)()) {
        auto* b = button(name, text, x, y, w, h);
        connect(b, &QPushButton::clicked, this, [this, clicked] { (static_cast<W*>(this)->*clicked)(); });
        return b;
    }

    // Open event: the lists from the code tables, then the grid bound to sqlca.
    void fillLists(const std::vector<CodeListFill>& tables);
    // The items inspected from the start day 00:00:00 to the end day 23:59:59.
    void fetchDateRange(uo_comctl_datetime* from, uo_comctl_datetime* to);
    // Whole-column replaces from a list's text, an entry field's number or a picker's date-time.
    void replaceWithText(const ui::DropDownListBox* source, const std::string& column);
    void replaceWithNumber(const ui::SingleLineEdit* source, const std::string& column);
    void replaceWithDateTime(uo_comctl_datetime* source, const std::string& column);
    // One price pass over every row.
    void computePrices(ComputeOutcome (*pass)(engine::DataView&, const RowProgress&));
    // Writes the modified rows and commits; on any failure rolls back, tells
    // the operator and keeps every row modified.
    void saveRows();

    ui::DataWindow* dw_1 = nullptr;

private:
    void replaceColumn(const std::string& column, const Value& thbl);
    // The entry field's text as an exact number that fits the column; empty
    // text is 0. Tells the operator and gives null for anything else.
    NDecimal entryNumber(const QString& text, const std::string& column);
    QString columnLabel(const std::string& column) const;
    void notice(const QString& text);
};

}  // namespace vandra::supplement
