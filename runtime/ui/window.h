#pragma once
// Base of every window: a top-level window whose controls are placed in
// window units, destroyed when it closes, with an `open` event run once shown.
// A window made larger than laid out (or maximised) gives the extra room to
// the controls that ask for it (size policy Expanding both ways: its grid);
// every other control keeps its place and size.
#include <QPointer>
#include <QWidget>
#include <utility>
#include <vector>

#include "runtime/ui/controls.h"

namespace vandra::ui {

class Window : public QWidget {
    Q_OBJECT
public:
    explicit Window(const QString& name);

    // Title, client size in window units and background colour code.
    void setup(const QString& title, int width, int height, long backColor = 67108864);
    int unitWidth() const { return width_; }
    int unitHeight() const { return height_; }

    // Places a control at x, y with a size, all in window units.
    static void place(QWidget* w, int x, int y, int width, int height);
    // Moves the window to x, y in window units (negative positions allowed).
    void moveUnits(int x, int y);
    void setredraw(bool on) { setUpdatesEnabled(on); }

    template <class T, class... A>
    T* add(int x, int y, int width, int height, A&&... args) {
        auto* c = new T(this, std::forward<A>(args)...);
        place(c, x, y, width, height);
        return c;
    }
    CommandButton* button(const QString& name, const QString& text, int x, int y, int w, int h,
                          const FontSpec& font = {});

    // Runs `open` after the window is first shown.
    void openWindow();

protected:
    virtual void open() {}
    void resizeEvent(QResizeEvent* event) override;

private:
    void fitFrameToUnits();
    void rememberLayout();
    int width_ = 0, height_ = 0;
    // The client size once laid out and shown, and where each growing control stood then.
    QSize laidOut_;
    std::vector<std::pair<QPointer<QWidget>, QRect>> growing_;
};

}  // namespace vandra::ui
