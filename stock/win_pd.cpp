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

const QString kNotice = QStringLiteral("提示：");
constexpr int kNumberBytes = 20;  // gj.zsh and xql.zsh are text(20)

struct ResultLook {
    const char* words;
    long color;
};

ResultLook lookOf(ScanResult r) {
    switch (r) {
        case ScanResult::InStock: return {"在库未售", 32768};       // green
        case ScanResult::Sold: return {"已售出", 33023};            // orange
        case ScanResult::Unknown: return {"无此证书", 255};          // red
        case ScanResult::Repeated: return {"重复扫描", 16711680};    // blue
        default: return {"挂件和镶嵌两表都有此证书号", 8388736};     // purple
    }
}

QString text(const DbStatus& s) { return QString::fromStdString(s.error().firstLine()); }

}  // namespace

win_pd::win_pd() : ui::Window(QStringLiteral("win_pd")) {
    setup(QStringLiteral("盘点"), 4600, 2660);
    setCentredOnOpener(true);
    create();
}

void win_pd::create() {
    const ui::FontSpec normal{};
    st_1 = add<ui::StaticText>(2000, 0, 600, 104, QStringLiteral("st_1"), QStringLiteral("库存盘点"));
    st_1->setFont(ui::makeFont({QStringLiteral("楷体_GB2312"), 18, 400}));
    st_1->setColors(128, 67108864);
    st_2 = add<ui::StaticText>(40, 160, 250, 64, QStringLiteral("st_2"), QStringLiteral("证书号："));
    sle_zsh = add<ui::SingleLineEdit>(300, 140, 760, 96, QStringLiteral("sle_zsh"));
    sle_zsh->setFont(ui::makeFont({QStringLiteral("Arial"), 12, 400}));
    st_3 = add<ui::StaticText>(1100, 160, 180, 64, QStringLiteral("st_3"), QStringLiteral("范围："));
    ddlb_fw = add<ui::DropDownListBox>(1280, 148, 360, 80, QStringLiteral("ddlb_fw"));
    for (auto scope : {stock::Scope::All, stock::Scope::Pendant, stock::Scope::Inlaid})
        ddlb_fw->additem(QString::fromUtf8(stock::scopeName(scope)));
    ddlb_fw->setCurrentIndex(0);
    cb_1 = button(QStringLiteral("cb_1"), QStringLiteral("结束盘点"), 1700, 136, 400, 104, normal);
    cb_export = button(QStringLiteral("cb_export"), QStringLiteral("导出"), 2140, 136, 300, 104, normal);
    cb_2 = button(QStringLiteral("cb_2"), QStringLiteral("返  回"), 2480, 136, 300, 104, normal);
    st_last = add<ui::StaticText>(40, 270, 4520, 100, QStringLiteral("st_last"), QString());
    st_last->setFont(ui::makeFont({QStringLiteral("Arial"), 14, 700}));
    st_counts = add<ui::StaticText>(40, 390, 4520, 64, QStringLiteral("st_counts"), QString());
    st_5 = add<ui::StaticText>(40, 480, 1200, 64, QStringLiteral("st_5"), QStringLiteral("未盘到的货品"));
    st_4 = add<ui::StaticText>(2320, 480, 800, 64, QStringLiteral("st_4"), QStringLiteral("扫描记录"));
    // The missing items keep their place and size; a window made larger gives its room to the scans.
    dw_2 = add<ui::DataGrid>(40, 550, 2240, 2060, QStringLiteral("dw_2"), "datawin_pdqs");
    dw_2->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    dw_1 = add<ui::DataGrid>(2320, 550, 2240, 2060, QStringLiteral("dw_1"), "datawin_pdmx");
    for (ui::StaticText* t : {st_2, st_3, st_4, st_5, st_counts}) t->setFont(ui::makeFont(normal));

    connect(sle_zsh, &QLineEdit::returnPressed, this, [this] { sle_zsh_entered(); });
    connect(cb_1, &QPushButton::clicked, this, [this] { cb_1_clicked(); });
    connect(cb_2, &QPushButton::clicked, this, [this] { cb_2_clicked(); });
    connect(cb_export, &QPushButton::clicked, this, [this] { cb_export_clicked(); });
}

// Goes on with the count in progress, if there is one.
void win_pd::open() {
    ConnectionClaim claim(sqlca(), "读取盘点");
    if (!claim.held()) return notice(QString::fromStdString(messages::busyText(claim.heldBy())));
    QString why;
    {
        UnitOfWork unit(claim);
        const DbStatus s = stock::findOpenCount(sqlca(), pdh_);
        if (!s.ok()) return notice(QStringLiteral("不能读取盘点：") + text(s));
        unit.commit();
    }
    if (!showRows(claim, dw_1, pdh_, why)) return notice(why);
    showCounts();
    if (pdh_) st_last->setText(QStringLiteral("继续盘点") + QString::fromStdString(pdh_->toPlainString()));
    sle_zsh->setFocus();
}

void win_pd::sle_zsh_entered() {
    const QString typed = sle_zsh->text().trimmed();
    sle_zsh->clear();
    if (typed.isEmpty()) return;
    const std::string zsh = typed.toStdString();
    if (gbkWidth(zsh) > size_t(kNumberBytes))
        return notice(QStringLiteral("证书号最多20个字节，这个不是证书号：") + typed.left(30));
    scan(zsh);
}

void win_pd::scan(const std::string& zsh) {
    ConnectionClaim claim(sqlca(), "盘点");
    if (!claim.held()) return notice(QString::fromStdString(messages::busyText(claim.heldBy())));
    ScanResult result{};
    QString why;
    if (!storeScan(claim, zsh, result, why))
        return notice(QStringLiteral("这次扫描没有记下，请再扫一次：") + why);
    if (!showRows(claim, dw_1, pdh_, why)) notice(why);
    showLast(result, zsh);
    showCounts();
}

