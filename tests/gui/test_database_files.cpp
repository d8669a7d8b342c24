// The SQLite database stays shared with other programs while the program
// runs. Its locks belong to the process: if anything in the program opened
// and closed the database, its log or its shared memory (the file dialog
// guessing file types, an import of the wrong file), the next program to
// open and close the database would delete the log the program still writes
// into. Here the operator imports through Qt's real file dialog from the
// folder that holds the database while another program reads and changes it;
// and a database whose files were moved, replaced or deleted under the
// program refuses every save.
#include <QFileDialog>
#include <QFileSystemModel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTimer>
#include <QMessageBox>
#include <QtTest>
#include <filesystem>

#include "reception/import_folder.h"
#include "tests/support/files.h"
#include "tests/support/gui.h"
#include "tests/support/testdb.h"
#include "runtime/ui/data_grid.h"
#include "controls/uo_comctl_datetime.h"
#include "supplement/win_bcsj_xql.h"
#include "reception/win_zsjs.h"

using namespace vandra;
namespace fs = std::filesystem;

namespace {

const QString kMoved = QStringLiteral("数据库文件已被移动或替换，为免数据丢失，已停止存盘。请重新启动程序。");
const QString kLockLost = QStringLiteral("数据库文件的锁定已失效，为免数据丢失，已停止存盘。请重新启动程序。");
const QString kLogRemoved =
    QStringLiteral("数据库的日志文件vandra.db-wal已被其他程序删除或替换，为免数据丢失，已停止存盘。请重新启动程序。");

std::string database() { return test::workDir() + "/vandra.db"; }

// Message boxes recorded as in the other window tests; the file-open dialog is Qt's real one.
class RealFileDialog final : public test::ScriptedDialogs {
public:
    bool fileOpen(QWidget* parent, const QString& title, QString& pathName, QString& fileName,
                  const QString& extension, const QString& filter, const QString& folder) override {
        ui::setDialogs(nullptr);
        const bool chosen = ui::dialogs().fileOpen(parent, title, pathName, fileName, extension, filter, folder);
        ui::setDialogs(this);
        return chosen;
    }
};

// The file dialog on screen, if one is.
QFileDialog* shownFileDialog() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* dialog = qobject_cast<QFileDialog*>(w); dialog && dialog->isVisible()) return dialog;
    return nullptr;
}

// True once the dialog's list shows the folder with the type of each file it
// lists (the type column is where Qt's own icon provider reads a file's
// contents; it does so for the files the *.txt filter hides too).
bool listedFolder(QFileDialog* dialog) {
    auto* model = dialog->findChild<QFileSystemModel*>();
    if (!model) return false;
    const QModelIndex folder = model->index(model->rootPath());
    if (model->rowCount(folder) == 0) return false;
    for (int row = 0; row < model->rowCount(folder); ++row)
        if (model->type(model->index(row, 0, folder)).isEmpty()) return false;
    return true;
}

// Answers the next file dialog as an operator would: once it lists the folder,
// types the file's name and presses Open. A dialog that has not listed it
// within ten seconds, or stays open after several presses, is cancelled, so
// the test fails instead of waiting; the answerer ends once it has acted and
// the dialog is gone, or after a minute without one.
void answerFileDialog(const QString& path) {
    auto* poll = new QTimer;
    poll->setInterval(20);
    QObject::connect(poll, &QTimer::timeout, poll, [poll, path, polls = 0, listedFor = 0, presses = 0]() mutable {
        ++polls;
        // A warning the dialog raised (a name it did not find yet) is closed,
        // and Open pressed again on a later tick.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* box = qobject_cast<QMessageBox*>(w); box && box->isVisible())
                if (qobject_cast<QFileDialog*>(box->parentWidget())) box->reject();
        QFileDialog* dialog = shownFileDialog();
        if (!dialog) {
            if (presses > 0 || polls > 3000) {
                poll->stop();
                poll->deleteLater();
            }
            return;
        }
        auto* files = dialog->findChild<QFileSystemModel*>();
        const bool listed = listedFolder(dialog) && files && files->index(path).isValid();
        if (listed) ++listedFor;
        if (polls < 500 && listedFor < 10) return;  // a moment longer, as an operator looks before typing
        dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->setText(QFileInfo(path).fileName());
        if (listed && presses < 5)
            static_cast<QDialog*>(dialog)->accept();
        else
            static_cast<QDialog*>(dialog)->reject();
        ++presses;
        if (!dialog->isVisible()) {  // answered: the next dialog is not this answerer's
            poll->stop();
            poll->deleteLater();
        }
    });
    poll->start();
}

