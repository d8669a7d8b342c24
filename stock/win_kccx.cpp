#include "stock/win_kccx.h"

#include "runtime/db/unit_of_work.h"
#include "runtime/messages/problem_text.h"
#include "runtime/ui/data_grid.h"
#include "runtime/values/excerpt.h"

namespace vandra {

using W = win_kccx;

namespace {
const QString kStartsWith = QStringLiteral("开头相同");
const QString kSold = QStringLiteral("已售出");
}  // namespace

win_kccx::win_kccx() : StockWindow(QStringLiteral("win_kccx"), QStringLiteral("库存查询"), 4400, 2600) {
    stock::registerSearchDefinition();
    create();
}

void win_kccx::create() {
    st_1 = caption(QStringLiteral("st_1"), QStringLiteral("证书号："), 40, 52, 280, 64);
    sle_zsh = entry(QStringLiteral("sle_zsh"), 330, 40, 560, 80);
    ddlb_fs = list(QStringLiteral("ddlb_fs"), 910, 40, 420, {QStringLiteral("完全相同"), kStartsWith});
    st_2 = caption(QStringLiteral("st_2"), QStringLiteral("检验日期：从"), 1380, 52, 400, 64);
    sle_rq1 = entry(QStringLiteral("sle_rq1"), 1790, 40, 440, 80);
    st_3 = caption(QStringLiteral("st_3"), QStringLiteral("至"), 2250, 52, 90, 64);
    sle_rq2 = entry(QStringLiteral("sle_rq2"), 2350, 40, 440, 80);
    st_4 = caption(QStringLiteral("st_4"), QStringLiteral("销售状态："), 40, 162, 320, 64);
    ddlb_sc = list(QStringLiteral("ddlb_sc"), 370, 150, 420, {QString::fromUtf8(stock::kUnsold), kSold});
    st_5 = caption(QStringLiteral("st_5"), QStringLiteral("名称："), 910, 162, 200, 64);
    sle_mc = entry(QStringLiteral("sle_mc"), 1120, 150, 560, 80);
    cb_1 = command(QStringLiteral("cb_1"), QStringLiteral("查  询"), 3000, 40, 320, 100, &W::cb_1_clicked);
    cb_2 = command(QStringLiteral("cb_2"), QStringLiteral("返  回"), 3360, 40, 320, 100, &W::cb_2_clicked);
    statusLine(1790, 162, 2560);
    rowGrid(stock::kSearchDefinition, 20, 260, 4360, 2320)->setFrozenColumns(2);
    sle_zsh->setToolTip(QStringLiteral("输入或扫描证书号后按回车即查询"));
    sle_rq1->setPlaceholderText(QStringLiteral("yyyy-mm-dd"));
    sle_rq2->setPlaceholderText(QStringLiteral("yyyy-mm-dd"));
    connect(sle_zsh, &QLineEdit::returnPressed, this, [this] { sle_zsh_entered(); });
}

void win_kccx::cb_1_clicked() { search(); }
void win_kccx::cb_2_clicked() { close(); }

// A scanner types the number and Enter: search at once, and select the
// number so the next scan replaces it.
void win_kccx::sle_zsh_entered() {
    search();
    sle_zsh->selectAll();
}

bool win_kccx::readDate(const ui::SingleLineEdit* field, const Time& at, NDateTime& out) {
    const QString text = field->text().trimmed();
    if (text.isEmpty()) return out.reset(), true;
    if (const NDate day = textToDate(text.toStdString())) return out = dateTimeOf(day, at), true;
    notice(QStringLiteral("请输入有效的日期（如2024-03-07）：") + QString::fromStdString(excerpt(text.toStdString())));
    return false;
}

bool win_kccx::readCriteria(stock::SearchCriteria& c) {
    c.certificate = sle_zsh->text().trimmed().toStdString();
    c.startsWith = ddlb_fs->text() == kStartsWith;
    c.sale = ddlb_sc->text().isEmpty() ? stock::SaleState::Any
             : ddlb_sc->text() == kSold ? stock::SaleState::Sold
                                         : stock::SaleState::Unsold;
    c.name = sle_mc->text().trimmed().toStdString();
    // The whole first day from 00:00:00 and the whole last day to 23:59:59.
    return readDate(sle_rq1, Time{0, 0, 0}, c.from) && readDate(sle_rq2, Time{23, 59, 59}, c.to);
}

void win_kccx::search() {
    stock::SearchCriteria criteria;
    if (!readCriteria(criteria)) return;
    ConnectionClaim claim(sqlca(), "查询");
    if (!claim.held()) return notice(QString::fromStdString(messages::busyText(claim.heldBy())));
    bool found = searchOnce(claim, criteria);
    if (!found && claim.recoverConnection()) found = searchOnce(claim, criteria);  // the server dropped the connection
    if (!found) return notice(QString::fromStdString(dw_1->lastError()));
    reportFound();
}

bool win_kccx::searchOnce(ConnectionClaim& claim, const stock::SearchCriteria& criteria) {
    UnitOfWork unit(claim);
    dw_1->settransobject(sqlca());
    const engine::Query q = stock::searchQuery(criteria, sqlca().dialect());
    if (dw_1->view().retrieveQuery(q) < 0) return false;
    unit.commit();  // ends the read
    return true;
}

void win_kccx::reportFound() {
    const long found = dw_1->rowcount();
    long twice = 0;
    for (long r = 1; r <= found; ++r) twice += dw_1->getitemstring(r, "cf") == std::optional<std::string>("1");
    QString text = QStringLiteral("共找到") + QString::number(found) + QStringLiteral("件");
    if (twice > 0)
        text += QStringLiteral("，其中") + QString::number(twice) + QStringLiteral("件的证书号在挂件和镶嵌两表中都有");
    showStatus(text + QStringLiteral("。"));
}

}  // namespace vandra
