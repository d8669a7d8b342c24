#pragma once
// Who works at this workstation. A shop without operators has none: every
// right is then granted and nobody is asked to sign in, as before operators
// existed. Once the first operator is defined, start-up asks who works, and
// the operator stays signed in until another one takes over (切换操作员).
// Observers are told of every change (the status lines show the operator).
#include <QString>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace vandra::admin {

enum class Role { Owner, Clerk };
// "店长" and "店员", as stored and shown.
const std::string& roleName(Role role);
std::optional<Role> roleNamed(const std::string& name);

struct Operator {
    std::string gh, xm;  // staff number, name
    Role role = Role::Clerk;
    bool disabled = false;
};

class Session {
public:
    bool operatorsDefined() const { return defined_; }
    const std::optional<Operator>& current() const { return current_; }
    bool ownerSignedIn() const { return current_ && current_->role == Role::Owner; }
    // The staff number the audit names: the signed-in operator's, empty without one.
    std::string operatorCode() const { return current_ ? current_->gh : std::string(); }

    void setOperatorsDefined(bool defined);
    void signIn(const Operator& op);
    void signOut();
    // Called after each change; returns nothing to remove (windows live as long as the program).
    void observe(std::function<void()> changed) { observers_.push_back(std::move(changed)); }

private:
    void changed();

    bool defined_ = false;
    std::optional<Operator> current_;
    std::vector<std::function<void()>> observers_;
};

Session& session();
// "操作员：张三（店长）", empty with no operator signed in. Every work
// window's status line shows it (kept up to date on each change).
QString operatorLine();
// This workstation's name in the audit and on sales (its host name, at most 40 characters).
const std::string& workstation();

}  // namespace vandra::admin
