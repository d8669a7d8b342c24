/*
 * Built only off Windows. Each known class pairs a name with an ICC_ flag and a factory;
 * InitCommonControlsEx adds those whose flag is set to one process-wide set, and a class is found
 * by name only after its flag has been passed. unregisterClasses empties the set again.
 */
#ifndef _WIN32
// InitCommonControlsEx and the registry of window classes.
#include <QString>
#include <set>

#include "runtime/win32/datetimepick.h"
#include "runtime/win32/probe.h"
#include "runtime/win32/window_class.h"

namespace vandra::win32 {
namespace {

const WindowClass knownClasses[] = {
    {"SysDateTimePick32", ICC_DATE_CLASSES, &DateTimePick::create},
};

// Created on first use.
std::set<const WindowClass*>& registered() {
    static std::set<const WindowClass*> classes;
    return classes;
}

}  // namespace

const WindowClass* registeredClass(LPCSTR name) {
    if (!name) return nullptr;
    const QString wanted = QString::fromUtf8(name);
    // Names match ignoring case: "sysdatetimepick32" finds "SysDateTimePick32".
    for (const WindowClass* c : registered())
        if (wanted.compare(QLatin1String(c->name), Qt::CaseInsensitive) == 0) return c;
    return nullptr;
}

void registerClasses(DWORD icc) {
    for (const WindowClass& c : knownClasses)
        if (icc & c.iccFlag) registered().insert(&c);
}

BOOL InitCommonControlsEx(const INITCOMMONCONTROLSEX* picce) {
    // A wrong dwSize registers nothing.
    if (!picce || picce->dwSize != sizeof(INITCOMMONCONTROLSEX)) return FALSE;
    registerClasses(picce->dwICC);
    return TRUE;
}

void probe::unregisterClasses() { registered().clear(); }

}  // namespace vandra::win32
#endif
