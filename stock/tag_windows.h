#pragma once
// The two small windows of the price tags opened from the main window:
// win_bq prints the tags of the unsold items of one item table, those
// inspected in a date range or the whole unsold stock; win_bqsz ("标签设置")
// sets the tag's size and shop name line, kept in the database.
#include "runtime/ui/work_window.h"

namespace vandra {
class uo_comctl_datetime;

class win_bq : public ui::WorkWindow {
    Q_OBJECT
public:
    win_bq();

private:
    void create();
    void onPrintByDate();
    void onPrintAll();
    void onSettings();
    void onClose();
    // Prints the unsold items of the chosen table, within the dates when `byDate`.
    void printUnsold(bool byDate);

    ui::DropDownListBox* tableList = nullptr;
    uo_comctl_datetime *fromDate = nullptr, *toDate = nullptr;
    ui::CommandButton *printByDateButton = nullptr, *printAllButton = nullptr, *settingsButton = nullptr,
                      *closeButton = nullptr;
};

class win_bqsz : public ui::WorkWindow {
    Q_OBJECT
public:
    win_bqsz();

protected:
    void open() override;

private:
    void create();
    void onSave();
    void onClose();

    ui::SingleLineEdit *widthField = nullptr, *heightField = nullptr, *shopNameField = nullptr;
    ui::CommandButton *saveButton = nullptr, *closeButton = nullptr;
};

}  // namespace vandra
