#pragma once
// The grid control: a DataView shown in a table with header labels, display
// formats, edit styles, the totals line fixed at its foot and frozen left
// columns for split horizontal scrolling. Windows use it as their `dw_1` and
// call the data view operations on it directly.
#include <QWidget>

#include "engine/dataview.h"

class QTableView;

namespace vandra::ui {

class DataWindow : public QWidget, public engine::DataView {
    Q_OBJECT
public:
    DataWindow(QWidget* parent, const QString& name, const std::string& definitionName);
    ~DataWindow() override;

    // The table showing the rows (for tests and for focus handling).
    QTableView* table() const;
    // The totals line under the rows.
    QWidget* totalsLine() const;
    // Number of display columns kept in view on the left while scrolling sideways.
    void setFrozenColumns(int count);

    struct Parts;

private:
    void layOut();
    void applyDefinition();

    std::unique_ptr<Parts> p;
};

}  // namespace vandra::ui
