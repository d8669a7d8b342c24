#include <QApplication>
#include <QTimer>
#include <QWidget>
#include <cstdio>

#include "runtime/db/transaction.h"
#include "runtime/ui/screen.h"
#include "app/vandra.h"

namespace {

// VANDRA_EXIT_WHEN_SHOWN=1, for checking an installed program: once an event
// loop runs (the main one, or a message box's when the connect fails), names
// the windows shown and ends that loop (1 when none is shown).
void exitOnceShown() {
    QTimer::singleShot(0, [] {
        int shown = 0;
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (!w->isVisible()) continue;
            std::printf("vandra: shown %s \"%s\"\n", qPrintable(w->objectName()), qPrintable(w->windowTitle()));
            ++shown;
        }
        std::fflush(stdout);
        QApplication::exit(shown ? 0 : 1);
    });
}

}  // namespace

int main(int argc, char** argv) {
    QApplication qapp(argc, argv);
    vandra::ui::prepareScreen();
    vandra::Transaction::ensureUtf8Locale();  // QApplication resets the locale from the environment
    vandra::application app;
    app.create();
    if (qEnvironmentVariableIntValue("VANDRA_EXIT_WHEN_SHOWN")) exitOnceShown();
    const bool opened = app.open({});
    const int rc = opened ? qapp.exec() : 0;
    app.destroy();
    return rc;
}
