// One workstation of the stock-take race: the stock-take window in a process
// of its own, on the database the test's data source names, driven as its
// operator drives it. It prints "ready", waits for a line on its input, and
// then, until its time is up:
//   scan LIST SECONDS    scans the numbers of the file LIST in turn, from
//                        the first again after the last (a scanner: the
//                        number typed into the field, then Enter), and
//                        prints for each scan
//                          shown <count> <zsh> <result code>   or   refused <message>
//                        (a refused scan is scanned once more)
//   close SECONDS MIN MAX  waits MIN to MAX milliseconds, opens the window,
//                        which finds the count in progress, and presses
//                        结束盘点, over and over; prints for each
//                          closed <count> <number missing>   or   refused <message>
// Each process ends with "done".
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QThread>
#include <QtTest>
#include <cstdio>
#include <iostream>
#include <string>

#include "model/definitions.h"
#include "runtime/db/transaction.h"
#include "stock/win_pd.h"
#include "tests/support/gui.h"
#include "tests/support/testdb.h"

using namespace vandra;

namespace {

void say(const QString& line) {
    std::printf("%s\n", qPrintable(line));
    std::fflush(stdout);
}

void waitForTheOthers() {
    say(QStringLiteral("ready"));
    std::string go;
    std::getline(std::cin, go);
}

QString oneLine(QString text) { return text.replace('\n', '|'); }

// The result code of what the window shows for a scan ("在库未售：G12" is 1).
int codeShown(const QString& shown) {
    static const char* const words[] = {"在库未售：", "已售出：", "无此证书：", "重复扫描：", "挂件和镶嵌两表都有此证书号："};
    for (int code = 1; code <= 5; ++code)
        if (shown.startsWith(QString::fromUtf8(words[code - 1]))) return code;
    return 0;
}

QString countOf(const win_pd& w) {
    return w.countInProgress() ? QString::fromStdString(w.countInProgress()->toPlainString()) : QStringLiteral("-");
}

void scanAll(test::ScriptedDialogs& dialogs, const QString& listFile, int seconds) {
    QFile list(listFile);
    if (!list.open(QIODevice::ReadOnly)) return say(QStringLiteral("refused cannot read ") + listFile);
    const QStringList numbers = QString::fromUtf8(list.readAll()).split('\n', Qt::SkipEmptyParts);
    auto* w = new win_pd;
    w->openWindow();
    auto* field = test::child<QLineEdit>(w, "scanField");
    auto* last = test::child<QLabel>(w, "lastScanLabel");
    QElapsedTimer clock;
    clock.start();
    for (qsizetype i = 0; !numbers.isEmpty() && clock.elapsed() < seconds * 1000; ++i) {
        const QString& zsh = numbers[i % numbers.size()];
        // A refused scan is scanned once more, as the window asks its operator to.
        for (int attempt = 1; attempt <= 2; ++attempt) {
            const size_t before = dialogs.messages.size();
            field->setText(zsh);
            QTest::keyClick(field, Qt::Key_Return);
            if (dialogs.messages.size() == before) {
                say(QStringLiteral("shown %1 %2 %3").arg(countOf(*w), zsh).arg(codeShown(last->text())));
                break;
            }
            say(QStringLiteral("refused ") + oneLine(dialogs.messages.back().text));
        }
    }
    delete w;
}

void closeOverAndOver(test::ScriptedDialogs& dialogs, int seconds, int shortest, int longest) {
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < seconds * 1000) {
        QThread::msleep(QRandomGenerator::global()->bounded(shortest, longest + 1));
        auto* w = new win_pd;
        w->openWindow();
        const QString count = countOf(*w);
        if (w->countInProgress()) {
            const size_t before = dialogs.messages.size();
            test::click(w, "endCountButton");
            const auto missing = QRegularExpression(QStringLiteral("未盘到(\\d+)件"))
                                     .match(test::child<QLabel>(w, "lastScanLabel")->text());
            if (dialogs.messages.size() > before)
                say(QStringLiteral("refused ") + oneLine(dialogs.messages.back().text));
            else
                say(QStringLiteral("closed %1 %2").arg(count, missing.hasMatch() ? missing.captured(1) : "?"));
        }
        delete w;
    }
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    model::registerDefinitions();
    test::connectOther(sqlca());
    test::ScriptedDialogs dialogs;
    waitForTheOthers();
    if (args.size() == 4 && args[1] == "scan")
        scanAll(dialogs, args[2], args[3].toInt());
    else if (args.size() == 5 && args[1] == "close")
        closeOverAndOver(dialogs, args[2].toInt(), args[3].toInt(), args[4].toInt());
    else
        return 2;
    say(QStringLiteral("done"));
    return 0;
}
