#include "reception/win_bsjs.h"

#include "runtime/db/transaction.h"

namespace vandra {

win_bsjs::win_bsjs() : ReceptionWindow(QStringLiteral("win_bsjs")) {
    setup(QStringLiteral("宝石接收窗口"), 4681, 2948);
    create();
}

void win_bsjs::create() {
    cb_3 = button(QStringLiteral("cb_3"), QStringLiteral("退    出"), 832, 16, 402, 100, buttonFont());
    cb_2 = button(QStringLiteral("cb_2"), QStringLiteral("数据存盘"), 434, 16, 402, 100, buttonFont());
    cb_1 = button(QStringLiteral("cb_1"), QStringLiteral("接收数据"), 37, 16, 402, 100, buttonFont());
    dw_1 = add<ui::DataGrid>(0, 144, 4603, 2640, QStringLiteral("dw_1"), std::string("datawin_bs"));
    wireEvents();
}

void win_bsjs::open() { dw_1->settransobject(sqlca()); }

// 接收数据
void win_bsjs::cb_1_clicked() { receiveFile(); }

// 数据存盘: the CONNECT keeps the connection made at start-up (or makes it
// again); rows that cannot reach the database are reported one by one.
void win_bsjs::cb_2_clicked() {
    sqlca().connect();
    saveGrid();
}

// 退出: unsaved rows go with the window.
void win_bsjs::cb_3_clicked() { close(); }

// The gemstone grid holds the mass as a decimal already.
reception::ReceptionRecord win_bsjs::readRow(long xhbl) const {
    reception::ReceptionRecord v;
    v.syh = dw_1->getitemstring(xhbl, "syh");
    v.zsh = dw_1->getitemstring(xhbl, "zsh");
    v.jdjg = dw_1->getitemstring(xhbl, "jdjg");
    v.zl = dw_1->getitemdecimal(xhbl, "zl");
    v.jyrq = dw_1->getitemdatetime(xhbl, "jyrq");
    return v;
}

}  // namespace vandra
