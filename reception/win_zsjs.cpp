#include "reception/win_zsjs.h"

namespace vandra {

win_zsjs::win_zsjs() : ReceptionWindow(QStringLiteral("win_zsjs")) {
    setup(QStringLiteral("钻石接收窗口"), 4690, 2948);
    create();
}

void win_zsjs::create() {
    cb_3 = button(QStringLiteral("cb_3"), QStringLiteral("退   出"), 837, 16, 402, 104, buttonFont());
    cb_2 = button(QStringLiteral("cb_2"), QStringLiteral("数据存盘"), 434, 16, 402, 104, buttonFont());
    cb_1 = button(QStringLiteral("cb_1"), QStringLiteral("数据接收"), 32, 16, 402, 104, buttonFont());
    dw_1 = add<ui::DataGrid>(23, 156, 4594, 2632, QStringLiteral("dw_1"), std::string("datawin_zs"));
    wireEvents();
}

// 数据接收
void win_zsjs::cb_1_clicked() { receiveFile(); }

// 数据存盘
void win_zsjs::cb_2_clicked() { saveGrid(); }

// 退出: unsaved rows go with the window.
void win_zsjs::cb_3_clicked() { close(); }

// The diamond grid holds the mass as text; it is read as an exact decimal.
reception::ReceptionRecord win_zsjs::readRow(long xhbl) const {
    reception::ReceptionRecord v;
    v.syh = dw_1->getitemstring(xhbl, "syh");
    v.zsh = dw_1->getitemstring(xhbl, "zsh");
    v.jdjg = dw_1->getitemstring(xhbl, "jdjg");
    reception::readMassText(v, dw_1->getitemstring(xhbl, "zl"), dw_1->def());
    v.jyrq = dw_1->getitemdatetime(xhbl, "jyrq");
    return v;
}

}  // namespace vandra
