// The dialog that asks who is working: a staff number and a password, in
// the program's font, the password hidden as it is typed.
#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "runtime/ui/dialogs.h"

namespace vandra::ui {

// Builds a modal dialog on the stack. Every field, the form and the buttons are parented to it, so
// all of them go when it returns.
bool Dialogs::credentials(QWidget* parent, const QString& title, const QString& prompt, QString& code,
                          QString& password) {
    QDialog dialog(parent);
    dialog.setObjectName(QStringLiteral("credentialsDialog"));
    dialog.setWindowTitle(title);
    auto* codeField = new QLineEdit(code, &dialog);
    codeField->setObjectName(QStringLiteral("codeField"));
    // No more than ten characters can be entered as the staff number.
    codeField->setMaxLength(10);
    auto* passwordField = new QLineEdit(&dialog);
    passwordField->setObjectName(QStringLiteral("passwordField"));
    passwordField->setEchoMode(QLineEdit::Password);
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("工号："), codeField);
    form->addRow(QStringLiteral("密码："), passwordField);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("确定"));
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("取消"));
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    auto* layout = new QVBoxLayout(&dialog);
    auto* text = new QLabel(prompt, &dialog);
    text->setWordWrap(true);
    layout->addWidget(text);
    layout->addLayout(form);
    layout->addWidget(buttons);
    (code.isEmpty() ? codeField : passwordField)->setFocus();
    // On 取消, on Esc or when the dialog is closed, code and password are left unchanged.
    if (dialog.exec() != QDialog::Accepted) return false;
    // Surrounding spaces are trimmed from the staff number only. The password is returned exactly
    // as typed.
    code = codeField->text().trimmed();
    password = passwordField->text();
    return true;
}

}  // namespace vandra::ui
