/*
 * Converts window units to pixels and back, scaled by the primary screen's logical dpi over 96.
 */
#include "runtime/ui/units.h"

#include <QGuiApplication>
#include <QScreen>
#include <cmath>

namespace vandra::ui {

double dpiScale() {
    if (!qGuiApp || !QGuiApplication::primaryScreen()) return 1.0;
    return QGuiApplication::primaryScreen()->logicalDotsPerInch() / 96.0;
}

// At 96 dpi, 64 units across round to 14 pixels; the reverse truncates, so 15 pixels give 68
// units.
int unitsToPixelsX(int units) { return int(std::lround(units * 7.0 / 32.0 * dpiScale())); }
int unitsToPixelsY(int units) { return int(std::lround(units / 4.0 * dpiScale())); }
int pixelsToUnitsX(int pixels) { return int(pixels * 32.0 / 7.0 / dpiScale()); }
int pixelsToUnitsY(int pixels) { return int(pixels * 4.0 / dpiScale()); }

}  // namespace vandra::ui
