#include "stock/tag_print.h"

#include <QPrintPreviewDialog>
#include <QPrinter>

#include "runtime/ui/claimed_work.h"
#include "runtime/ui/dialogs.h"

namespace vandra::stock {
namespace {

constexpr int kListedNumbers = 20;  // a longer list of numbers is cut, with the count

// The print preview, from which the operator prints to any printer or to PDF.
// The print dialog behind its 打印 button gives the printer the page of the
// printer it offers (US Letter for a PDF file) unless its 属性 were opened:
// the tag's page is given again each time the pages are painted, for the
// preview and for the printer alike, so every path prints tag-sized pages.
class PreviewOutput : public TagOutput {
public:
    void show(QWidget* parent, const TagSettings& settings, const std::vector<TagContent>& tags) override {
        QPrinter printer(QPrinter::HighResolution);
        printer.setFullPage(true);
        preparePages(printer, settings);
        QPrintPreviewDialog preview(&printer, parent);
        preview.setWindowTitle(QStringLiteral("打印标签"));
        QObject::connect(&preview, &QPrintPreviewDialog::paintRequested, &preview, [&](QPrinter* device) {
            device->setFullPage(true);
            preparePages(*device, settings);
            paintTagPages(*device, settings, tags);
        });
        preview.exec();
    }
};

TagOutput*& current() {
    static TagOutput* output = nullptr;
    return output;
}

bool printableAscii(const std::string& s) {
    for (unsigned char c : s)
        if (c < 0x20 || c > 0x7e) return false;
    return !s.empty();
}

QString numbers(const QStringList& list) {
    QString shown = list.mid(0, kListedNumbers).join(QStringLiteral("、"));
    if (list.size() > kListedNumbers) shown += QStringLiteral(" 等") + QString::number(list.size()) + QStringLiteral("个");
    return shown;
}

QString leftOutText(const TagSelection& s) {
    QStringList parts;
    if (!s.noPrice.isEmpty())
        parts << QStringLiteral("没有售价（或售价不到0.01元），未打印标签：") + numbers(s.noPrice);
    if (!s.notBarcoded.isEmpty())
        parts << QStringLiteral("证书号太长或含有条码不能表示的字符，在标签上印不成清晰的条码，未打印标签：") +
                     numbers(s.notBarcoded);
    return parts.join(QLatin1Char('\n'));
}

}  // namespace

TagOutput& tagOutput() {
    static PreviewOutput preview;
    return current() ? *current() : preview;
}

void setTagOutput(TagOutput* output) { current() = output; }

TagSelection selectTags(const std::vector<TagItem>& items, const TagSettings& settings) {
    TagSelection s;
    for (const TagItem& item : items) {
        const QString zsh = QString::fromStdString(item.zsh);
        if (!hasPrintablePrice(item))
            s.noPrice << zsh;
        else if (!printableAscii(item.zsh) || !fitsTag(encodeCode128(item.zsh), settings))
            s.notBarcoded << zsh;
        else
            s.printed.push_back(tagContent(item));
    }
    return s;
}

int printTags(QWidget* parent, const std::vector<TagItem>& items) {
    if (items.empty()) {
        ui::notice(parent, QStringLiteral("没有要打印标签的货品。"));
        return 0;
    }
    TagSettings settings;
    const bool read = ui::runClaimed(parent, "读取标签设置", [&](ConnectionClaim& claim, ui::Failure& failure) {
        const DbStatus s = loadTagSettings(claim, settings);
        if (!s.ok()) failure = ui::Failure::of(QStringLiteral("不能读取标签设置。"), s.error());
        return s.ok();
    });
    if (!read) return 0;
    const TagSelection selection = selectTags(items, settings);
    const QString leftOut = leftOutText(selection);
    if (!leftOut.isEmpty()) ui::notice(parent, leftOut);
    if (selection.printed.empty()) return 0;
    tagOutput().show(parent, settings, selection.printed);
    return int(selection.printed.size());
}

}  // namespace vandra::stock
