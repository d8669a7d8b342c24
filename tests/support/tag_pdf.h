#pragma once
// Price tags in tests: an output that writes the tags to a PDF file at a
// 300 dpi printer's resolution instead of showing the print preview, and
// independent readers of that file: poppler (pdftoppm, pdftotext, pdfinfo)
// and zbar (zbarimg) decode what a scanner would read off the printed tags.
#include <QObject>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <QTimer>

#include "stock/tag_print.h"

namespace vandra::test {

class PdfTagOutput : public stock::TagOutput {
public:
    explicit PdfTagOutput(QString path);
    ~PdfTagOutput() override;
    void show(QWidget* parent, const stock::TagSettings& settings,
              const std::vector<stock::TagContent>& tags) override;

    QString path;
    int shown = 0;  // times the output was asked to show tags
};

// Writes the tags to `path` as PdfTagOutput does, drawn for a printer of `dpi` dots per inch.
void writeTagPdf(const QString& path, const stock::TagSettings& settings, const std::vector<stock::TagContent>& tags,
                 int dpi = 300);

// What zbar reads off each page rasterised at 300 dpi: one entry per page,
// the decoded texts of that page joined with '|' (empty when nothing decoded).
QStringList barcodesPerPage(const QString& pdf);
// The text of the file as pdftotext extracts it.
QString pdfText(const QString& pdf);
// The first page as a PNG at 300 dpi, written to `png` (the path without ".png" is given to pdftoppm).
bool firstPagePng(const QString& pdf, const QString& png);
// Every page's size in points as pdfinfo reports it, one entry per page.
QList<QSizeF> pdfPageSizes(const QString& pdf);

// Prints from the real print preview as an operator does: 打印 in the
// preview, then in the print dialog the PDF printer with `path` and OK;
// with `openProperties`, 属性 is opened and cancelled before OK. Works the
// dialogs from a timer while they are open; create it before the preview opens.
class PreviewOperator : public QObject {
public:
    PreviewOperator(QString path, bool openProperties);
    bool printDialogSeen = false;
    bool propertiesSeen = false;

private:
    void step();
    QString path_;
    bool openProperties_;
    bool printPressed_ = false;
    bool propertiesPressed_ = false;
    QTimer timer_;
};

// "Page size:" of pdfinfo, in points ("198.425 x 34.0157 pts").
QString pdfPageSize(const QString& pdf);

}  // namespace vandra::test
