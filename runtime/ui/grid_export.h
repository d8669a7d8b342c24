#pragma once
// Exporting a grid: what it shows goes to an Excel workbook (.xlsx) or a CSV
// file, chosen in a save dialog (through the dialogs service, so tests can
// answer it) that opens in the folder last exported to, remembered in the
// user's settings. A failed write is told in Chinese and leaves no file under
// the chosen name; a long export shows its progress and may be cancelled
// (nothing is written then). Every grid offers this on its context menu
// ("导出…"); a window may also call exportGrid itself.
#include <QString>

class QWidget;

namespace vandra::ui {

class DataGrid;

// Asks for a file and writes the grid to it. `suggestedName` is the file
// name offered (without folder; ".xlsx" added when it has no extension).
// True when a file was written (acknowledged in the window's status line
// "st_status" where it has one); false when cancelled or failed (the
// operator has been told why).
bool exportGrid(QWidget* parent, const DataGrid& grid, const QString& suggestedName);

// The folder the save dialog opens in: the last one exported to, else the home folder.
QString lastExportFolder();

}  // namespace vandra::ui
