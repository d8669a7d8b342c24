// One counter of the two-counter sale test: sells through the sale window,
// round after round, the items the round gives it (overlapping the other
// counter's), paying once the test says go, so that both counters pay at
// the same moment. For each round it prints what the clerk was told:
//   sold <sale number> <items>     or   refused <message>
// Usage: sale_worker COUNTER ROUNDS
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <cstdio>
#include <iostream>
#include <string>

#include "model/definitions.h"
#include "runtime/ui/data_grid.h"
#include "sales/receipt.h"
#include "sales/win_xs.h"
#include "tests/support/gui.h"
#include "tests/support/testdb.h"

using namespace vandra;

namespace {

// Receipts go nowhere: the test reads the database.
class NoReceipt : public sales::ReceiptOutput {
    void show(QWidget*, const QString&, const sales::Sale&) override {}
};

void waitForTheOther() {
    std::printf("ready\n");
    std::fflush(stdout);
    std::string go;
    std::getline(std::cin, go);
}

// Counter 0 takes items 4r, 4r+1, 4r+2 of round r; counter 1 takes 4r+3, 4r+2, 4r+1.
QStringList itemsOf(int counter, int round) {
    const int first = 4 * round;
    const int order[2][3] = {{0, 1, 2}, {3, 2, 1}};
    QStringList out;
    for (int i : order[counter]) out << QStringLiteral("S%1").arg(first + i, 4, 10, QChar('0'));
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) return 2;
    QApplication app(argc, argv);
    model::registerDefinitions();
    test::connectOther(sqlca());
    test::ScriptedDialogs dialogs;
    NoReceipt noReceipt;
    sales::setReceiptOutput(&noReceipt);
    auto* w = new win_xs;
    w->openWindow();
    auto* scan = test::child<QLineEdit>(w, "scanField");
    auto* payment = test::child<QComboBox>(w, "paymentList");
    const int counter = std::atoi(argv[1]), rounds = std::atoi(argv[2]);
    for (int round = 0; round < rounds; ++round) {
        dialogs.messages.clear();
        const QStringList items = itemsOf(counter, round);
        for (const QString& zsh : items) {
            scan->setText(zsh);
            QMetaObject::invokeMethod(scan, "returnPressed");
        }
        payment->setCurrentIndex(payment->findText(QStringLiteral("现金")));
        waitForTheOther();
        test::click(w, "confirmPaymentButton");
        if (w->grid()->rowcount() == 0)
            std::printf("sold %s %s\n", qPrintable(test::child<QLineEdit>(w, "receiptNumberField")->text()),
                        qPrintable(items.join(',')));
        else
            std::printf("refused %s\n",
                        qPrintable(dialogs.messages.empty() ? QStringLiteral("?") : dialogs.messages.back().text));
        std::fflush(stdout);
        w->grid()->reset();
    }
    sales::setReceiptOutput(nullptr);
    return 0;
}
