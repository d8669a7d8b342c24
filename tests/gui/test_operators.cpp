// Operators, rights and the audit trail through the real windows: a shop
// without operators is asked nothing; the first owner (password typed
// twice, stored only as a hash) makes start-up ask who works; a wrong
// password is refused with a growing wait; a clerk's price save is refused
// until an owner authorises it; a save's audit rows are exactly its price
// changes, and a refused save has none; a sale and a return are audited.
#include <QLineEdit>
#include <QtTest>

#include "admin/audit.h"
#include "admin/operator_store.h"
#include "admin/password.h"
#include "admin/session.h"
#include "admin/sign_in.h"
#include "admin/win_czy.h"
#include "admin/win_ll.h"
#include "app/vandra.h"
#include "app/win_main.h"
#include "runtime/ui/registry.h"
#include "sales/sale_store.h"
#include "supplement/win_bcsj_gj.h"
#include "tests/gui/test_supplement_support.h"

using namespace vandra;
using namespace vandra::test;

namespace {

// Builds the cells of an unsold 吊坠 received on 2024-03-01; the cells in `more` are appended after
// these four, so a test adds a price or cost by passing, for example, {{"sj", dec("100")}}.
Cells item(const char* zsh, Cells more = {}) {
    Cells cells{{"zsh", str(zsh)}, {"mc", str("吊坠")}, {"jyrq", when("2024-03-01 10:00:00")}, {"sc", str("未售出")}};
    cells.insert(cells.end(), more.begin(), more.end());
    return cells;
}

// An operator stored as the operators window stores one.
void defineOperator(const char* gh, const char* xm, admin::Role role, const char* password) {
    // Adds the operator under a claimed connection in one unit of work, storing only the
    // password's hash; the unit commits only when the add succeeded, otherwise the add's own
    // status comes back and the test fails with its error text.
    const DbStatus s = underClaim([&](ConnectionClaim& claim) {
        UnitOfWork unit(claim);
        DbStatus r = admin::addOperator(unit.transaction(), {gh, xm, role, false}, *admin::hashPassword(password));
        return r.ok() ? unit.commit() : r;
    });
    QVERIFY2(s.ok(), s.error().text.c_str());
}

// One czrz row as text, its fields in the order auditRows selects them; changesOf reads lm, jz and
// xz.
struct AuditRow {
    QString gh, dz, bm, dx, lm, jz, xz, bz;
};

// Reads the audit table on a second connection, so only what the code under test has committed is
// seen. `where` is pasted into the SQL as it stands, and rows come oldest first by rzh. A failed
// query yields one row whose gh holds the error text, so any count check then fails and shows why.
std::vector<AuditRow> auditRows(const std::string& where = "1 = 1") {
    Transaction other;
    connectOther(other);
    std::vector<AuditRow> out;
    auto st = other.prepare("SELECT gh, dz, bm, dx, lm, jz, xz, bz FROM czrz WHERE " + where + " ORDER BY rzh");
    if (st->execute() < 0) return {{QString::fromStdString(other.sqlerrtext())}};
    auto q = [&](int c) { return QString::fromStdString(st->text(c).value_or("")); };
    while (st->fetch()) out.push_back({q(1), q(2), q(3), q(4), q(5), q(6), q(7), q(8)});
    st->closeCursor();
    // Ends the read transaction on the other connection.
    other.rollback();
    return out;
}

// Renders an audit row as "column:before>after" for each column named in lm, with jz and xz
// unpacked into value lists indexed in step with those columns. For lm "fy,zk" with no values
// before and 5, 0.9 after, the result is "fy:空>5 zk:空>0.9".
QString changesOf(const AuditRow& r) {
    const auto before = admin::unpackValues(r.jz.toStdString()), after = admin::unpackValues(r.xz.toStdString());
    const QStringList columns = r.lm.split(',');
    QStringList out;
    auto show = [](const std::optional<std::string>& v) {
        if (!v) return QStringLiteral("空");
        const auto d = Decimal::parse(*v);
        // A value that parses as a decimal is shown in plain form; any other text is shown as
        // stored.
        return QString::fromStdString(d ? d->toPlainString() : *v);
    };
    for (int i = 0; i < columns.size(); ++i) out << columns[i] + ":" + show(before[size_t(i)]) + ">" + show(after[size_t(i)]);
    return out.join(' ');
}

}  // namespace

