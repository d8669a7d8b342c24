#pragma once
// Global window references: one per window class. Opening through a reference
// that holds an open window brings that window to the front instead of making
// a second one.
#include <QPointer>

#include "runtime/ui/window.h"

namespace vandra::ui {

template <class W>
class WindowRef {
public:
    W* open() {
        if (window_) {
            window_->showNormal();
            window_->raise();
            window_->activateWindow();
            return window_;
        }
        window_ = new W();
        window_->openWindow();
        return window_;
    }
    W* get() const { return window_; }
    bool isOpen() const { return !window_.isNull(); }

private:
    QPointer<W> window_;
};

// The reference of a window class, named like the class.
template <class W>
WindowRef<W>& ref() {
    static WindowRef<W> r;
    return r;
}

}  // namespace vandra::ui
