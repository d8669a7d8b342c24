#include "tests/support/tag_pdf.h"

#include <QDir>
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
    if (!p.waitForFinished(60000)) return {};
    if (exitCode) *exitCode = p.exitCode();
    return QString::fromUtf8(p.readAllStandardOutput());
}

}  // namespace

PdfTagOutput::PdfTagOutput(QString p) : path(std::move(p)) { stock::setTagOutput(this); }
PdfTagOutput::~PdfTagOutput() { stock::setTagOutput(nullptr); }

void PdfTagOutput::show(QWidget*, const stock::TagSettings& settings, const std::vector<stock::TagContent>& tags) {
    ++shown;
    writeTagPdf(path, settings, tags);
}

void writeTagPdf(const QString& path, const stock::TagSettings& settings, const std::vector<stock::TagContent>& tags,
                 int dpi) {
    QPdfWriter pdf(path);
    pdf.setResolution(dpi);
    stock::preparePages(pdf, settings);
    stock::paintTagPages(pdf, settings, tags);
}

QStringList barcodesPerPage(const QString& pdf) {
    QTemporaryDir dir;
    run(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("300"), QStringLiteral("-png"), pdf,
                                     dir.filePath(QStringLiteral("page"))});
    QStringList pages = QDir(dir.path()).entryList({QStringLiteral("page*.png")}, QDir::Files, QDir::Name);
    QStringList out;
    for (const QString& page : pages) {
        QStringList found =
            run(QStringLiteral("zbarimg"), {QStringLiteral("--raw"), QStringLiteral("-q"), dir.filePath(page)})
                .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        found.sort();
        out << found.join(QLatin1Char('|'));
    }
    return out;
}

QString pdfText(const QString& pdf) { return run(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")}); }

bool firstPagePng(const QString& pdf, const QString& png) {
    QString stem = png;
    stem.chop(4);
    int code = -1;
    run(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("300"), QStringLiteral("-png"),
                                     QStringLiteral("-singlefile"), QStringLiteral("-f"), QStringLiteral("1"),
                                     QStringLiteral("-l"), QStringLiteral("1"), pdf, stem},
        &code);
    return code == 0 && QFileInfo::exists(png);
}

QString pdfPageSize(const QString& pdf) {
    const QString info = run(QStringLiteral("pdfinfo"), {pdf});
    const auto m = QRegularExpression(QStringLiteral("Page size:\\s+(.*pts)")).match(info);
    return m.hasMatch() ? m.captured(1) : QString();
}

}  // namespace vandra::test
