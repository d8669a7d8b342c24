#pragma once
// The two small windows of the price tags opened from the main window:
// win_bq prints the tags of the unsold items of one item table, those
// inspected in a date range or the whole unsold stock; win_bqsz ("标签设置")
// sets the tag's size and shop name line, kept in the database.
#include "runtime/ui/window.h"

namespace vandra {
class uo_comctl_datetime;

class win_bq : public ui::Window {
    Q_OBJECT
public:
    win_bq();

private:
    void create();
    void cb_1_clicked();
    void cb_2_clicked();
    void cb_3_clicked();
    void cb_4_clicked();
    // Prints the unsold items of the chosen table, within the dates when `byDate`.
    void printUnsold(bool byDate);

    ui::StaticText *st_1 = nullptr, *st_2 = nullptr, *st_3 = nullptr;
    ui::DropDownListBox* ddlb_lb = nullptr;
    uo_comctl_datetime *uo_1 = nullptr, *uo_2 = nullptr;
    ui::CommandButton *cb_1 = nullptr, *cb_2 = nullptr, *cb_3 = nullptr, *cb_4 = nullptr;
};

class win_bqsz : public ui::Window {
    Q_OBJECT
public:
    win_bqsz();
    QString statusText() const;

protected:
    void open() override;

private:
    void create();
    void cb_1_clicked();
    void cb_2_clicked();

    ui::StaticText *st_1 = nullptr, *st_2 = nullptr, *st_3 = nullptr, *st_status = nullptr;
    ui::SingleLineEdit *sle_kd = nullptr, *sle_gd = nullptr, *sle_dm = nullptr;
    ui::CommandButton *cb_1 = nullptr, *cb_2 = nullptr;
};

}  // namespace vandra
