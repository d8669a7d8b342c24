#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include "db/transaction.h"
#include "vandra.h"

int main(int argc, char** argv) {
    QApplication qapp(argc, argv);
    // Every text the program shows is Simplified Chinese: dates, and the
    // buttons and captions of the standard dialogs too.
    const QLocale chinese(QLocale::Chinese, QLocale::China);
    QLocale::setDefault(chinese);
    QTranslator dialogs;
    if (dialogs.load(chinese, QStringLiteral("qtbase"), QStringLiteral("_"),
                     QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(&dialogs);
    vandra::Transaction::ensureUtf8Locale();  // QApplication resets the locale from the environment
    vandra::application app;
    app.create();
    const bool opened = app.open({});
    const int rc = opened ? qapp.exec() : 0;
    app.destroy();
    return rc;
}
