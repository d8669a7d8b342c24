/*
 * Builds the operator management window: fields for code, name, role and state, a password typed
 * twice, buttons to add, change or reset a password, and a grid of operators whose chosen row
 * fills the fields. Each write first checks the ManageOperators right and validates the fields. It
 * then runs through store(), which does the change and its audit row in one claimed unit and
 * commits only when there was neither a refusal nor an error. Adding the first operator requires
 * an active owner, who is then signed in.
 */
#include "admin/win_czy.h"

#include <QItemSelectionModel>
#include <QTableView>
#include <QTime>

#include "admin/audit.h"
#include "admin/operator_store.h"
#include "admin/password.h"
#include "admin/rights.h"
#include "model/definitions.h"
#include "runtime/db/unit_of_work.h"
#include "runtime/ui/data_grid.h"
#include "runtime/values/value.h"

namespace vandra {

using W = win_czy;

namespace {
// The two state texts; a chosen row maps a non-zero ty to the second, and readOperator treats only
// that second text as disabled.
const QString kActive = QStringLiteral("在用"), kDisabled = QStringLiteral("停用");
// Minimum password length, counted in QString characters.
constexpr int kShortestPassword = 4;
}  // namespace

win_czy::win_czy() : WorkWindow(QStringLiteral("win_czy"), QStringLiteral("操作员"), 2900, 1900) { create(); }

void win_czy::create() {
    label(QStringLiteral("codeLabel"), QStringLiteral("工号："), 40, 52, 200);
    codeField = field(QStringLiteral("codeField"), 250, 40, 400);
    label(QStringLiteral("nameLabel"), QStringLiteral("姓名："), 700, 52, 200);
    nameField = field(QStringLiteral("nameField"), 910, 40, 500);
    label(QStringLiteral("roleLabel"), QStringLiteral("角色："), 1460, 52, 200);
    roleList = list(QStringLiteral("roleList"), 1670, 40, 400,
                    {QString::fromStdString(admin::roleName(admin::Role::Owner)),
                     QString::fromStdString(admin::roleName(admin::Role::Clerk))});
    label(QStringLiteral("stateLabel"), QStringLiteral("状态："), 2120, 52, 200);
    stateList = list(QStringLiteral("stateList"), 2330, 40, 400, {kActive, kDisabled});
    label(QStringLiteral("passwordLabel"), QStringLiteral("密码："), 40, 162, 200);
    passwordField = field(QStringLiteral("passwordField"), 250, 150, 400);
    label(QStringLiteral("repeatLabel"), QStringLiteral("再次输入："), 700, 162, 300);
    repeatField = field(QStringLiteral("repeatField"), 1010, 150, 400);
    // Both password fields hide what is typed.
    for (auto* f : {passwordField, repeatField}) f->setEchoMode(QLineEdit::Password);
    addButton = command(QStringLiteral("addButton"), QStringLiteral("新  增"), 40, 280, 360, 100, &W::onAdd);
    changeButton = command(QStringLiteral("changeButton"), QStringLiteral("修  改"), 440, 280, 360, 100, &W::onChange);
    resetButton =
        command(QStringLiteral("resetButton"), QStringLiteral("重设密码"), 840, 280, 360, 100, &W::onResetPassword);
    closeButton = command(QStringLiteral("closeButton"), QStringLiteral("返  回"), 1240, 280, 360, 100, &W::onClose);
    statusLine(40, 420, 2820);
    operatorGrid = gridAt(QStringLiteral("operatorGrid"), model::kOperatorsDefinition, 20, 520, 2860, 1360);
    // Moving the current row fills the fields through onRowChosen.
    connect(operatorGrid->table()->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this] { onRowChosen(); });
}

void win_czy::open() {
    if (!admin::session().operatorsDefined()) {
        // With no operators yet, the role list starts on the owner entry, because the first
        // operator must be an owner.
        roleList->setCurrentIndex(0);
        showStatus(QStringLiteral("尚未设置操作员：第一个操作员须为店长，设置后启动时须登录。"));
    }
    refresh();
}