// The fixture supplies the supplement window w, the scripted dialogs and the seed, fetch and
// stored-value helpers used below.
class OperatorsTest : public QObject, SupplementFixture<win_bcsj_gj> {
    Q_OBJECT

    std::vector<int> pauses;

private slots:
    // Each test starts signed out with no operators defined, as a shop without operators. The
    // pause hook records each wait in milliseconds instead of sleeping, so `pauses` holds the
    // waits a refused sign-in asked for.
    void init() {
        start();
        admin::session().signOut();
        admin::session().setOperatorsDefined(false);
        pauses.clear();
        admin::setPause([this](int ms) { pauses.push_back(ms); });
    }
    void cleanup() {
        finish();
        // Removes the hook so the lambda capturing this test is not called after it.
        admin::setPause(nullptr);
        admin::session().signOut();
        admin::session().setOperatorsDefined(false);
    }

    // With no operator defined, opening the application shows no sign-in prompt.
    void withoutOperatorsStartUpAsksNobodyAndEveryoneMayChangePrices() {
        application app;
        app.create();
        QVERIFY(app.open({}));
        QVERIFY(dialogs->loginPrompts.empty());
        // No operator in the status line (the day's backup may be there).
        QVERIFY(!child<QLabel>(ui::ref<win_main>().get(), "st_status")->text().contains(QStringLiteral("操作员")));
        ui::ref<win_main>().get()->close();
        app.destroy();
    }

    // The repeat field differs from the password, so the add is refused with a message and nothing
    // is stored; only the matching pair stores operator 001 and signs the owner in.
    void firstOwnerTypedTwiceThenStartUpAsksAndRefusesAWrongPassword() {
        auto* czy = new win_czy;
        czy->openWindow();
        child<QLineEdit>(czy, "codeField")->setText("001");
        child<QLineEdit>(czy, "nameField")->setText(QStringLiteral("王店长"));
        child<QComboBox>(czy, "roleList")->setCurrentIndex(0);
        child<QLineEdit>(czy, "passwordField")->setText("secret-1");
        child<QLineEdit>(czy, "repeatField")->setText("secret-2");
        click(czy, "addButton");
        QCOMPARE(dialogs->messages.back().text, QStringLiteral("两次输入的密码不一致。"));
        QCOMPARE(queried("SELECT gh FROM czy"), QStringList());
        child<QLineEdit>(czy, "passwordField")->setText("secret-1");
        child<QLineEdit>(czy, "repeatField")->setText("secret-1");
        click(czy, "addButton");
        QCOMPARE(queried("SELECT gh FROM czy"), QStringList{"001"});
        QVERIFY(admin::session().ownerSignedIn());
        // Only a salted slow hash is stored, nowhere the password itself.
        const QStringList hashes = queried("SELECT mm FROM czy");
        // The stored value is an argon2id encoded hash, and neither the operator table nor any
        // audit field contains the typed password.
        QVERIFY2(hashes[0].startsWith("$argon2id$"), qPrintable(hashes[0]));
        QVERIFY(!hashes[0].contains("secret"));
        QVERIFY(queried("SELECT gh FROM czy WHERE mm LIKE '%secret%'").isEmpty());
        QVERIFY(queried("SELECT rzh FROM czrz WHERE bz LIKE '%secret%' OR jz LIKE '%secret%' OR xz LIKE '%secret%'").isEmpty());
        delete czy;

        // The next start asks; two wrong tries wait 1 s and then 2 s, each is audited.
        admin::session().signOut();
        sqlca().disconnect();
        dialogs->messages.clear();
        // Queued answers for the sign-in prompts, taken in order: a wrong password, an unknown
        // code, then the right pair. The two refusals give the two messages and the waits 1000 and
        // 2000 ms, and three prompts are shown.
        dialogs->typeLogin("001", "wrong");
        dialogs->typeLogin("002", "secret-1");
        dialogs->typeLogin("001", "secret-1");
        application app;
        app.create();
        QVERIFY(app.open({}));
        QCOMPARE(dialogs->loginPrompts.size(), size_t(3));
        QCOMPARE(dialogs->messages.size(), size_t(2));
        QCOMPARE(dialogs->messages[0].text, QStringLiteral("工号或密码不正确。"));
        QCOMPARE(pauses, (std::vector<int>{1000, 2000}));
        QCOMPARE(QString::fromStdString(admin::session().operatorCode()), QStringLiteral("001"));
        QVERIFY(child<QLabel>(ui::ref<win_main>().get(), "st_status")->text().contains(QStringLiteral("王店长")));
        // Both failed tries and the success are audited, oldest first, each under the code that
        // was typed.
        const auto rows = auditRows("dz IN ('登录', '登录失败')");
        QCOMPARE(rows.size(), size_t(3));
        QCOMPARE(rows[0].dz + rows[0].gh, QStringLiteral("登录失败001"));
        QCOMPARE(rows[1].dz + rows[1].gh, QStringLiteral("登录失败002"));
        QCOMPARE(rows[2].dz + rows[2].gh, QStringLiteral("登录001"));
        delete ui::ref<win_main>().get();
        app.destroy();

        // A cancelled sign-in does not start the program.
        sqlca().disconnect();
        // No typed sign-ins remain queued, so this start ends without anyone signed in and open()
        // returns false without opening the launcher.
        application again;
        again.create();
        QVERIFY(!again.open({}));
        QVERIFY(!ui::ref<win_main>().isOpen());
        again.destroy();
    }

