/*
 * Builds the day's-price window: a five-column table of materials, where only the day's price and
 * the tick can be changed, above three buttons. Saving reads every non-blank typed price and
 * stores them in one claimed unit of work, then reloads the table. Repricing reads only the ticked
 * rows and asks the reports layer for a plan in one unit. It shows that plan's count and totals
 * for confirmation, then applies it in a second unit that also reports whether items changed since
 * the plan. It then reloads the table, reports the count and offers new tags. Each database step
 * runs through runClaimed, which reports its own failure.
 */
#include "admin/reports/win_jrjj.h"

#include <QHeaderView>
#include <QTableWidget>

#include "admin/reports/report_rights.h"
#include "model/tables.h"
#include "runtime/db/unit_of_work.h"
#include "runtime/ui/dialogs.h"
#include "stock/tag_print.h"

namespace vandra {

using W = win_jrjj;

namespace {

// Column indexes of priceTable, in the order of the header labels set in create(); loadPrices and
// typedPrices address cells through them.
enum Column { Material, Fineness, LastPrice, DayPrice, Reprice };

// Always two decimal places, through toFixed(2); used for the table cells and for the totals in
// the confirmation.
QString money(const Decimal& d) { return QString::fromStdString(d.toFixed(2)); }

// A result column of the price formula in the operator's words.
QString columnWords(const std::string& column) {
    if (column == "jj") return QStringLiteral("金进价");
    if (column == "jg") return QStringLiteral("价格");
    if (column == "sj") return QStringLiteral("售价");
    // Any code other than the three above falls through to this last label.
    return QStringLiteral("收益");
}

// Clears only the editable flag, so the Reprice cell built from this can still be ticked while its
// text can't be typed over.
QTableWidgetItem* fixedCell(const QString& text) {
    auto* cell = new QTableWidgetItem(text);
    cell->setFlags(cell->flags() & ~Qt::ItemIsEditable);
    return cell;
}

}  // namespace

win_jrjj::win_jrjj() : WorkWindow(QStringLiteral("win_jrjj"), QStringLiteral("今日金价"), 2600, 1700) { create(); }

void win_jrjj::create() {
    label(QStringLiteral("hintLabel"), QStringLiteral("输入各材料今日市价（元/克），勾选要重新定价的材料："), 40, 40, 2500);
    priceTable = add<QTableWidget>(40, 130, 2520, 1200);
    priceTable->setObjectName(QStringLiteral("priceTable"));
    priceTable->setColumnCount(5);
    priceTable->setHorizontalHeaderLabels({QStringLiteral("材料"), QStringLiteral("含量"), QStringLiteral("上次市价"),
                                           QStringLiteral("今日市价"), QStringLiteral("重新定价")});
    priceTable->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    savePricesButton =
        command(QStringLiteral("savePricesButton"), QStringLiteral("保存金价"), 40, 1380, 400, 110, &W::onSavePrices);
    repriceButton =
        command(QStringLiteral("repriceButton"), QStringLiteral("重新定价"), 480, 1380, 400, 110, &W::onReprice);
    closeButton = command(QStringLiteral("closeButton"), QStringLiteral("返  回"), 2160, 1380, 400, 110, &W::onClose);
    statusLine(40, 1540, 2500);
}

void win_jrjj::open() {
    // The table is loaded only when the reports right is granted; otherwise it stays empty.
    if (reports::mayReadReports(this)) loadPrices();
}

void win_jrjj::onClose() { close(); }

bool win_jrjj::loadPrices() {
    std::vector<reports::MaterialRow> rows;
    // Reads the material rows in a unit of their own; on a read or commit failure the table keeps
    // its earlier contents and false is returned.
    if (!runClaimed("查询", [&](ConnectionClaim& claim, ui::Failure& failure) {
            UnitOfWork unit(claim);
            const DbStatus s = reports::loadMaterials(sqlca(), rows);
            if (!s.ok()) failure = ui::Failure::of(QStringLiteral("读取材料代码表失败。"), s.error());
            return s.ok() && unit.commit().ok();
        }))
        return false;
    // Rebuilding resets every tick to unchecked and every day price to the last stored price, so a
    // reload after saving or repricing discards what was typed.
    priceTable->setRowCount(int(rows.size()));
    for (int r = 0; r < int(rows.size()); ++r) {
        priceTable->setItem(r, Material, fixedCell(QString::fromStdString(rows[size_t(r)].material)));
        priceTable->setItem(r, Fineness, fixedCell(QString::fromStdString(rows[size_t(r)].fineness.value_or(""))));
        const NDecimal& last = rows[size_t(r)].price;
        priceTable->setItem(r, LastPrice, fixedCell(last ? money(*last) : QString()));
        // The one editable cell: it starts at the last price, or blank when none was ever set.
        priceTable->setItem(r, DayPrice, new QTableWidgetItem(last ? money(*last) : QString()));
        auto* tick = fixedCell({});
        tick->setCheckState(Qt::Unchecked);
        priceTable->setItem(r, Reprice, tick);
    }
    return true;
}

bool win_jrjj::typedPrices(bool tickedOnly, std::vector<reports::MaterialPrice>& prices) {
    prices.clear();
    for (int r = 0; r < priceTable->rowCount(); ++r) {
        // With tickedOnly, unticked rows are skipped; a ticked row with a blank price is not
        // skipped here and goes on to the parse and check below.
        if (tickedOnly && priceTable->item(r, Reprice)->checkState() != Qt::Checked) continue;
        const QString material = priceTable->item(r, Material)->text();
        const QString text = priceTable->item(r, DayPrice)->text().trimmed();
        // When saving, a blank day price means that material is left out.
        if (text.isEmpty() && !tickedOnly) continue;
        const NDecimal price = Decimal::parse(text.toStdString());
        // Rejects a value that doesn't parse, is negative, or doesn't fit the model's decimal
        // precision and scale; the first bad row ends the read with false, and prices keeps the
        // rows read before it.
        if (!price || *price < Decimal(0) || !price->fits(model::kDecimalPrecision, model::kDecimalScale)) {
            // At most 20 characters of the typed text are echoed.
            notice(QStringLiteral("材料“") + material + QStringLiteral("”的今日市价不是有效的价格：") + text.left(20));
            return false;
        }
        prices.push_back({material.toStdString(), *price});
    }
    return true;
}

void win_jrjj::onSavePrices() {
    std::vector<reports::MaterialPrice> prices;
    // The right is checked again at the action, not only when the window opens.
    if (!reports::mayReadReports(this) || !typedPrices(false, prices)) return;
    const bool stored = runClaimed("保存金价", [&](ConnectionClaim& claim, ui::Failure& failure) {
        UnitOfWork unit(claim);
        const DbStatus s = reports::storeDayPrices(sqlca(), prices);
        if (!s.ok()) failure = ui::Failure::of(QStringLiteral("今日金价未能保存。"), s.error());
        return s.ok() && unit.commit().ok();
    });
    // Success is announced only when the reload after storing also worked.
    if (stored && loadPrices()) showStatus(QStringLiteral("今日金价已保存。"));
}

void win_jrjj::onReprice() {
    std::vector<reports::MaterialPrice> prices;
    if (!reports::mayReadReports(this) || !typedPrices(true, prices)) return;
    if (prices.empty()) return notice(QStringLiteral("请勾选要重新定价的材料。"));
    reports::RepricingPlan shown;
    // Any step returning false stops here; each step has already told the operator, and a false
    // from confirm means the operator declined.
    if (!plan(prices, shown) || !confirm(shown) || !apply(prices, shown)) return;
    loadPrices();
    showStatus(QStringLiteral("已重新定价") + QString::number(shown.items.size()) + QStringLiteral("件货品。"));
    offerTags(shown);
}

bool win_jrjj::plan(const std::vector<reports::MaterialPrice>& prices, reports::RepricingPlan& plan) {
    if (!runClaimed("重新定价", [&](ConnectionClaim& claim, ui::Failure& failure) {
            UnitOfWork unit(claim);
            const DbStatus s = reports::planRepricing(sqlca(), prices, plan);
            if (!s.ok()) failure = ui::Failure::of(QStringLiteral("读取货品失败。"), s.error());
            return s.ok() && unit.commit().ok();
        }))
        return false;
    // A refused plan names one item and the result column whose recomputed value is out of range;
    // then no item is repriced.
    if (plan.refused()) {
        notice(QStringLiteral("证书号为") + QString::fromStdString(plan.refusedZsh) + QStringLiteral("的货品按今日金价算出的") +
               columnWords(plan.refusedColumn) +
               QStringLiteral("超出该列的范围，没有重新定价任何货品。"));
        return false;
    }
    if (plan.items.empty()) {
        notice(QStringLiteral("所选材料没有未售出的货品，无需重新定价。"));
        return false;
    }
    return true;
}

bool win_jrjj::confirm(const reports::RepricingPlan& plan) {
    return ui::ask(this, QStringLiteral("将按今日金价重新定价") + QString::number(plan.items.size()) +
                             QStringLiteral("件未售出的货品：售价合计由") + money(plan.oldTotal) +
                             QStringLiteral("元变为") + money(plan.newTotal) + QStringLiteral("元。是否继续？"));
}

// The plan that was shown is passed back with the prices; when applyRepricing sets changed, the
// operator is told the items moved since the preview instead of being shown the database error.
bool win_jrjj::apply(const std::vector<reports::MaterialPrice>& prices, const reports::RepricingPlan& plan) {
    return runClaimed("重新定价", [&](ConnectionClaim& claim, ui::Failure& failure) {
        UnitOfWork unit(claim);
        bool changed = false;
        const DbStatus s = reports::applyRepricing(sqlca(), prices, plan, changed);
        if (changed)
            failure = {QStringLiteral("预览之后货品已有变动（其他工作站修改或售出），没有重新定价任何货品，请重新操作。"), {}};
        else if (!s.ok())
            failure = ui::Failure::of(QStringLiteral("重新定价失败，没有修改任何货品。"), s.error());
        return s.ok() && unit.commit().ok();
    });
}

void win_jrjj::offerTags(const reports::RepricingPlan& plan) {
    if (!ui::ask(this, QStringLiteral("是否为重新定价的") + QString::number(plan.items.size()) +
                           QStringLiteral("件货品打印新标签？")))
        return;
    std::vector<stock::TagItem> tags;
    // Each tag carries the selling price after repricing; the second field is true only for items
    // whose lb is "xql".
    for (const reports::RepricedItem& item : plan.items)
        tags.push_back({item.zsh, item.lb == "xql", item.mc, item.pm, item.zl, item.shz, item.after.sj});
    stock::printTags(this, tags);
}

}  // namespace vandra
