/*
 * Implements the shared control builders of the stock windows. Each builder places a control
 * through add with the given name and size, gives it the default font, and returns it to the
 * subclass. rowGrid keeps the grid in dw_1, and statusLine keeps its text in st_status. showStatus
 * and statusText read st_status, so statusLine must run before either of them.
 */
#include "stock/stock_window.h"

#include "runtime/ui/data_grid.h"
#include "runtime/ui/dialogs.h"

namespace vandra::stock {
namespace {
constexpr int kListHeight = 80;  // a drop-down list's height when closed, in window units
}

StockWindow::StockWindow(const QString& name, const QString& title, int width, int height) : ui::Window(name) {
    setup(title, width, height);
}

ui::StaticText* StockWindow::caption(const QString& name, const QString& text, int x, int y, int w, int h,
                                     long color) {
    auto* t = add<ui::StaticText>(x, y, w, h, name, text);
    t->setFont(ui::makeFont({}));
    // The text appears in the given colour on the button-face background.
    t->setColors(color, kButtonFace);
    return t;
}

ui::SingleLineEdit* StockWindow::entry(const QString& name, int x, int y, int w, int h) {
    auto* e = add<ui::SingleLineEdit>(x, y, w, h, name);
    e->setFont(ui::makeFont({}));
    return e;
}

ui::DropDownListBox* StockWindow::list(const QString& name, int x, int y, int w, const QStringList& entries) {
    auto* l = add<ui::DropDownListBox>(x, y, w, kListHeight, name);
    l->setFont(ui::makeFont({}));
    for (const QString& e : entries) l->additem(e);
    return l;
}

ui::DataGrid* StockWindow::rowGrid(const std::string& definition, int x, int y, int w, int h) {
    // A second call replaces dw_1, so grid() returns only the newest grid.
    dw_1 = add<ui::DataGrid>(x, y, w, h, QStringLiteral("dw_1"), definition);
    return dw_1;
}

void StockWindow::statusLine(int x, int y, int w) {
    st_status = caption(QStringLiteral("st_status"), QString(), x, y, w, 64, kTeal);
}

void StockWindow::notice(const QString& text) { ui::messagebox(this, QStringLiteral("提示："), text); }

void StockWindow::showStatus(const QString& text) { st_status->setText(text); }

QString StockWindow::statusText() const { return st_status->text(); }

}  // namespace vandra::stock
