#pragma once
// Message boxes and the file-open and file-save dialogs go through one
// replaceable service, so that tests can answer them.
#include <QString>
#include <QStringList>

class QWidget;

namespace vandra::ui {

class Dialogs {
public:
    virtual ~Dialogs() = default;
    // A modal box with an OK button only.
    virtual void messageBox(QWidget* parent, const QString& title, const QString& text) = 0;
    // The same with a details part the operator may open (the driver's own
    // words, kept out of the message itself); by default the message alone.
    virtual void messageBox(QWidget* parent, const QString& title, const QString& text, const QString& details);
    // A modal question with 是 and 否, 否 the default; true for 是.
    virtual bool question(QWidget* parent, const QString& title, const QString& text) = 0;
    enum class Choice { Yes, No, Cancel };
    // A modal question with 是, 否 and 取消, 否 the default; Esc or closing
    // the box answers 取消.
    virtual Choice choice(QWidget* parent, const QString& title, const QString& text);
    // Fills the full path and the bare file name on a choice; false when cancelled.
    // filter is "description,pattern"; the dialog opens in `folder`.
    virtual bool fileOpen(QWidget* parent, const QString& title, QString& pathName, QString& fileName,
                          const QString& extension, const QString& filter, const QString& folder) = 0;
    // A save dialog opening on `suggestedPath` (folder and file name), with
    // name filters such as "Excel 工作簿 (*.xlsx)"; fills the chosen full path
    // (with the chosen filter's extension when typed without one); false when
    // cancelled. Replacing an existing file is confirmed in the dialog.
    virtual bool fileSave(QWidget* parent, const QString& title, QString& pathName, const QString& suggestedPath,
                          const QStringList& filters);
    // A modal dialog asking for a staff number (工号) and a password (密码,
    // not shown as typed) under `prompt`; fills both on 确定, false when
    // cancelled. `code`, when given, is filled in already.
    virtual bool credentials(QWidget* parent, const QString& title, const QString& prompt, QString& code,
                             QString& password);
};

Dialogs& dialogs();

// The file dialog's filter for "description,pattern": the description with
// the pattern in parentheses, once ("接收的文件类型是(*.txt),*.txt" stays
// "接收的文件类型是(*.txt)").
QString nameFilter(const QString& filter);
// Replaces the service (nullptr restores the real dialogs).
void setDialogs(Dialogs* service);

inline void messagebox(QWidget* parent, const QString& title, const QString& text) {
    dialogs().messageBox(parent, title, text);
}

// The title of every notice and question the program shows.
QString noticeTitle();
// A notice to the operator; `details`, when given, goes into the box's details part.
void notice(QWidget* parent, const QString& text, const QString& details = {});
// A question under the notice title, 否 the default.
bool ask(QWidget* parent, const QString& text);
// The same with 取消 beside 是 and 否 (Esc cancels).
Dialogs::Choice askOrCancel(QWidget* parent, const QString& text);

// Asks before unsaved work is dropped: "有N行修改尚未存盘，放弃这些修改吗？".
// True at once when nothing is unsaved.
bool mayDropUnsaved(QWidget* parent, long unsavedRows);

}  // namespace vandra::ui
