#include "runtime/ui/window.h"

#include "runtime/ui/units.h"

#include <algorithm>

namespace vandra::ui {

Window::Window(const QString& name) {
    setObjectName(name);
    setAttribute(Qt::WA_DeleteOnClose);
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

void Window::fitFrameToUnits() {
    // Window units give the outer size, frame and title bar included.
    const QSize frame = frameGeometry().size() - geometry().size();
    resize(QSize(unitsToPixelsX(width_), unitsToPixelsY(height_)) - frame);
}

void Window::openWindow() {
    show();
    fitFrameToUnits();
    rememberLayout();
    open();
}

namespace {
bool wantsRoom(const QWidget* w) {
    const QSizePolicy policy = w->sizePolicy();
    return (policy.horizontalPolicy() & QSizePolicy::ExpandFlag) && (policy.verticalPolicy() & QSizePolicy::ExpandFlag);
}
// However small the window is made, a growing control keeps this much of itself.
constexpr int kLeastGrown = 48;
}  // namespace

void Window::rememberLayout() {
    laidOut_ = size();
    growing_.clear();
    for (QWidget* w : findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        if (wantsRoom(w)) growing_.emplace_back(w, w->geometry());
}

void Window::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (laidOut_.isEmpty()) return;  // not laid out yet
    const QSize extra = size() - laidOut_;
    for (const auto& [w, laid] : growing_)
        if (w)
            w->resize(std::max(laid.width() + extra.width(), std::min(laid.width(), kLeastGrown)),
                      std::max(laid.height() + extra.height(), std::min(laid.height(), kLeastGrown)));
}

}  // namespace vandra::ui
