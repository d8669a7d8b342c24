/*
 * Two work windows. win_bq picks pendant (gj) or inlaid (xql) stock, optionally limited to an
 * inspection date span, reads the unsold items and hands them to printTags. win_bqsz shows the
 * stored tag size and shop line and saves edits. Each database step runs through runClaimed with a
 * lambda that sets a Failure and returns success. Since printTags reads the settings on every
 * call, a save takes effect on the next print.
 */
#include "stock/tag_windows.h"

#include <QTime>

#include "controls/uo_comctl_datetime.h"
#include "runtime/ui/registry.h"
#include "stock/tag_print.h"

namespace vandra {

using Bq = win_bq;
using Bqsz = win_bqsz;

win_bq::win_bq() : WorkWindow(QStringLiteral("win_bq"), QStringLiteral("打印标签"), 1760, 520) { create(); }

void win_bq::create() {
    label(QStringLiteral("tableLabel"), QStringLiteral("类别："), 60, 64, 200);
    // The order matters: index 1 is taken as inlaid (xql), and any other chosen index as gj.
    tableList = list(QStringLiteral("tableList"), 280, 52, 400, {QStringLiteral("挂件"), QStringLiteral("镶嵌")});
    label(QStringLiteral("fromDateLabel"), QStringLiteral("检验日期：从"), 60, 184, 347);
    fromDate = dateField<uo_comctl_datetime>(QStringLiteral("fromDate"), 420, 170, 420);
    label(QStringLiteral("toDateLabel"), QStringLiteral("至"), 880, 184, 87);
    toDate = dateField<uo_comctl_datetime>(QStringLiteral("toDate"), 980, 170, 420);
    printByDateButton = command(QStringLiteral("printByDateButton"), QStringLiteral("按日期打印"), 60, 340, 380, 104,
                                &Bq::onPrintByDate);
    printAllButton = command(QStringLiteral("printAllButton"), QStringLiteral("全部库存"), 480, 340, 380, 104,
                             &Bq::onPrintAll);
    settingsButton = command(QStringLiteral("settingsButton"), QStringLiteral("标签设置"), 900, 340, 380, 104,
                             &Bq::onSettings);
    closeButton = command(QStringLiteral("closeButton"), QStringLiteral("返  回"), 1320, 340, 380, 104, &Bq::onClose);
}

void win_bq::onPrintByDate() { printUnsold(true); }
void win_bq::onPrintAll() { printUnsold(false); }
void win_bq::onSettings() { ui::ref<win_bqsz>().open(); }
void win_bq::onClose() { close(); }

void win_bq::printUnsold(bool byDate) {
    // No selection gives index -1. Returning here keeps the query and the inlaid test from using
    // it.
    if (tableList->currentIndex() < 0) return notice(QStringLiteral("请选择类别：挂件或镶嵌。"));
    std::optional<stock::InspectionRange> range;
    if (byDate) {
        NDate day;
        fromDate->of_getdate(day);
        // The range runs from 00:00:00 of the first day to 23:59:59 of the last, both included.
        // Picking the same day in both fields therefore covers exactly that day.
        const NDateTime from = dateTimeOf(day, Time{0, 0, 0});
        toDate->of_getdate(day);
        const NDateTime to = dateTimeOf(day, Time{23, 59, 59});
        // When either day gives no NDateTime, the operator is asked for dates instead of all stock
        // being read.
        if (!from || !to) return notice(QStringLiteral("请选择检验日期。"));
        range = stock::InspectionRange{*from, *to};
    }
    std::vector<stock::TagItem> items;
    const bool inlaid = tableList->currentIndex() == 1;
    // items is filled inside the claim and read only after runClaimed returns true.
    const bool read = runClaimed("读取库存", [&](ConnectionClaim& claim, ui::Failure& failure) {
        const DbStatus s = stock::loadUnsoldItems(claim, inlaid, range, items);
        if (!s.ok()) failure = ui::Failure::of(QStringLiteral("不能读取库存。"), s.error());
        return s.ok();
    });
    // printTags tells the operator itself about an empty list and about items left out, so nothing
    // more is needed here.
    if (read) stock::printTags(this, items);
}

win_bqsz::win_bqsz() : WorkWindow(QStringLiteral("win_bqsz"), QStringLiteral("标签设置"), 1760, 560) { create(); }

void win_bqsz::create() {
    label(QStringLiteral("widthLabel"), QStringLiteral("标签宽度(毫米)："), 60, 64, 460);
    widthField = field(QStringLiteral("widthField"), 540, 52, 300, 88);
    label(QStringLiteral("heightLabel"), QStringLiteral("标签高度(毫米)："), 60, 184, 460);
    heightField = field(QStringLiteral("heightField"), 540, 172, 300, 88);
    label(QStringLiteral("shopNameLabel"), QStringLiteral("店名："), 60, 304, 460);
    shopNameField = field(QStringLiteral("shopNameField"), 540, 292, 1160, 88);  // 20 Chinese characters
    statusLine(60, 440, 760);
    saveButton = command(QStringLiteral("saveButton"), QStringLiteral("保  存"), 1160, 420, 260, 104, &Bqsz::onSave);
    closeButton = command(QStringLiteral("closeButton"), QStringLiteral("返  回"), 1440, 420, 260, 104, &Bqsz::onClose);
}

void win_bqsz::open() {
    stock::TagSettings s;
    // The result is not checked: on a failed read the fields show the defaults loadTagSettings
    // reset s to.
    runClaimed("读取标签设置", [&](ConnectionClaim& claim, ui::Failure& failure) {
        const DbStatus read = stock::loadTagSettings(claim, s);
        if (!read.ok()) failure = ui::Failure::of(QStringLiteral("不能读取标签设置。"), read.error());
        return read.ok();
    });
    widthField->setText(QString::fromStdString(s.widthMm.toPlainString()));
    heightField->setText(QString::fromStdString(s.heightMm.toPlainString()));
    shopNameField->setText(s.shopName);
}

void win_bqsz::onSave() {
    stock::TagSettings s;
    QString why;
    // Nothing is written unless all three fields parse. The first problem is shown, checked in the
    // order width, height, shop name.
    if (!stock::parseTagSettings(widthField->text(), heightField->text(), shopNameField->text(), s, why))
        return notice(why);
    const bool saved = runClaimed("保存标签设置", [&](ConnectionClaim& claim, ui::Failure& failure) {
        const DbStatus stored = stock::saveTagSettings(claim, s);
        if (!stored.ok()) failure = ui::Failure::of(QStringLiteral("标签设置没有保存。"), stored.error());
        return stored.ok();
    });
    // The time in the status line makes a repeated save visibly distinct from the last one.
    if (saved) showStatus(QStringLiteral("已保存，") + QTime::currentTime().toString(QStringLiteral("HH:mm:ss")));
}

void win_bqsz::onClose() { close(); }

}  // namespace vandra
