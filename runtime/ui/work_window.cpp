/*
 * Builds work-window controls in the shared font and keeps at most one status line per window. Its
 * text is the operator line, shared by all work windows, followed by the window's own status.
 * setOperatorLine stores the shared line and refreshes every open work window; showStatus stores
 * the window's part and refreshes only that window. Enter comes either from a line edit's
 * returnPressed or, for controls that do not take Enter, from an event filter installed on the
 * control.
 */
#include "runtime/ui/work_window.h"

#include <QApplication>
#include <QKeyEvent>

#include "runtime/ui/data_grid.h"
#include "runtime/ui/dialogs.h"
#include "runtime/values/excerpt.h"

namespace vandra::ui {
namespace {
constexpr int kListHeight = 80;  // a drop-down list's height when closed, in window units

// One string for the whole program, made on first use, so every work window reads the same
// operator line.
QString& operatorLine() {
    static QString line;
    return line;
}

// Catches Enter that a control's parts leave unhandled on its way up to the
// window (a date editor ignores it), so it acts as Enter in an entry field.
class EnterCatcher : public QObject {
public:
    EnterCatcher(QObject* parent, std::function<void()> entered) : QObject(parent), entered_(std::move(entered)) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::KeyPress) return QObject::eventFilter(watched, event);
        const auto* key = static_cast<QKeyEvent*>(event);
        // Only a bare Enter or keypad Enter counts; Shift+Enter or any other key passes on
        // unhandled.
        if ((key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter) || (key->modifiers() & ~Qt::KeypadModifier))
            return false;
        entered_();
        // Returning true consumes the Enter so it does not also reach the window.
        return true;
    }

private:
    std::function<void()> entered_;
};
}  // namespace

void WorkWindow::setOperatorLine(const QString& line) {
    operatorLine() = line;
    // Windows without a status line ignore the refresh, since showStatusLine returns at once.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* work = qobject_cast<WorkWindow*>(w)) work->showStatusLine();
}

WorkWindow::WorkWindow(const QString& name, const QString& title, int width, int height) : Window(name) {
    setup(title, width, height);
    setCentredOnOpener(true);
}

StaticText* WorkWindow::label(const QString& name, const QString& text, int x, int y, int w, int h, long color) {
    auto* t = add<StaticText>(x, y, w, h, name, text);
    t->setFont(makeFont({}));
    t->setColors(color, kButtonFace);
    return t;
}

SingleLineEdit* WorkWindow::field(const QString& name, int x, int y, int w, int h) {
    auto* e = add<SingleLineEdit>(x, y, w, h, name);
    e->setFont(makeFont({}));
    return e;
}

DropDownListBox* WorkWindow::list(const QString& name, int x, int y, int w, const QStringList& entries) {
    auto* l = add<DropDownListBox>(x, y, w, kListHeight, name);
    l->setFont(makeFont({}));
    for (const QString& e : entries) l->additem(e);
    return l;
}

CheckBox* WorkWindow::checkBox(const QString& name, const QString& text, int x, int y, int w, int h) {
    auto* b = add<CheckBox>(x, y, w, h, name, text);
    b->setFont(makeFont({}));
    return b;
}

void WorkWindow::enterIn(QWidget* control, std::function<void()> entered) {
    control->installEventFilter(new EnterCatcher(control, std::move(entered)));
}

DataGrid* WorkWindow::gridAt(const QString& name, const std::string& definition, int x, int y, int w, int h) {
    return add<DataGrid>(x, y, w, h, name, definition);
}

void WorkWindow::statusLine(int x, int y, int w) {
    status_ = label(QStringLiteral("statusLine"), QString(), x, y, w, 64, kTeal);
    showStatusLine();
}

void WorkWindow::showStatusLine() {
    if (!status_) return;
    const QString& who = operatorLine();
    // The operator line comes first, then the status, joined by a separator; either shows alone
    // when the other is empty.
    status_->setText(who.isEmpty() ? statusText_ : statusText_.isEmpty() ? who : who + QStringLiteral("　") + statusText_);
}

bool WorkWindow::readDate(const SingleLineEdit* field, const Time& at, NDateTime& out, bool required) {
    const QString text = field->text().trimmed();
    // An empty optional field clears `out` and counts as read.
    if (text.isEmpty() && !required) return out.reset(), true;
    // textToDate refuses text holding a time, so "2024-03-07 10:00" falls through to the notice.
    if (const NDate day = textToDate(text.toStdString())) return out = dateTimeOf(day, at), true;
    notice(QStringLiteral("请输入有效的日期（如2024-03-07）：") + QString::fromStdString(excerpt(text.toStdString())));
    return false;
}

void WorkWindow::notice(const QString& text, const QString& details) { ui::notice(this, text, details); }

void WorkWindow::showStatus(const QString& text) {
    // statusText_ is left unchanged too, so statusText() stays empty in such a window.
    if (!status_) return;  // a window without a status line shows its results elsewhere
    statusText_ = text;
    showStatusLine();
}

QString WorkWindow::statusText() const { return statusText_; }

bool WorkWindow::runClaimed(const std::string& what, const ClaimedWork& work) {
    return ui::runClaimed(this, what, work, [this](const QString& text) { showStatus(text); });
}

}  // namespace vandra::ui
