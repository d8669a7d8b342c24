#pragma once
// What every window expects of the application before the first one opens:
// Simplified Chinese for dates, numbers and the standard dialogs, and the
// faces the windows ask for mapped to faces this system has.
#include <QStringList>

namespace vandra::ui {

// Call once, after the QApplication exists and before any window or dialog opens.
void prepareScreen();

// The face the program's own dialogs and controls without a font of their
// own are drawn with, like the system's default dialog font elsewhere.
inline constexpr const char* kDialogFace = "MS Shell Dlg 2";
inline constexpr int kDialogPoints = 9;

// The installed faces a face the windows ask for is drawn with, in order: the
// first for Latin text, the next for what it lacks (Chinese). Empty for a face
// that is not mapped.
QStringList facesFor(const QString& asked);

}  // namespace vandra::ui
