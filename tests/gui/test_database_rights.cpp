// The rights on the SQLite database, which holds every cost price of the
// shop. Started (as a process of its own, under the usual umask 022) on a
// data source whose database does not exist yet, the program leaves the
// database and its companions readable by their owner only (0600) and, in a
// folder made for the database, the folder too (0700); it narrows an
// existing database in a folder of its own (an install from before); and
// leaves a database among other files as its owner made it.
#include <sys/stat.h>

#include <QProcess>
#include <QtTest>
#include <filesystem>
#include <fstream>

#include "tests/support/testdb.h"

using namespace vandra;
namespace fs = std::filesystem;

namespace {

QString rights(const fs::path& p) {
    struct stat st {};
    if (::stat(p.c_str(), &st) != 0) return QStringLiteral("missing");
    return QString::number(st.st_mode & 0777, 8);
}

// Starts the program (a process of its own, as a shop starts it) on a data
// source `ormul` on `database`, until its main window shows; what it printed
// when it did not.
QString startProgramOn(const fs::path& database) {
    const std::string ini = test::workDir() + "/rights.ini";
    std::ofstream(ini) << "[ormul]\nDriver=SQLite3\nDatabase=" << database.string()
                       << "\nJournalMode=WAL\nSyncPragma=NORMAL\nTimeout=2000\n";
    QProcess program;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("ODBCINI", QString::fromStdString(ini));
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("VANDRA_EXIT_WHEN_SHOWN", "1");
    program.setProcessEnvironment(env);
    program.setProcessChannelMode(QProcess::MergedChannels);
    program.start(VANDRA_PROGRAM, {});
    if (!program.waitForFinished(60000)) return QStringLiteral("did not end");
    const QString said = QString::fromUtf8(program.readAll());
    return program.exitCode() == 0 && said.contains("shown win_main") ? QString() : said;
}

fs::path folderWith(const char* name, mode_t mode) {
    const fs::path folder = fs::path(test::workDir()) / name;
    fs::create_directories(folder);
    ::chmod(folder.c_str(), mode);
    return folder;
}

}  // namespace

class DatabaseRightsTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        if (test::driver() != test::Driver::SQLite) QSKIP("the database is a file of its own on SQLite only");
        ::umask(022);  // the usual one, under which the driver makes files 0644
    }

    void newDatabaseInAFolderOfItsOwnIsTheOwnersAlone() {
        const fs::path folder = folderWith("own", 0755);
        QCOMPARE(startProgramOn(folder / "vandra.db"), QString());
        QCOMPARE(rights(folder), QStringLiteral("700"));
        QCOMPARE(rights(folder / "vandra.db"), QStringLiteral("600"));
        for (const char* companion : {"vandra.db-wal", "vandra.db-shm"})
            if (fs::exists(folder / companion)) QCOMPARE(rights(folder / companion), QStringLiteral("600"));

        // An install from before: the same folder and database with the usual rights, narrowed at the next start.
        for (const auto& entry : fs::directory_iterator(folder)) ::chmod(entry.path().c_str(), 0644);
        ::chmod(folder.c_str(), 0755);
        QCOMPARE(startProgramOn(folder / "vandra.db"), QString());
        QCOMPARE(rights(folder), QStringLiteral("700"));
        QCOMPARE(rights(folder / "vandra.db"), QStringLiteral("600"));
    }

    void databaseAmongOtherFiles() {
        const fs::path folder = folderWith("shared", 0755);
        std::ofstream(folder / "notes.txt") << "the shop's notes";
        // A new database there is the owner's alone; the folder is not the program's to change.
        QCOMPARE(startProgramOn(folder / "vandra.db"), QString());
        QCOMPARE(rights(folder / "vandra.db"), QStringLiteral("600"));
        QCOMPARE(rights(folder), QStringLiteral("755"));
        // An existing one keeps the rights its owner gave it.
        ::chmod((folder / "vandra.db").c_str(), 0640);
        QCOMPARE(startProgramOn(folder / "vandra.db"), QString());
        QCOMPARE(rights(folder / "vandra.db"), QStringLiteral("640"));
        QCOMPARE(rights(folder / "notes.txt"), QStringLiteral("644"));
    }
};

QTEST_MAIN(DatabaseRightsTest)
#include "test_database_rights.moc"
