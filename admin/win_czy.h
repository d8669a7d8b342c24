#pragma once
// 操作员: the owner defines operators (工号, 姓名, 角色 店长 or 店员, 在用 or
// 停用) and resets their passwords. An operator is never deleted, since the
// audit names them; one who leaves is disabled. The first operator is an
// owner, created with a password typed twice, and is signed in at once; the
// last active owner can be neither disabled nor made a clerk, so the shop
// can always manage its operators. Every action checks the right to manage
// operators where it runs.
#include "admin/session.h"
#include "runtime/ui/work_window.h"

namespace vandra {

class win_czy : public ui::WorkWindow {
    Q_OBJECT
public:
    win_czy();
    ui::DataGrid* grid() const { return operatorGrid; }

protected:
    void open() override;

private:
    void create();
    void onAdd();
    void onChange();
    void onResetPassword();
    void onClose();
    void onRowChosen();

    bool mayManage();
    // The fields as an operator; false (operator told) when one is missing.
    bool readOperator(admin::Operator& op);
    // The password typed twice; false (operator told) when empty or different.
    bool readNewPassword(std::string& password);
    void clearPasswords();
    bool refresh();
    // One change and its audit row in one unit of work; `refusal`, when the
    // work sets it, says in the operator's words why nothing was changed.
    using StoreWork = std::function<DbStatus(Transaction&, std::string& refusal)>;
    bool store(const std::string& what, const StoreWork& work);

    ui::SingleLineEdit *codeField = nullptr, *nameField = nullptr, *passwordField = nullptr, *repeatField = nullptr;
    ui::DropDownListBox *roleList = nullptr, *stateList = nullptr;
    ui::CommandButton *addButton = nullptr, *changeButton = nullptr, *resetButton = nullptr, *closeButton = nullptr;
    ui::DataGrid* operatorGrid = nullptr;
};

}  // namespace vandra
