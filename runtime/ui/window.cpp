#include "runtime/ui/window.h"

#include <QApplication>
#include <QKeyEvent>
#include <QScreen>
#include <QShortcut>
#include <QWindow>
#include <algorithm>

#include "runtime/ui/data_grid.h"
#include "runtime/ui/units.h"

namespace vandra::ui {

Window::Window(const QString& name) {
    setObjectName(name);
    setAttribute(Qt::WA_DeleteOnClose);
    for (const QKeySequence key : {QKeySequence(Qt::Key_F6), QKeySequence(Qt::CTRL | Qt::Key_Tab)})
        connect(new QShortcut(key, this), &QShortcut::activated, this, [this] { focusNextGrid(); });
}

void Window::setup(const QString& title, int width, int height, long backColor) {
    setWindowTitle(title);
    setAccessibleName(title);
    width_ = width;
    height_ = height;
    resize(unitsToPixelsX(width), unitsToPixelsY(height));
    QPalette p = palette();
    p.setColor(QPalette::Window, colorFromCode(backColor));
    setPalette(p);
    setAutoFillBackground(true);
}

void Window::place(QWidget* w, int x, int y, int width, int height) {
    w->setGeometry(unitsToPixelsX(x), unitsToPixelsY(y), unitsToPixelsX(width), unitsToPixelsY(height));
}

void Window::moveUnits(int x, int y) { move(unitsToPixelsX(x), unitsToPixelsY(y)); }

CommandButton* Window::button(const QString& name, const QString& text, int x, int y, int w, int h,
                              const FontSpec& font) {
    auto* b = add<CommandButton>(x, y, w, h, name, text);
    b->setFont(makeFont(font));
    return b;
}

namespace {

QMargins frameOf(const QWidget* w) {
    const QWindow* handle = w->windowHandle();
    return handle ? handle->frameMargins() : QMargins();
}

bool wantsRoom(const QWidget* w) {
    const QSizePolicy policy = w->sizePolicy();
    return (policy.horizontalPolicy() & QSizePolicy::ExpandFlag) && (policy.verticalPolicy() & QSizePolicy::ExpandFlag);
}

// However small the window is made, a growing control keeps this much of itself.
constexpr int kLeastGrown = 48;

// Focusable controls grouped into lines (a control whose top is above the
// middle of the line's first control joins that line), each line left to right.
std::vector<QWidget*> inReadingOrder(std::vector<QWidget*> controls) {
    std::stable_sort(controls.begin(), controls.end(), [](QWidget* a, QWidget* b) { return a->y() < b->y(); });
    std::vector<QWidget*> ordered;
    for (size_t first = 0; first < controls.size();) {
        const int middle = controls[first]->geometry().center().y();
        size_t end = first + 1;
        while (end < controls.size() && controls[end]->y() <= middle) ++end;
        std::stable_sort(controls.begin() + long(first), controls.begin() + long(end),
                         [](QWidget* a, QWidget* b) { return a->x() < b->x(); });
        ordered.insert(ordered.end(), controls.begin() + long(first), controls.begin() + long(end));
        first = end;
    }
    return ordered;
}

// What takes the focus when Tab comes to a control: the control, or the
// part it hands its focus to (a grid's table); none for a control Tab skips.
QWidget* tabTarget(QWidget* w) {
    while (w->focusProxy()) w = w->focusProxy();
    if (w->focusPolicy() & Qt::TabFocus) return w;
    // A control made of parts without a proxy (a date picker): its first part that takes Tab.
    for (QWidget* part : w->findChildren<QWidget*>())
        if (!part->focusProxy() && (part->focusPolicy() & Qt::TabFocus)) return part;
    return nullptr;
}

}  // namespace

void Window::fitFrameToUnits() {
    // Window units give the outer size, frame and title bar included.
    const QMargins frame = frameOf(this);
    resize(QSize(unitsToPixelsX(width_), unitsToPixelsY(height_)).shrunkBy(frame));
}

void Window::openWindow() {
    opener_ = QApplication::activeWindow();
    if (opener_ == this) opener_ = nullptr;
    rememberLayout();  // as placed in units, before any fitting
    placeBeforeShown();
    show();
    settledFrame_ = frameOf(this);  // known at once on some platforms, later under a window manager
    if (!settledFrame_.isNull()) fitFrameToUnits();
    open();
    arrange();  // after open: a date picker makes its parts when its window opens
    fitOnScreen(true);
    settling_.start();
}

QRect Window::room() const {
    const QScreen* screen = opener_ ? opener_->screen() : this->screen();
    return screen ? screen->availableGeometry() : QRect();
}

// The frame this window has, or, before the window manager has framed it,
// the frame of the window it was opened from (or of any framed window).
QMargins Window::frameOrLikely() const {
    if (const QMargins own = frameOf(this); !own.isNull()) return own;
    if (opener_ && !frameOf(opener_).isNull()) return frameOf(opener_);
    for (const QWidget* w : QApplication::topLevelWidgets())
        if (w != this && w->isVisible() && !frameOf(w).isNull()) return frameOf(w);
    return {};
}

// Where the outer rectangle `outer` stands: centred on the opener (for a
// window that asks for it, when `centre`), then pulled inside the room.
QRect Window::placeInRoom(QRect outer, bool centre) const {
    const QRect r = room();
    if (centre && centredOnOpener_ && opener_) outer.moveCenter(opener_->frameGeometry().center());
    outer.moveLeft(std::max(r.left(), std::min(outer.left(), r.x() + r.width() - outer.width())));
    outer.moveTop(std::max(r.top(), std::min(outer.top(), r.y() + r.height() - outer.height())));
    return outer;
}

// Before it is shown, so the window manager maps it at its size and place at
// once: no larger than the room with the frame it will likely get, and
// centred on its opener when it asks for that.
void Window::placeBeforeShown() {
    const QRect r = room();
    if (r.isEmpty()) return;
    const QMargins frame = frameOrLikely();
    resize(size().boundedTo(r.size().shrunkBy(frame)));
    if (centredOnOpener_ && opener_) move(placeInRoom(QRect(QPoint(), size().grownBy(frame)), true).topLeft());
}

void Window::fitOnScreen(bool centre) {
    const QRect r = room();
    if (r.isEmpty() || isMaximized() || isFullScreen() || fitting_) return;
    fitting_ = true;
    const QMargins frame = frameOrLikely();
    const QSize most = r.size().shrunkBy(frame);
    if (width() > most.width() || height() > most.height()) resize(size().boundedTo(most));
    const QRect outer = placeInRoom(QRect(geometry().topLeft() - QPoint(frame.left(), frame.top()), size().grownBy(frame)), centre);
    if (outer.topLeft() != frameGeometry().topLeft()) windowHandle()->setFramePosition(outer.topLeft());
    fitting_ = false;
}

// Under a window manager the frame comes some time after the window is
// shown, and the manager may place the window as it likes before it takes
// our place: for a short while after opening, the outer size is made the
// units' once the frame is known, and the window is kept inside the room.
void Window::settleOnceFramed(bool moved) {
    constexpr qint64 kSettlingMs = 3000;
    if (!settling_.isValid() || settling_.hasExpired(kSettlingMs) || fitting_) return;
    const QMargins frame = frameOf(this);
    if (frame.isNull()) return;
    if (frame != settledFrame_) {
        settledFrame_ = frame;
        fitFrameToUnits();
        return fitOnScreen(true);
    }
    // Only a move: a window made larger on purpose keeps its size.
    if (moved && !room().contains(frameGeometry())) fitOnScreen(false);
}

void Window::rememberLayout() {
    laidOut_ = size();
    growing_.clear();
    fixedGrids_.clear();
    for (QWidget* w : findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
        if (wantsRoom(w))
            growing_.emplace_back(w, w->geometry());
        else if (qobject_cast<DataGrid*>(w))
            fixedGrids_.emplace_back(w, w->geometry());
    }
}

void Window::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (laidOut_.isEmpty()) return;  // not laid out yet
    const QSize extra = size() - laidOut_;
    for (const auto& [w, laid] : growing_)
        if (w)
            w->resize(std::max(laid.width() + extra.width(), std::min(laid.width(), kLeastGrown)),
                      std::max(laid.height() + extra.height(), std::min(laid.height(), kLeastGrown)));
    // A grid that keeps its size gives way only where the window's edge would cut it.
    for (const auto& [w, laid] : fixedGrids_)
        if (w)
            w->resize(std::min(laid.width(), std::max(width() - laid.left(), std::min(laid.width(), kLeastGrown))),
                      std::min(laid.height(), std::max(height() - laid.top(), std::min(laid.height(), kLeastGrown))));
    settleOnceFramed(false);
}

