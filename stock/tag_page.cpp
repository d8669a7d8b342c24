#include "stock/tag_page.h"

#include <QFontMetricsF>
#include <QPagedPaintDevice>
#include <QPainter>
#include <algorithm>
#include <cmath>

#include "runtime/ui/controls.h"
#include "runtime/ui/screen.h"

namespace vandra::stock {
namespace {

constexpr double kMarginMm = 1.0;
constexpr double kBarcodeShare = 0.55;  // of the tag's width, for the barcode and its number
constexpr double kGapMm = 0.8;          // between the barcode's room and the texts
constexpr double kMmPerPoint = 25.4 / 72;

double mm(const Decimal& d) { return QString::fromStdString(d.toPlainString()).toDouble(); }

// Millimetres to device dots and back, at the device's resolution.
struct Dots {
    double perMm;
    int of(double millimetres) const { return int(std::floor(millimetres * perMm)); }
};

// Latin text in Arial's twin; Chinese in the Kai face, whose glyphs each
// stand for one character. The sans-serif CJK face shares one glyph between
// an ideograph and its look-alike radical (金 and ⾦), and a PDF maps each
// glyph back to the lowest character that uses it: text copied or searched
// in the tag file would read radicals instead of the shop's name.
QFont tagFont(double points, bool bold = false) {
    QFont f = ui::makeFont({QStringLiteral("Arial"), 9, bold ? 700 : 400});
    f.setFamilies({ui::facesFor(QStringLiteral("Arial")).value(0), ui::facesFor(QStringLiteral("楷体_GB2312")).value(0)});
    f.setPointSizeF(points);
    return f;
}

// Draws one line of text in `box`, shortened with "…" when it does not fit.
void textLine(QPainter& p, const QRectF& box, const QString& text, const QFont& font, Qt::Alignment align) {
    p.setFont(font);
    const QString shown = QFontMetricsF(font, p.device()).elidedText(text, Qt::ElideRight, box.width());
    p.drawText(box, int(align | Qt::AlignVCenter) | Qt::TextSingleLine, shown);
}

// The bars at a whole number of dots per module, the symbol centred in its
// room. False, and nothing drawn, when this device's dots are too coarse for
// the symbol to fit at modules of at least 0.17 mm (a 203 dpi printer needs
// two dots, 0.25 mm): a squeezed barcode would not scan.
bool paintBarcode(QPainter& p, const Code128& code, const QRect& room) {
    const int total = code.modules + 2 * kQuietModules;
    const Dots dots{p.device()->logicalDpiX() / 25.4};
    const int narrowest = std::max(1, int(std::ceil(kMinModuleMm * dots.perMm - 1e-6)));
    const int module = std::min(room.width() / total, 2 * narrowest);
    if (module < narrowest) return false;
    const int left = room.left() + (room.width() - code.modules * module) / 2;
    for (const Code128::Bar& bar : code.bars)
        p.fillRect(QRect(left + bar.x * module, room.top(), bar.width * module, room.height()), Qt::black);
    return true;
}

void paintTag(QPainter& p, const TagSettings& settings, const TagContent& tag) {
    const Dots dots{p.device()->logicalDpiX() / 25.4};
    const double width = mm(settings.widthMm), height = mm(settings.heightMm);
    const int margin = dots.of(kMarginMm);
    const int bottom = dots.of(height) - margin;

    // Left: the barcode over its number.
    const QFont numberFont = tagFont(std::clamp(height * 0.16 / kMmPerPoint, 4.5, 8.0));
    const int numberHeight = int(std::ceil(QFontMetricsF(numberFont, p.device()).height()));
    const QRect room(margin, margin, dots.of(barcodeRoomMm(settings)), bottom - margin - numberHeight);
    const Code128 code = encodeCode128(tag.certificate);
    if (!code.ok() || !paintBarcode(p, code, room))
        textLine(p, room, QStringLiteral("（此打印机上条码放不下）"), numberFont, Qt::AlignHCenter);
    textLine(p, QRectF(room.left(), room.bottom() + 1, room.width(), numberHeight),
             QString::fromStdString(tag.certificate), numberFont, Qt::AlignHCenter);

    // Right: shop line, name, weights, price, one line each, spread over the height.
    QStringList lines;
    if (!settings.shopName.isEmpty()) lines << settings.shopName;
    lines << tag.name << tag.weights << tag.price;
    const double left = dots.of(width * kBarcodeShare + kGapMm);
    const double textWidth = dots.of(width) - margin - left;
    const double lineHeight = double(bottom - margin) / lines.size();
    const double points = std::clamp(lineHeight / dots.perMm * 0.72 / kMmPerPoint, 4.0, 9.0);
    for (int i = 0; i < lines.size(); ++i) {
        const bool strong = (i == 0 && !settings.shopName.isEmpty()) || i == lines.size() - 1;
        textLine(p, QRectF(left, margin + i * lineHeight, textWidth, lineHeight), lines[i], tagFont(points, strong),
                 Qt::AlignLeft);
    }
}

}  // namespace

QPageSize tagPageSize(const TagSettings& settings) {
    return QPageSize(QSizeF(mm(settings.widthMm), mm(settings.heightMm)), QPageSize::Millimeter,
                     QStringLiteral("标签"), QPageSize::ExactMatch);
}

double barcodeRoomMm(const TagSettings& settings) { return mm(settings.widthMm) * kBarcodeShare - kMarginMm; }

bool fitsTag(const Code128& code, const TagSettings& settings) {
    return code.ok() && (code.modules + 2 * kQuietModules) * kMinModuleMm <= barcodeRoomMm(settings);
}

QPageLayout tagPageLayout(const TagSettings& settings) {
    // Upright: the page is the tag as laid out, however wide it is.
    return QPageLayout(tagPageSize(settings), QPageLayout::Portrait, QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
}

void preparePages(QPagedPaintDevice& device, const TagSettings& settings) {
    device.setPageLayout(tagPageLayout(settings));
}

void paintTagPages(QPagedPaintDevice& device, const TagSettings& settings, const std::vector<TagContent>& tags) {
    QPainter p(&device);
    p.setRenderHint(QPainter::Antialiasing, false);  // bars on whole dots, edges sharp
    p.setRenderHint(QPainter::TextAntialiasing, true);
    for (size_t i = 0; i < tags.size(); ++i) {
        if (i > 0) device.newPage();
        paintTag(p, settings, tags[i]);
    }
}

}  // namespace vandra::stock
