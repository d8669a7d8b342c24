// The account a connection logs in with. The program's connect parameters
// name the data source and a fixed account; a data source that names an
// account of its own (UID/PWD, or the PostgreSQL driver's Username/Password
// in odbc.ini) logs in with that one instead. On PostgreSQL the test
// cluster asks the role vandra_shop for its password (scripts/postgres.sh)
// while it trusts the others, so a wrong or missing password shows whether
// the data source's password is the one sent.
#include <QtTest>
#include <fstream>

#include "tests/support/testdb.h"

using namespace vandra;

namespace {

const char* const kShopPassword = "gem;stone=7";  // a semicolon: sent in braces

// The installer library keeps what it read of a data source for 20 seconds,
// whatever file ODBCINI names by then: each case is a data source of its own,
// `ormul` as the test defined it with the case's lines added, all in one file.
std::string definedAs(const std::string& name, const std::string& extra) {
    static std::string original;
    if (original.empty()) {
        std::ifstream in(std::getenv("ODBCINI"));
        original.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        const std::string path = test::workDir() + "/login.ini";
        std::ofstream(path) << original;
        setenv("ODBCINI", path.c_str(), 1);
    }
    std::string section = original;
    section.replace(section.find("[ormul]"), 7, "[" + name + "]");
    std::ofstream(std::getenv("ODBCINI"), std::ios::app) << "\n" << section << extra;
    return name;
}

// Connects with the program's connect parameters, but to data source `dsn`:
// the account the database sees, or the failure.
QString loggedInAs(const std::string& dsn) {
    Transaction tx;
    tx.dbparm = test::connectParams();
    tx.dbparm.replace(tx.dbparm.find("DSN=ormul"), 9, "DSN=" + dsn);
    if (tx.connect() != 0) return QStringLiteral("refused: ") + QString::fromStdString(tx.sqlerrtext());
    const std::string sql = test::driver() == test::Driver::PostgreSQL ? "SELECT current_user" : "SELECT 'file'";
    auto st = tx.prepare(sql);
    if (st->execute() != 0 || !st->fetch()) return QStringLiteral("failed: ") + QString::fromStdString(tx.sqlerrtext());
    return QString::fromStdString(st->text(1).value_or(""));
}

}  // namespace

class DataSourceLoginTest : public QObject {
    Q_OBJECT
private slots:
    void dataSourceNamesItsOwnAccount() {
        test::connectFresh();
        const bool postgres = test::driver() == test::Driver::PostgreSQL;
        if (postgres) {
            Transaction& admin = sqlca();
            admin.execute("CREATE ROLE vandra_shop LOGIN");  // the cluster may keep it from an earlier run
            admin.commit();
            QVERIFY2(admin.execute(std::string("ALTER ROLE vandra_shop LOGIN PASSWORD '") + kShopPassword + "'") == 0,
                     admin.sqlerrtext().c_str());
            QCOMPARE(admin.commit(), 0);
        }
        sqlca().disconnect();
        const std::string shop = std::string("Password=") + kShopPassword + "\n";
        const struct {
            std::string lines;
            const char* postgresUser;  // or the start of the refusal
        } cases[] = {
            {"", "dba"},                                                  // the fixed account
            {"Username=vandra_shop\n" + shop, "vandra_shop"},             // the PostgreSQL driver's keys
            {"UID=vandra_shop\nPWD=" + std::string(kShopPassword) + "\n", "vandra_shop"},  // ODBC's own
            {"Username=vandra_shop\nPassword=not-the-password\n", "refused: "},
            {"Username=vandra_shop\n", "refused: "},                      // the fixed password is not sent for it
        };
        int number = 0;
        for (const auto& c : cases) {
            const QString as = loggedInAs(definedAs("login" + std::to_string(++number), c.lines));
            if (!postgres) {
                QCOMPARE(as, QStringLiteral("file"));  // the SQLite driver has no accounts and ignores them
                continue;
            }
            if (number == 4 && as == QStringLiteral("vandra_shop"))
                QSKIP("this cluster does not ask vandra_shop for its password (see scripts/postgres.sh)");
            QVERIFY2(as.startsWith(QString::fromUtf8(c.postgresUser)), qPrintable(QString::number(number) + ": " + as));
        }
    }
};

QTEST_MAIN(DataSourceLoginTest)
#include "test_data_source_login.moc"
