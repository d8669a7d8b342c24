#pragma once
// The base of every window the program adds beside the two steps (stock
// search, code tables, tags, stock-take, …). It places labelled fields,
// lists, date fields, buttons, a grid and the status line in window units
// with the fonts and colours of the other work windows, shows notices, and
// runs database work through runClaimed (claimed_work.h). A window built on
// it only arranges its controls, named by what they do, and reacts to them.
#include <QLineEdit>
#include <QPushButton>
#include <functional>
#include <string>

#include "runtime/ui/claimed_work.h"
#include "runtime/ui/controls.h"
#include "runtime/ui/window.h"
#include "runtime/values/datetime.h"

namespace vandra::ui {

class DataGrid;

class WorkWindow : public Window {
    Q_OBJECT
public:
    // The last status shown (without the operator line).
    QString statusText() const;
    // The operator signed in ("操作员：张三（店长）", empty for none), shown at
    // the start of every work window's status line.
    static void setOperatorLine(const QString& line);

protected:
    // Opens centred on the window it was opened from; Tab goes through the
    // controls in reading order, down to the grid.
    WorkWindow(const QString& name, const QString& title, int width, int height);
    void arrange() override { orderTabsByReading(); }

    // A text in the window's font; a label that starts empty (a result or
    // status line) follows its text as its accessible name.
    StaticText* label(const QString& name, const QString& text, int x, int y, int w, int h = 64,
                      long color = kWindowText);
    SingleLineEdit* field(const QString& name, int x, int y, int w, int h = 80);
    DropDownListBox* list(const QString& name, int x, int y, int w, const QStringList& entries);
    // A date field of the given picker class, in the window's font.
    template <class Picker>
    Picker* dateField(const QString& name, int x, int y, int w, int h = 88) {
        auto* p = add<Picker>(x, y, w, h, name);
        p->setFont(makeFont({}));
        return p;
    }
    CheckBox* checkBox(const QString& name, const QString& text, int x, int y, int w, int h = 80);
    // A button whose click runs `clicked` of the window.
    template <class W>
    CommandButton* command(const QString& name, const QString& text, int x, int y, int w, int h,
                           void (W::*clicked)()) {
        auto* b = button(name, text, x, y, w, h);
        connect(b, &QPushButton::clicked, this, [this, clicked] { (static_cast<W*>(this)->*clicked)(); });
        return b;
    }
    // Enter in the field runs `entered` of the window (a scanner ends its
    // number with Enter; a search field searches).
    template <class W>
    void onEnter(SingleLineEdit* field, void (W::*entered)()) {
        connect(field, &QLineEdit::returnPressed, this, [this, entered] { (static_cast<W*>(this)->*entered)(); });
    }
    // The same for a control that does not take Enter itself (a date
    // picker): Enter anywhere in it runs `entered`.
    template <class W>
    void onEnterIn(QWidget* control, void (W::*entered)()) {
        enterIn(control, [this, entered] { (static_cast<W*>(this)->*entered)(); });
    }
    DataGrid* gridAt(const QString& name, const std::string& definition, int x, int y, int w, int h);
    // The status line at x, y (its text starts empty).
    void statusLine(int x, int y, int w);

    // The date typed into `field` at the time of day `at`; an empty field is
    // no date (null) unless `required`. False, the operator told, when the
    // text is not a date.
    bool readDate(const SingleLineEdit* field, const Time& at, NDateTime& out, bool required = false);

    void notice(const QString& text, const QString& details = {});
    void showStatus(const QString& text);
    // Database work under a claim of the shared connection (see claimed_work.h);
    // the reconnect notice goes to the status line.
    bool runClaimed(const std::string& what, const ClaimedWork& work);

private:
    void showStatusLine();
    void enterIn(QWidget* control, std::function<void()> entered);

    StaticText* status_ = nullptr;
    QString statusText_;
};

}  // namespace vandra::ui
