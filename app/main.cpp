#include <QApplication>

#include "db/transaction.h"
#include "ui/screen.h"
#include "vandra.h"

int main(int argc, char** argv) {
    QApplication qapp(argc, argv);
    vandra::ui::prepareScreen();
    vandra::Transaction::ensureUtf8Locale();  // QApplication resets the locale from the environment
    vandra::application app;
    app.create();
    const bool opened = app.open({});
    const int rc = opened ? qapp.exec() : 0;
    app.destroy();
    return rc;
}
