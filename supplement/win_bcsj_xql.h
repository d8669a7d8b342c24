/*
 * Declares a SupplementWindow subclass that owns one pointer per control, each null until create()
 * sets it, and one private handler per button. create() wires each handler through command(), so
 * the handlers need no public access.
 */
#pragma once
// Step 2 for inlaid items (table xql): as the pendant window, with the gold
// name, content and gold purchase price columns and the stone term.
#include "supplement/supplement_window.h"

namespace vandra {

class win_bcsj_xql : public supplement::SupplementWindow {
    Q_OBJECT
public:
    win_bcsj_xql();

protected:
    // Fills the eight drop-down lists from their code tables.
    void open() override;

private:
    // Called once, from the constructor.
    void create();
    void cb_1_clicked();
    void cb_2_clicked();
    void cb_3_clicked();
    void cb_4_clicked();
    void cb_5_clicked();
    void cb_fy_clicked();
    void cb_jxs_clicked();
    void cb_cd_clicked();
    void cb_cz_clicked();
    void cb_cm_clicked();
    void cb_zk_clicked();
    void cb_xs_clicked();
    void cb_jj_clicked();
    void cb_hl_clicked();
    void cb_cl_clicked();
    void cb_jpm_clicked();
    void cb_jm_clicked();
    void cb_tags_clicked();

    ui::CommandButton* cb_tags = nullptr;
    ui::CommandButton *cb_fy = nullptr, *cb_5 = nullptr, *cb_4 = nullptr, *cb_jxs = nullptr, *cb_cd = nullptr,
                      *cb_cz = nullptr, *cb_cm = nullptr, *cb_3 = nullptr, *cb_zk = nullptr, *cb_xs = nullptr,
                      *cb_jj = nullptr, *cb_hl = nullptr, *cb_cl = nullptr, *cb_jpm = nullptr, *cb_jm = nullptr,
                      *cb_2 = nullptr, *cb_1 = nullptr;
    // Entry fields for fee, discount, pricing factor and gold purchase price; each one's text is
    // checked as a number before a replace.
    ui::SingleLineEdit *sle_fy = nullptr, *sle_zk = nullptr, *sle_xs = nullptr, *sle_jj = nullptr;
    ui::DropDownListBox *ddlb_cd = nullptr, *ddlb_jxs = nullptr, *ddlb_cz = nullptr, *ddlb_cm = nullptr,
                        *ddlb_hl = nullptr, *ddlb_cl = nullptr, *ddlb_pm = nullptr, *ddlb_jm = nullptr;
    ui::StaticText *st_7 = nullptr, *st_6 = nullptr, *st_5 = nullptr, *st_4 = nullptr, *st_3 = nullptr,
                   *st_2 = nullptr, *st_1 = nullptr;
    // The purchase time picker, followed by the end (uo_2) and start (uo_1) pickers of the
    // inspection-date range.
    uo_comctl_datetime *uo_jhsj = nullptr, *uo_2 = nullptr, *uo_1 = nullptr;
    ui::GroupBox* gb_1 = nullptr;
};

}  // namespace vandra
