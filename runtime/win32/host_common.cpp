#include "runtime/win32/host.h"

namespace vandra::win32 {

// Window handles are 32 bits wide on every Windows version, so a long holds
// one without loss; the sign extension matches how the system widens them.
HWND toHwnd(std::int32_t handle) {
    return reinterpret_cast<HWND>(static_cast<std::intptr_t>(handle));
}

std::int32_t toLong(HWND hwnd) {
    return static_cast<std::int32_t>(reinterpret_cast<std::intptr_t>(hwnd));
}

}  // namespace vandra::win32
