#pragma once
// One price tag drawn onto any paged device (a printer, the print preview, a
// PDF file): the certificate number as a Code 128 barcode with the number in
// text under it on the left; the shop line, the name, the weights and the
// selling price on the right. One tag is one page of the tag's own size, as
// label printers take them.
//
// Barcodes stay decodable: each module is a whole number of device dots, at
// least two dots of a 300 dpi printer wide (0.17 mm); a number whose symbol
// does not fit the barcode's room at that width is reported by fitsTag()
// beforehand, never squeezed. fitsTag() judges at 300 dpi; a coarser device
// whose two-dot module no longer fits gets a note in place of the barcode.
#include <QPageLayout>
#include <QPageSize>
#include <QString>
#include <vector>

#include "stock/tag_barcode.h"
#include "stock/tag_settings.h"

class QPainter;
class QPagedPaintDevice;

namespace vandra::stock {

// What one tag shows, its texts ready to print.
struct TagContent {
    std::string certificate;  // the barcode's text, printable ASCII
    QString name;
    QString weights;          // "金重3.456g 石重0.120"
    QString price;            // "售价¥1280.00"
};

// The narrowest module: two dots of a 300 dpi printer.
inline constexpr double kMinModuleMm = 25.4 * 2 / 300;

// The tag as a page size (width x height in millimetres).
QPageSize tagPageSize(const TagSettings& settings);
// Width in millimetres the barcode may take, its quiet zones included.
double barcodeRoomMm(const TagSettings& settings);
// Whether the symbol, at the narrowest module, fits that room.
bool fitsTag(const Code128& code, const TagSettings& settings);

// Paints the tags, one per page, onto `device` (already given the tag's page
// size and no margins; see preparePages). The painter must not be active.
void paintTagPages(QPagedPaintDevice& device, const TagSettings& settings, const std::vector<TagContent>& tags);
// The tag's page: its size, upright, no margins.
QPageLayout tagPageLayout(const TagSettings& settings);
// Gives a paged device the tag's page layout.
void preparePages(QPagedPaintDevice& device, const TagSettings& settings);

}  // namespace vandra::stock
