#pragma once
// 宝石接收窗口: gemstone certificate records from a text file into the grid,
// then every row into xql (镶嵌) or gj (挂件) as a new, unsold item.
#include "reception/reception_window.h"

namespace vandra {

class win_bsjs : public reception::ReceptionWindow {
    Q_OBJECT
public:
    win_bsjs();

protected:
    void open() override;
    void cb_1_clicked() override;
    void cb_2_clicked() override;
    void cb_3_clicked() override;
    reception::ReceptionRecord readRow(long xhbl) const override;

private:
    void create();
};

}  // namespace vandra