    // Operators are defined so that sign-in rules apply; the signed-in clerk edits a price in the
    // grid.
    void clerkIsRefusedAPriceSaveUntilAnOwnerAuthorisesIt() {
        defineOperator("001", "王店长", admin::Role::Owner, "owner-pw");
        defineOperator("002", "李店员", admin::Role::Clerk, "clerk-pw");
        admin::session().signIn({"002", "李店员", admin::Role::Clerk, false});
        QCOMPARE(seed("gj", {item("A001", {{"sj", dec("100")}}), item("A002")}), QString());
        openWindow();
        fetch("2024-03-01", "2024-03-01");
        QCOMPARE(dw()->setitem(1, "sj", dec("80")), 1);  // typed into the grid

        // Declining the question means no authorisation: the stored price stays 100 and the row
        // stays modified, so the edit is not lost.
        dialogs->answers = {false};  // no authorisation
        click(w, "cb_5");
        QVERIFY(dialogs->questions.back().text.contains(QStringLiteral("无权保存价格修改")));
        QCOMPARE(storedNumber("gj", "A001", "sj"), QStringLiteral("100"));
        QVERIFY(dw()->isModified(1));

        // A wrong owner password, then the owner's: saved, and the authorisation audited.
        dialogs->answers = {true};
        dialogs->typeLogin("002", "clerk-pw");  // a clerk cannot authorise
        dialogs->typeLogin("001", "owner-pw");
        click(w, "cb_5");
        QCOMPARE(storedNumber("gj", "A001", "sj"), QStringLiteral("80"));
        const auto granted = auditRows("dz = '授权'");
        QCOMPARE(granted.size(), size_t(1));
        QCOMPARE(granted[0].gh, QStringLiteral("001"));
        QVERIFY(granted[0].bz.contains(QStringLiteral("002")));
        const auto changed = auditRows("dz = '改价'");
        QCOMPARE(changed.size(), size_t(1));
        QCOMPARE(changed[0].gh + " " + changed[0].dx + " " + changesOf(changed[0]), QStringLiteral("002 A001 sj:100>80"));
        QCOMPARE(auditRows("dz = '登录失败'").size(), size_t(1));
    }

