// The program as the interrupted-save tests run it, in a process of its own
// that the test kills in the middle of a save. It opens the real window,
// brings in its rows, and saves:
//   save_worker receive FILE        diamond reception: imports FILE, 数据存盘
//   save_worker supplement DAY FEE  inlaid supplement: fetches 2024-03-DAY,
//                                   replaces the costs with FEE and the pricing
//                                   factor with 3, 存盘
//   save_worker sell STEP ZSH...    sale window: scans the numbers, pays in
//                                   cash, and stops before the STEPth
//                                   statement or commit of the payment
//                                   (statement_pause.h; 0: never)
// It prints "saving" once the save is under way (from inside its progress
// loop, so the save has started and is not over), then, if it lives that
// long, "saved " and what the program told its operator (lines joined by '|').
// A sale prints "paused …" where it stops, or "sold NUMBER" or "refused TEXT".
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <cstdio>

#include "runtime/db/transaction.h"
#include "model/definitions.h"
#include "tests/support/gui.h"
#include "tests/support/testdb.h"
#include "controls/uo_comctl_datetime.h"
#include "supplement/win_bcsj_xql.h"
#include "reception/win_zsjs.h"
#include "runtime/ui/data_grid.h"
#include "sales/receipt.h"
#include "sales/win_xs.h"
#include "tests/faults/statement_pause.h"

using namespace vandra;

namespace {

void say(const QString& line) {
    std::printf("%s\n", qPrintable(line));
    std::fflush(stdout);
}

using test::click;

// Presses the save button; "saving" goes out at the first event the save's
// progress loop lets through.
void save(QWidget* w, const char* button, const test::ScriptedDialogs& dialogs) {
    bool underWay = true;
    QTimer::singleShot(0, w, [&underWay] {
        if (underWay) say(QStringLiteral("saving"));
    });
    click(w, button);
    underWay = false;
    QStringList told;
    for (const auto& m : dialogs.messages) told << m.text;
    say(QStringLiteral("saved ") + told.join('|').replace('\n', '|'));
}

void receive(test::ScriptedDialogs& dialogs, const QString& file) {
    auto* w = new win_zsjs();
    w->openWindow();
    dialogs.chooseFile(file);
    click(w, "cb_1");
    save(w, "cb_2", dialogs);
}

void supplementRange(const test::ScriptedDialogs& dialogs, int day, const QString& fee) {
    auto* w = new win_bcsj_xql();
    w->openWindow();
    for (const char* picker : {"uo_1", "uo_2"})
        test::child<uo_comctl_datetime>(w, picker)->of_setdate(NDate(Date{2024, 3, day}));
    click(w, "cb_1");
    test::child<QLineEdit>(w, "sle_fy")->setText(fee);
    click(w, "cb_fy");
    test::child<QLineEdit>(w, "sle_xs")->setText(QStringLiteral("3"));
    click(w, "cb_xs");
    save(w, "cb_5", dialogs);
}

// Receipts go nowhere: the test reads the database.
class NoReceipt : public sales::ReceiptOutput {
    void show(QWidget*, const QString&, const sales::Sale&) override {}
};

void sell(const test::ScriptedDialogs& dialogs, int stopAt, const QStringList& items) {
    NoReceipt noReceipt;
    sales::setReceiptOutput(&noReceipt);
    auto* w = new win_xs;
    w->openWindow();
    auto* scan = test::child<QLineEdit>(w, "scanField");
    for (const QString& zsh : items) {
        scan->setText(zsh);
        QMetaObject::invokeMethod(scan, "returnPressed");
    }
    auto* payment = test::child<QComboBox>(w, "paymentList");
    payment->setCurrentIndex(payment->findText(QStringLiteral("现金")));
    test::pauseBeforeStep(stopAt);
    click(w, "confirmPaymentButton");
    test::pauseBeforeStep(0);
    if (w->grid()->rowcount() == 0)
        say(QStringLiteral("sold ") + test::child<QLineEdit>(w, "receiptNumberField")->text());
    else
        say(QStringLiteral("refused ") + (dialogs.messages.empty() ? QStringLiteral("?") : dialogs.messages.back().text));
    sales::setReceiptOutput(nullptr);
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    model::registerDefinitions();
    test::connectOther(sqlca());
    test::ScriptedDialogs dialogs;
    if (args.size() == 3 && args[1] == "receive")
        receive(dialogs, args[2]);
    else if (args.size() == 4 && args[1] == "supplement")
        supplementRange(dialogs, args[2].toInt(), args[3]);
    else if (args.size() >= 4 && args[1] == "sell")
        sell(dialogs, args[2].toInt(), args.mid(3));
    else
        return 2;
    sqlca().disconnect();
    return 0;
}
