/*
 * Runs a stock count from a scanner: each number read in the scan field is stored against the open
 * count, the scan list stays on screen, and the last result and the totals per result are shown
 * above the grids. pdh_ is the count in progress and ended_ the count last ended, here or
 * elsewhere. The first scan joins or opens a count. Ending a count, here or on another
 * workstation, moves pdh_ into ended_ and shows its stored missing list. missingShown_ says
 * whether the left grid holds a missing list, which decides what onExport writes and whether a
 * scan removes its number from that list.
 */
#include "stock/win_pd.h"

#include <QTableView>
#include <algorithm>
#include <cstdlib>

#include "runtime/db/unit_of_work.h"
#include "runtime/messages/problem_text.h"
#include "runtime/ui/data_grid.h"
#include "runtime/ui/dialogs.h"
#include "runtime/ui/grid_export.h"
#include "runtime/values/value.h"

namespace vandra {
namespace {

using stock::ScanResult;

constexpr int kNumberBytes = 20;  // gj.zsh and xql.zsh are text(20)

struct ResultLook {
    const char* words;
    long color;
};

// Text and colour of a scan result for the last-scan label; any result not listed takes the last
// entry.
ResultLook lookOf(ScanResult r) {
    switch (r) {
        case ScanResult::InStock: return {"在库未售", 32768};       // green
        case ScanResult::Sold: return {"已售出", 33023};            // orange
        case ScanResult::Unknown: return {"无此证书", 255};          // red
        case ScanResult::Repeated: return {"重复扫描", 16711680};    // blue
        default: return {"挂件和镶嵌两表都有此证书号", 8388736};     // purple
    }
}

ui::Failure failureOf(const QString& summary, const DbStatus& s) { return ui::Failure::of(summary, s.error()); }

}  // namespace

win_pd::win_pd() : WorkWindow(QStringLiteral("win_pd"), QStringLiteral("盘点"), 4600, 2660) { create(); }

void win_pd::create() {
    using W = win_pd;
    auto* title = label(QStringLiteral("titleLabel"), QStringLiteral("库存盘点"), 2000, 0, 600, 104, 128);
    title->setFont(ui::makeFont({QStringLiteral("楷体_GB2312"), 18, 400}));
    label(QStringLiteral("scanLabel"), QStringLiteral("证书号："), 40, 160, 250);
    scanField = field(QStringLiteral("scanField"), 300, 140, 760, 96);
    scanField->setFont(ui::makeFont({QStringLiteral("Arial"), 12, 400}));
    label(QStringLiteral("rangeLabel"), QStringLiteral("范围："), 1100, 160, 180);
    rangeList = list(QStringLiteral("rangeList"), 1280, 148, 360, {});
    // Added in the order the scope values are listed here; chosenScope casts the list index back
    // to stock::Scope.
    for (auto scope : {stock::Scope::All, stock::Scope::Pendant, stock::Scope::Inlaid})
        rangeList->additem(QString::fromUtf8(stock::scopeName(scope)));
    rangeList->setCurrentIndex(0);
    command(QStringLiteral("endCountButton"), QStringLiteral("结束盘点"), 1700, 136, 400, 104, &W::onEndCount);
    command(QStringLiteral("exportButton"), QStringLiteral("导出"), 2140, 136, 300, 104, &W::onExport);
    command(QStringLiteral("closeButton"), QStringLiteral("返  回"), 2480, 136, 300, 104, &W::onClose);
    command(QStringLiteral("showMissingButton"), QStringLiteral("查看未盘到"), 2820, 136, 440, 104, &W::onShowMissing);
    lastScanLabel = label(QStringLiteral("lastScanLabel"), QString(), 40, 270, 4520, 100);
    lastScanLabel->setFont(ui::makeFont({QStringLiteral("Arial"), 14, 700}));
    countsLabel = label(QStringLiteral("countsLabel"), QString(), 40, 390, 4520);
    label(QStringLiteral("missingLabel"), QStringLiteral("未盘到的货品"), 40, 480, 1200);
    label(QStringLiteral("scansLabel"), QStringLiteral("扫描记录"), 2320, 480, 800);
    // The missing items keep their place and size; a window made larger gives its room to the scans.
    missingGrid = gridAt(QStringLiteral("missingGrid"), "datawin_pdqs", 40, 550, 2240, 2060);
    missingGrid->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    scanGrid = gridAt(QStringLiteral("scanGrid"), "datawin_pdmx", 2320, 550, 2240, 2060);
    // Enter, as a scanner sends after the number, stores the scan.
    onEnter(scanField, &W::onScan);
}

// Goes on with the count in progress, if there is one.
void win_pd::open() {
    const bool read = runClaimed("读取盘点", [this](ConnectionClaim& claim, ui::Failure& failure) {
        UnitOfWork unit(claim);
        // pdh_ is set from the count open in the database, if any; the scan list is then read for
        // it, or cleared when there is none.
        const DbStatus s = stock::findOpenCount(sqlca(), pdh_);
        if (!s.ok()) return failure = failureOf(QStringLiteral("不能读取盘点。"), s), false;
        unit.commit();
        return showRows(claim, scanGrid, pdh_, failure);
    });
    if (!read) return;
    showCounts();
    if (pdh_) lastScanLabel->setText(QStringLiteral("继续盘点") + QString::fromStdString(pdh_->toPlainString()));
    scanField->setFocus();
}

void win_pd::onScan() {
    // The field is cleared before any check, so a refused number does not stay in front of the
    // next scan.
    const QString typed = scanField->text().trimmed();
    scanField->clear();
    if (typed.isEmpty()) return;
    const std::string zsh = typed.toStdString();
    // gbkWidth is compared with the 20-byte columns; a longer text is refused, and at most its
    // first 30 characters are shown.
    if (gbkWidth(zsh) > size_t(kNumberBytes))
        return notice(QStringLiteral("证书号最多20个字节，这个不是证书号：") + typed.left(30));
    if (mayStartNewCount()) scan(zsh);
}

// A scan after the end of a count would start a new one and clear the ended
// count's lists from the screen: only when the operator says so.
bool win_pd::mayStartNewCount() {
    // An open count, or no ended count on screen, needs no question.
    if (pdh_ || !ended_) return true;
    return ui::ask(this, QStringLiteral("盘点") + QString::fromStdString(ended_->toPlainString()) +
                             QStringLiteral("已经结束。开始新的盘点吗？\n选“否”则这次扫描不记下，已结束盘点的清单留在窗口上。"));
}

void win_pd::scan(const std::string& zsh) {
    stock::Scan found;
    // Both are kept so that, after the call, it can be seen whether the count was ended elsewhere
    // and whether this scan joined a new count.
    const std::optional<Decimal> endedBefore = ended_;
    const std::optional<Decimal> countBefore = pdh_;
    const bool stored = runClaimed("盘点", [&](ConnectionClaim& claim, ui::Failure& failure) {
        return storeScan(claim, zsh, found, failure);
    });
    if (!stored) {
        if (ended_ != endedBefore) showEndedMissing();  // ended elsewhere: its lists
        return;
    }
    // A scan matching numbers that differ only in case was rolled back in storeScan, so nothing is
    // added to the lists.
    if (!found.lookalikes.empty()) {
        QStringList numbers;
        for (const auto& n : found.lookalikes) numbers << QString::fromStdString(n);
        return notice(QStringLiteral("有几件货品的证书号与“") + QString::fromStdString(zsh) +
                      QStringLiteral("”只是字母大小写不同：") + numbers.join(QStringLiteral("、")) +
                      QStringLiteral("。这次扫描没有记下，请按货品上的证书号原样输入。"));
    }
    // Same count: the one stored row is appended. A count joined by this scan has its whole list
    // read, rows from other workstations included.
    if (pdh_ == countBefore) showStoredScan(found);
    else runClaimed("读取盘点", [this](ConnectionClaim& claim, ui::Failure& failure) {
        return showRows(claim, scanGrid, pdh_, failure);
    });
    // Only a missing list already on screen is updated; it is not read again.
    if (missingShown_) dropFromMissing(found.zsh);
    showLast(found);
    showCounts();
}

// The stored scan as the last row of the scan list, as the database returned
// it; a newly joined count's list is read whole instead.
void win_pd::showStoredScan(const stock::Scan& found) {
    engine::DataView& rows = scanGrid->view();
    const long row = rows.insertrow();
    rows.setitem(row, "pdh", Value(*pdh_));
    rows.setitem(row, "xh", Value(found.xh));
    rows.setitem(row, "zsh", Value(found.zsh));
    rows.setitem(row, "jg", Value(std::to_string(int(found.result))));
    rows.setitem(row, "bm", found.tables.empty() ? Value() : Value(found.tables));
    rows.setitem(row, "smsj", Value(found.scannedAt));
    rows.resetupdate();  // shown as stored, nothing of it left to save
}

// The scan in a unit of work of its own. The first scan of a count joins the
// count another workstation has open, or opens one, in the same unit. A scan
// that matched several numbers stores nothing and opens no count.
bool win_pd::storeScan(ConnectionClaim& claim, const std::string& zsh, stock::Scan& found, ui::Failure& failure) {
    UnitOfWork unit(claim);
    // Works on a copy, so pdh_ changes only after the commit succeeds.
    std::optional<Decimal> pdh = pdh_;
    DbStatus s;
    if (!pdh) {
        Decimal joined = 0;
        s = stock::joinOrBeginCount(sqlca(), joined);
        pdh = joined;
    }
    if (s.ok()) s = stock::recordScan(sqlca(), *pdh, zsh, found);
    if (s.ok() && !found.lookalikes.empty()) return true;  // the unit rolls back
    if (s.ok()) s = unit.commit();
    // A not-found status from joining, recording or committing is taken as the count having been
    // ended.
    if (s.isNotFound()) {
        endedElsewhere(failure, QStringLiteral("这次扫描没有记下。"));
        return false;
    }
    if (!s.ok()) {
        failure = failureOf(QStringLiteral("数据库没有接受这次扫描。"), s);
        failure.why = QStringLiteral("这次扫描没有记下，请再扫一次：") + failure.why;
        return false;
    }
    // A count new to this window clears the ended count and the missing list it was showing.
    if (pdh_ != pdh) {
        pdh_ = pdh;
        ended_.reset();
        missingShown_ = false;
        missingGrid->reset();
    }
    return true;
}

void win_pd::endedElsewhere(ui::Failure& failure, const QString& what) {
    failure.why = QStringLiteral("盘点") + QString::fromStdString(pdh_->toPlainString()) +
                  QStringLiteral("已经结束（可能在另一台电脑上），") + what;
    // The count moves from in progress to ended; missingShown_ makes export use its stored missing
    // list, which the callers then read.
    ended_ = pdh_;
    pdh_.reset();
    missingShown_ = true;
}

void win_pd::onEndCount() {
    if (!pdh_) return notice(QStringLiteral("没有进行中的盘点。"));
    // Read before asking, so the scope named in the question is the one closed.
    const auto scope = chosenScope();
    const QString number = QString::fromStdString(pdh_->toPlainString());
    if (!ui::ask(this, QStringLiteral("结束盘点") + number + QStringLiteral("（范围：") +
                           QString::fromUtf8(stock::scopeName(scope)) + QStringLiteral("）并列出未盘到的货品吗？")))
        return;
    long long missing = 0;
    const bool closed = runClaimed("结束盘点", [&](ConnectionClaim& claim, ui::Failure& failure) {
        return closeCount(claim, scope, missing, failure);
    });
    if (!closed) {
        // When closeCount found the count already ended, ended_ now holds it and its stored list
        // is shown.
        if (ended_) showEndedMissing();
        return;
    }
    // The same move as endedElsewhere, made on success; missing is the number closeCount returned.
    ended_ = pdh_;
    pdh_.reset();
    missingShown_ = true;
    showEndedMissing();
    lastScanLabel->setText(QStringLiteral("盘点") + number + QStringLiteral("已结束，未盘到") + QString::number(missing) +
                           QStringLiteral("件"));
    lastScanLabel->setColors(ui::kWindowText, ui::kButtonFace);
}

bool win_pd::closeCount(ConnectionClaim& claim, stock::Scope scope, long long& missing, ui::Failure& failure) {
    UnitOfWork unit(claim);
    DbStatus s = stock::closeCount(sqlca(), *pdh_, scope, missing);
    if (s.ok()) s = unit.commit();
    if (s.isNotFound())
        endedElsewhere(failure, QStringLiteral("这里没有再结束一次。"));
    else if (!s.ok())
        failure = failureOf(QStringLiteral("盘点没有结束。"), s);
    return s.ok();
}

// The missing items as they stand, without ending the count; once it has
// ended, the list it stored.
void win_pd::onShowMissing() {
    // With neither an open nor an ended count there is no list to show.
    if (!pdh_ && !ended_) return notice(QStringLiteral("没有进行中的盘点。"));
    if (!pdh_) return showEndedMissing();
    const auto scope = chosenScope();
    long missing = 0;
    if (!showMissingSoFar(scope, missing)) return;
    lastScanLabel->setText(QStringLiteral("盘点") + QString::fromStdString(pdh_->toPlainString()) +
                           QStringLiteral("到现在未盘到") + QString::number(missing) + QStringLiteral("件（范围：") +
                           QString::fromUtf8(stock::scopeName(scope)) + QStringLiteral("）"));
    lastScanLabel->setColors(ui::kWindowText, ui::kButtonFace);
    scanField->setFocus();
}

bool win_pd::showMissingSoFar(stock::Scope scope, long& missing) {
    const bool shown = runClaimed("读取盘点", [&](ConnectionClaim& claim, ui::Failure& failure) {
        UnitOfWork unit(claim);
        missingGrid->settransobject(sqlca());
        if (missingGrid->view().retrieveQuery(stock::missingSoFar(sqlca().dialect(), *pdh_, scope)) < 0) {
            failure = ui::Failure::of(missingGrid->view());
            failure.why = QStringLiteral("不能列出未盘到的货品：") + failure.why;
            return false;
        }
        unit.commit();
        return true;
    });
    // Taken even after a failed read, from whatever rows the grid then holds.
    missing = missingGrid->rowcount();
    // Stays true once set: a failed read does not hide a list already shown.
    missingShown_ = missingShown_ || shown;
    return shown;
}

void win_pd::showEndedMissing() {
    runClaimed("读取盘点", [this](ConnectionClaim& claim, ui::Failure& failure) {
        // Reads the missing rows stored for ended_; with no ended count the grid is cleared.
        return showRows(claim, missingGrid, ended_, failure);
    });
}

// A scanned item leaves the list shown so far (both rows of a number held by both tables).
void win_pd::dropFromMissing(const std::string& zsh) {
    // Walks from the last row to the first, so a deletion does not move rows still to be checked.
    for (long row = missingGrid->rowcount(); row >= 1; --row)
        if (missingGrid->getitemstring(row, "zsh") == zsh) missingGrid->view().deleterow(row);
    missingGrid->resetupdate();  // a list to look at, nothing to save
}

bool win_pd::showRows(ConnectionClaim& claim, ui::DataGrid* grid, const std::optional<Decimal>& pdh,
                      ui::Failure& failure) {
    // No count: the grid is emptied, and that counts as success.
    if (!pdh) {
        grid->reset();
        return true;
    }
    UnitOfWork unit(claim);
    grid->settransobject(sqlca());
    if (grid->retrieve({Value(*pdh)}) < 0) {
        failure = ui::Failure::of(grid->view());
        failure.why = QStringLiteral("不能读取盘点记录：") + failure.why;
        return false;
    }
    unit.commit();
    // Scrolls to the newest rows at the end of the list.
    if (grid->rowcount() > 0) grid->table()->scrollToBottom();
    return true;
}

void win_pd::showLast(const stock::Scan& scan) {
    const ResultLook look = lookOf(scan.result);
    lastScanLabel->setText(QString::fromUtf8(look.words) + QStringLiteral("：") + QString::fromStdString(scan.zsh));
    lastScanLabel->setColors(look.color, ui::kButtonFace);
}

void win_pd::showCounts() {
    // Indexed by the jg code 1 to 5, which holds int(result); index 0 is unused. Codes outside
    // that range, and a null jg read as "0", add to no total but still to the scan count. Example:
    // jg 1, 1, 3 give 已扫描3次，在库未售2…无此证书1.
    long byResult[6] = {};
    for (long row = 1; row <= scanGrid->rowcount(); ++row) {
        const int code = std::atoi(scanGrid->getitemstring(row, "jg").value_or("0").c_str());
        if (code >= 1 && code <= 5) ++byResult[code];
    }
    const QString number = pdh_ ? QString::fromStdString(pdh_->toPlainString()) : QString();
    countsLabel->setText((pdh_ ? QStringLiteral("盘点") + number + QStringLiteral("：") : QString()) +
                         QStringLiteral("已扫描") + QString::number(scanGrid->rowcount()) +
                         QStringLiteral("次，在库未售") + QString::number(byResult[1]) + QStringLiteral("，已售出") +
                         QString::number(byResult[2]) + QStringLiteral("，无此证书") + QString::number(byResult[3]) +
                         QStringLiteral("，重复扫描") + QString::number(byResult[4]) + QStringLiteral("，两表都有") +
                         QString::number(byResult[5]));
}

// No selection (-1) becomes index 0, the first scope added in create.
stock::Scope win_pd::chosenScope() const { return stock::Scope(std::max(0, rangeList->currentIndex())); }

void win_pd::onClose() { close(); }

// The list on show goes out through the shared grid export: the missing
// items once they are listed ("盘点3未盘到"), else the scans ("盘点3扫描记录").
void win_pd::onExport() {
    // The ended count's number when none is in progress; with neither, the name starts with 盘点
    // alone.
    const std::optional<Decimal>& shown = pdh_ ? pdh_ : ended_;
    const QString count = QStringLiteral("盘点") + (shown ? QString::fromStdString(shown->toPlainString()) : QString());
    if (missingShown_)
        ui::exportGrid(this, *missingGrid, count + QStringLiteral("未盘到"));
    else
        ui::exportGrid(this, *scanGrid, count + QStringLiteral("扫描记录"));
}

}  // namespace vandra
