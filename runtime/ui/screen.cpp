#include "ui/screen.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace vandra::ui {
namespace {

// Every text the program shows is Simplified Chinese: dates, and the buttons
// and captions of the standard dialogs too.
void speakChinese() {
    const QLocale chinese(QLocale::Chinese, QLocale::China);
    QLocale::setDefault(chinese);
    static QTranslator dialogs;
    if (dialogs.load(chinese, QStringLiteral("qtbase"), QStringLiteral("_"),
                     QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(&dialogs);
}

}  // namespace

void prepareScreen() { speakChinese(); }

}  // namespace vandra::ui
