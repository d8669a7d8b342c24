/*
 * Sends price-tag output into PDF files for tests and reads those files back with poppler and zbar
 * command-line tools through run. PdfTagOutput registers itself as the tag output for its
 * lifetime, writes every show request to one path and counts the requests in shown.
 * PreviewOperator instead drives the real preview and print dialogs from a 50 ms timer until the
 * print dialog's OK writes the PDF. Each reader function starts a tool and parses its standard
 * output.
 */
#include "tests/support/tag_pdf.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPushButton>
#include <QFileInfo>
#include <QPdfWriter>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

namespace vandra::test {
namespace {

// Runs a tool and gives its standard output; empty on failure.
QString run(const QString& program, const QStringList& args, int* exitCode = nullptr) {
    QProcess p;
    p.start(program, args);
    // Waits sixty seconds at most. A tool that cannot start or does not finish gives an empty
    // string and leaves exitCode untouched, so the caller keeps its initial value, for example the
    // -1 in firstPagePng.
    if (!p.waitForFinished(60000)) return {};
    if (exitCode) *exitCode = p.exitCode();
    return QString::fromUtf8(p.readAllStandardOutput());
}

}  // namespace

// Registers this object as the tag output; the destructor sets the output back to null.
PdfTagOutput::PdfTagOutput(QString p) : path(std::move(p)) { stock::setTagOutput(this); }
PdfTagOutput::~PdfTagOutput() { stock::setTagOutput(nullptr); }

void PdfTagOutput::show(QWidget*, const stock::TagSettings& settings, const std::vector<stock::TagContent>& tags) {
    // Each call overwrites the same file, so after several calls only the last set of tags
    // remains.
    ++shown;
    writeTagPdf(path, settings, tags);
}

void writeTagPdf(const QString& path, const stock::TagSettings& settings, const std::vector<stock::TagContent>& tags,
                 int dpi) {
    QPdfWriter pdf(path);
    // The resolution is set before the pages are prepared and painted, so both draw for a printer
    // of dpi dots per inch.
    pdf.setResolution(dpi);
    stock::preparePages(pdf, settings);
    stock::paintTagPages(pdf, settings, tags);
}

QStringList barcodesPerPage(const QString& pdf) {
    // The temporary folder and the page images in it are removed when dir goes out of scope at
    // return.
    QTemporaryDir dir;
    run(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("300"), QStringLiteral("-png"), pdf,
                                     dir.filePath(QStringLiteral("page"))});
    // Images are taken in name order. A page where zbar finds nothing still yields an empty entry,
    // so the list has one entry per rendered page.
    QStringList pages = QDir(dir.path()).entryList({QStringLiteral("page*.png")}, QDir::Files, QDir::Name);
    QStringList out;
    for (const QString& page : pages) {
        QStringList found =
            run(QStringLiteral("zbarimg"), {QStringLiteral("--raw"), QStringLiteral("-q"), dir.filePath(page)})
                .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        // Sorting makes each entry independent of the order zbar reports codes in; B then A
        // becomes A|B.
        found.sort();
        out << found.join(QLatin1Char('|'));
    }
    return out;
}

QString pdfText(const QString& pdf) { return run(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")}); }

bool firstPagePng(const QString& pdf, const QString& png) {
    QString stem = png;
    // Drops the last four characters, the .png suffix, because pdftoppm with -singlefile appends
    // that suffix to the stem itself.
    stem.chop(4);
    int code = -1;
    run(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("300"), QStringLiteral("-png"),
                                     QStringLiteral("-singlefile"), QStringLiteral("-f"), QStringLiteral("1"),
                                     QStringLiteral("-l"), QStringLiteral("1"), pdf, stem},
        &code);
    // Success needs both a zero exit code and the file on disk.
    return code == 0 && QFileInfo::exists(png);
}

QList<QSizeF> pdfPageSizes(const QString& pdf) {
    const QString info = run(QStringLiteral("pdfinfo"), {QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"),
                                                       QStringLiteral("9999"), pdf});
    QList<QSizeF> sizes;
    static const QRegularExpression size(QStringLiteral("Page +\\d+ size:\\s+([0-9.]+) x ([0-9.]+) pts"));
    for (auto it = size.globalMatch(info); it.hasNext();) {
        const auto m = it.next();
        sizes << QSizeF(m.captured(1).toDouble(), m.captured(2).toDouble());
    }
    return sizes;
}

PreviewOperator::PreviewOperator(QString path, bool openProperties)
    : path_(std::move(path)), openProperties_(openProperties) {
    connect(&timer_, &QTimer::timeout, this, [this] { step(); });
    timer_.start(50);
}

// Each press is queued, so this step returns before the dialog it opens
// runs its own event loop (a timer is not run again while it is running).
void PreviewOperator::step() {
    // Each tick works only the modal dialog on top; with none open, the step does nothing.
    QWidget* top = QApplication::activeModalWidget();
    if (!top) return;
    const auto press = [](QObject* target, const char* method) {
        QMetaObject::invokeMethod(target, method, Qt::QueuedConnection);
    };
    // The properties dialog is recognised by its class name alone and is always cancelled.
    if (top->inherits("QPrintPropertiesDialog")) {
        propertiesSeen = true;
        press(top, "reject");
    } else if (qobject_cast<QPrintDialog*>(top)) {
        // Printer and file name are set only on the first tick that sees the dialog, so later
        // ticks do not change them.
        if (!printDialogSeen) {
            printDialogSeen = true;
            auto* printers = top->findChild<QComboBox*>(QStringLiteral("printers"));
            printers->setCurrentIndex(printers->count() - 1);  // the PDF file, last in the list
            top->findChild<QLineEdit*>(QStringLiteral("filename"))->setText(path_);
        }
        // With openProperties, properties is pressed once, and OK waits until that dialog has been
        // seen and cancelled; without it, OK is pressed on the first tick.
        if (openProperties_ && !propertiesPressed_) {
            propertiesPressed_ = true;
            press(top->findChild<QPushButton*>(QStringLiteral("properties")), "click");
        } else if (!openProperties_ || propertiesSeen) {
            press(top->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok), "click");
        }
    } else if (qobject_cast<QPrintPreviewDialog*>(top) && !printPressed_) {
        printPressed_ = true;
        // The action is matched by its translated text, so it is found under whichever translation
        // is loaded.
        const QString print = QCoreApplication::translate("QPrintPreviewDialog", "Print");
        for (QAction* a : top->findChildren<QAction*>())
            if (a->text() == print) return press(a, "trigger");
    }
}

// Gives the first page's size text including the pts unit, or an empty string when pdfinfo printed
// no such line.
QString pdfPageSize(const QString& pdf) {
    const QString info = run(QStringLiteral("pdfinfo"), {pdf});
    const auto m = QRegularExpression(QStringLiteral("Page size:\\s+(.*pts)")).match(info);
    return m.hasMatch() ? m.captured(1) : QString();
}

}  // namespace vandra::test
