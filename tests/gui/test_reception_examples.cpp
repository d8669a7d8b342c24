// The sample files under examples/ go through both reception windows without
// a refused row, and the sample code tables fit their columns.
#include <QStandardPaths>
#include <QtTest>
#include <fstream>
#include <sstream>

#include "model/tables.h"
#include "tests/support/files.h"
#include "tests/support/gui.h"
#include "tests/gui/test_reception_support.h"
#include "runtime/ui/data_grid.h"
#include "reception/win_bsjs.h"
#include "reception/win_zsjs.h"

using namespace vandra;

namespace {

QString example(const char* name) {
    return QStringLiteral(VANDRA_SOURCE_DIR "/examples/") + name;
}

// Text values of a code table wider than their column, as "table.column=value".
QStringList tooWide(const model::Table& table) {
    QStringList wide;
    auto st = sqlca().prepare("SELECT * FROM " + table.name);
    if (st->execute() != 0) return {QString::fromStdString(sqlca().sqlerrtext())};
    while (st->fetch())
        for (size_t i = 0; i < table.columns.size(); ++i) {
            const auto value = st->text(int(i) + 1);
            const auto& column = table.columns[i];
            if (value && column.width > 0 && gbkWidth(*value) > size_t(column.width))
                wide << QString::fromStdString(table.name + "." + column.name + "=" + *value);
        }
    st->closeCursor();
    return wide;
}

// With VANDRA_RECEPTION_SCREENSHOTS naming a folder, the window with its
// imported rows is saved there as a picture (run under a real display to look at it).
void screenshot(QWidget* window) {
    const QString folder = qEnvironmentVariable("VANDRA_RECEPTION_SCREENSHOTS");
    if (folder.isEmpty()) return;
    QTest::qWait(200);
    window->grab().save(folder + "/" + window->objectName() + ".png");
}

}  // namespace

class ReceptionExamplesTest : public QObject {
    Q_OBJECT
    std::unique_ptr<test::ScriptedDialogs> dialogs;

    // Opens the window, imports the example file and saves it; the messages shown.
    template <class W>
    QStringList receiveAndSave(const char* file) {
        auto* w = new W;
        w->openWindow();
        dialogs->chooseFile(example(file));
        test::child<QPushButton>(w, "cb_1")->click();
        screenshot(w);
        test::child<QPushButton>(w, "cb_2")->click();
        QStringList texts;
        for (const auto& m : dialogs->messages) texts << m.text;
        dialogs->messages.clear();
        w->close();
        return texts;
    }

private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    void init() {
        test::connectFresh();
        dialogs = std::make_unique<test::ScriptedDialogs>();
    }
    void cleanup() { dialogs.reset(); }

    void sampleCertificatesAreStoredWhole() {
        QCOMPARE(receiveAndSave<win_zsjs>("diamonds.txt"), QStringList{QStringLiteral("共存入10条记录。")});
        QCOMPARE(receiveAndSave<win_bsjs>("gemstones.txt"), QStringList{QStringLiteral("共存入8条记录。")});
        QCOMPARE(test::storedItems("xql").size(), size_t(12));
        QCOMPARE(test::storedItems("gj").size(), size_t(6));
    }

    void sampleCodeTablesLoadAndFitTheirColumns() {
        for (const auto& statement : test::statementsOf(example("code_tables.sql")))
            QVERIFY2(sqlca().execute(statement) == 0, (statement + ": " + sqlca().sqlerrtext()).c_str());
        QCOMPARE(sqlca().commit(), 0);
        for (const char* name : {"clmc", "hlmc", "mcmc", "pmmc", "sccj", "jxs"}) {
            const model::Table& table = model::table(name);
            QCOMPARE(tooWide(table), QStringList());
        }
    }
};

QTEST_MAIN(ReceptionExamplesTest)
#include "test_reception_examples.moc"
