/*
 * Gives DataWindow a placeholder body. It takes its object name, holds one empty table, has no
 * totals line and ignores any frozen-column count, while every data view operation comes from its
 * DataView base.
 */
#include "ui/datawindow.h"

#include <QTableView>

namespace vandra::ui {

// Placeholder until the grid is built: an empty table.
struct DataWindow::Parts {
    QTableView* table = nullptr;
};

DataWindow::DataWindow(QWidget* parent, const QString& name, const std::string& definitionName)
    : QWidget(parent), engine::DataView(definitionName), p(std::make_unique<Parts>()) {
    setObjectName(name);
    p->table = new QTableView(this);
}

DataWindow::~DataWindow() = default;
QTableView* DataWindow::table() const { return p->table; }
QWidget* DataWindow::totalsLine() const { return nullptr; }
void DataWindow::setFrozenColumns(int) {}

}  // namespace vandra::ui
