#pragma once
// What the diamond and gemstone reception windows share: three buttons and a
// grid, the import of a certificate file into the grid and the save of every
// grid row into the item tables. Each window places its own controls and
// reads its own rows; the events are its own short methods.
#include "reception/reception_record.h"
#include "runtime/ui/data_grid.h"
#include "runtime/ui/window.h"

class QCloseEvent;

namespace vandra::reception {

class ReceptionWindow : public ui::Window {
    Q_OBJECT
public:
    ui::CommandButton* cb_3 = nullptr;
    ui::CommandButton* cb_2 = nullptr;
    ui::CommandButton* cb_1 = nullptr;
    ui::DataGrid* dw_1 = nullptr;

protected:
    explicit ReceptionWindow(const QString& name);

    // Arial 10 point, weight 400.
    static ui::FontSpec buttonFont();
    // Connects the buttons to their clicked events and sets the tab order.
    void wireEvents();

    // Asks for a certificate file and appends its records to the grid; a file
    // that cannot be imported adds nothing and its reason is shown.
    void receiveFile();
    // Saves every grid row and tells the operator what was stored.
    void saveGrid();

    virtual void cb_1_clicked() = 0;
    virtual void cb_2_clicked() = 0;
    virtual void cb_3_clicked() = 0;
    // The five values the save uses from grid row xhbl.
    virtual ReceptionRecord readRow(long xhbl) const = 0;

    // A window that is saving stays open until the save is over; rows no
    // save has tried yet are not dropped without a question.
    void closeEvent(QCloseEvent* event) override;

private:
    void setSaving(bool on);
    long unsavedRows() const { return dw_1->rowcount() - triedThrough_; }
    bool saving_ = false;
    long triedThrough_ = 0;  // rows 1..n were tried by the last save and reported
};

}  // namespace vandra::reception
