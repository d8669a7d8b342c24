#pragma once
// The day's gold price ("今日金价"): the market price per material of the
// code table clmc beside the price set last, "保存金价" to store the day's
// prices, and "重新定价" to reprice the unsold items of the ticked
// materials from them: shown first (how many items, the total of their
// selling prices before and after), then stored all or nothing, with the
// repriced items offered for new tags.
#include <vector>

#include "admin/reports/repricing.h"
#include "runtime/ui/work_window.h"

class QTableWidget;

namespace vandra {

class win_jrjj : public ui::WorkWindow {
    Q_OBJECT
public:
    win_jrjj();

protected:
    void open() override;

private:
    void create();
    void onSavePrices();
    void onReprice();
    void onClose();

    bool loadPrices();
    // The day's prices typed (all, or only the ticked materials); false, the
    // operator told, when one is not a price.
    bool typedPrices(bool tickedOnly, std::vector<reports::MaterialPrice>& prices);
    bool plan(const std::vector<reports::MaterialPrice>& prices, reports::RepricingPlan& plan);
    bool confirm(const reports::RepricingPlan& plan);
    bool apply(const std::vector<reports::MaterialPrice>& prices, const reports::RepricingPlan& plan);
    void offerTags(const reports::RepricingPlan& plan);

    QTableWidget* priceTable = nullptr;
    ui::CommandButton *savePricesButton = nullptr, *repriceButton = nullptr, *closeButton = nullptr;
};

}  // namespace vandra
