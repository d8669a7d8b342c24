#pragma once
// Window-test helpers: a dialog service that records message boxes and
// answers file-open dialogs from a queue, and lookups by control name.
#include <QApplication>
#include <QStringList>
#include <QWidget>
#include <deque>

#include "runtime/ui/dialogs.h"

namespace vandra::test {

struct Message {
    QString title, text;
};

class ScriptedDialogs : public ui::Dialogs {
public:
    ScriptedDialogs() { ui::setDialogs(this); }
    ~ScriptedDialogs() override { ui::setDialogs(nullptr); }

    void messageBox(QWidget*, const QString& title, const QString& text) override {
        messages.push_back({title, text});
    }
    // The details part is recorded apart from the message, as the operator sees it.
    void messageBox(QWidget*, const QString& title, const QString& text, const QString& details) override {
        messages.push_back({title, text});
        this->details.push_back(details);
    }
    // Answers from `answers` in turn, 是 when none is queued, and records the question.
    bool question(QWidget*, const QString& title, const QString& text) override {
        questions.push_back({title, text});
        if (answers.empty()) return true;
        const bool yes = answers.front();
        answers.pop_front();
        return yes;
    }
    // Answers from `choices` in turn, 是 when none is queued, and records the question.
    Choice choice(QWidget*, const QString& title, const QString& text) override {
        questions.push_back({title, text});
        if (choices.empty()) return Choice::Yes;
        const Choice c = choices.front();
        choices.pop_front();
        return c;
    }
    bool fileOpen(QWidget*, const QString& title, QString& pathName, QString& fileName, const QString& extension,
                  const QString& filter, const QString& folder) override;

    // Answers from `savePaths` in turn (cancelled when none is queued or ""), and records what was offered.
    bool fileSave(QWidget*, const QString& title, QString& pathName, const QString& suggestedPath,
                  const QStringList& filters) override;

    // Answers from `logins` in turn (cancelled when none is queued), and records the prompt.
    bool credentials(QWidget*, const QString& title, const QString& prompt, QString& code, QString& password) override {
        loginPrompts.push_back({title, prompt});
        if (logins.empty()) return false;
        code = logins.front().first;
        password = logins.front().second;
        logins.pop_front();
        return true;
    }
    // Queue the staff number and password of the next credentials dialog.
    void typeLogin(const QString& code, const QString& password) { logins.push_back({code, password}); }

    // Queue the answer of the next file-open dialog: a full path, or "" to cancel.
    void chooseFile(const QString& path) { files.push_back(path); }
    // Queue the answer of the next save dialog: a full path, or "" to cancel.
    void chooseSavePath(const QString& path) { savePaths.push_back(path); }

    std::vector<Message> messages;
    std::vector<QString> details;  // of the messages that had a details part
    std::vector<Message> questions;
    std::deque<bool> answers;
    std::deque<Choice> choices;
    std::deque<QString> files;
    std::deque<QString> savePaths;
    std::deque<std::pair<QString, QString>> logins;
    std::vector<Message> loginPrompts;
    // What the last save dialog offered.
    QString lastSuggestedPath;
    QStringList lastSaveFilters;
    // What the last file-open dialog was asked.
    QString lastTitle, lastExtension, lastFilter, lastFolder;
};

template <class T>
T* child(QWidget* window, const char* name) {
    return window->findChild<T*>(QString::fromLatin1(name));
}

// Presses a window's button by its control name.
void click(QWidget* window, const char* name);

// Sets one end of a window's date range, the picker `picker` ("fromDate",
// "toDate"): to `day` (yyyy-mm-dd) with its box `<picker>Bounded` ticked,
// or with the box cleared when `day` is empty.
void setDateBound(QWidget* window, const char* picker, const QString& day);

}  // namespace vandra::test
