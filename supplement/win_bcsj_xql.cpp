/*
 * Builds the inlaid-item supplement window. It works like the pendant window but adds lists for
 * gold name and content, an entry for the gold purchase price, and the stone term in its formula
 * captions. The constructor runs create(), which places the frame first, then every control at a
 * fixed window-unit position, and connects each button to its handler. open() fills eight
 * drop-down lists from six code tables in one call. Each handler either passes one source control
 * and one column name to a shared whole-column replace, or starts the fetch, the inlaid price
 * pass, the save, tag printing or closing.
 */
#include "supplement/win_bcsj_xql.h"

#include "controls/uo_comctl_datetime.h"
#include "runtime/ui/data_grid.h"

namespace vandra {

using W = win_bcsj_xql;
using Col = engine::ColumnIndex;  // a code table column, from 0

// Building in the constructor sets every control pointer before the window can be clicked.
win_bcsj_xql::win_bcsj_xql()
    : SupplementWindow(QStringLiteral("win_bcsj_xql"), QStringLiteral("补充镶嵌类窗口")) {
    create();
}

void win_bcsj_xql::create() {
    // The frame first, so the controls it frames lie above it.
    gb_1 = frame(64, 100, 2848, 432);

    // Button names mix styles here: cb_fy, cb_jpm and cb_jm are named for their columns, while
    // cb_3, cb_4 and cb_5 are numbered.
    cb_fy = command(QStringLiteral("cb_fy"), QStringLiteral("费用替换"), 1696, 252, 366, 76, &W::cb_fy_clicked);
    sle_fy = entry(QStringLiteral("sle_fy"), 1701, 164, 370, 76);
    st_7 = caption(QStringLiteral("st_7"), QStringLiteral("收益 =售价－金进价×重量－石价×石重－费用"), 3438, 372,
                   1106, 60, supplement::kGrey);
    st_6 = caption(QStringLiteral("st_6"), QStringLiteral("售价=价格×折扣"), 3433, 312, 402, 60, supplement::kGrey);
    st_5 = caption(QStringLiteral("st_5"), QStringLiteral("计算公式：价格=(金进价×重量+石价×石重+费用)×定价系数"),
                   3159, 256, 1445, 60, supplement::kGrey);
    // This teal caption is the unit label for the gold purchase price entry: sle_jj spans x 2107
    // to 2345, and the label starts at 2354.
    st_4 = caption(QStringLiteral("st_4"), QStringLiteral("(元/克)"), 2354, 184, 169, 60, supplement::kTeal);
    // The origin list has no scroll bar and drops to 376 units; the other lists drop to 332.
    ddlb_cd = list(QStringLiteral("ddlb_cd"), 1696, 348, 375, 376, 9, false);
    cb_5 = command(QStringLiteral("cb_5"), QStringLiteral("存    盘"), 3497, 120, 343, 104, &W::cb_5_clicked);
    cb_4 = command(QStringLiteral("cb_4"), QStringLiteral("计    算"), 3159, 120, 343, 104, &W::cb_4_clicked);
    ddlb_jxs = list(QStringLiteral("ddlb_jxs"), 2112, 344, 370, 332);
    cb_jxs = command(QStringLiteral("cb_jxs"), QStringLiteral("经销商 "), 2107, 444, 366, 76, &W::cb_jxs_clicked);
    cb_cd = command(QStringLiteral("cb_cd"), QStringLiteral("产地替换"), 1714, 444, 338, 76, &W::cb_cd_clicked);
    cb_cz = command(QStringLiteral("cb_cz"), QStringLiteral("厂址替换"), 1303, 448, 366, 76, &W::cb_cz_clicked);
    ddlb_cz = list(QStringLiteral("ddlb_cz"), 1298, 352, 370, 332);
    cb_cm = command(QStringLiteral("cb_cm"), QStringLiteral("厂名替换"), 896, 448, 366, 76, &W::cb_cm_clicked);
    ddlb_cm = list(QStringLiteral("ddlb_cm"), 891, 352, 370, 332);
    cb_3 = command(QStringLiteral("cb_3"), QStringLiteral("进货时间"), 489, 444, 366, 76, &W::cb_3_clicked);
    uo_jhsj = picker(QStringLiteral("uo_jhsj"), 480, 348, 384, 84);
    cb_zk = command(QStringLiteral("cb_zk"), QStringLiteral("折扣替换"), 91, 440, 366, 76, &W::cb_zk_clicked);
    sle_zk = entry(QStringLiteral("sle_zk"), 96, 352, 370, 76);
    cb_xs = command(QStringLiteral("cb_xs"), QStringLiteral("定价系数替换"), 2519, 256, 366, 76, &W::cb_xs_clicked);
    sle_xs = entry(QStringLiteral("sle_xs"), 2519, 168, 370, 80);
    sle_jj = entry(QStringLiteral("sle_jj"), 2107, 168, 238, 76);
    cb_jj = command(QStringLiteral("cb_jj"), QStringLiteral("金进价替换"), 2117, 256, 366, 76, &W::cb_jj_clicked);
    cb_hl = command(QStringLiteral("cb_hl"), QStringLiteral("含量替换"), 1298, 260, 366, 76, &W::cb_hl_clicked);
    ddlb_hl = list(QStringLiteral("ddlb_hl"), 1294, 164, 370, 332);
    cb_cl = command(QStringLiteral("cb_cl"), QStringLiteral("材料替换"), 891, 256, 366, 76, &W::cb_cl_clicked);
    ddlb_cl = list(QStringLiteral("ddlb_cl"), 891, 160, 370, 332);
    cb_jpm = command(QStringLiteral("cb_jpm"), QStringLiteral("品名替换"), 498, 252, 366, 76, &W::cb_jpm_clicked);
    ddlb_pm = list(QStringLiteral("ddlb_pm"), 494, 160, 370, 332);
    cb_jm = command(QStringLiteral("cb_jm"), QStringLiteral("金名替换"), 96, 256, 366, 76, &W::cb_jm_clicked);
    ddlb_jm = list(QStringLiteral("ddlb_jm"), 96, 160, 370, 332);
    cb_2 = command(QStringLiteral("cb_2"), QStringLiteral("返  回"), 3840, 120, 343, 104, &W::cb_2_clicked);
    cb_1 = command(QStringLiteral("cb_1"), QStringLiteral("日期确定"), 4361, 440, 279, 92, &W::cb_1_clicked);
    // Price tags, in room the other controls leave free.
    cb_tags = command(QStringLiteral("cb_tags"), QStringLiteral("打印标签"), 4200, 120, 366, 104, &W::cb_tags_clicked);
    st_3 = caption(QStringLiteral("st_3"), QStringLiteral("至"), 3881, 460, 87, 60);
    st_2 = caption(QStringLiteral("st_2"), QStringLiteral("检验日期：从"), 3150, 460, 347, 60);
    // Both date pickers take the picker class's own default height, which is why this file
    // includes that class's header.
    uo_2 = picker(QStringLiteral("uo_2"), 3968, 436, 393, uo_comctl_datetime::defaultHeight);
    uo_1 = picker(QStringLiteral("uo_1"), 3493, 432, 384, uo_comctl_datetime::defaultHeight);
    st_1 = heading(QStringLiteral("补充镶嵌类数据"));
    // The grid starts at y 540, just under the frame, which ends at 100 + 432 = 532.
    itemGrid("datawin_jk_xql", 18, 540, 4622, 2256);
}

void win_bcsj_xql::open() {
    // The manufacturer table feeds the name, address and origin lists from its columns 0, 1 and 2
    // in one pass, so their entries line up row for row.
    fillLists({
        {"datawin_mcmc", {{Col(0), ddlb_jm}}},
        {"datawin_pmmc", {{Col(0), ddlb_pm}}},
        {"dadawin_clmc", {{Col(0), ddlb_cl}}},
        {"dadawin_hlmc", {{Col(0), ddlb_hl}}},
        {"datawin_sccj", {{Col(0), ddlb_cm}, {Col(1), ddlb_cz}, {Col(2), ddlb_cd}}},
        {"datawin_jxs", {{Col(0), ddlb_jxs}}},
    });
}

// uo_1 is the start picker, placed after 检验日期：从, and uo_2 is the end picker, placed after 至.
void win_bcsj_xql::cb_1_clicked() { fetchDateRange(uo_1, uo_2); }
void win_bcsj_xql::cb_2_clicked() { close(); }
void win_bcsj_xql::cb_3_clicked() { replaceWithDateTime(uo_jhsj, "jhsj"); }
// The inlaid pass is handed over by pointer; it is the only difference from the pendant window's
// compute.
void win_bcsj_xql::cb_4_clicked() { computePrices(&supplement::computeInlaidRows); }
void win_bcsj_xql::cb_5_clicked() { saveRows(); }
void win_bcsj_xql::cb_fy_clicked() { replaceWithNumber(sle_fy, "fy"); }
void win_bcsj_xql::cb_jxs_clicked() { replaceWithText(ddlb_jxs, "jxs"); }
void win_bcsj_xql::cb_cd_clicked() { replaceWithText(ddlb_cd, "cd"); }
void win_bcsj_xql::cb_cz_clicked() { replaceWithText(ddlb_cz, "cz"); }
void win_bcsj_xql::cb_cm_clicked() { replaceWithText(ddlb_cm, "cm"); }
void win_bcsj_xql::cb_zk_clicked() { replaceWithNumber(sle_zk, "zk"); }
void win_bcsj_xql::cb_xs_clicked() { replaceWithNumber(sle_xs, "xs"); }
// Writes the gold purchase price into jj, in yuan per gram as its caption shows, once entryNumber
// accepts the text.
void win_bcsj_xql::cb_jj_clicked() { replaceWithNumber(sle_jj, "jj"); }
void win_bcsj_xql::cb_hl_clicked() { replaceWithText(ddlb_hl, "hl"); }
void win_bcsj_xql::cb_cl_clicked() { replaceWithText(ddlb_cl, "cl"); }
void win_bcsj_xql::cb_jpm_clicked() { replaceWithText(ddlb_pm, "pm"); }
void win_bcsj_xql::cb_jm_clicked() { replaceWithText(ddlb_jm, "mc"); }  // gold names go into mc
void win_bcsj_xql::cb_tags_clicked() { printTags(); }

}  // namespace vandra
