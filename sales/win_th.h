#pragma once
// Returns ("退货"): a sale found by its number, or by the certificate number
// of an item it sold (the latest sale of that item not yet returned). Its
// items are listed; those returned before cannot be chosen. The clerk ticks
// the items coming back and gives a reason; 确认退货 stores the return as one
// unit of work that puts each item back on sale (sales/sale_store.h). The
// sale itself is never changed.
#include <vector>

#include "runtime/ui/work_window.h"
#include "sales/sale_store.h"

class QListWidget;

namespace vandra {

class win_th : public ui::WorkWindow {
    Q_OBJECT
public:
    win_th();

private:
    void create();
    void onFind();
    void onConfirmReturn();
    void onClose();

    // Reads the sale the typed number names; false (clerk told) when none.
    bool findSale(const std::string& number);
    void showSale(const std::string& tickedZsh);
    std::vector<int> tickedLines(Decimal& amount) const;
    bool storeReturn(const std::vector<int>& lines, sales::Return& ret);

    ui::SingleLineEdit *numberField = nullptr, *reasonField = nullptr;
    ui::CommandButton *findButton = nullptr, *confirmReturnButton = nullptr, *closeButton = nullptr;
    QListWidget* itemList = nullptr;
    ui::StaticText* saleLabel = nullptr;
    sales::Sale sale;
    std::vector<bool> returned;
};

}  // namespace vandra
