#pragma once
// Selling at the counter ("销售"). The clerk scans an item's certificate
// number (or types it and presses Enter) to add it to the sale; the grid
// shows each item with its tag price and the price paid, which starts at the
// tag price and can be changed, with running totals. An item can be taken
// out again before payment. Refused with the reason, nothing added: an
// unknown number, an item already sold, an item without a selling price (the
// supplement windows price it first), the same item twice. A number held by
// both item tables asks which piece is sold. On 确认收款 the sale is stored
// as one unit of work (sales/sale_store.h) and its receipt printed; a sale
// below an item's cost is confirmed first. Returns, reprints and the day's
// sales open from here.
#include <vector>

#include "runtime/ui/work_window.h"
#include "sales/sale_store.h"

namespace vandra {

class win_xs : public ui::WorkWindow {
    Q_OBJECT
public:
    win_xs();
    ui::DataGrid* grid() const { return saleGrid; }

protected:
    // A sale not yet paid is dropped only when the clerk says so.
    void closeEvent(QCloseEvent* event) override;

private:
    void create();
    void onScan();
    void onRemoveItem();
    void onPaymentChosen();
    void onConfirmPayment();
    void onReprint();
    void onReturns();
    void onDaySales();
    void onClose();

    // The item the number names, looked up and chosen; null (clerk told) when refused.
    bool lookUp(const std::string& zsh, std::vector<sales::FoundItem>& found);
    const sales::FoundItem* chooseItem(const std::string& zsh, const std::vector<sales::FoundItem>& found);
    bool inSale(const std::string& lb, const std::string& zsh) const;
    void addItem(const sales::FoundItem& item);
    // The sale as the grid and payment fields hold it; false (clerk told) when something does not read.
    bool readSale(sales::Sale& sale);
    bool readPrices(sales::Sale& sale);
    bool readPayment(sales::Sale& sale);
    bool readAmount(const ui::SingleLineEdit* field, const QString& label, Decimal& out);
    bool confirmBelowCost(const sales::Sale& sale);
    bool mayPriceBelowTag(const sales::Sale& sale);
    bool storeSale(sales::Sale& sale);
    void startNextSale(const sales::Sale& done);
    void showTotals();

    ui::SingleLineEdit *scanField = nullptr, *cashField = nullptr, *cardField = nullptr, *wechatField = nullptr,
                       *alipayField = nullptr, *receiptNumberField = nullptr;
    ui::DropDownListBox* paymentList = nullptr;
    ui::CommandButton *removeItemButton = nullptr, *confirmPaymentButton = nullptr, *reprintButton = nullptr,
                      *returnsButton = nullptr, *daySalesButton = nullptr, *closeButton = nullptr;
    ui::DataGrid* saleGrid = nullptr;
};

// Prints the receipt of a sale: reads the shop name line, then sends it to
// the receipt output. A failed read prints without the shop line.
void printReceipt(QWidget* parent, const sales::Sale& sale);

}  // namespace vandra
