/*
 * Runs the counter sale, with the grid itself holding the unpaid sale until payment. A scanned
 * certificate number is looked up, one unsold piece is chosen from what was found, and that piece
 * is added as a grid row. On payment the grid and payment fields are read into a Sale and checked
 * against cost and tag price. storeSale then writes the sale in its own unit of work, after which
 * startNextSale clears the window and the receipt is printed. Reprints read a stored sale by its
 * number, and returns and the day's sales open as windows of their own.
 */
#include "sales/win_xs.h"

#include "admin/rights.h"

#include <QCloseEvent>
#include <QSysInfo>
#include <QTableView>

#include "model/definitions.h"
#include "runtime/ui/data_grid.h"
#include "runtime/ui/dialogs.h"
#include "runtime/ui/registry.h"
#include "runtime/values/excerpt.h"
#include "sales/receipt.h"
#include "sales/win_th.h"
#include "sales/win_xstj.h"
#include "stock/tag_settings.h"

namespace vandra {

using W = win_xs;
using sales::FoundItem;
using sales::Sale;

namespace {

QString q(const std::string& s) { return QString::fromStdString(s); }
QString money(const Decimal& d) { return q(d.toFixed(2)); }
// A piece of what the clerk typed, short enough for a message.
QString typed(const std::string& s) { return q(excerpt(s)); }

}  // namespace

win_xs::win_xs() : WorkWindow(QStringLiteral("win_xs"), QStringLiteral("销售"), 4000, 2600) { create(); }

void win_xs::create() {
    label(QStringLiteral("scanLabel"), QStringLiteral("证书号："), 40, 52, 280);
    scanField = field(QStringLiteral("scanField"), 330, 40, 700);
    removeItemButton =
        command(QStringLiteral("removeItemButton"), QStringLiteral("移出选中货品"), 1080, 40, 520, 100, &W::onRemoveItem);
    label(QStringLiteral("receiptNumberLabel"), QStringLiteral("单号："), 2160, 52, 200);
    receiptNumberField = field(QStringLiteral("receiptNumberField"), 2370, 40, 700);
    reprintButton = command(QStringLiteral("reprintButton"), QStringLiteral("补打小票"), 3100, 40, 400, 100, &W::onReprint);
    statusLine(40, 162, 3900);
    saleGrid = gridAt(QStringLiteral("saleGrid"), model::kSaleLinesDefinition, 20, 250, 3960, 1700);

    label(QStringLiteral("paymentLabel"), QStringLiteral("付款方式："), 40, 2012, 320);
    paymentList = list(QStringLiteral("paymentList"), 370, 2000, 420,
                       {q(sales::kCash), q(sales::kCard), q(sales::kWeChat), q(sales::kAlipay), q(sales::kMixed)});
    // Each amount field and its label come from one row here. The label's name is the field's with
    // Field replaced by Label, so cashField gives cashLabel.
    const struct {
        const char* name;
        const char* text;
        ui::SingleLineEdit** field;
    } amounts[] = {{"cashField", "现金", &cashField},
                   {"cardField", "银行卡", &cardField},
                   {"wechatField", "微信", &wechatField},
                   {"alipayField", "支付宝", &alipayField}};
    // Columns start at 880 and step by 700 (880, 1580, 2280, 2980), each field sitting 260 to the
    // right of its label.
    int x = 880;
    for (const auto& a : amounts) {
        label(QString::fromLatin1(a.name).replace("Field", "Label"), QString::fromUtf8(a.text) + QStringLiteral("："),
              x, 2012, 260);
        *a.field = field(QString::fromLatin1(a.name), x + 260, 2000, 380);
        (*a.field)->setEnabled(false);
        x += 700;
    }
    confirmPaymentButton = command(QStringLiteral("confirmPaymentButton"), QStringLiteral("确认收款"), 40, 2180, 520,
                                   110, &W::onConfirmPayment);
    returnsButton = command(QStringLiteral("returnsButton"), QStringLiteral("退货"), 1900, 2180, 400, 110, &W::onReturns);
    daySalesButton =
        command(QStringLiteral("daySalesButton"), QStringLiteral("今日销售"), 2360, 2180, 400, 110, &W::onDaySales);
    closeButton = command(QStringLiteral("closeButton"), QStringLiteral("返  回"), 3500, 2180, 400, 110, &W::onClose);
    scanField->setToolTip(QStringLiteral("扫描或输入证书号后按回车，货品即加入本单"));
    onEnter(scanField, &W::onScan);
    // Choosing a method switches the amount fields on or off.
    connect(paymentList, &QComboBox::currentTextChanged, this, [this] { onPaymentChosen(); });
}

// A scanner types the number and Enter: the item joins the sale, and the
// number is selected so the next scan replaces it.
void win_xs::onScan() {
    const std::string zsh = scanField->text().trimmed().toStdString();
    scanField->selectAll();
    if (zsh.empty()) return;
    std::vector<FoundItem> found;
    if (!lookUp(zsh, found)) return;
    if (const FoundItem* item = chooseItem(zsh, found)) addItem(*item);
}

void win_xs::onRemoveItem() {
    // Grid rows count from 1, so one is added to the view's 0-based row. With no current row the
    // result is 0, which is refused below.
    const long row = saleGrid->table()->currentIndex().row() + 1;
    if (row < 1 || row > saleGrid->rowcount()) return notice(QStringLiteral("请先在表中选中要移出的货品。"));
    const QString zsh = q(saleGrid->getitemstring(row, "zsh").value_or(""));
    saleGrid->view().deleterow(row);
    // Totals are shown again because the removed price no longer counts.
    showTotals();
    showStatus(QStringLiteral("已将") + zsh + QStringLiteral("移出本单。"));
}

// The amount fields take typed amounts only for a mixed payment.
void win_xs::onPaymentChosen() {
    const bool mixed = paymentList->text() == q(sales::kMixed);
    for (auto* f : {cashField, cardField, wechatField, alipayField}) {
        f->setEnabled(mixed);
        // Clearing keeps amounts typed under 混合 from being read after switching to a single
        // method.
        if (!mixed) f->clear();
    }
}

void win_xs::onConfirmPayment() {
    Sale sale;
    // A no at any step stops the chain, so nothing is stored until the prices read, a below-cost
    // sale is confirmed and the right is granted. recordSale then fills in the number and time
    // that the steps below use.
    if (!readSale(sale) || !confirmBelowCost(sale) || !mayPriceBelowTag(sale) || !storeSale(sale)) return;
    // The window is reset before the receipt is shown, so it is ready for the next sale.
    startNextSale(sale);
    printReceipt(this, sale);
}

void win_xs::onReprint() {
    const std::string djh = receiptNumberField->text().trimmed().toStdString();
    if (djh.empty()) return notice(QStringLiteral("请输入要补打小票的单号。"));
    Sale sale;
    std::vector<bool> returned;
    bool found = false;
    const bool read = runClaimed("读取销售单", [&](ConnectionClaim& claim, ui::Failure& failure) {
        UnitOfWork unit(claim);
        const DbStatus s = sales::loadSale(claim.transaction(), djh, sale, returned, found);
        if (!s.ok()) failure = ui::Failure::of(QStringLiteral("不能读取销售单。"), s.error());
        // The commit ends the read; a failed commit counts as a failed read.
        return s.ok() && unit.commit().ok();
    });
    if (!read) return;
    // typed shortens a long entry for the message.
    if (!found) return notice(QStringLiteral("没有单号为") + typed(djh) + QStringLiteral("的销售单。"));
    printReceipt(this, sale);
}

void win_xs::onReturns() { ui::ref<win_th>().open(); }
void win_xs::onDaySales() { ui::ref<win_xstj>().open(); }

void win_xs::onClose() { close(); }

void win_xs::closeEvent(QCloseEvent* event) {
    // Only a non-empty grid asks. Ignoring the event keeps the window open with the sale intact.
    if (saleGrid->rowcount() > 0 && !ui::ask(this, QStringLiteral("本单还有货品没有收款，放弃本单吗？")))
        return event->ignore();
    // Cleared so the window opens empty next time.
    saleGrid->reset();
    WorkWindow::closeEvent(event);
}

bool win_xs::lookUp(const std::string& zsh, std::vector<FoundItem>& found) {
    return runClaimed("查找货品", [&](ConnectionClaim& claim, ui::Failure& failure) {
        UnitOfWork unit(claim);
        const DbStatus s = sales::findItems(claim.transaction(), zsh, found);
        if (!s.ok()) failure = ui::Failure::of(QStringLiteral("不能查找货品。"), s.error());
        return s.ok() && unit.commit().ok();
    });
}

const FoundItem* win_xs::chooseItem(const std::string& zsh, const std::vector<FoundItem>& found) {
    const QString number = typed(zsh);
    // This is a comma expression: the notice is shown, then null is returned.
    if (found.empty()) return notice(QStringLiteral("没有证书号为") + number + QStringLiteral("的货品。")), nullptr;
    std::vector<const FoundItem*> open;
    bool already = false;
    // Each found piece is either already in this sale or, when unsold, a candidate. Sold pieces
    // not in this sale drop out.
    for (const FoundItem& f : found) {
        if (inSale(f.lb, f.zsh)) already = true;
        else if (f.unsold) open.push_back(&f);
    }
    // For example, scanning a number twice finds its piece already in the grid and no other unsold
    // one, so it is refused as a duplicate rather than as sold.
    if (open.empty() && already) return notice(QStringLiteral("证书号") + number + QStringLiteral("已在本单中。")), nullptr;
    if (open.empty()) return notice(QStringLiteral("证书号") + number + QStringLiteral("的货品已售出。")), nullptr;
    const FoundItem* item = open[0];
    // Yes to the question takes the first candidate, no takes the second.
    if (open.size() > 1)  // one unsold piece in each table
        item = ui::ask(this, QStringLiteral("证书号") + number +
                                 QStringLiteral("在挂件和镶嵌两表中都有未售出的货品。\n要卖的是挂件吗？（选“否”则卖镶嵌）"))
                   ? open[0]
                   : open[1];
    // A missing or non-positive selling price refuses the piece, since the price paid starts at
    // that price.
    if (!item->sj || !(*item->sj > Decimal(0)))
        return notice(QStringLiteral("证书号") + number + QStringLiteral("的货品没有售价，请先在补充数据窗口计算售价。")),
               nullptr;
    return item;
}

bool win_xs::inSale(const std::string& lb, const std::string& zsh) const {
    // Both category and number are compared, because one certificate number can name different
    // pieces in the two tables.
    for (long r = 1; r <= saleGrid->rowcount(); ++r)
        if (saleGrid->getitemstring(r, "lb") == lb && saleGrid->getitemstring(r, "zsh") == zsh) return true;
    return false;
}

void win_xs::addItem(const FoundItem& item) {
    engine::DataView& v = saleGrid->view();
    const long row = v.insertrow();
    v.setitem(row, "lb", Value(item.lb));
    v.setitem(row, "zsh", Value(item.zsh));
    v.setitem(row, "mc", Value(item.name));
    v.setitem(row, "zl", toValue(item.zl));
    v.setitem(row, "shz", toValue(item.shz));
    // The tag price and the price paid both start at the selling price.
    v.setitem(row, "bj", toValue(item.sj));
    v.setitem(row, "cjj", toValue(item.sj));
    // The cost is kept on each line for the below-cost checks at payment.
    v.setitem(row, "cb", Value(item.cost));
    showTotals();
}

void win_xs::showTotals() {
    Decimal total = 0;
    // A row without a readable price counts as 0 here; readPrices refuses such a row at payment.
    for (long r = 1; r <= saleGrid->rowcount(); ++r) total = total + saleGrid->getitemdecimal(r, "cjj").value_or(0);
    showStatus(QStringLiteral("本单") + QString::number(saleGrid->rowcount()) + QStringLiteral("件，合计") +
               money(total) + QStringLiteral("元。"));
}

bool win_xs::readSale(Sale& sale) {
    // A negative accepttext result is taken as a price that did not read, and it stops the sale
    // before anything else is read.
    if (saleGrid->accepttext() < 0) return notice(QStringLiteral("成交价不是有效的金额。")), false;
    if (saleGrid->rowcount() == 0) return notice(QStringLiteral("本单还没有货品。")), false;
    // The host name is cut to its first 40 characters.
    sale.workstation = QSysInfo::machineHostName().left(40).toStdString();
    return readPrices(sale) && readPayment(sale);
}

bool win_xs::readPrices(Sale& sale) {
    sale.total = 0;
    for (long r = 1; r <= saleGrid->rowcount(); ++r) {
        sales::SaleLine l;
        l.lb = saleGrid->getitemstring(r, "lb").value_or("");
        l.zsh = saleGrid->getitemstring(r, "zsh").value_or("");
        l.name = saleGrid->getitemstring(r, "mc").value_or("");
        l.zl = saleGrid->getitemdecimal(r, "zl");
        l.shz = saleGrid->getitemdecimal(r, "shz");
        l.bj = saleGrid->getitemdecimal(r, "bj");
        // A missing cost counts as 0, so such a line never counts as below cost.
        l.cb = saleGrid->getitemdecimal(r, "cb").value_or(0);
        const NDecimal price = saleGrid->getitemdecimal(r, "cjj");
        // Refused: no price, a price of 0 or less, or one that does not fit 13 digits with 2
        // decimals, such as 12.345.
        if (!price || !(*price > Decimal(0)) || !price->fits(13, 2))
            return notice(QStringLiteral("证书号") + q(l.zsh) + QStringLiteral("的成交价必须是大于0、最多两位小数的金额。")),
                   false;
        l.cjj = *price;
        // The total is the sum of the prices paid, built here from the rows.
        sale.total = sale.total + l.cjj;
        sale.lines.push_back(l);
    }
    return true;
}

bool win_xs::readAmount(const ui::SingleLineEdit* field, const QString& label, Decimal& out) {
    const std::string text = field->text().trimmed().toStdString();
    // An empty field means nothing was paid that way, so a mixed payment can leave some methods
    // blank.
    if (text.empty()) return out = 0, true;
    const auto d = Decimal::parse(text);
    // A negative or unreadable amount is refused, and the message shows what was typed.
    if (d && !d->isNegative() && d->fits(13, 2)) return out = *d, true;
    notice(label + QStringLiteral("的金额不是有效的金额：") + typed(text));
    return false;
}

bool win_xs::readPayment(Sale& sale) {
    sales::Payment& p = sale.payment;
    p.method = paymentList->text().toStdString();
    // The list is blank after startNextSale, so each sale needs its method chosen again.
    if (p.method.empty()) return notice(QStringLiteral("请选择付款方式。")), false;
    // A single method takes the whole total.
    if (p.method == sales::kCash) p.cash = sale.total;
    if (p.method == sales::kCard) p.card = sale.total;
    if (p.method == sales::kWeChat) p.wechat = sale.total;
    if (p.method == sales::kAlipay) p.alipay = sale.total;
    if (p.method != sales::kMixed) return true;
    if (!readAmount(cashField, q(sales::kCash), p.cash) || !readAmount(cardField, q(sales::kCard), p.card) ||
        !readAmount(wechatField, q(sales::kWeChat), p.wechat) || !readAmount(alipayField, q(sales::kAlipay), p.alipay))
        return false;
    // Equality must be exact. For example, a total of 1000.00 paid as 300.00 cash and 700.00 card
    // passes, while 300.00 cash alone shows 300.00 against 1000.00 and stops.
    if (p.sum() == sale.total) return true;
    notice(QStringLiteral("混合付款各项之和") + money(p.sum()) + QStringLiteral("元与本单合计") + money(sale.total) +
           QStringLiteral("元不符。"));
    return false;
}

bool win_xs::confirmBelowCost(const Sale& sale) {
    QStringList below;
    // Every line below cost is listed, so one question covers them all.
    for (const auto& l : sale.lines)
        if (l.cjj < l.cb)
            below << q(l.zsh) + QStringLiteral("（成交价") + money(l.cjj) + QStringLiteral("，成本") + money(l.cb) +
                         QStringLiteral("）");
    return below.isEmpty() ||
           ui::ask(this, QStringLiteral("以下货品的成交价低于成本：\n") + below.join('\n') + QStringLiteral("\n仍然收款吗？"));
}

// Selling below the tag price (or below cost) is an owner's decision: a clerk
// asks for 店长授权 at the counter.
bool win_xs::mayPriceBelowTag(const Sale& sale) {
    // The first line below its tag price or its cost asks for the right, once for the whole sale,
    // and a line without a tag price is judged by cost alone. For example, a tag of 1000.00 paid
    // at 950.00 asks.
    for (const auto& l : sale.lines)
        if ((l.bj && l.cjj < *l.bj) || l.cjj < l.cb)
            return admin::allowed(this, admin::Right::SellBelowPrice, QStringLiteral("低于标价或成本出售"));
    return true;
}

bool win_xs::storeSale(Sale& sale) {
    return runClaimed("收款", [&](ConnectionClaim& claim, ui::Failure& failure) {
        UnitOfWork unit(claim);
        std::string soldElsewhere;
        DbStatus s = sales::recordSale(claim.transaction(), sale, soldElsewhere);
        // NotFound means recordSale found a piece no longer unsold. Returning before commit keeps
        // nothing of the sale.
        if (s.isNotFound()) {
            failure.why = QStringLiteral("证书号") + q(soldElsewhere) +
                          QStringLiteral("的货品刚在别处售出，本单没有收款。请将它移出本单后再收款。");
            return false;
        }
        // The unit is committed only after the write succeeded.
        if (s.ok()) s = unit.commit();
        if (!s.ok()) failure = ui::Failure::of(QStringLiteral("收款没有完成，本单没有保存。"), s.error());
        return s.ok();
    });
}

void win_xs::startNextSale(const Sale& done) {
    saleGrid->reset();
    // Index -1 leaves no method chosen.
    paymentList->setCurrentIndex(-1);
    // Called directly so the amount fields end up disabled and emptied for the next sale.
    onPaymentChosen();
    // The new number stands ready for 补打小票.
    receiptNumberField->setText(q(done.djh));
    showStatus(QStringLiteral("已收款：单号") + q(done.djh) + QStringLiteral("，") + QString::number(done.lines.size()) +
               QStringLiteral("件，合计") + money(done.total) + QStringLiteral("元。"));
    scanField->clear();
    // Focus goes back to scanField so the scanner's next number lands there.
    scanField->setFocus();
}

void printReceipt(QWidget* parent, const Sale& sale) {
    stock::TagSettings settings;
    ui::runClaimed(parent, "读取店名", [&](ConnectionClaim& claim, ui::Failure&) {
        (void)stock::loadTagSettings(claim, settings);  // without it the receipt has no shop line
        // Returning true whatever the read gave keeps runClaimed from reporting a failure over the
        // shop name.
        return true;
    });
    sales::receiptOutput().show(parent, settings.shopName, sale);
}

}  // namespace vandra