// Another program (the sqlite3 shell) opens the database, runs `sql` and closes it.
QString otherProgram(const std::string& file, const QString& sql) {
    QProcess shell;
    shell.start(QStringLiteral("sqlite3"),
                {QStringLiteral("-cmd"), QStringLiteral(".timeout 5000"), QString::fromStdString(file), sql});
    if (!shell.waitForFinished(10000)) return QStringLiteral("(sqlite3 did not finish)");
    return QString::fromUtf8(shell.readAllStandardOutput() + shell.readAllStandardError()).trimmed();
}

QString diamondFile(const QString& name, int first, int count) {
    QStringList lines;
    for (int i = first; i < first + count; ++i)
        lines << test::diamondLine(QStringLiteral("R%1").arg(i, 2, 10, QChar('0')), "钻石", "0.5",
                                   "2024-03-07 10:00:00", "镶嵌");
    return test::writeGbkFile(name, lines);
}

using test::click;

// What the program's own connection holds in xql: rows and rows with costs.
QString programView() {
    auto st = sqlca().prepare("SELECT COUNT(*), COUNT(fy) FROM xql");
    st->execute();
    st->fetch();
    const QString seen = QString::fromStdString(st->text(1).value_or("?") + "|" + st->text(2).value_or("?"));
    st->closeCursor();
    sqlca().commit();
    return seen;
}

}  // namespace

class DatabaseFilesTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        if (!test::dialect().databaseIsLocalFile()) QSKIP("file locks and file replacement belong to a database file");
        QStandardPaths::setTestModeEnabled(true);
    }

    void cleanup() {
        test::ScriptedDialogs dropUnsaved;  // answers 是 when a window asks about unsaved rows
        for (QWidget* w : QApplication::topLevelWidgets()) w->close();
        QCoreApplication::processEvents();
        sqlca().disconnect();
    }

    // Two imports through the real dialog, listing the database's folder, each
    // followed by a save; between and after them another program reads the
    // rows and changes one. Every saved row is visible to it at once, and its
    // change survives the program's exit.
    void importsThroughTheFileDialogKeepTheDatabaseShared() {
        test::connectFresh();
        const QString folder = QString::fromStdString(test::workDir());
        reception::rememberImportFolder(folder + "/any.txt");  // the dialog opens beside the database
        RealFileDialog dialogs;
        auto* w = new win_zsjs();
        w->openWindow();

        const QString first = diamondFile("first.txt", 1, 5), second = diamondFile("second.txt", 6, 5);
        QVERIFY(fs::exists(database() + "-wal") && fs::exists(database() + "-shm"));

        answerFileDialog(first);
        click(w, "cb_1");
        click(w, "cb_2");
        QCOMPARE(dialogs.messages.back().text, QStringLiteral("共存入5条记录。"));
        QCOMPARE(otherProgram(database(), "SELECT COUNT(*) FROM xql; "
                                          "UPDATE xql SET bsmc = 'changed elsewhere' WHERE zsh = 'R01';"),
                 QStringLiteral("5"));
        QVERIFY2(fs::exists(database() + "-wal"), "the program's log was deleted under it");

        w->close();  // 退出, and a fresh window for the next file
        w = new win_zsjs();
        w->openWindow();
        answerFileDialog(second);
        click(w, "cb_1");
        click(w, "cb_2");
        QCOMPARE(dialogs.messages.back().text, QStringLiteral("共存入5条记录。"));
        QCOMPARE(otherProgram(database(), "SELECT COUNT(*) FROM xql;"), QStringLiteral("10"));

        w->close();
        sqlca().disconnect();  // as at the program's exit
        QCOMPARE(otherProgram(database(), "SELECT bsmc FROM xql WHERE zsh = 'R01'; SELECT COUNT(*) FROM xql; "
                                          "PRAGMA integrity_check;"),
                 QStringLiteral("changed elsewhere\n10\nok"));
    }

    // The database's own files chosen as an import file are refused unopened.
    void databaseFilesAreNotImported_data() {
        QTest::addColumn<QString>("chosen");
        QTest::newRow("database") << QStringLiteral("vandra.db");
        QTest::newRow("log") << QStringLiteral("vandra.db-wal");
        QTest::newRow("shared memory") << QStringLiteral("vandra.db-shm");
        QTest::newRow("link to the database") << QStringLiteral("link.txt");
    }
    void databaseFilesAreNotImported() {
        QFETCH(QString, chosen);
        test::connectFresh();
        fs::create_symlink(database(), test::workDir() + "/link.txt");
        test::ScriptedDialogs dialogs;
        auto* w = new win_zsjs();
        w->openWindow();
        dialogs.chooseFile(QString::fromStdString(test::workDir()) + "/" + chosen);
        click(w, "cb_1");
        QCOMPARE(dialogs.messages.size(), size_t(1));
        QCOMPARE(dialogs.messages[0].text, QStringLiteral("所选文件是本程序的数据库文件，不能作为数据文件接收。"));
        QCOMPARE(test::child<ui::DataGrid>(w, "dw_1")->rowcount(), 0L);
        otherProgram(database(), "SELECT COUNT(*) FROM xql;");
        QVERIFY2(fs::exists(database() + "-wal"), "the program's log was deleted under it");
        fs::remove(test::workDir() + "/link.txt");
    }

    // Files moved, replaced or deleted under the program: both kinds of save
    // are refused whole, with a message, and write nothing; they stay refused.
    void savesStopWhenTheFilesAreReplaced_data() {
        QTest::addColumn<QString>("change");
        QTest::addColumn<QString>("message");
        QTest::newRow("database moved away") << "move" << kMoved;
        QTest::newRow("database replaced by a copy") << "replace" << kMoved;
        QTest::newRow("log and shared memory deleted") << "delete log" << kLogRemoved;
        QTest::newRow("database opened and closed in the program") << "open and close" << kLockLost;
    }
    void savesStopWhenTheFilesAreReplaced() {
        QFETCH(QString, change);
        QFETCH(QString, message);
        test::connectFresh();
        QCOMPARE(sqlca().execute("INSERT INTO xql (zsh, zl, jyrq, sc) VALUES ('S1', 1.5, '2024-03-07 10:00:00', 'x')"),
                 0);
        QCOMPARE(sqlca().commit(), 0);
        test::ScriptedDialogs dialogs;
        auto* supplement = new win_bcsj_xql();
        supplement->openWindow();
        for (const char* picker : {"uo_1", "uo_2"})
            test::child<uo_comctl_datetime>(supplement, picker)->of_setdate(NDate(Date{2024, 3, 7}));
        click(supplement, "cb_1");
        auto* grid = test::child<ui::DataGrid>(supplement, "dw_1");
        QCOMPARE(grid->rowcount(), 1L);
        test::child<QLineEdit>(supplement, "sle_fy")->setText("666");
        click(supplement, "cb_fy");
        auto* reception = new win_zsjs();
        reception->openWindow();
        dialogs.chooseFile(diamondFile("refused.txt", 1, 2));
        click(reception, "cb_1");

        if (change == "move") {
            fs::rename(database(), database() + ".moved");
        } else if (change == "replace") {
            otherProgram(database(), ".backup '" + QString::fromStdString(database()) + ".copy'");
            fs::rename(database() + ".copy", database());
        } else if (change == "delete log") {
            fs::remove(database() + "-wal");
            fs::remove(database() + "-shm");
        } else {
            QFile file(QString::fromStdString(database()));  // as Qt's file dialog did to guess its type
            QVERIFY(file.open(QIODevice::ReadOnly));
            file.close();
        }

        for (int attempt = 1; attempt <= 2; ++attempt) {
            dialogs.messages.clear();
            click(reception, "cb_2");
            click(supplement, "cb_5");
            QCOMPARE(dialogs.messages.size(), size_t(2));
            QCOMPARE(dialogs.messages[0].text, message);
            QCOMPARE(dialogs.messages[1].text, message);
        }
        QCOMPARE(grid->modifiedCount(), 1L);  // the change stays for a save after a restart
        QCOMPARE(programView(), QStringLiteral("1|0"));  // not even the program's own connection holds a write
        fs::remove(database() + ".moved");
    }
};

QTEST_MAIN(DatabaseFilesTest)
#include "test_database_files.moc"