void win_czy::onClose() { close(); }

// A row chosen in the list fills the fields, ready to change.
void win_czy::onRowChosen() {
    const long row = operatorGrid->rowOf(operatorGrid->table()->currentIndex());
    // Data rows from rowOf start at 1; anything lower means no data row is current, and the fields
    // are left alone.
    if (row < 1) return;
    const auto& v = operatorGrid->view();
    codeField->setText(QString::fromStdString(v.getitemstring(row, "gh").value_or("")));
    nameField->setText(QString::fromStdString(v.getitemstring(row, "xm").value_or("")));
    roleList->setCurrentIndex(roleList->findText(QString::fromStdString(v.getitemstring(row, "js").value_or(""))));
    const NDecimal off = v.getitemdecimal(row, "ty");
    // A null or zero ty counts as active.
    stateList->setCurrentIndex(off && !off->isZero() ? 1 : 0);
}

bool win_czy::mayManage() { return admin::allowed(this, admin::Right::ManageOperators, QStringLiteral("管理操作员")); }

bool win_czy::readOperator(admin::Operator& op) {
    op.gh = codeField->text().trimmed().toStdString();
    op.xm = nameField->text().trimmed().toStdString();
    const auto role = admin::roleNamed(roleList->text().toStdString());
    if (op.gh.empty() || op.xm.empty() || !role) return notice(QStringLiteral("请填写工号、姓名并选择角色。")), false;
    // The limits are in gbkWidth units: 10 for the code and 20 for the name.
    if (gbkWidth(op.gh) > 10 || gbkWidth(op.xm) > 20)
        return notice(QStringLiteral("工号最长10个字符，姓名最长10个汉字。")), false;
    op.role = *role;
    op.disabled = stateList->text() == kDisabled;
    return true;
}

bool win_czy::readNewPassword(std::string& password) {
    const QString typed = passwordField->text();
    // A mismatch clears both fields; a password that is too short leaves them as typed.
    if (typed != repeatField->text()) return clearPasswords(), notice(QStringLiteral("两次输入的密码不一致。")), false;
    if (typed.size() < kShortestPassword) return notice(QStringLiteral("密码至少4个字符。")), false;
    password = typed.toStdString();
    return true;
}

void win_czy::clearPasswords() {
    passwordField->clear();
    repeatField->clear();
}

bool win_czy::refresh() {
    return runClaimed("读取操作员", [this](ConnectionClaim& claim, ui::Failure& failure) {
        UnitOfWork unit(claim);
        operatorGrid->settransobject(sqlca());
        if (operatorGrid->retrieve() < 0) return failure = ui::Failure::of(operatorGrid->view()), false;
        unit.commit();
        return true;
    });
}

// One change and its audit row in one unit of work.
bool win_czy::store(const std::string& what, const StoreWork& work) {
    const bool done = runClaimed("存盘", [&](ConnectionClaim& claim, ui::Failure& failure) {
        UnitOfWork unit(claim);
        std::string refusal;
        DbStatus s = work(unit.transaction(), refusal);
        // Commits only when the work succeeded and set no refusal.
        if (s.ok() && refusal.empty()) s = unit.commit();
        // A refusal is shown as written and takes priority over a database error.
        if (!refusal.empty()) failure.why = QString::fromStdString(refusal);
        else if (!s.ok()) failure = ui::Failure::of(QString::fromStdString(what) + QStringLiteral("失败。"), s.error());
        return s.ok() && refusal.empty();
    });
    if (done) showStatus(QString::fromStdString(what) + QStringLiteral("完成，") +
                         QTime::currentTime().toString(QStringLiteral("HH:mm:ss")));
    return done;
}

