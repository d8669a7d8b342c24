/*
 * Builds the launcher's four button groups and its status line, and sends each click to a handler.
 * A handler either opens a window through ui::ref, some only after a rights check, or runs an
 * admin action in place. The status line joins two texts held apart: the operator line, refreshed
 * by a session observer, and the backup text, refreshed by the backup runner's signal and by the
 * backup callbacks.
 */
#include "app/win_main.h"

#include "runtime/db/unit_of_work.h"
#include "runtime/messages/problem_text.h"
#include "runtime/ui/dialogs.h"

#include "admin/reports/report_rights.h"
#include "admin/reports/win_bb.h"
#include "app/f_window_center.h"
#include "stock/tag_windows.h"
#include "runtime/ui/registry.h"
#include "supplement/win_bcsj_gj.h"
#include "supplement/win_bcsj_xql.h"
#include "reception/win_bsjs.h"
#include "stock/win_dmb.h"
#include "stock/win_kccx.h"
#include "stock/win_pd.h"
#include "sales/win_xs.h"
#include "reception/win_zsjs.h"
#include "admin/backup/backup_actions.h"
#include "admin/backup/backup_runner.h"
#include "admin/backup/restore_right.h"
#include "admin/backup/win_restore.h"
#include "admin/rights.h"
#include "admin/session.h"
#include "admin/sign_in.h"
#include "admin/win_czrz.h"
#include "admin/win_czy.h"

#include <QPointer>

