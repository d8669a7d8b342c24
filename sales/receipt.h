#pragma once
// The customer's receipt: a strip of an 80 mm till roll, as long as the
// sale needs, with the shop name line of the tag settings, the sale number,
// its date and time, each item (certificate number, name, weight, price
// paid), the total and how it was paid. It goes to the receipt output: by
// default a print preview, from which it goes to the till printer or to a
// PDF file. Tests put an output of their own in its place (setReceiptOutput).
#include <QPageSize>
#include <QString>

#include "sales/sale_store.h"

class QPagedPaintDevice;
class QWidget;

namespace vandra::sales {

inline constexpr double kReceiptWidthMm = 80;

class ReceiptOutput {
public:
    virtual ~ReceiptOutput() = default;
    virtual void show(QWidget* parent, const QString& shopName, const Sale& sale) = 0;
};

ReceiptOutput& receiptOutput();
// Replaces the output (nullptr restores the print preview).
void setReceiptOutput(ReceiptOutput* output);

// The receipt's page: 80 mm wide, as long as its lines.
QPageSize receiptPageSize(const Sale& sale);
// Gives the device the receipt's page and paints it (the painter must not be active).
void paintReceipt(QPagedPaintDevice& device, const QString& shopName, const Sale& sale);
// The receipt as a PDF file.
void writeReceiptPdf(const QString& path, const QString& shopName, const Sale& sale);

}  // namespace vandra::sales
