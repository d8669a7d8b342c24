// Hostile certificate files: text that looks like SQL is stored as text, and
// files that are not certificate files add nothing and say why.
#include <QFile>
#include <QPushButton>
#include <QtTest>

#include "tests/support/files.h"
#include "tests/support/gui.h"
#include "tests/support/testdb.h"
#include "runtime/ui/data_grid.h"
#include "reception/win_zsjs.h"

using namespace vandra;

namespace {

using test::click;

// Runs the query on its own transaction and returns column 1 of each row, with "(null)" for a
// null; a failed execute gives one "error: …" entry instead.
std::vector<std::string> column(const std::string& sql) {
    Transaction tx;
    test::connectOther(tx);
    auto st = tx.prepare(sql);
    std::vector<std::string> values;
    if (st->execute() != 0) return {"error: " + tx.sqlerrtext()};
    while (st->fetch()) values.push_back(st->text(1).value_or("(null)"));
    return values;
}

// Writes the raw bytes to the work directory under the given name, replacing any earlier file, and
// returns its path.
QString writeBytes(const QString& name, const QByteArray& bytes) {
    const QString path = QString::fromStdString(test::workDir()) + "/" + name;
    QFile f(path);
    f.open(QIODevice::WriteOnly | QIODevice::Truncate);
    f.write(bytes);
    return path;
}

}  // namespace

class HostileInputTest : public QObject {
    Q_OBJECT

    win_zsjs* w = nullptr;
    std::unique_ptr<test::ScriptedDialogs> dialogs;

    // Imports a file and returns the message shown, if any.
    QString receive(const QString& path) {
        dialogs->messages.clear();
        dialogs->chooseFile(path);
        click(w, "cb_1");
        return dialogs->messages.empty() ? QString() : dialogs->messages.back().text;
    }

private slots:
    // Each test starts on a fresh database with new scripted dialogs and a newly opened window.
    void init() {
        test::connectFresh();
        dialogs = std::make_unique<test::ScriptedDialogs>();
        w = new win_zsjs();
        w->openWindow();
    }
    void cleanup() {
        delete w;
        dialogs.reset();
    }

    // Certificate numbers carry quotes, a semicolon and comment dashes; the import must give no
    // message, cb_2 must store all three, and each must come back unchanged.
    void textThatLooksLikeSqlIsStoredAsText() {
        const QStringList certificates = {"'; DROP TABLE xql;--", "x' OR '1'='1", "Robert\"); --"};
        QStringList lines;
        for (const auto& c : certificates) lines << test::diamondLine(c, "钻石'--", "0.5", "2024-03-07", "镶嵌");
        QCOMPARE(receive(test::writeGbkFile("sql.txt", lines)), QString());
        click(w, "cb_2");
        QCOMPARE(dialogs->messages.back().text, QStringLiteral("共存入3条记录。"));
        const auto stored = column("SELECT zsh FROM xql ORDER BY zsh");
        QCOMPARE(stored.size(), size_t(3));
        for (const auto& c : certificates)
            QVERIFY2(std::find(stored.begin(), stored.end(), c.toStdString()) != stored.end(), qPrintable(c));
        // The quotes in the literal are doubled, so this matches the stored certificate x' OR
        // '1'='1 and checks that its name kept its quote and dashes.
        QCOMPARE(column("SELECT bsmc FROM xql WHERE zsh = 'x'' OR ''1''=''1'"), std::vector<std::string>{"钻石'--"});
    }

    void filesThatAreNotCertificatesAddNothing() {
        struct Case {
            const char* name;
            QByteArray bytes;
            const char* message;
        };
        const QByteArray good = test::gbk(test::diamondLine("Z1", "钻石", "0.5", "2024-03-07", "镶嵌") + "\n");
        const Case cases[] = {
            {"binary.txt", good + QByteArray("\x00\xff\xfe\x01\x02", 5) + "\n", "第2行"},
            {"long.txt", good + test::gbk(QString(200000, QChar(0x957f))) + "\n", "第2行有1个字段，应有18个。"},
            {"fields.txt", good + test::gbk(test::diamondLine("Z2", "钻石", "0.5", "2024-03-07", "镶嵌") + "\t多余\n"),
             "第2行有19个字段，应有18个。"},
            {"date.txt", good + test::gbk(test::diamondLine("Z3", "钻石", "0.5", "2024-02-30 25:61:00", "镶嵌") + "\n"),
             "第2行检验日期无法识别：2024-02-30 25:61:00"},
        };
        for (const auto& c : cases) {
            const QString message = receive(writeBytes(c.name, c.bytes));
            QVERIFY2(message.startsWith(QString::fromUtf8(c.message)), qPrintable(QString(c.name) + ": " + message));
            QCOMPARE(w->findChild<ui::DataGrid*>("dw_1")->rowcount(), 0L);
        }
    }
};

QTEST_MAIN(HostileInputTest)
#include "test_hostile.moc"