namespace vandra {

win_main::win_main() : ui::Window(QStringLiteral("win_main")) {
    setup(QStringLiteral("数据接收程序"), 2354, 1720);
    setClosedByEscape(false);  // closing the launcher ends the program: only 退出 does that
    create();
}

void win_main::create() {
    const ui::FontSpec buttonFont{QStringLiteral("Arial"), 10, 400};
    const ui::FontSpec group{QStringLiteral("Arial"), 10, 700};

    // Group boxes first in the widget stack, so the buttons they frame sit above them.
    gb_1 = add<ui::GroupBox>(261, 92, 699, 588, QStringLiteral("gb_1"), QStringLiteral("第1步:导入数据"));
    gb_2 = add<ui::GroupBox>(1285, 100, 722, 568, QStringLiteral("gb_2"), QStringLiteral("第2步:补充数据"));
    // The stock group below everything the two steps hold; its row has room
    // for four buttons.
    gb_3 = add<ui::GroupBox>(261, 940, 1746, 300, QStringLiteral("gb_3"), QStringLiteral("三、库存"));
    // The owner's tools below the stock group: operators, backups, reports.
    gb_4 = add<ui::GroupBox>(261, 1280, 2070, 300, QStringLiteral("gb_4"), QStringLiteral("四、管理"));
    // All four group captions share the bold font and one text colour, set in a single loop after
    // creation.
    for (auto* g : {gb_1, gb_2, gb_3, gb_4}) {
        g->setFont(ui::makeFont(group));
        g->setTextColor(128);
    }
    st_1 = add<ui::StaticText>(1769, 848, 466, 64, QStringLiteral("st_1"), QStringLiteral("测试版2007年10月"));
    st_1->setFont(ui::makeFont({QStringLiteral("Arial"), 8, 400}));
    st_1->setColors(8421376, 67108864);

    // The cb numbers do not follow the screen order (cb_3, 退出, sits below both step groups), so
    // the explicit tab order set below decides keyboard movement.
    cb_5 = button(QStringLiteral("cb_5"), QStringLiteral("挂件类数据"), 1390, 452, 494, 112, buttonFont);
    cb_4 = button(QStringLiteral("cb_4"), QStringLiteral("镶嵌类数据"), 1390, 224, 494, 112, buttonFont);
    cb_3 = button(QStringLiteral("cb_3"), QStringLiteral("退      出"), 878, 744, 507, 112, buttonFont);
    cb_2 = button(QStringLiteral("cb_2"), QStringLiteral("导入钻石数据"), 352, 460, 494, 112, buttonFont);
    cb_1 = button(QStringLiteral("cb_1"), QStringLiteral("导入宝石数据"), 352, 228, 494, 112, buttonFont);
    cb_6 = button(QStringLiteral("cb_6"), QStringLiteral("代码表维护"), 320, 1060, 380, 112, buttonFont);
    cb_7 = button(QStringLiteral("cb_7"), QStringLiteral("库存查询"), 740, 1060, 380, 112, buttonFont);
    cb_8 = button(QStringLiteral("cb_8"), QStringLiteral("打印标签"), 1160, 1060, 380, 112, buttonFont);
    cb_9 = button(QStringLiteral("cb_9"), QStringLiteral("盘点"), 1580, 1060, 380, 112, buttonFont);
    // The stock group's row is full: selling stands beside the group, on the same row.
    cb_10 = button(QStringLiteral("cb_10"), QStringLiteral("销售"), 2030, 1060, 280, 112, buttonFont);
    // The management group's captions one point smaller, so "切换操作员" fits its button at every scale.
    const ui::FontSpec managementFont{QStringLiteral("Arial"), 9, 400};
    cb_11 = button(QStringLiteral("cb_11"), QStringLiteral("操作员"), 320, 1380, 300, 112, managementFont);
    cb_12 = button(QStringLiteral("cb_12"), QStringLiteral("切换操作员"), 660, 1380, 300, 112, managementFont);
    cb_13 = button(QStringLiteral("cb_13"), QStringLiteral("操作记录"), 1000, 1380, 300, 112, managementFont);
    cb_14 = button(QStringLiteral("cb_14"), QStringLiteral("备份"), 1340, 1380, 300, 112, managementFont);
    cb_15 = button(QStringLiteral("cb_15"), QStringLiteral("恢复"), 1680, 1380, 300, 112, managementFont);
    cb_16 = button(QStringLiteral("cb_16"), QStringLiteral("报表"), 2020, 1380, 300, 112, managementFont);
    st_status = add<ui::StaticText>(261, 1620, 2070, 64, QStringLiteral("st_status"), QString());
    st_status->setFont(ui::makeFont(managementFont));

    // Tab order: cb_1, cb_2 in the first group; cb_4, cb_5 in the second; then cb_3;
    // then cb_6 to cb_9 in the third.
    setTabOrder(cb_1, cb_2);
    setTabOrder(cb_2, cb_4);
    setTabOrder(cb_4, cb_5);
    setTabOrder(cb_5, cb_3);
    setTabOrder(cb_3, cb_6);
    setTabOrder(cb_6, cb_7);
    setTabOrder(cb_7, cb_8);
    setTabOrder(cb_8, cb_9);
    // From here the chain goes on to selling and then the six management buttons left to right, so
    // Tab reaches each of the sixteen buttons.
    setTabOrder(cb_9, cb_10);
    setTabOrder(cb_10, cb_11);
    setTabOrder(cb_11, cb_12);
    setTabOrder(cb_12, cb_13);
    setTabOrder(cb_13, cb_14);
    setTabOrder(cb_14, cb_15);
    setTabOrder(cb_15, cb_16);

    // Each lambda has this as its context object, so Qt drops the connection when the launcher is
    // destroyed.
    connect(cb_1, &QPushButton::clicked, this, [this] { cb_1_clicked(); });
    connect(cb_2, &QPushButton::clicked, this, [this] { cb_2_clicked(); });
    connect(cb_3, &QPushButton::clicked, this, [this] { cb_3_clicked(); });
    connect(cb_4, &QPushButton::clicked, this, [this] { cb_4_clicked(); });
    connect(cb_5, &QPushButton::clicked, this, [this] { cb_5_clicked(); });
    connect(cb_6, &QPushButton::clicked, this, [this] { cb_6_clicked(); });
    connect(cb_7, &QPushButton::clicked, this, [this] { cb_7_clicked(); });
    connect(cb_8, &QPushButton::clicked, this, [this] { cb_8_clicked(); });
    connect(cb_9, &QPushButton::clicked, this, [this] { cb_9_clicked(); });
    connect(cb_10, &QPushButton::clicked, this, [this] { cb_10_clicked(); });
    connect(cb_11, &QPushButton::clicked, this, [this] { cb_11_clicked(); });
    connect(cb_12, &QPushButton::clicked, this, [this] { cb_12_clicked(); });
    connect(cb_13, &QPushButton::clicked, this, [this] { cb_13_clicked(); });
    connect(cb_14, &QPushButton::clicked, this, [this] { cb_14_clicked(); });
    connect(cb_15, &QPushButton::clicked, this, [this] { cb_15_clicked(); });
    connect(cb_16, &QPushButton::clicked, this, [this] { cb_16_clicked(); });
    // Runner status goes straight to the backup part of the status line; the startup and manual
    // backups update the same part through their callbacks.
    connect(&admin::BackupRunner::instance(), &admin::BackupRunner::statusChanged, this, &win_main::setBackupText);

    // The operator signed in, now and after each change.
    QPointer<win_main> self(this);
    // The observer holds only a QPointer, so a change of operator after the launcher is gone
    // updates nothing instead of touching a destroyed window.
    admin::session().observe([self] {
        if (self) self->setOperatorText(admin::operatorLine());
    });
    // Set once now as well, so the line shows the operator signed in at start before any change is
    // observed.
    setOperatorText(admin::operatorLine());
}

void win_main::setOperatorText(const QString& text) {
    operatorText_ = text;
    showStatusLine();
}

void win_main::setBackupText(const QString& text) {
    backupText_ = text;
    showStatusLine();
}

// Empty parts are left out, so the separator of two ideographic spaces appears only when both are
// set; the accessible name copies the text so screen readers read the same line.
void win_main::showStatusLine() {
    QStringList parts;
    for (const QString* part : {&operatorText_, &backupText_})
        if (!part->isEmpty()) parts << *part;
    st_status->setText(parts.join(QStringLiteral("　　")));
    st_status->setAccessibleName(st_status->text());
}

// Each opening recenters the launcher; nothing else happens on open.
void win_main::open() { f_window_center(*this); }

// The supplement windows read the code tables as they open: while other work
// holds the connection, a window not open yet is not opened (its lists would
// stay empty); one already open is brought forward as usual.
template <class W>
void win_main::openReadingCodeTables() {
    // claimedFor names the work holding the default transaction's connection and is empty when
    // none does; that name goes into the busy notice.
    const std::string& busy = sqlca().claimedFor();
    if (!busy.empty() && !ui::ref<W>().isOpen())
        return ui::notice(this, QString::fromStdString(messages::busyText(busy)));
    ui::ref<W>().open();
}

// The two import windows open with no check of the connection or of rights.
void win_main::cb_1_clicked() { ui::ref<win_bsjs>().open(); }
void win_main::cb_2_clicked() { ui::ref<win_zsjs>().open(); }
void win_main::cb_4_clicked() { openReadingCodeTables<win_bcsj_xql>(); }
void win_main::cb_5_clicked() { openReadingCodeTables<win_bcsj_gj>(); }
void win_main::cb_3_clicked() { close(); }
void win_main::cb_6_clicked() { ui::ref<win_dmb>().open(); }
void win_main::cb_7_clicked() { ui::ref<win_kccx>().open(); }
void win_main::cb_8_clicked() { ui::ref<win_bq>().open(); }
void win_main::cb_9_clicked() { ui::ref<win_pd>().open(); }
void win_main::cb_10_clicked() { ui::ref<win_xs>().open(); }
// win_czy opens only when allowed returns true; that window checks the right again for each action
// it runs.
void win_main::cb_11_clicked() {
    if (admin::allowed(this, admin::Right::ManageOperators, QStringLiteral("管理操作员"))) ui::ref<win_czy>().open();
}
// No text is set here: a change of operator reaches the status line through the session observer
// registered in create.
void win_main::cb_12_clicked() { admin::switchOperator(this); }
void win_main::cb_13_clicked() {
    if (admin::allowed(this, admin::Right::ViewAudit, QStringLiteral("查看操作记录"))) ui::ref<win_czrz>().open();
}
// backupNow reports through the callback into the backup part of the status line, the same part
// the runner's signal updates.
void win_main::cb_14_clicked() {
    admin::backupNow(this, [this](const QString& text) { setBackupText(text); });
}
// Restore and reports each have their own permission test, which alone decides whether the window
// opens.
void win_main::cb_15_clicked() {
    if (admin::mayRestore(this)) ui::ref<admin::win_restore>().open();
}
void win_main::cb_16_clicked() {
    if (reports::mayReadReports(this)) ui::ref<win_bb>().open();
}

}  // namespace vandra
