/*
 * Turns a sale into a list of text lines, sizes a page to fit them and paints them one per
 * fixed-height row on any paged device. The print preview and the PDF writer both go through
 * paintReceipt, and the page height counts the lines from linesOf with a shop line always
 * included. Callers reach the output through receiptOutput, a replaceable pointer that falls back
 * to a built-in preview.
 */
#include "sales/receipt.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPdfWriter>
#include <QPrintPreviewDialog>
#include <QPrinter>

#include "runtime/ui/controls.h"

namespace vandra::sales {
namespace {

// Millimetres for the margin on each side and for each row, and the point size that replaces the
// font's 9.
constexpr double kMarginMm = 4, kLineMm = 4.6, kFontPoints = 8.5;

// One line of the receipt: text on the left, and on the right an amount.
struct Line {
    QString left, right;
    bool bold = false;
};

QString money(const Decimal& d) { return QString::fromStdString(d.toFixed(2)); }
QString text(const std::string& s) { return QString::fromStdString(s); }

// Three decimals and a g suffix; an item without a weight prints a dash instead.
QString weight(const NDecimal& zl) {
    return zl ? QStringLiteral("重量") + text(zl->toFixed(3)) + QStringLiteral("g") : QStringLiteral("重量 -");
}

// A single method prints its name; a mixed payment prints one line per non-zero part in the order
// kCash, kCard, kWeChat, kAlipay, and no line at all if every part is zero.
QStringList paymentLines(const Payment& p) {
    if (p.method != kMixed) return {text(p.method)};
    QStringList out;
    const std::pair<const std::string*, const Decimal*> parts[] = {
        {&kCash, &p.cash}, {&kCard, &p.card}, {&kWeChat, &p.wechat}, {&kAlipay, &p.alipay}};
    for (const auto& [name, amount] : parts)
        if (!amount->isZero()) out << text(*name) + QLatin1Char(' ') + money(*amount);
    return out;
}

std::vector<Line> linesOf(const QString& shopName, const Sale& sale) {
    std::vector<Line> out;
    // An empty shop name leaves this line out, so the receipt is then one row shorter than its
    // page.
    if (!shopName.isEmpty()) out.push_back({shopName, {}, true});
    out.push_back({QStringLiteral("销售小票"), {}, true});
    out.push_back({QStringLiteral("单号：") + text(sale.djh), {}});
    out.push_back({QStringLiteral("时间：") + text(sale.at.toString()), {}});
    out.push_back({QStringLiteral("--------------------------------"), {}});
    for (const SaleLine& l : sale.lines) {
        out.push_back({text(l.zsh) + QLatin1Char(' ') + text(l.name), {}});
        out.push_back({QStringLiteral("  ") + weight(l.zl), money(l.cjj)});
    }
    out.push_back({QStringLiteral("--------------------------------"), {}});
    out.push_back({QStringLiteral("合计（") + QString::number(sale.lines.size()) + QStringLiteral("件）"),
                   money(sale.total), true});
    const QStringList paid = paymentLines(sale.payment);
    // Only the first payment line carries the label; later ones are indented with spaces to line
    // up under it.
    for (int i = 0; i < paid.size(); ++i) out.push_back({(i == 0 ? QStringLiteral("付款：") : QStringLiteral("      ")) + paid[i], {}});
    out.push_back({QStringLiteral("谢谢惠顾"), {}});
    return out;
}

double heightMm(size_t lines) { return 2 * kMarginMm + double(lines) * kLineMm; }

// The print preview, from which the operator prints to the till printer or to PDF.
class PreviewOutput : public ReceiptOutput {
public:
    void show(QWidget* parent, const QString& shopName, const Sale& sale) override {
        QPrinter printer(QPrinter::HighResolution);
        printer.setFullPage(true);
        printer.setPageSize(receiptPageSize(sale));
        QPrintPreviewDialog preview(&printer, parent);
        preview.setWindowTitle(QStringLiteral("打印小票"));
        // The lambda holds references to shopName and sale; exec below is modal, so both outlive
        // every paint the dialog asks for.
        QObject::connect(&preview, &QPrintPreviewDialog::paintRequested, &preview,
                         [&](QPrinter* device) { paintReceipt(*device, shopName, sale); });
        preview.exec();
    }
};

// Not owned: setReceiptOutput stores the caller's pointer, which must stay alive while it is set.
ReceiptOutput*& current() {
    static ReceiptOutput* output = nullptr;
    return output;
}

}  // namespace

ReceiptOutput& receiptOutput() {
    static PreviewOutput preview;
    return current() ? *current() : preview;
}

void setReceiptOutput(ReceiptOutput* output) { current() = output; }

// A one-item sale paid by one method counts 11 lines (shop, title, number, time, rule, two item
// rows, rule, total, payment, thanks), so the page is 80 by 2 × 4 + 11 × 4.6 = 58.6 mm.
QPageSize receiptPageSize(const Sale& sale) {
    // Two more lines than the shop line leaves room for, whatever it is.
    return QPageSize(QSizeF(kReceiptWidthMm, heightMm(linesOf(QStringLiteral("-"), sale).size())),
                     QPageSize::Millimeter, QStringLiteral("receipt"), QPageSize::ExactMatch);
}

void paintReceipt(QPagedPaintDevice& device, const QString& shopName, const Sale& sale) {
    device.setPageSize(receiptPageSize(sale));
    device.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
    QPainter p(&device);
    // Device units per millimetre: at 300 dpi, 300 / 25.4 ≈ 11.8.
    const double perMm = device.logicalDpiX() / 25.4;
    QFont font = ui::makeFont({QStringLiteral("Arial"), 9, 400});
    font.setPointSizeF(kFontPoints);
    QFont bold = font;
    bold.setBold(true);
    const double width = (kReceiptWidthMm - 2 * kMarginMm) * perMm;
    double y = kMarginMm * perMm;
    for (const Line& line : linesOf(shopName, sale)) {
        p.setFont(line.bold ? bold : font);
        const QRectF box(kMarginMm * perMm, y, width, kLineMm * perMm);
        const QFontMetricsF metrics(p.font(), &device);
        // The amount's width plus one millimetre of gap is cut from the left text's box, and the
        // left text is elided to what remains.
        const double rightWidth = line.right.isEmpty() ? 0 : metrics.horizontalAdvance(line.right) + perMm;
        p.drawText(box.adjusted(0, 0, -rightWidth, 0), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                   metrics.elidedText(line.left, Qt::ElideRight, width - rightWidth));
        if (!line.right.isEmpty()) p.drawText(box, Qt::AlignRight | Qt::AlignVCenter | Qt::TextSingleLine, line.right);
        y += kLineMm * perMm;
    }
}

void writeReceiptPdf(const QString& path, const QString& shopName, const Sale& sale) {
    QPdfWriter pdf(path);
    // At 300 dpi the 80 mm strip is about 945 device units wide.
    pdf.setResolution(300);
    paintReceipt(pdf, shopName, sale);
}

}  // namespace vandra::sales
