#pragma once
// Column widths and window places the operator chose, remembered per window
// in the user's settings (QSettings under the user's configuration folder,
// never the database: another workstation or user has its own screen). A
// remembered width or place is used only when it fits the available area of
// the screen the window is on now; otherwise the window keeps its laid-out
// size and place. Windows remember their place through the grids they hold
// (rememberWindowPlace), so every window with a grid does.
#include <QRect>
#include <QSettings>
#include <QString>
#include <optional>
#include <string>
#include <vector>

class QWidget;

namespace vandra::ui {

// The user's settings of the program: the file VANDRA_SETTINGS_FILE names
// (an INI file; tests point it at a folder of their own), else the user's
// configuration folder.
QSettings userSettings();

// The widths last left in a grid of a window for a definition; empty when
// none. Remembering none (an empty list) forgets them.
std::vector<int> rememberedWidths(const QString& window, const QString& grid, const std::string& definition);
void rememberWidths(const QString& window, const QString& grid, const std::string& definition,
                    const std::vector<int>& widths);

// The place (frame position and client size) a window was last left at; an
// invalid rectangle forgets it.
std::optional<QRect> rememberedPlace(const QString& window);
void rememberPlace(const QString& window, const QRect& place);

// Whether a window of this frame rectangle lies inside the available area of
// the screen `near` is on (the primary screen without one).
bool fitsScreen(const QRect& frame, const QWidget* near);

// From now on `window` (a top-level widget) is put back where it was left
// when it is first shown (or at once, when showing already), if that place
// fits the screen, and remembers its
// place when it closes or hides (forgetting it when the window stands where
// it put itself). Once per window, however often called.
void rememberWindowPlace(QWidget* window);

}  // namespace vandra::ui
