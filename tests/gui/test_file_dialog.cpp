// The file-open dialog as the operator sees it: one filter line as the window
// words it, and column heads, sizes and dates in Simplified Chinese whatever
// the environment's locale (these tests run in the C locale).
#include <QAbstractItemModel>
#include <QDir>
#include <QFileDialog>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeView>
#include <QtTest>

#include "runtime/ui/dialogs.h"
#include "runtime/ui/screen.h"

using namespace vandra;

namespace {

struct Seen {
    QStringList filters, heads, row;
};

// The rows of a file list arrive from a background thread: waits for them.
bool waitForRows(QTreeView* details) {
    for (int i = 0; i < 200 && details->model()->rowCount(details->rootIndex()) == 0; ++i) QTest::qWait(20);
    return details->model()->rowCount(details->rootIndex()) > 0;
}

// What the open dialog shows, read once its file list has arrived; then it is cancelled.
void readDialogLater(Seen& seen) {
    QTimer::singleShot(0, [&seen] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (!dialog) return;
        seen.filters = dialog->nameFilters();
        auto* details = dialog->findChild<QTreeView*>(QStringLiteral("treeView"));
        if (details && waitForRows(details)) {
            for (int c = 0; c < details->model()->columnCount(); ++c) {
                seen.heads << details->model()->headerData(c, Qt::Horizontal).toString();
                seen.row << details->model()->index(0, c, details->rootIndex()).data().toString();
            }
        }
        dialog->reject();
    });
}

}  // namespace

class FileDialogTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { ui::prepareScreen(); }

    // The save dialog opens on the suggested folder and name, speaks Chinese,
    // and a name typed without an extension gets the chosen type's.
    void saveDialogAddsTheChosenTypesExtension() {
        QTemporaryDir folder;
        QString shownFolder, shownName, accept;
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            if (!dialog) return;
            shownFolder = dialog->directory().absolutePath();
            auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            shownName = name->text();
            accept = dialog->labelText(QFileDialog::Accept);
            auto* types = dialog->findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
            types->setFocus();
            QTest::keyClick(types, Qt::Key_Down);  // the CSV type, as the operator picks it
            name->setText(QStringLiteral("月报"));
            QMetaObject::invokeMethod(dialog, "accept");
        });
        QString path;
        QVERIFY(ui::dialogs().fileSave(nullptr, QStringLiteral("导出"), path, folder.filePath(QStringLiteral("盘点.xlsx")),
                                       {QStringLiteral("Excel 工作簿 (*.xlsx)"), QStringLiteral("CSV 文件 (*.csv)")}));
        QCOMPARE(shownFolder, QDir(folder.path()).absolutePath());
        QCOMPARE(shownName, QStringLiteral("盘点.xlsx"));
        QCOMPARE(accept, QStringLiteral("保存"));
        QCOMPARE(path, QDir(folder.path()).absoluteFilePath(QStringLiteral("月报.csv")));
    }

    void filterNamesItsPatternOnce_data() {
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QString>("shown");
        QTest::newRow("pattern in the description") << "接收的文件类型是(*.txt),*.txt" << "接收的文件类型是(*.txt)";
        QTest::newRow("description alone") << "文本文件,*.txt" << "文本文件 (*.txt)";
        QTest::newRow("no pattern") << "所有文件" << "所有文件 (*)";
    }
    void filterNamesItsPatternOnce() {
        QFETCH(QString, filter);
        QFETCH(QString, shown);
        QCOMPARE(ui::nameFilter(filter), shown);
    }

    void columnsSizesAndDatesAreChinese() {
        QTemporaryDir folder;
        QFile file(folder.filePath(QStringLiteral("gemstones.txt")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(923, 'x'));
        file.flush();  // written before the time is set, or the write would move it
        const QDateTime modified(QDate(2024, 5, 6), QTime(9, 5));
        QVERIFY(file.setFileTime(modified, QFileDevice::FileModificationTime));
        file.close();

        Seen seen;
        readDialogLater(seen);
        QString path, name;
        QVERIFY(!ui::dialogs().fileOpen(nullptr, QStringLiteral("选择宝石数据文件："), path, name,
                                        QStringLiteral("txt"), QStringLiteral("接收的文件类型是(*.txt),*.txt"),
                                        folder.path()));
        QCOMPARE(seen.filters, QStringList{QStringLiteral("接收的文件类型是(*.txt)")});
        QCOMPARE(seen.heads, QStringList({QStringLiteral("名称"), QStringLiteral("体积"), QStringLiteral("类型"),
                                          QStringLiteral("修改日期")}));
        QCOMPARE(seen.row.value(0), QStringLiteral("gemstones.txt"));
        QCOMPARE(seen.row.value(1), QStringLiteral("923 字节"));
        QCOMPARE(seen.row.value(3), QStringLiteral("2024/5/6 09:05"));
    }
};

QTEST_MAIN(FileDialogTest)
#include "test_file_dialog.moc"