void win_czy::onAdd() {
    if (!mayManage()) return;
    admin::Operator op;
    std::string password;
    if (!readOperator(op) || !readNewPassword(password)) return;
    // first is read before storing: while no operators exist, the new one must be an active owner.
    const bool first = !admin::session().operatorsDefined();
    if (first && (op.role != admin::Role::Owner || op.disabled))
        return notice(QStringLiteral("第一个操作员必须是在用的店长。"));
    const auto hash = admin::hashPassword(password);
    // The password fields are cleared as soon as hashing has run, so they are empty even when the
    // hash failed.
    clearPasswords();
    if (!hash) return notice(QStringLiteral("内存不足，无法设置密码。"));
    const bool added = store("新增操作员", [&](Transaction& tx, std::string& refusal) {
        bool exists = false;
        admin::Operator same;
        std::string ignored;
        // The duplicate check runs in the same unit of work as the insert.
        DbStatus s = admin::findOperator(tx, op.gh, same, ignored, exists);
        // Returns the ok status together with a refusal, so store neither commits nor reports a
        // database error.
        if (s.ok() && exists) return refusal = "工号" + op.gh + "已经存在。", s;
        if (s.ok()) s = admin::addOperator(tx, op, *hash);
        return s.ok() ? admin::audit(tx, {.action = admin::kOperatorChange, .table = "czy", .key = op.gh,
                                          .note = "新增" + admin::roleName(op.role) + op.xm})
                      : s;
    });
    if (!added) return;
    // The first owner works on signed in: from the next start everyone signs in.
    if (first) admin::session().signIn(op);
    refresh();
}

void win_czy::onChange() {
    if (!mayManage()) return;
    admin::Operator op;
    if (!readOperator(op)) return;
    // stillOwner describes the operator as it will be after the change.
    const bool stillOwner = op.role == admin::Role::Owner && !op.disabled;
    const bool changed = store("修改操作员", [&](Transaction& tx, std::string& refusal) {
        admin::Operator before;
        std::string ignored;
        bool found = false;
        long owners = 0;
        DbStatus s = admin::findOperator(tx, op.gh, before, ignored, found);
        if (s.ok() && !found) return refusal = "没有工号" + op.gh + "。", s;
        if (s.ok()) s = admin::countActiveOwners(tx, owners);
        const bool wasOwner = before.role == admin::Role::Owner && !before.disabled;
        // Keeps at least one active owner: the change is refused when this operator was an active
        // owner, won't be one afterwards, and the active owners counted before the update number 1
        // or fewer.
        if (s.ok() && wasOwner && !stillOwner && owners <= 1)
            return refusal = "至少要保留一个在用的店长。", s;
        if (s.ok()) s = admin::updateOperator(tx, op);
        // The audit row records the role names and ty as "1" or "0", before and after the change.
        return s.ok() ? admin::audit(tx, {.action = admin::kOperatorChange, .table = "czy", .key = op.gh,
                                          .changes = {{"js", admin::roleName(before.role), admin::roleName(op.role)},
                                                      {"ty", before.disabled ? "1" : "0", op.disabled ? "1" : "0"}},
                                          .note = "修改" + op.xm})
                      : s;
    });
    if (changed) refresh();
}

void win_czy::onResetPassword() {
    if (!mayManage()) return;
    // Works on the typed code, whether it was typed by hand or filled in from the grid.
    const std::string gh = codeField->text().trimmed().toStdString();
    if (gh.empty()) return notice(QStringLiteral("请先填写工号或在列表中选择操作员。"));
    std::string password;
    if (!readNewPassword(password)) return;
    const auto hash = admin::hashPassword(password);
    clearPasswords();
    if (!hash) return notice(QStringLiteral("内存不足，无法设置密码。"));
    // The result is not used here; store has already shown the status or the failure.
    store("重设密码", [&](Transaction& tx, std::string& refusal) {
        admin::Operator op;
        std::string ignored;
        bool found = false;
        DbStatus s = admin::findOperator(tx, gh, op, ignored, found);
        if (s.ok() && !found) return refusal = "没有工号" + gh + "。", s;
        if (s.ok()) s = admin::setPasswordHash(tx, gh, *hash);
        return s.ok() ? admin::audit(tx, {.action = admin::kOperatorChange, .table = "czy", .key = gh,
                                          .note = "重设密码"})
                      : s;
    });
}

}  // namespace vandra
