/*
 * Lets a clerk take back items of a stored sale. findSale reads the sale into the members sale and
 * returned, which showSale, tickedLines and storeReturn all use afterwards, so a find must come
 * before a return can be confirmed. showSale keeps each line's number on its list item, and
 * tickedLines turns the ticked items back into those numbers and their refund total.
 * onConfirmReturn checks the reason and the clerk's yes, storeReturn writes the return in a unit
 * of work of its own, and the sale is then read again so the new return shows.
 */
#include "sales/win_th.h"

#include <QListWidget>
#include <QSysInfo>

#include "runtime/ui/dialogs.h"
#include "runtime/values/excerpt.h"
#include "runtime/values/gbkchars.h"

namespace vandra {

using W = win_th;

namespace {
QString q(const std::string& s) { return QString::fromStdString(s); }
QString money(const Decimal& d) { return q(d.toFixed(2)); }
}  // namespace

win_th::win_th() : WorkWindow(QStringLiteral("win_th"), QStringLiteral("退货"), 3200, 2200) { create(); }

void win_th::create() {
    label(QStringLiteral("numberLabel"), QStringLiteral("单号或证书号："), 40, 52, 460);
    numberField = field(QStringLiteral("numberField"), 510, 40, 760);
    findButton = command(QStringLiteral("findButton"), QStringLiteral("查  找"), 1310, 40, 320, 100, &W::onFind);
    saleLabel = label(QStringLiteral("saleLabel"), QString(), 40, 162, 3100);
    itemList = add<QListWidget>(20, 250, 3160, 1400);
    itemList->setObjectName(QStringLiteral("itemList"));
    itemList->setFont(ui::makeFont({}));
    label(QStringLiteral("reasonLabel"), QStringLiteral("退货原因："), 40, 1712, 340);
    reasonField = field(QStringLiteral("reasonField"), 390, 1700, 1700);
    confirmReturnButton = command(QStringLiteral("confirmReturnButton"), QStringLiteral("确认退货"), 40, 1860, 520, 110,
                                  &W::onConfirmReturn);
    closeButton = command(QStringLiteral("closeButton"), QStringLiteral("返  回"), 2760, 1860, 400, 110, &W::onClose);
    statusLine(40, 2030, 3100);
    onEnter(numberField, &W::onFind);
}

void win_th::onFind() {
    const std::string number = numberField->text().trimmed().toStdString();
    // Selected so the next typed or scanned number replaces this one.
    numberField->selectAll();
    if (number.empty()) return notice(QStringLiteral("请输入销售单号或证书号。"));
    // Passing the typed number ticks the line with that certificate number. A sale number matches
    // no line's zsh, so then nothing comes ticked.
    if (findSale(number)) showSale(number);
}

void win_th::onConfirmReturn() {
    Decimal amount = 0;
    const std::vector<int> lines = tickedLines(amount);
    // sale.djh is empty until a sale has been found, so this also stops a return before any find.
    if (sale.djh.empty() || lines.empty()) return notice(QStringLiteral("请先查找销售单并勾选要退的货品。"));
    sales::Return ret;
    ret.reason = reasonField->text().trimmed().toStdString();
    if (ret.reason.empty()) return notice(QStringLiteral("请填写退货原因。"));
    // A width over 80, or any character with no GBK form, refuses the reason; the message counts
    // this limit as 40 Chinese characters.
    if (gbkWidth(ret.reason) > 80 || firstNonGbkCharacter(ret.reason)) return notice(QStringLiteral("退货原因太长（最多40个汉字）或含有不能存入的字符。"));
    if (!ui::ask(this, QStringLiteral("退回") + QString::number(lines.size()) + QStringLiteral("件货品，退款") +
                           money(amount) + QStringLiteral("元，确认吗？")))
        return;
    // The host name, cut to its first 40 characters, records which counter took the return.
    ret.workstation = QSysInfo::machineHostName().left(40).toStdString();
    if (!storeReturn(lines, ret)) return;
    // A copy is needed because findSale loads into sale itself, so loadSale would otherwise read
    // its number from the object it is overwriting.
    const std::string djh = sale.djh;
    findSale(djh);
    // Empty, so after a return nothing comes ticked and the lines just returned show as returned.
    showSale({});
    reasonField->clear();
    showStatus(QStringLiteral("已退货：退货单号") + q(ret.thh) + QStringLiteral("，退款") + money(ret.amount) +
               QStringLiteral("元（") + q(ret.method) + QStringLiteral("）。"));
}

void win_th::onClose() { close(); }

bool win_th::findSale(const std::string& number) {
    bool found = false;
    const bool read = runClaimed("查找销售单", [&](ConnectionClaim& claim, ui::Failure& failure) {
        UnitOfWork unit(claim);
        Transaction& tx = claim.transaction();
        // The typed text is tried first as a sale number.
        DbStatus s = sales::loadSale(tx, number, sale, returned, found);
        std::string djh;
        // Only when no sale has that number is it tried as a certificate number. For example, a
        // piece sold, returned and sold again leads to its later, open sale.
        if (s.ok() && !found) s = sales::findOpenSaleOf(tx, number, djh);
        if (s.ok() && !djh.empty()) s = sales::loadSale(tx, djh, sale, returned, found);
        if (!s.ok()) failure = ui::Failure::of(QStringLiteral("不能读取销售单。"), s.error());
        // A read-only unit is still committed to end it, and a failed commit makes the whole find
        // fail.
        return s.ok() && unit.commit().ok();
    });
    // A failed read has already been reported through runClaimed, so only a clean read with
    // nothing found clears the window and tells the clerk.
    if (read && !found) {
        sale = {};
        returned.clear();
        itemList->clear();
        saleLabel->setText(QString());
        notice(QStringLiteral("没有单号为") + q(excerpt(number)) + QStringLiteral("的销售单，也没有售出未退的该证书号货品。"));
    }
    return read && found;
}

// Lists the sale's items; the one whose certificate number was typed comes ticked.
void win_th::showSale(const std::string& tickedZsh) {
    saleLabel->setText(QStringLiteral("单号") + q(sale.djh) + QStringLiteral("　") + q(sale.at.toString()) +
                       QStringLiteral("　合计") + money(sale.total) + QStringLiteral("元　") + q(sale.payment.method));
    itemList->clear();
    for (size_t i = 0; i < sale.lines.size(); ++i) {
        const auto& l = sale.lines[i];
        auto* item = new QListWidgetItem(q(l.zsh) + QStringLiteral("　") + q(l.name) + QStringLiteral("　成交价") +
                                             money(l.cjj) + (returned[i] ? QStringLiteral("　（已退货）") : QString()),
                                         itemList);
        // The stored line number, not the row index, is what recordReturn later receives.
        item->setData(Qt::UserRole, l.xh);
        // Returned lines are neither enabled nor checkable, so the clerk cannot tick them.
        item->setFlags(returned[i] ? Qt::ItemIsSelectable : (Qt::ItemIsEnabled | Qt::ItemIsUserCheckable));
        item->setCheckState(!returned[i] && l.zsh == tickedZsh ? Qt::Checked : Qt::Unchecked);
    }
}

std::vector<int> win_th::tickedLines(Decimal& amount) const {
    std::vector<int> out;
    for (int i = 0; i < itemList->count(); ++i)
        if (itemList->item(i)->checkState() == Qt::Checked && !returned[size_t(i)]) {
            out.push_back(itemList->item(i)->data(Qt::UserRole).toInt());
            // For example, ticked lines at 1200.00 and 800.00 give 2000.00, the refund shown in
            // the confirmation.
            amount = amount + sale.lines[size_t(i)].cjj;
        }
    return out;
}

bool win_th::storeReturn(const std::vector<int>& lines, sales::Return& ret) {
    return runClaimed("退货", [&](ConnectionClaim& claim, ui::Failure& failure) {
        UnitOfWork unit(claim);
        std::string refused;
        DbStatus s = sales::recordReturn(claim.transaction(), sale.djh, lines, ret, refused);
        // NotFound is recordReturn's refusal. Returning before commit keeps nothing, and the
        // message has no database error to add.
        if (s.isNotFound()) {
            failure.why = QStringLiteral("证书号") + q(refused) + QStringLiteral("的货品已经退过或不再属于本单，本次退货没有保存。");
            return false;
        }
        // The unit is committed only after recordReturn succeeded; a commit error is reported the
        // same way as a write error.
        if (s.ok()) s = unit.commit();
        if (!s.ok()) failure = ui::Failure::of(QStringLiteral("退货没有完成，没有保存。"), s.error());
        return s.ok();
    });
}

}  // namespace vandra
