// One workstation of the several-workstation test: receives its own diamond
// file through the diamond reception window, then fetches an inspection-date
// range in the inlaid supplement window, replaces the costs, computes and
// saves, fetching again after a reported conflict. It prints what the
// program told its operator:
//   received <text of the final message, lines joined by '|'>
//   saved <attempt>          or   conflict <message>   or   gave-up
// It waits for a line on its input before it fetches and before its first save.
// Usage: workstation_worker FILE FROM-DAY TO-DAY COSTS
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <cstdio>
#include <iostream>
#include <string>

#include "runtime/db/transaction.h"
#include "model/definitions.h"
#include "tests/support/gui.h"
#include "tests/support/testdb.h"
#include "controls/uo_comctl_datetime.h"
#include "supplement/win_bcsj_xql.h"
#include "reception/win_zsjs.h"

using namespace vandra;

namespace {

// Tells the test this workstation is ready and waits for its go-ahead line.
void waitForTheOthers() {
    std::printf("ready\n");
    std::fflush(stdout);
    std::string go;
    std::getline(std::cin, go);
}

using test::click;

QString lastMessage(const test::ScriptedDialogs& d) { return d.messages.empty() ? QString() : d.messages.back().text; }

void receive(test::ScriptedDialogs& dialogs, const QString& file) {
    auto* w = new win_zsjs();
    w->openWindow();
    dialogs.chooseFile(file);
    click(w, "cb_1");
    click(w, "cb_2");
    std::printf("received %s\n", qPrintable(lastMessage(dialogs).replace('\n', '|')));
    w->close();
}

void supplementRange(test::ScriptedDialogs& dialogs, int fromDay, int toDay, const QString& costs) {
    auto* w = new win_bcsj_xql();
    w->openWindow();
    test::child<uo_comctl_datetime>(w, "uo_1")->of_setdate(NDate(Date{2024, 1, fromDay}));
    test::child<uo_comctl_datetime>(w, "uo_2")->of_setdate(NDate(Date{2024, 1, toDay}));
    for (int attempt = 1; attempt <= 8; ++attempt) {
        dialogs.messages.clear();
        click(w, "cb_1");
        test::child<QLineEdit>(w, "sle_fy")->setText(costs);
        click(w, "cb_fy");
        click(w, "cb_4");
        if (attempt == 1) waitForTheOthers();  // the first saves go out together
        click(w, "cb_5");
        if (dialogs.messages.empty()) {
            std::printf("saved %d\n", attempt);
            w->close();
            return;
        }
        std::printf("conflict %s\n", qPrintable(lastMessage(dialogs).replace('\n', '|')));
        std::fflush(stdout);
    }
    std::printf("gave-up\n");
    w->close();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 5) return 2;
    QApplication app(argc, argv);
    model::registerDefinitions();
    test::connectOther(sqlca());
    test::ScriptedDialogs dialogs;
    receive(dialogs, QString::fromLocal8Bit(argv[1]));
    waitForTheOthers();  // all workstations have received before any supplements
    supplementRange(dialogs, std::atoi(argv[2]), std::atoi(argv[3]), QString::fromLocal8Bit(argv[4]));
    return 0;
}
