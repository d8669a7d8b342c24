/*
 * Implements signing in at start-up, switching operator and owner authorisation on the shared
 * connection. Each database step runs through inUnit, which opens its own unit of work and commits
 * it, while the password hash is compared outside it. askUntilSignedIn repeats tryOnce, auditing
 * each refusal as a failed login and waiting longer before each next try; a cancel or database
 * failure ends the loop. signInAs then audits the login and only afterwards puts the operator into
 * the session.
 */
#include "admin/sign_in.h"

#include <algorithm>
#include <chrono>
#include <thread>

#include "admin/audit.h"
#include "admin/operator_store.h"
#include "admin/password.h"
#include "admin/session.h"
#include "runtime/db/unit_of_work.h"
#include "runtime/ui/dialogs.h"

namespace vandra::admin {
namespace {

// Function-local static, so the hook exists before first use; it stays empty until setPause
// installs one.
Pause& pauseHook() {
    static Pause hook;
    return hook;
}

void pause(int milliseconds) {
    // An installed hook replaces the sleep entirely.
    if (pauseHook()) return pauseHook()(milliseconds);
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

QString dbFailure(const QString& what, const DbStatus& s) {
    // Only the first line of the database error follows the message.
    return what + QStringLiteral("\n") + QString::fromStdString(s.error().firstLine());
}

// Runs `work` in a unit of work of its own on the shared connection and
// commits it; false, the operator told, when it fails or the connection is busy.
template <class F>
bool inUnit(QWidget* parent, const QString& what, F&& work) {
    UnitOfWork unit(sqlca(), "登录");
    // A unit that couldn't begin means the shared connection is busy with other work; the work is
    // not run at all.
    if (!unit.begun()) return ui::notice(parent, QStringLiteral("正在进行其他操作，请稍候再试。")), false;
    DbStatus s = work(unit.transaction());
    // Commits only when the work succeeded; a commit failure is told like a work failure.
    if (s.ok()) s = unit.commit();
    if (!s.ok()) ui::notice(parent, dbFailure(what, s));
    return s.ok();
}

bool record(QWidget* parent, const AuditEntry& entry) {
    return inUnit(parent, QStringLiteral("不能写入操作记录。"), [&](Transaction& tx) { return audit(tx, entry); });
}

enum class Outcome { SignedIn, Refused, Cancelled, Failed };

// One try: the operator read in a unit of work, the password checked
// outside it (the check takes a moment and holds no connection).
Outcome tryOnce(QWidget* parent, const QString& title, const QString& prompt, bool ownersOnly, Operator& out,
                std::string& typed) {
    QString code, password;
    if (!ui::dialogs().credentials(parent, title, prompt, code, password)) return Outcome::Cancelled;
    typed = code.toStdString();
    std::string hash;
    bool found = false;
    if (!inUnit(parent, QStringLiteral("不能读取操作员。"),
                [&](Transaction& tx) { return findOperator(tx, typed, out, hash, found); }))
        return Outcome::Failed;
    // An unknown code and a wrong password give the same notice, so the operator isn't told which
    // one failed.
    const bool matches = found && passwordMatches(hash, password.toStdString());
    // Overwrites the typed password in this QString once the check is done.
    password.fill(QLatin1Char(' '));
    if (!matches) return ui::notice(parent, QStringLiteral("工号或密码不正确。")), Outcome::Refused;
    // The disabled and owners-only checks come after the password check, so these notices appear
    // only to someone who gave a matching password.
    if (out.disabled) return ui::notice(parent, QStringLiteral("该操作员已停用。")), Outcome::Refused;
    if (ownersOnly && out.role != Role::Owner)
        return ui::notice(parent, QStringLiteral("只有店长可以授权。")), Outcome::Refused;
    return Outcome::SignedIn;
}

// Asks until an operator signs in or the dialog is cancelled; every refused
// try is audited and makes the next one wait longer.
bool askUntilSignedIn(QWidget* parent, const QString& title, const QString& prompt, bool ownersOnly, Operator& op) {
    // failures counts refused tries, and the first try has no wait; after the third refusal
    // failures is 3 and the wait is 4000 ms.
    for (int failures = 0;; ++failures) {
        if (failures > 0) pause(delayAfterFailures(failures));
        std::string typed;
        switch (tryOnce(parent, title, prompt, ownersOnly, op, typed)) {
        case Outcome::SignedIn: return true;
        case Outcome::Cancelled:
        case Outcome::Failed: return false;
        case Outcome::Refused:
            // The audit row carries the code as typed, even when it names no operator; if the row
            // can't be written, the sign-in is given up.
            if (!record(parent, {.action = kLoginFailed, .note = prompt.toStdString(), .by = typed})) return false;
        }
    }
}

bool signInAs(QWidget* parent, const QString& prompt) {
    Operator op;
    if (!askUntilSignedIn(parent, QStringLiteral("登录"), prompt, false, op)) return false;
    // The session changes only after the login row is written.
    if (!record(parent, {.action = kLogin, .by = op.gh})) return false;
    session().signIn(op);
    return true;
}

}  // namespace

int delayAfterFailures(int failures) {
    if (failures <= 0) return 0;
    // Doubles from 1000 ms, with the shift capped at 5: failures 1 gives 1000, 3 gives 4000, 5
    // gives 16000, and 6 or more give 32000, which the outer cap cuts to 30000.
    return std::min(30000, 1000 << std::min(failures - 1, 5));
}

void setPause(Pause p) { pauseHook() = std::move(p); }

bool readOperators(QWidget* parent) {
    long count = 0;
    if (!inUnit(parent, QStringLiteral("不能读取操作员。"), [&](Transaction& tx) { return countOperators(tx, count); }))
        return false;
    // Only whether any operator exists is kept.
    session().setOperatorsDefined(count > 0);
    return true;
}

bool signInAtStart(QWidget* parent) {
    // Without operators nothing is asked and start-up goes on.
    return !session().operatorsDefined() || signInAs(parent, QStringLiteral("请输入工号和密码。"));
}

bool switchOperator(QWidget* parent) {
    if (!session().operatorsDefined()) return ui::notice(parent, QStringLiteral("尚未设置操作员。")), false;
    return signInAs(parent, QStringLiteral("切换操作员：请输入新操作员的工号和密码。"));
}

bool ownerAuthorises(QWidget* parent, const QString& what) {
    Operator owner;
    const QString prompt = QStringLiteral("店长授权：") + what;
    if (!askUntilSignedIn(parent, QStringLiteral("店长授权"), prompt, true, owner)) return false;
    // Empty when nobody is signed in, so the note then names no clerk.
    const std::string clerk = session().operatorCode();
    return record(parent, {.action = kAuthorised,
                           .note = "为" + clerk + "授权：" + what.toStdString(),
                           .by = owner.gh});
}

}  // namespace vandra::admin
