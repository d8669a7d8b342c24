#pragma once
// Base of every window: a top-level window whose controls are placed in
// window units, destroyed when it closes, with an `open` event run once shown.
// A window made larger than laid out (or maximised) gives the extra room to
// the controls that ask for it (size policy Expanding both ways: its grid);
// made smaller, it takes the room back from them, down to a minimum; a grid
// that does not grow is shortened only where the window's edge would cut
// it; every other control keeps its place and size.
//
// A window opens wholly inside the available area of its screen: one taller
// or wider than that area opens at the area's size (its grid shorter), and
// one that would reach past an edge is moved inside. A window that asks for
// it opens centred on the window that opened it. Under a window manager the
// frame is known only after the window is shown, so the size and place are
// settled again once it is.
//
// Keys every window knows: Esc closes it (closing asks about unsaved work
// as the window's close does), and F6 or Ctrl+Tab moves the focus to its
// grid, to the next grid, and back to where it was.
#include <QElapsedTimer>
#include <QMargins>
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
    // Called once after `open`, the controls and their parts all made.
    virtual void arrange() {}
    // Opens centred on the window that was active when it was opened.
    void setCentredOnOpener(bool on) { centredOnOpener_ = on; }
    // Esc closes the window (on by default).
    void setClosedByEscape(bool on) { closedByEscape_ = on; }
    // Tab goes through the focusable controls row by row, left to right.
    void orderTabsByReading();

    void resizeEvent(QResizeEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool focusNextPrevChild(bool next) override;

private:
    void fitFrameToUnits();
    void rememberLayout();
    QRect room() const;
    QMargins frameOrLikely() const;
    QRect placeInRoom(QRect outer, bool centre) const;
    void placeBeforeShown();
    void fitOnScreen(bool centre);
    void settleOnceFramed(bool moved);
    void focusNextGrid();
    int width_ = 0, height_ = 0;
    // The client size once laid out and shown, and where each growing control stood then.
    QSize laidOut_;
    std::vector<std::pair<QPointer<QWidget>, QRect>> growing_;
    // Grids that keep their size, and where they stood: shortened only when the window cuts them.
    std::vector<std::pair<QPointer<QWidget>, QRect>> fixedGrids_;
    QPointer<QWidget> opener_;
    QPointer<QWidget> beforeGrid_;
    std::vector<QPointer<QWidget>> readingOrder_;  // Tab's stops, when the window orders them  // where F6 returns to from the last grid
    bool centredOnOpener_ = false;
    bool closedByEscape_ = true;
    QElapsedTimer settling_;  // since the window was opened
    QMargins settledFrame_;   // the frame the size and place were last settled for
    bool fitting_ = false;
};

}  // namespace vandra::ui
