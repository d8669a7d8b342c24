#pragma once
#include "runtime/ui/window.h"

namespace vandra {

// The launcher: two groups of buttons for the two steps of the work, and a
// third for the stock (code tables, stock search, price tags, stock-take),
// and beside it the counter (selling); a fourth for the shop's management
// (operators, switching operator, the audit trail, backups, reports), and a
// status line across the bottom.
class win_main : public ui::Window {
    Q_OBJECT
public:
    win_main();
    // The status line's parts, each kept apart so one never overwrites the other.
    void setOperatorText(const QString& text);
    void setBackupText(const QString& text);

protected:
    void open() override;

private:
    void create();
    void cb_1_clicked();
    void cb_2_clicked();
    void cb_3_clicked();
    void cb_4_clicked();
    void cb_5_clicked();
    void cb_6_clicked();
    void cb_7_clicked();
    void cb_8_clicked();
    void cb_9_clicked();
    void cb_10_clicked();
    void cb_11_clicked();
    void cb_12_clicked();
    void cb_13_clicked();
    void cb_14_clicked();
    void cb_15_clicked();
    void cb_16_clicked();
    void showStatusLine();
    template <class W>
    void openReadingCodeTables();

    ui::StaticText* st_1 = nullptr;
    ui::CommandButton *cb_5 = nullptr, *cb_4 = nullptr, *cb_3 = nullptr, *cb_2 = nullptr, *cb_1 = nullptr;
    ui::GroupBox *gb_1 = nullptr, *gb_2 = nullptr;
    // The stock group: code tables, stock search, price tags, stock-take.
    ui::GroupBox* gb_3 = nullptr;
    ui::CommandButton *cb_6 = nullptr, *cb_7 = nullptr, *cb_8 = nullptr, *cb_9 = nullptr;
    // Selling at the counter, beside the stock group on its row.
    ui::CommandButton* cb_10 = nullptr;
    // Management: operators, switching operator, the audit trail, backups, reports.
    ui::GroupBox* gb_4 = nullptr;
    ui::CommandButton *cb_11 = nullptr, *cb_12 = nullptr, *cb_13 = nullptr, *cb_14 = nullptr, *cb_15 = nullptr,
                      *cb_16 = nullptr;
    ui::StaticText* st_status = nullptr;
    QString operatorText_, backupText_;
};

}  // namespace vandra