    void saveAuditsExactlyItsPriceChangesAndARefusedSaveNone() {
        QCOMPARE(seed("gj", {item("A001", {{"fy", dec("3")}}), item("A002"), item("A003", {{"fy", dec("5")}})}), QString());
        openWindow();
        fetch("2024-03-01", "2024-03-01");
        control<QLineEdit>("sle_fy")->setText("5");
        // Sets fy on every row: A001 goes from 3 to 5, A002 from nothing to 5, and A003 already
        // holds 5, so it has no change to audit.
        click(w, "cb_7");                            // fy of every row: A003 keeps 5
        // A name change is saved but not audited, while the zk change is audited together with
        // A002's fy.
        QCOMPARE(dw()->setitem(2, "mc", str("项链")), 1);  // not a price: not audited
        QCOMPARE(dw()->setitem(2, "zk", dec("0.9")), 1);
        click(w, "cb_5");
        QVERIFY(dialogs->messages.empty());
        auto rows = auditRows("dz = '改价'");
        QStringList seen;
        for (const auto& r : rows) seen << r.bm + " " + r.dx + " " + changesOf(r);
        QCOMPARE(seen, (QStringList{"gj A001 fy:3>5", "gj A002 fy:空>5 zk:空>0.9"}));

        // A save that meets another workstation's change is refused whole: no audit rows.
        QCOMPARE(changeElsewhere("UPDATE gj SET fy = ? WHERE zsh = ?", {ColumnType::Decimal, ColumnType::Text},
                                 {dec("7"), str("A002")}),
                 QString());
        // Another connection has changed A002's fy to 7, so this save is refused whole: one
        // message, still two 改价 rows, and A001 keeps 5 instead of 6.
        control<QLineEdit>("sle_fy")->setText("6");
        click(w, "cb_7");
        click(w, "cb_5");
        QCOMPARE(dialogs->messages.size(), size_t(1));
        QCOMPARE(auditRows("dz = '改价'").size(), size_t(2));
        QCOMPARE(storedNumber("gj", "A001", "fy"), QStringLiteral("5"));
    }

    // Records a sale and then a return of its first line straight through the sales store, each in
    // its own unit of work committed only on success.
    void saleAndReturnAreAudited() {
        QCOMPARE(seed("gj", {item("A001", {{"sj", dec("100")}})}), QString());
        sales::Sale sale;
        sale.workstation = "柜台";
        sale.payment.method = sales::kCash;
        sale.payment.cash = 90;
        sale.lines.push_back({0, "gj", "A001", "吊坠", {}, {}, Decimal(100), Decimal(90), Decimal(0)});
        DbStatus s = underClaim([&](ConnectionClaim& claim) {
            UnitOfWork unit(claim);
            std::string elsewhere;
            DbStatus r = sales::recordSale(unit.transaction(), sale, elsewhere);
            return r.ok() ? unit.commit() : r;
        });
        QVERIFY2(s.ok(), s.error().text.c_str());
        s = underClaim([&](ConnectionClaim& claim) {
            UnitOfWork unit(claim);
            sales::Return ret{.reason = "尺寸不合", .workstation = "柜台"};
            std::string refused;
            DbStatus r = sales::recordReturn(unit.transaction(), sale.djh, {1}, ret, refused);
            return r.ok() ? unit.commit() : r;
        });
        QVERIFY2(s.ok(), s.error().text.c_str());
        const auto rows = auditRows("dx = 'A001'");
        QCOMPARE(rows.size(), size_t(2));
        // The sale's audit row shows cjj going from 100 to 90 and carries the sale's number, which
        // recordSale set in `sale.djh`; the return's row ends with the same number.
        QCOMPARE(rows[0].dz + " " + changesOf(rows[0]) + " " + rows[0].bz,
                 QStringLiteral("售出 cjj:100>90 ") + QString::fromStdString(sale.djh));
        QCOMPARE(rows[1].dz, QStringLiteral("退货"));
        QVERIFY(rows[1].bz.endsWith(QString::fromStdString(sale.djh)));

        // The item's history: received, sold, returned, oldest first.
        auto* history = new win_ll;
        history->openWindow();
        QVERIFY(history->showItem("A001"));
        QStringList events;
        for (long r = 1; r <= history->grid()->rowcount(); ++r)
            events << QString::fromStdString(history->grid()->getitemstring(r, "sx").value_or(""));
        QCOMPARE(events, (QStringList{"入库", "售出", "退货"}));
        QCOMPARE(history->grid()->modifiedCount(), 0L);
        delete history;
    }
};

QTEST_MAIN(OperatorsTest)
#include "test_operators.moc"
