#include "runtime/ui/screen.h"

#include <QApplication>
#include <QFont>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>
#include <utility>
#include <vector>

namespace vandra::ui {
namespace {

// Arial's metric twin (same advance widths, so captions laid out for Arial fit).
const QString kArialTwin = QStringLiteral("Liberation Sans");
// Chinese next to Latin text: a sans-serif face of the same weight, clear at 9 points.
const QString kChinese = QStringLiteral("Noto Sans CJK SC");
// A Kai (regular script) face for the 楷体 headings.
const QString kKai = QStringLiteral("AR PL UKai CN");

using Mapping = std::pair<QString, QStringList>;

const std::vector<Mapping>& mappings() {
    static const std::vector<Mapping> table = {
        {QStringLiteral("Arial"), {kArialTwin, kChinese}},
        {QStringLiteral("楷体_GB2312"), {kKai, kChinese}},
        // The default dialog face has narrow digits like the system's own,
        // so a date picker shows a whole date in the width laid out for it.
        {QString::fromLatin1(kDialogFace), {kArialTwin, kChinese}},
    };
    return table;
}

// The faces the windows name do not exist here: each is mapped to installed
// faces by Qt's font substitution, which also supplies the glyphs the first
// face lacks from the next, so Chinese never falls back to a face the system
// happens to prefer.
void mapFonts() {
    for (const auto& [asked, faces] : mappings()) {
        QFont::removeSubstitutions(asked);
        QFont::insertSubstitutions(asked, faces);
    }
    QFont dialog(QString::fromLatin1(kDialogFace));
    dialog.setPointSize(kDialogPoints);
    QApplication::setFont(dialog);
}

// Every text the program shows is Simplified Chinese: dates, and the buttons
// and captions of the standard dialogs too.
void speakChinese() {
    const QLocale chinese(QLocale::Chinese, QLocale::China);
    QLocale::setDefault(chinese);
    static QTranslator dialogs;
    if (dialogs.isEmpty() && dialogs.load(chinese, QStringLiteral("qtbase"), QStringLiteral("_"),
                                          QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(&dialogs);
}

}  // namespace

QStringList facesFor(const QString& asked) {
    for (const auto& [name, faces] : mappings())
        if (name == asked) return faces;
    return {};
}

void prepareScreen() {
    mapFonts();
    speakChinese();
}

}  // namespace vandra::ui
