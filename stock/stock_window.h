#pragma once
// What the stock windows share: building their controls in window units with
// the fonts and colours of the other work windows, a status line that
// acknowledges work ("已存盘N行，HH:MM:SS"), and notices in a message box.
#include "runtime/ui/controls.h"
#include "runtime/ui/window.h"

namespace vandra::ui {
class DataGrid;
}

namespace vandra::stock {

using ui::kButtonFace;
using ui::kTeal;
using ui::kWindowText;

class StockWindow : public ui::Window {
    Q_OBJECT
public:
    ui::DataGrid* grid() const { return dw_1; }
    QString statusText() const;

protected:
    StockWindow(const QString& name, const QString& title, int width, int height);

    ui::StaticText* caption(const QString& name, const QString& text, int x, int y, int w, int h,
                            long color = kWindowText);
    ui::SingleLineEdit* entry(const QString& name, int x, int y, int w, int h);
    ui::DropDownListBox* list(const QString& name, int x, int y, int w, const QStringList& entries);
    template <class W>
    ui::CommandButton* command(const QString& name, const QString& text, int x, int y, int w, int h,
                               void (W::*clicked)()) {
        auto* b = button(name, text, x, y, w, h);
        connect(b, &QPushButton::clicked, this, [this, clicked] { (static_cast<W*>(this)->*clicked)(); });
        return b;
    }
    ui::DataGrid* rowGrid(const std::string& definition, int x, int y, int w, int h);
    // The status line at x, y (its text starts empty).
    void statusLine(int x, int y, int w);

    void notice(const QString& text);
    void showStatus(const QString& text);

    ui::DataGrid* dw_1 = nullptr;

private:
    ui::StaticText* st_status = nullptr;
};

}  // namespace vandra::stock
