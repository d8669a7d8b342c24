#include <QApplication>
#include <QLocale>

#include "db/transaction.h"
#include "vandra.h"

int main(int argc, char** argv) {
    QApplication qapp(argc, argv);
    // Every text the program shows is Simplified Chinese, dates included.
    QLocale::setDefault(QLocale(QLocale::Chinese, QLocale::China));
    vandra::Transaction::ensureUtf8Locale();  // QApplication resets the locale from the environment
    vandra::application app;
    app.create();
    const bool opened = app.open({});
    const int rc = opened ? qapp.exec() : 0;
    app.destroy();
    return rc;
}
