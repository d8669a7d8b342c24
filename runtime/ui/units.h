#pragma once
// Window units: positions and sizes of windows and controls are given in
// resolution-independent units. At 96 dpi, 32 units are 7 pixels across and
// 4 units are one pixel down; other densities scale by the logical dpi.
namespace vandra::ui {

int unitsToPixelsX(int units);
int unitsToPixelsY(int units);
int pixelsToUnitsX(int pixels);
int pixelsToUnitsY(int pixels);

// The screen's logical dpi divided by 96 (1.0 without a screen).
double dpiScale();

}  // namespace vandra::ui
