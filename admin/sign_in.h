#pragma once
// Signing in. With no operator defined nobody is asked (the program works as
// it always has). Once one exists, start-up asks 工号 and 密码 after
// connecting, and 切换操作员 asks again without restarting. Each failed try
// is written to the audit (登录失败, with the number typed) and makes the
// next try wait longer (1, 2, 4 … seconds, at most 30), so passwords cannot
// be guessed quickly at the counter; a success is written as 登录.
//
// An owner can also vouch for one action of a clerk (店长授权): the owner
// types 工号 and 密码 at this workstation, and the authorisation is written
// to the audit as 授权, naming the owner, the clerk and the action.
#include <QString>
#include <functional>

class QWidget;

namespace vandra::admin {

// The wait before try `failures` + 1, in milliseconds.
int delayAfterFailures(int failures);
// How waiting is done (tests make it instant and record it); null restores sleeping.
using Pause = std::function<void(int milliseconds)>;
void setPause(Pause pause);

// At start-up, once connected: reads whether operators exist; false when the
// database cannot be read (told).
bool readOperators(QWidget* parent);
// Then, when they do, asks until one signs in; false when the operator cancels.
bool signInAtStart(QWidget* parent);
// 切换操作员: asks for another operator; a cancel keeps the one signed in.
bool switchOperator(QWidget* parent);
// 店长授权 for `what`: true when an active owner's password was given.
bool ownerAuthorises(QWidget* parent, const QString& what);

}  // namespace vandra::admin
