/*
 * Moves a window so it is centered on the primary screen, in window units, using 800×600 pixels
 * when no screen is known.
 */
#include "app/f_window_center.h"

#include <QGuiApplication>
#include <QScreen>
#include <cstdint>

#include "runtime/ui/units.h"

namespace vandra {

int centeredOffset(int screenUnits, int windowUnits) {
    const int difference = screenUnits - windowUnits;
    return static_cast<int>(difference / 2.0);  // truncation toward zero: 7 -> 3, -7 -> -3
}

void f_window_center(ui::Window& of_window) {
    const QScreen* screen = QGuiApplication::primaryScreen();
    const QSize ge_environment = screen ? screen->size() : QSize(800, 600);
    of_window.setredraw(false);
    const int16_t li_scrwidth = static_cast<int16_t>(ui::pixelsToUnitsX(ge_environment.width()));
    const int16_t li_scrheight = static_cast<int16_t>(ui::pixelsToUnitsY(ge_environment.height()));
    // Example: a screen 1000 units wide and a window 600 wide give an x offset of 200; a wider
    // window gets a negative offset.
    of_window.moveUnits(centeredOffset(li_scrwidth, of_window.unitWidth()),
                        centeredOffset(li_scrheight, of_window.unitHeight()));
    of_window.setredraw(true);
}

}  // namespace vandra
