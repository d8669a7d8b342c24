/*
 * Keeps a process-wide map from handle numbers to guarded widget pointers, and stamps each widget
 * with its handle as a property so the reverse lookup needs no search.
 */
#ifndef _WIN32
#include "runtime/win32/window_table.h"

#include <QPointer>
#include <QVariant>
#include <QWidget>
#include <cstdint>
#include <unordered_map>

namespace vandra::win32::table {
namespace {

constexpr const char* handleProperty = "vandra_hwnd";

struct Entry {
    // QPointer turns null once the widget is destroyed, which createdHere checks as well as the
    // entry's presence.
    QPointer<QWidget> widget;
    bool createdHere = false;
};

std::unordered_map<std::intptr_t, Entry>& entries() {
    static std::unordered_map<std::intptr_t, Entry> table;
    return table;
}

// Handles look like the system's: small, non-zero, multiples of four.
std::intptr_t nextHandle() {
    // Starts above 0x10000 and steps by four, so the first handle given out is 0x10004.
    static std::intptr_t last = 0x10000;
    return last += 4;
}

}  // namespace

HWND add(QWidget* widget, bool createdHere) {
    const std::intptr_t h = nextHandle();
    entries()[h] = Entry{widget, createdHere};
    widget->setProperty(handleProperty, QVariant::fromValue<qlonglong>(h));
    // Drops the entry when the widget is destroyed; the counter only grows, so the number is never
    // handed out again.
    QObject::connect(widget, &QObject::destroyed, [h] { entries().erase(h); });
    return reinterpret_cast<HWND>(h);
}

QWidget* find(HWND hwnd) {
    const auto it = entries().find(reinterpret_cast<std::intptr_t>(hwnd));
    return it == entries().end() ? nullptr : it->second.widget.data();
}

bool createdHere(HWND hwnd) {
    const auto it = entries().find(reinterpret_cast<std::intptr_t>(hwnd));
    return it != entries().end() && it->second.widget && it->second.createdHere;
}

HWND handleOf(const QWidget* widget) {
    const QVariant v = widget ? widget->property(handleProperty) : QVariant();
    return v.isValid() ? reinterpret_cast<HWND>(static_cast<std::intptr_t>(v.toLongLong())) : nullptr;
}

}  // namespace vandra::win32::table
#endif
