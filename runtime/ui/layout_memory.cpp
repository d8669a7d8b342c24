/*
 * Stores column widths and window places in the user's settings under keys built from window, grid
 * and definition names, and restores a window's place through a PlaceKeeper attached to it.
 * rememberWindowPlace marks the window with a property so only one keeper is made; the keeper, a
 * child of the window, filters its Show, Hide and Close events. On the first showing it defers the
 * restore by a queued call, records the laid-out rectangle, and moves the window only when the
 * remembered place plus its frame fits the screen; on hiding or closing it saves the place.
 */
#include "runtime/ui/layout_memory.h"

#include <QEvent>
#include <QGuiApplication>
#include <QMetaObject>
#include <QPointer>
#include <QScreen>
#include <QSettings>
#include <QVariant>
#include <QWidget>

namespace vandra::ui {
namespace {

// Window and control names are plain identifiers; a definition name too. A
// slash would start a settings group, so none is let through.
QString keyPart(QString name) { return name.isEmpty() ? QStringLiteral("_") : name.replace(QLatin1Char('/'), QLatin1Char('_')); }

// Window "orders", an empty grid name and definition "a/b" give "grids/orders/_/a_b/widths", so
// each definition keeps its own widths per grid.
QString widthsKey(const QString& window, const QString& grid, const std::string& definition) {
    return QStringLiteral("grids/%1/%2/%3/widths")
        .arg(keyPart(window), keyPart(grid), keyPart(QString::fromStdString(definition)));
}
QString placeKey(const QString& window) { return QStringLiteral("windows/%1/place").arg(keyPart(window)); }

const char* kKeptProperty = "vandra_place_kept";

// Watches one top-level window: puts it back once at its first showing, and
// notes where it is whenever it closes or hides.
class PlaceKeeper : public QObject {
public:
    // Parented to the window, the keeper is deleted with it; a window already visible is restored
    // at once, since its Show event has passed.
    explicit PlaceKeeper(QWidget* window) : QObject(window), window_(window) {
        window->installEventFilter(this);
        if (window->isVisible()) showing();
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched != window_) return false;
        // restored_ makes the restore happen once, and a place is saved only after a restore was
        // scheduled, so a window hidden before its first showing writes nothing.
        if (event->type() == QEvent::Show && !restored_) {
            showing();
        } else if ((event->type() == QEvent::Close || event->type() == QEvent::Hide) && restored_) {
            const QRect place(window_->frameGeometry().topLeft(), window_->size());
            // An invalid rectangle removes the key, so a window left where it laid itself out
            // forgets any older place.
            rememberPlace(window_->objectName(), place == laidOut_ ? QRect() : place);
        }
        return false;
    }

private:
    void showing() {
        restored_ = true;
        // After the window has laid itself out for its first showing.
        QMetaObject::invokeMethod(this, [this] { putBack(); }, Qt::QueuedConnection);
    }

    void putBack() {
        // window_ is a QPointer, null if the window is gone before the queued call runs; a
        // maximized or full-screen window keeps its state.
        if (!window_ || window_->isMaximized() || window_->isFullScreen()) return;
        laidOut_ = QRect(window_->frameGeometry().topLeft(), window_->size());
        const auto place = rememberedPlace(window_->objectName());
        if (!place) return;
        // The remembered rectangle holds the client size, so the frame's extra width and height
        // are added back before testing it against the screen.
        const QSize frame = window_->frameGeometry().size() - window_->size();
        if (!fitsScreen(QRect(place->topLeft(), place->size() + frame), window_)) return;
        window_->resize(place->size());
        window_->move(place->topLeft());
    }

    QPointer<QWidget> window_;
    bool restored_ = false;
    QRect laidOut_;  // where the window put itself: not worth remembering
};

}  // namespace

QSettings userSettings() {
    const QString file = qEnvironmentVariable("VANDRA_SETTINGS_FILE");
    if (!file.isEmpty()) return QSettings(file, QSettings::IniFormat);
    return QSettings(QStringLiteral("vandra"), QStringLiteral("vandra"));
}

std::vector<int> rememberedWidths(const QString& window, const QString& grid, const std::string& definition) {
    std::vector<int> widths;
    for (const QVariant& width : userSettings().value(widthsKey(window, grid, definition)).toList()) {
        bool ok = false;
        const int w = width.toInt(&ok);
        // A single entry that is not a number discards the whole list, so a damaged setting never
        // yields a partial set of widths.
        if (!ok) return {};
        widths.push_back(w);
    }
    return widths;
}

void rememberWidths(const QString& window, const QString& grid, const std::string& definition,
                    const std::vector<int>& widths) {
    QVariantList list;
    for (int w : widths) list << w;
    // An empty list removes the key rather than storing an empty value.
    if (list.isEmpty()) return userSettings().remove(widthsKey(window, grid, definition));
    userSettings().setValue(widthsKey(window, grid, definition), list);
}

std::optional<QRect> rememberedPlace(const QString& window) {
    const QVariant place = userSettings().value(placeKey(window));
    // A missing key gives an invalid QVariant, which cannot convert, hence nullopt; a stored empty
    // rectangle is rejected next.
    if (!place.canConvert<QRect>()) return std::nullopt;
    const QRect rect = place.toRect();
    if (!rect.isValid()) return std::nullopt;
    return rect;
}

void rememberPlace(const QString& window, const QRect& place) {
    if (!place.isValid()) return userSettings().remove(placeKey(window));
    userSettings().setValue(placeKey(window), place);
}

bool fitsScreen(const QRect& frame, const QWidget* near) {
    const QScreen* screen = near ? near->screen() : QGuiApplication::primaryScreen();
    // contains needs the whole frame inside the available area; a rectangle only partly on screen
    // fails.
    return screen && frame.isValid() && screen->availableGeometry().contains(frame);
}

void rememberWindowPlace(QWidget* window) {
    // The property marks a window that already has a keeper, so repeated calls install no second
    // filter.
    if (!window || !window->isWindow() || window->property(kKeptProperty).toBool()) return;
    window->setProperty(kKeptProperty, true);
    new PlaceKeeper(window);
}

}  // namespace vandra::ui
