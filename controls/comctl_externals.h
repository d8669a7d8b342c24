#pragma once
// The USER32 and COMCTL32 functions the date-time picker wrapper declares,
// with its argument types (handles and numbers as longs, structures by
// reference), and the runtime's send-message operation.
#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "controls/nvo_comctl_datetime.h"

namespace vandra::comctl {

using systemtime = nvo_comctl_datetime::systemtime;

bool initcommoncontrolsex(nvo_comctl_datetime::initcommoncontrolsex& lpinitcommoncontrols);
std::int32_t createwindowexa(std::uint32_t dwexstyle, const std::string& lpclassname, const std::string& lpwindowname,
                             std::uint32_t dwstyle, std::int32_t xpos, std::int32_t ypos, std::int32_t nwidth,
                             std::int32_t nheight, std::int32_t hwndparent, std::int32_t hmenu,
                             std::intptr_t hinstance, std::int32_t lpparam);
bool destroywindow(std::int32_t hwnd);
bool iswindow(std::int32_t hwnd);
// The single form passes one structure, the pair form the address of two
// consecutive structures (element 0 first).
std::int32_t sendmessagesystemtime(std::int32_t hwnd, std::int32_t umsg, std::int32_t wparam, systemtime& lpst);
std::int32_t sendmessagesystemtime(std::int32_t hwnd, std::int32_t umsg, std::int32_t wparam,
                                   std::array<systemtime, 2>& lpst);

// Sends synchronously and returns the window's reply as a long. A text goes
// as a pointer to its zero-terminated characters, a null text as 0.
std::int32_t send(std::int32_t handle, std::int32_t msg, std::int32_t wparam, std::int32_t lparam);
std::int32_t send(std::int32_t handle, std::int32_t msg, std::int32_t wparam,
                  const std::optional<std::string>& lparam);

// The handle of the running application, as the runtime gives it.
std::intptr_t applicationHandle();

}  // namespace vandra::comctl
