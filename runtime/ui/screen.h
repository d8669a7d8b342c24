#pragma once
// What every window expects of the application before the first one opens:
// Simplified Chinese for dates, numbers and the standard dialogs.
namespace vandra::ui {

// Call once, after the QApplication exists and before any window or dialog opens.
void prepareScreen();

}  // namespace vandra::ui
