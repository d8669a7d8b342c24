// The controls of the supplement windows, placed in window units with their
// fonts and colours.
#include <QAbstractItemView>
#include <QKeySequence>
#include <QShortcut>
#include <algorithm>

#include "controls/uo_comctl_datetime.h"
#include "supplement/supplement_window.h"
#include "runtime/ui/data_grid.h"
#include "runtime/ui/units.h"

namespace vandra::supplement {
namespace {
constexpr int kListHeight = 80;  // a drop-down list's height when closed, in window units
}

SupplementWindow::SupplementWindow(const QString& name, const QString& title) : ui::Window(name) {
    setup(title, 4690, 2948);
    // Acknowledges saves in the free space right of the heading.
    st_status = caption(QStringLiteral("st_status"), QString(), 2600, 20, 2000, 64, kTeal);
    auto* undo = new QShortcut(QKeySequence::Undo, this);
    connect(undo, &QShortcut::activated, this, [this] { undoColumnOperation(); });
}

ui::GroupBox* SupplementWindow::frame(int x, int y, int w, int h) {
    auto* g = add<ui::GroupBox>(x, y, w, h, QStringLiteral("gb_1"), QStringLiteral("整列替换"));
    g->setFont(ui::makeFont({QStringLiteral("Arial"), 10, 400}));
    g->setTextColor(kTeal);
    return g;
}

ui::StaticText* SupplementWindow::heading(const QString& text) {
    auto* t = caption(QStringLiteral("st_1"), text, 1755, 0, 805, 104, kDarkRed);
    t->setFont(ui::makeFont({QStringLiteral("楷体_GB2312"), 18, 400}));
    return t;
}

ui::StaticText* SupplementWindow::caption(const QString& name, const QString& text, int x, int y, int w, int h,
                                          long color) {
    auto* t = add<ui::StaticText>(x, y, w, h, name, text);
    t->setFont(ui::makeFont({}));
    t->setColors(color, kButtonFace);
    return t;
}

ui::SingleLineEdit* SupplementWindow::entry(const QString& name, int x, int y, int w, int h) {
    auto* e = add<ui::SingleLineEdit>(x, y, w, h, name);
    e->setFont(ui::makeFont({}));
    return e;
}

ui::DropDownListBox* SupplementWindow::list(const QString& name, int x, int y, int w, int dropHeight, int points,
                                            bool scrollBar) {
    auto* l = add<ui::DropDownListBox>(x, y, w, kListHeight, name);
    l->setFont(ui::makeFont({QStringLiteral("Arial"), points, 400}));
    // The given height includes the dropped-down part: show as many entries as fit in it.
    const int rowPixels = l->fontMetrics().height() + 2;
    l->setMaxVisibleItems(std::max(1, ui::unitsToPixelsY(dropHeight - kListHeight) / rowPixels));
    if (!scrollBar) l->view()->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    return l;
}

uo_comctl_datetime* SupplementWindow::picker(const QString& name, int x, int y, int w, int h) {
    return add<uo_comctl_datetime>(x, y, w, h, name);
}

ui::DataGrid* SupplementWindow::itemGrid(const std::string& definition, int x, int y, int w, int h) {
    dw_1 = add<ui::DataGrid>(x, y, w, h, QStringLiteral("dw_1"), definition);
    dw_1->setFrozenColumns(1);  // the certificate number stays in view while scrolling sideways
    return dw_1;
}

}  // namespace vandra::supplement