// The scan in a unit of work of its own. The first scan of a count joins the
// count another workstation has open, or opens one, in the same unit.
bool win_pd::storeScan(ConnectionClaim& claim, const std::string& zsh, ScanResult& result, QString& why) {
    UnitOfWork unit(claim);
    std::optional<Decimal> pdh = pdh_;
    DbStatus s = pdh ? DbStatus::done() : stock::findOpenCount(sqlca(), pdh);
    if (s.ok() && !pdh) {
        Decimal opened = 0;
        s = stock::beginCount(sqlca(), opened);
        pdh = opened;
    }
    std::string tables;
    if (s.ok()) s = stock::recordScan(sqlca(), *pdh, zsh, result, tables);
    if (s.ok()) s = unit.commit();
    if (s.isNotFound()) {
        why = QStringLiteral("盘点") + QString::fromStdString(pdh->toPlainString()) +
              QStringLiteral("已经结束（可能在另一台电脑上）；再扫一次即开始新的盘点。");
        pdh_.reset();
        return false;
    }
    if (!s.ok()) {
        why = text(s);
        return false;
    }
    if (pdh_ != pdh) {
        pdh_ = pdh;
        closed_.reset();
        dw_2->reset();
    }
    return true;
}

void win_pd::cb_1_clicked() {
    if (!pdh_) return notice(QStringLiteral("没有进行中的盘点。"));
    const auto scope = stock::Scope(std::max(0, ddlb_fw->currentIndex()));
    const QString number = QString::fromStdString(pdh_->toPlainString());
    if (!ui::dialogs().question(this, kNotice,
                                QStringLiteral("结束盘点") + number + QStringLiteral("（范围：") +
                                    QString::fromUtf8(stock::scopeName(scope)) +
                                    QStringLiteral("）并列出未盘到的货品吗？")))
        return;
    ConnectionClaim claim(sqlca(), "结束盘点");
    if (!claim.held()) return notice(QString::fromStdString(messages::busyText(claim.heldBy())));
    long long missing = 0;
    QString why;
    if (!closeCount(claim, scope, missing, why)) return notice(QStringLiteral("盘点没有结束：") + why);
    closed_ = pdh_;
    pdh_.reset();
    if (!showRows(claim, dw_2, closed_, why)) notice(why);
    st_last->setText(QStringLiteral("盘点") + number + QStringLiteral("已结束，未盘到") + QString::number(missing) +
                     QStringLiteral("件"));
    st_last->setColors(33554432, 67108864);
}

bool win_pd::closeCount(ConnectionClaim& claim, stock::Scope scope, long long& missing, QString& why) {
    UnitOfWork unit(claim);
    DbStatus s = stock::closeCount(sqlca(), *pdh_, scope, missing);
    if (s.ok()) s = unit.commit();
    if (!s.ok()) why = text(s);
    return s.ok();
}

bool win_pd::showRows(ConnectionClaim& claim, ui::DataGrid* grid, const std::optional<Decimal>& pdh, QString& why) {
    if (!pdh) {
        grid->reset();
        return true;
    }
    UnitOfWork unit(claim);
    grid->settransobject(sqlca());
    if (grid->retrieve({Value(*pdh)}) < 0) {
        why = QStringLiteral("不能读取盘点记录：") + QString::fromStdString(grid->lastError());
        return false;
    }
    unit.commit();
    if (grid->rowcount() > 0) grid->table()->scrollToBottom();
    return true;
}

void win_pd::showLast(ScanResult result, const std::string& zsh) {
    const ResultLook look = lookOf(result);
    st_last->setText(QString::fromUtf8(look.words) + QStringLiteral("：") + QString::fromStdString(zsh));
    st_last->setColors(look.color, 67108864);
}

void win_pd::showCounts() {
    long byResult[6] = {};
    for (long row = 1; row <= dw_1->rowcount(); ++row) {
        const int code = std::atoi(dw_1->getitemstring(row, "jg").value_or("0").c_str());
        if (code >= 1 && code <= 5) ++byResult[code];
    }
    const QString number = pdh_ ? QString::fromStdString(pdh_->toPlainString()) : QString();
    st_counts->setText((pdh_ ? QStringLiteral("盘点") + number + QStringLiteral("：") : QString()) +
                       QStringLiteral("已扫描") + QString::number(dw_1->rowcount()) + QStringLiteral("次，在库未售") +
                       QString::number(byResult[1]) + QStringLiteral("，已售出") + QString::number(byResult[2]) +
                       QStringLiteral("，无此证书") + QString::number(byResult[3]) + QStringLiteral("，重复扫描") +
                       QString::number(byResult[4]) + QStringLiteral("，两表都有") + QString::number(byResult[5]));
}

ui::DataGrid* win_pd::exportedGrid() const { return closed_ ? dw_2 : dw_1; }

void win_pd::cb_2_clicked() { close(); }

// The list on show goes out through the shared grid export: "盘点3未盘到" or "盘点3扫描记录".
void win_pd::cb_export_clicked() {
    const std::optional<Decimal>& shown = closed_ ? closed_ : pdh_;
    const QString count = QStringLiteral("盘点") + (shown ? QString::fromStdString(shown->toPlainString()) : QString());
    ui::exportGrid(this, *exportedGrid(), count + (closed_ ? QStringLiteral("未盘到") : QStringLiteral("扫描记录")));
}

void win_pd::notice(const QString& text) { ui::messagebox(this, kNotice, text); }

}  // namespace vandra
