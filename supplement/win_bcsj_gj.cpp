/*
 * Builds the pendant-item supplement window and sends each of its buttons to one shared
 * SupplementWindow method. The constructor runs create(). create() makes the frame first, then
 * places every control at a fixed window-unit position and connects each button to a handler here.
 * open() fills the drop-down lists from four code tables in one call. Each handler either passes a
 * source control and a target column name to a whole-column replace, or starts the date-range
 * fetch, the pendant price pass, the save, tag printing or closing.
 */
#include "supplement/win_bcsj_gj.h"

#include "runtime/ui/data_grid.h"

namespace vandra {

using W = win_bcsj_gj;
using Col = engine::ColumnIndex;  // a code table column, from 0

// create() runs in the constructor, so the controls exist as soon as the window does.
win_bcsj_gj::win_bcsj_gj()
    : SupplementWindow(QStringLiteral("win_bcsj_gj"), QStringLiteral("补充挂件类窗口")) {
    create();
}

void win_bcsj_gj::create() {
    // The frame first, so the controls it frames lie above it.
    gb_1 = frame(5, 100, 3726, 244);

    // Button names do not follow their purpose: cb_7 writes the fee fy and cb_6 writes the product
    // name pm. Each button sits under the control it reads.
    cb_7 = command(QStringLiteral("cb_7"), QStringLiteral("费用替换"), 782, 252, 343, 76, &W::cb_7_clicked);
    sle_fy = entry(QStringLiteral("sle_fy"), 768, 164, 352, 80);
    cb_6 = command(QStringLiteral("cb_6"), QStringLiteral("品名替换"), 32, 256, 361, 76, &W::cb_6_clicked);
    // Only the name list uses 10-point text.
    ddlb_pm = list(QStringLiteral("ddlb_pm"), 27, 160, 375, 332, 10);
    st_7 = caption(QStringLiteral("st_7"), QStringLiteral("收益 =售价－进价×重量－费用"), 2098, 372, 818, 60,
                   supplement::kGrey);
    st_6 = caption(QStringLiteral("st_6"), QStringLiteral("售价=价格×折扣"), 1403, 376, 402, 60, supplement::kGrey);
    st_5 = caption(QStringLiteral("st_5"), QStringLiteral("计算公式：价格=(进价×重量+费用)×定价系数"), 55, 372, 1143,
                   60, supplement::kGrey);
    // The origin list has no scroll bar and drops to 376 units; the other lists drop to 332.
    ddlb_cd = list(QStringLiteral("ddlb_cd"), 2976, 156, 375, 376, 9, false);
    cb_5 = command(QStringLiteral("cb_5"), QStringLiteral("存    盘"), 4005, 132, 256, 104, &W::cb_5_clicked);
    cb_4 = command(QStringLiteral("cb_4"), QStringLiteral("计    算"), 3739, 132, 270, 104, &W::cb_4_clicked);
    ddlb_jxs = list(QStringLiteral("ddlb_jxs"), 3342, 156, 370, 332);
    cb_jxs = command(QStringLiteral("cb_jxs"), QStringLiteral("经销商 "), 3337, 252, 366, 76, &W::cb_jxs_clicked);
    cb_cd = command(QStringLiteral("cb_cd"), QStringLiteral("产地替换"), 2994, 252, 338, 76, &W::cb_cd_clicked);
    cb_cz = command(QStringLiteral("cb_cz"), QStringLiteral("厂址替换"), 2619, 252, 366, 76, &W::cb_cz_clicked);
    ddlb_cz = list(QStringLiteral("ddlb_cz"), 2615, 156, 370, 332);
    cb_cm = command(QStringLiteral("cb_cm"), QStringLiteral("厂名替换"), 2258, 256, 347, 76, &W::cb_cm_clicked);
    ddlb_cm = list(QStringLiteral("ddlb_cm"), 2254, 156, 370, 332);
    cb_3 = command(QStringLiteral("cb_3"), QStringLiteral("进货时间"), 1883, 252, 366, 76, &W::cb_3_clicked);
    uo_jhsj = picker(QStringLiteral("uo_jhsj"), 1874, 156, 384, 84);
    cb_zk = command(QStringLiteral("cb_zk"), QStringLiteral("折扣替换"), 1504, 252, 366, 76, &W::cb_zk_clicked);
    sle_zk = entry(QStringLiteral("sle_zk"), 1499, 160, 370, 76);
    cb_xs = command(QStringLiteral("cb_xs"), QStringLiteral("定价系数替换"), 1125, 252, 366, 76, &W::cb_xs_clicked);
    sle_xs = entry(QStringLiteral("sle_xs"), 1125, 164, 370, 80);
    cb_cl = command(QStringLiteral("cb_cl"), QStringLiteral("材料替换"), 402, 252, 366, 76, &W::cb_cl_clicked);
    ddlb_cl = list(QStringLiteral("ddlb_cl"), 402, 160, 370, 332);
    cb_2 = command(QStringLiteral("cb_2"), QStringLiteral("返  回"), 4256, 132, 274, 104, &W::cb_2_clicked);
    cb_1 = command(QStringLiteral("cb_1"), QStringLiteral("日期确定"), 4347, 340, 251, 92, &W::cb_1_clicked);
    // Price tags, in room the other controls leave free.
    cb_tags = command(QStringLiteral("cb_tags"), QStringLiteral("打印标签"), 3750, 248, 366, 80, &W::cb_tags_clicked);
    st_3 = caption(QStringLiteral("st_3"), QStringLiteral("至"), 3835, 368, 87, 60);
    st_2 = caption(QStringLiteral("st_2"), QStringLiteral("检验日期：从"), 3054, 380, 347, 60);
    uo_2 = picker(QStringLiteral("uo_2"), 3936, 348, 389, 84);
    uo_1 = picker(QStringLiteral("uo_1"), 3397, 344, 398, 88);
    st_1 = heading(QStringLiteral("补充挂件类数据"));
    // The grid starts at y 436, just under the start picker, which ends at 344 + 88 = 432.
    itemGrid("datawin_jk_gj", 18, 436, 4622, 2352);
}

void win_bcsj_gj::open() {
    // The manufacturer table feeds three lists in one pass from its columns 0, 1 and 2, so entry i
    // of the name, address and origin lists comes from one table row.
    fillLists({
        {"datawin_pmmc", {{Col(0), ddlb_pm}}},
        {"dadawin_clmc", {{Col(0), ddlb_cl}}},
        {"datawin_sccj", {{Col(0), ddlb_cm}, {Col(1), ddlb_cz}, {Col(2), ddlb_cd}}},
        {"datawin_jxs", {{Col(0), ddlb_jxs}}},
    });
}

// uo_1 is the start picker, placed after 检验日期：从, and uo_2 is the end picker, placed after 至.
void win_bcsj_gj::cb_1_clicked() { fetchDateRange(uo_1, uo_2); }
// close() raises the close event, so the base still asks before unsaved changes are dropped.
void win_bcsj_gj::cb_2_clicked() { close(); }
void win_bcsj_gj::cb_3_clicked() { replaceWithDateTime(uo_jhsj, "jhsj"); }
// The pendant pass is handed over by pointer, and the base runs it over every row.
void win_bcsj_gj::cb_4_clicked() { computePrices(&supplement::computePendantRows); }
void win_bcsj_gj::cb_5_clicked() { saveRows(); }
void win_bcsj_gj::cb_6_clicked() { replaceWithText(ddlb_pm, "pm"); }
void win_bcsj_gj::cb_7_clicked() { replaceWithNumber(sle_fy, "fy"); }
void win_bcsj_gj::cb_cl_clicked() { replaceWithText(ddlb_cl, "cl"); }
void win_bcsj_gj::cb_xs_clicked() { replaceWithNumber(sle_xs, "xs"); }
void win_bcsj_gj::cb_zk_clicked() { replaceWithNumber(sle_zk, "zk"); }
void win_bcsj_gj::cb_cm_clicked() { replaceWithText(ddlb_cm, "cm"); }
void win_bcsj_gj::cb_cz_clicked() { replaceWithText(ddlb_cz, "cz"); }
void win_bcsj_gj::cb_cd_clicked() { replaceWithText(ddlb_cd, "cd"); }
void win_bcsj_gj::cb_jxs_clicked() { replaceWithText(ddlb_jxs, "jxs"); }
void win_bcsj_gj::cb_tags_clicked() { printTags(); }

}  // namespace vandra
