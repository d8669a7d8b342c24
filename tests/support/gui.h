#pragma once
// Window-test helpers: a dialog service that records message boxes and
// answers file-open dialogs from a queue, and lookups by control name.
#include <QApplication>
#include <QStringList>
#include <QWidget>
#include <deque>

#include "ui/dialogs.h"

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
    bool fileOpen(QWidget*, const QString& title, QString& pathName, QString& fileName, const QString& extension,
                  const QString& filter, const QString& folder) override;

    // Queue the answer of the next file-open dialog: a full path, or "" to cancel.
    void chooseFile(const QString& path) { files.push_back(path); }

    std::vector<Message> messages;
    std::deque<QString> files;
    // What the last file-open dialog was asked.
    QString lastTitle, lastExtension, lastFilter, lastFolder;
};

template <class T>
T* child(QWidget* window, const char* name) {
    return window->findChild<T*>(QString::fromLatin1(name));
}

}  // namespace vandra::test
