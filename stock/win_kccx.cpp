/*
 * Builds the stock search form, turns what is entered into a model::SearchCriteria, and shows the
 * rows of model::searchQuery in one grid. A search runs readCriteria, then searchOnce inside a
 * claimed connection, then reportFound for the status line; a date that does not read stops it
 * before the database is touched. The number field, the name field and both pickers start a search
 * on Enter. A double-click on the grid, or the history button, opens the chosen row's history in
 * win_ll.
 */
#include "stock/win_kccx.h"

#include <QTableView>

#include "admin/win_ll.h"
#include "controls/uo_comctl_datetime.h"
#include "model/sale_state.h"
#include "runtime/ui/registry.h"
#include "runtime/db/unit_of_work.h"
#include "runtime/ui/data_grid.h"

namespace vandra {

using W = win_kccx;

namespace {
// Also the second entry of matchList: readCriteria compares the list's text with it to set
// startsWith.
const QString kStartsWith = QStringLiteral("开头相同");
}  // namespace

win_kccx::win_kccx() : WorkWindow(QStringLiteral("win_kccx"), QStringLiteral("库存查询"), 5360, 2600) { create(); }

void win_kccx::create() {
    label(QStringLiteral("numberLabel"), QStringLiteral("证书号："), 40, 52, 280);
    numberField = field(QStringLiteral("numberField"), 330, 40, 560);
    matchList = list(QStringLiteral("matchList"), 910, 40, 420, {QStringLiteral("完全相同"), kStartsWith});
    label(QStringLiteral("dateLabel"), QStringLiteral("检验日期："), 1380, 52, 330);
    fromDateBounded = checkBox(QStringLiteral("fromDateBounded"), QStringLiteral("起"), 1720, 44, 160);
    fromDate = dateField<uo_comctl_datetime>(QStringLiteral("fromDate"), 1880, 36, 440);
    toDateBounded = checkBox(QStringLiteral("toDateBounded"), QStringLiteral("止"), 2360, 44, 160);
    toDate = dateField<uo_comctl_datetime>(QStringLiteral("toDate"), 2520, 36, 440);
    label(QStringLiteral("saleStateLabel"), QStringLiteral("销售状态："), 40, 162, 320);
    saleStateList = list(QStringLiteral("saleStateList"), 370, 150, 420,
                         {QString::fromStdString(model::kUnsold), QString::fromStdString(model::kSold)});
    label(QStringLiteral("nameLabel"), QStringLiteral("名称："), 910, 162, 200);
    nameField = field(QStringLiteral("nameField"), 1120, 150, 560);
    searchButton = command(QStringLiteral("searchButton"), QStringLiteral("查  询"), 3040, 40, 320, 100, &W::onSearch);
    closeButton = command(QStringLiteral("closeButton"), QStringLiteral("返  回"), 3400, 40, 320, 100, &W::onClose);
    historyButton = command(QStringLiteral("historyButton"), QStringLiteral("履  历"), 3760, 40, 320, 100, &W::onHistory);
    statusLine(1790, 162, 2560);
    // As wide as every column of the grid, so that at 1280 x 1024 no column
    // head is cut at the grid's edge (the last one, 销售状态 and after, was).
    resultGrid = gridAt(QStringLiteral("resultGrid"), model::kStockSearchDefinition, 20, 260, 5320, 2320);
    // The first two columns stay in view while the rest scroll sideways.
    resultGrid->setFrozenColumns(2);
    numberField->setToolTip(QStringLiteral("输入或扫描证书号后按回车即查询"));
    onEnter(numberField, &W::onNumberEntered);
    connect(resultGrid->table(), &QTableView::doubleClicked, this, [this] { onHistory(); });
    onEnter(nameField, &W::onSearch);
    for (auto* picker : {fromDate, toDate}) onEnterIn(picker, &W::onSearch);
    for (auto* bounded : {fromDateBounded, toDateBounded})
        connect(bounded, &QCheckBox::toggled, this, [this] { onDateBoundToggled(); });
    // Applied once here so each picker starts greyed or not to match its box.
    onDateBoundToggled();
}

void win_kccx::onSearch() { search(); }

// The chosen item's history: received, price changes, counts, sales, returns.
void win_kccx::onHistory() {
    const long row = resultGrid->rowOf(resultGrid->table()->currentIndex());
    // Only a row above 0 is read; otherwise, or when the row's zsh cell is null, the operator is
    // told to choose an item.
    const auto zsh = row > 0 ? resultGrid->view().getitemstring(row, "zsh") : std::nullopt;
    if (!zsh) return notice(QStringLiteral("请先在列表中选择一件货品。"));
    ui::ref<win_ll>().open()->showItem(*zsh);
}
void win_kccx::onClose() { close(); }

// A picker whose box is clear bounds nothing and says so by being greyed.
void win_kccx::onDateBoundToggled() {
    fromDate->setEnabled(fromDateBounded->isChecked());
    toDate->setEnabled(toDateBounded->isChecked());
}

// A scanner types the number and Enter: search at once, and select the
// number so the next scan replaces it.
void win_kccx::onNumberEntered() {
    search();
    numberField->selectAll();
}

bool win_kccx::readCriteria(model::SearchCriteria& c) {
    c.certificate = numberField->text().trimmed().toStdString();
    c.startsWith = matchList->text() == kStartsWith;
    const std::string sale = saleStateList->text().toStdString();
    // An empty sale state searches both; the sold text gives Sold, and any other text gives
    // Unsold.
    c.sale = sale.empty() ? model::SaleState::Any
             : sale == model::kSold ? model::SaleState::Sold
                                    : model::SaleState::Unsold;
    c.name = nameField->text().trimmed().toStdString();
    // The whole first day from 00:00:00 and the whole last day to 23:59:59.
    return readBound(fromDateBounded, fromDate, Time{0, 0, 0}, c.from) &&
           readBound(toDateBounded, toDate, Time{23, 59, 59}, c.to);
}

bool win_kccx::readBound(const ui::CheckBox* bounded, uo_comctl_datetime* picker, const Time& at, NDateTime& out) {
    // Cleared first, so an unticked box leaves no bound from an earlier search.
    out.reset();
    if (!bounded->isChecked()) return true;
    NDate day;
    picker->of_getdate(day);
    // A date that does not combine with the time gives an empty value: the notice is shown and the
    // search stops.
    out = dateTimeOf(day, at);
    if (!out) notice(QStringLiteral("请选择检验日期，或去掉日期前的勾。"));
    return bool(out);
}

void win_kccx::search() {
    model::SearchCriteria criteria;
    if (!readCriteria(criteria)) return;
    if (runClaimed("查询", [&](ConnectionClaim& claim, ui::Failure& failure) { return searchOnce(claim, criteria, failure); }))
        reportFound();
}

bool win_kccx::searchOnce(ConnectionClaim& claim, const model::SearchCriteria& criteria, ui::Failure& failure) {
    UnitOfWork unit(claim);
    resultGrid->settransobject(sqlca());
    // A negative return is a failed read; the failure carries the grid's error and the
    // connection's last error.
    if (resultGrid->view().retrieveQuery(model::searchQuery(criteria, sqlca().dialect())) < 0) {
        failure = ui::Failure::of(QString::fromStdString(resultGrid->lastError()), sqlca().lastError());
        return false;
    }
    unit.commit();  // ends the read
    return true;
}

void win_kccx::reportFound() {
    const long found = resultGrid->rowcount();
    if (found == 0) return showStatus(QStringLiteral("没有符合条件的记录。"));
    long twice = 0;
    // Counts rows whose cf cell is exactly "1"; a null cell or any other value is not counted.
    // Example: 12 rows, two of them marked, give 共找到12件，其中2件…。
    for (long r = 1; r <= found; ++r) twice += resultGrid->getitemstring(r, "cf") == std::optional<std::string>("1");
    QString text = QStringLiteral("共找到") + QString::number(found) + QStringLiteral("件");
    if (twice > 0)
        text += QStringLiteral("，其中") + QString::number(twice) + QStringLiteral("件的证书号在挂件和镶嵌两表中都有");
    showStatus(text + QStringLiteral("。"));
}

}  // namespace vandra
