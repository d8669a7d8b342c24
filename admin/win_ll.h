#pragma once
// 履历: one item's history (admin/item_history.h) in a read-only grid,
// opened from the stock search for the item chosen there.
#include <string>

#include "runtime/ui/work_window.h"

namespace vandra {

class win_ll : public ui::WorkWindow {
    Q_OBJECT
public:
    win_ll();
    ui::DataGrid* grid() const { return historyGrid; }
    // Reads and shows the history of `zsh`; false (operator told) when it cannot be read.
    bool showItem(const std::string& zsh);

private:
    void create();
    void onClose();

    ui::StaticText* numberLabel = nullptr;
    ui::CommandButton* closeButton = nullptr;
    ui::DataGrid* historyGrid = nullptr;
};

}  // namespace vandra