void Window::moveEvent(QMoveEvent* event) {
    QWidget::moveEvent(event);
    settleOnceFramed(true);
}

void Window::keyPressEvent(QKeyEvent* event) {
    // Reaches the window only when the focused control has no use for Esc
    // (an open list or a cell being edited takes it first).
    if (closedByEscape_ && event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        event->accept();
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

void Window::orderTabsByReading() {
    std::vector<QWidget*> controls;
    for (QWidget* w : findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        if (tabTarget(w)) controls.push_back(w);
    readingOrder_.clear();
    for (QWidget* w : inReadingOrder(controls)) readingOrder_.emplace_back(w);
}

// Tab and Shift+Tab walk the reading order when the window has one: the
// focus chain of Qt cannot hold a control made of parts (a date picker)
// as one stop.
bool Window::focusNextPrevChild(bool next) {
    std::vector<QWidget*> stops;
    for (const QPointer<QWidget>& w : readingOrder_)
        if (w && w->isVisible() && w->isEnabled() && tabTarget(w)) stops.push_back(w);
    if (stops.empty()) return QWidget::focusNextPrevChild(next);
    QWidget* focused = QApplication::focusWidget();
    const auto at = std::find_if(stops.begin(), stops.end(),
                                 [focused](QWidget* w) { return focused && (w == focused || w->isAncestorOf(focused)); });
    const long count = long(stops.size());
    const long index = at == stops.end() ? (next ? -1 : 0) : long(at - stops.begin());
    QWidget* to = stops[size_t(((index + (next ? 1 : -1)) % count + count) % count)];
    tabTarget(to)->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    return true;
}

void Window::focusNextGrid() {
    std::vector<QWidget*> grids;
    for (DataGrid* g : findChildren<DataGrid*>(QString(), Qt::FindDirectChildrenOnly))
        if (g->isVisible()) grids.push_back(g);
    grids = inReadingOrder(grids);
    if (grids.empty()) return;
    QWidget* focused = QApplication::focusWidget();
    const auto in = std::find_if(grids.begin(), grids.end(),
                                 [focused](QWidget* g) { return focused && (g == focused || g->isAncestorOf(focused)); });
    if (in == grids.end()) {
        beforeGrid_ = focused;
        return grids.front()->setFocus(Qt::ShortcutFocusReason);
    }
    if (in + 1 != grids.end()) return (*(in + 1))->setFocus(Qt::ShortcutFocusReason);
    if (beforeGrid_ && isAncestorOf(beforeGrid_)) return beforeGrid_->setFocus(Qt::ShortcutFocusReason);
    focusNextChild();
}

}  // namespace vandra::ui
