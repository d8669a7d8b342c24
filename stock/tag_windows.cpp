#include "stock/tag_windows.h"

#include <QTime>

#include "controls/uo_comctl_datetime.h"
#include "stock/tag_print.h"
#include "runtime/ui/dialogs.h"
#include "runtime/ui/registry.h"

namespace vandra {
namespace {

const QString kNotice = QStringLiteral("提示：");

ui::StaticText* label(ui::Window* w, const QString& name, const QString& text, int x, int y, int width) {
    auto* t = w->add<ui::StaticText>(x, y, width, 64, name, text);
    t->setFont(ui::makeFont({}));
    return t;
}

ui::SingleLineEdit* field(ui::Window* w, const QString& name, int x, int y, int width) {
    auto* e = w->add<ui::SingleLineEdit>(x, y, width, 88, name);
    e->setFont(ui::makeFont({}));
    return e;
}

}  // namespace

win_bq::win_bq() : ui::Window(QStringLiteral("win_bq")) {
    setup(QStringLiteral("打印标签"), 1760, 520);
    create();
}

void win_bq::create() {
    st_1 = label(this, QStringLiteral("st_1"), QStringLiteral("类别："), 60, 64, 200);
    ddlb_lb = add<ui::DropDownListBox>(280, 52, 400, 80, QStringLiteral("ddlb_lb"));
    ddlb_lb->setFont(ui::makeFont({}));
    ddlb_lb->additem(QStringLiteral("挂件"));
    ddlb_lb->additem(QStringLiteral("镶嵌"));
    st_2 = label(this, QStringLiteral("st_2"), QStringLiteral("检验日期：从"), 60, 184, 347);
    uo_1 = add<uo_comctl_datetime>(420, 170, 420, 88, QStringLiteral("uo_1"));
    st_3 = label(this, QStringLiteral("st_3"), QStringLiteral("至"), 880, 184, 87);
    uo_2 = add<uo_comctl_datetime>(980, 170, 420, 88, QStringLiteral("uo_2"));
    const ui::FontSpec font{};
    cb_1 = button(QStringLiteral("cb_1"), QStringLiteral("按日期打印"), 60, 340, 380, 104, font);
    cb_4 = button(QStringLiteral("cb_4"), QStringLiteral("全部库存"), 480, 340, 380, 104, font);
    cb_3 = button(QStringLiteral("cb_3"), QStringLiteral("标签设置"), 900, 340, 380, 104, font);
    cb_2 = button(QStringLiteral("cb_2"), QStringLiteral("返  回"), 1320, 340, 380, 104, font);
    connect(cb_1, &QPushButton::clicked, this, [this] { cb_1_clicked(); });
    connect(cb_2, &QPushButton::clicked, this, [this] { cb_2_clicked(); });
    connect(cb_3, &QPushButton::clicked, this, [this] { cb_3_clicked(); });
    connect(cb_4, &QPushButton::clicked, this, [this] { cb_4_clicked(); });
}

void win_bq::cb_1_clicked() { printUnsold(true); }
void win_bq::cb_4_clicked() { printUnsold(false); }
void win_bq::cb_3_clicked() { ui::ref<win_bqsz>().open(); }
void win_bq::cb_2_clicked() { close(); }

void win_bq::printUnsold(bool byDate) {
    if (ddlb_lb->currentIndex() < 0) return ui::messagebox(this, kNotice, QStringLiteral("请选择类别：挂件或镶嵌。"));
    std::optional<stock::InspectionRange> range;
    if (byDate) {
        NDate day;
        uo_1->of_getdate(day);
        const NDateTime from = dateTimeOf(day, Time{0, 0, 0});
        uo_2->of_getdate(day);
        const NDateTime to = dateTimeOf(day, Time{23, 59, 59});
        if (!from || !to) return ui::messagebox(this, kNotice, QStringLiteral("请选择检验日期。"));
        range = stock::InspectionRange{*from, *to};
    }
    std::vector<stock::TagItem> items;
    const DbStatus read = stock::loadUnsoldItems(ddlb_lb->currentIndex() == 1, range, items);
    if (!read.ok())
        return ui::messagebox(this, kNotice,
                              QStringLiteral("不能读取库存：") + QString::fromStdString(read.error().firstLine()));
    stock::printTags(this, items);
}

win_bqsz::win_bqsz() : ui::Window(QStringLiteral("win_bqsz")) {
    setup(QStringLiteral("标签设置"), 1760, 560);
    create();
}

void win_bqsz::create() {
    st_1 = label(this, QStringLiteral("st_1"), QStringLiteral("标签宽度(毫米)："), 60, 64, 460);
    sle_kd = field(this, QStringLiteral("sle_kd"), 540, 52, 300);
    st_2 = label(this, QStringLiteral("st_2"), QStringLiteral("标签高度(毫米)："), 60, 184, 460);
    sle_gd = field(this, QStringLiteral("sle_gd"), 540, 172, 300);
    st_3 = label(this, QStringLiteral("st_3"), QStringLiteral("店名："), 60, 304, 460);
    sle_dm = field(this, QStringLiteral("sle_dm"), 540, 292, 1160);  // 20 Chinese characters
    st_status = label(this, QStringLiteral("st_status"), QString(), 60, 440, 760);
    st_status->setColors(8421376, 67108864);
    cb_1 = button(QStringLiteral("cb_1"), QStringLiteral("保  存"), 1160, 420, 260, 104);
    cb_2 = button(QStringLiteral("cb_2"), QStringLiteral("返  回"), 1440, 420, 260, 104);
    connect(cb_1, &QPushButton::clicked, this, [this] { cb_1_clicked(); });
    connect(cb_2, &QPushButton::clicked, this, [this] { cb_2_clicked(); });
}

void win_bqsz::open() {
    stock::TagSettings s;
    const DbStatus read = stock::loadTagSettings(s);
    if (!read.ok())
        ui::messagebox(this, kNotice,
                       QStringLiteral("不能读取标签设置：") + QString::fromStdString(read.error().firstLine()));
    sle_kd->setText(QString::fromStdString(s.widthMm.toPlainString()));
    sle_gd->setText(QString::fromStdString(s.heightMm.toPlainString()));
    sle_dm->setText(s.shopName);
}

void win_bqsz::cb_1_clicked() {
    stock::TagSettings s;
    QString why;
    if (!stock::parseTagSettings(sle_kd->text(), sle_gd->text(), sle_dm->text(), s, why))
        return ui::messagebox(this, kNotice, why);
    const DbStatus saved = stock::saveTagSettings(s);
    if (!saved.ok())
        return ui::messagebox(this, kNotice,
                              QStringLiteral("标签设置没有保存：") + QString::fromStdString(saved.error().firstLine()));
    st_status->setText(QStringLiteral("已保存，") + QTime::currentTime().toString(QStringLiteral("HH:mm:ss")));
}

void win_bqsz::cb_2_clicked() { close(); }

QString win_bqsz::statusText() const { return st_status->text(); }

}  // namespace vandra
