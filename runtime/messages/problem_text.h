#pragma once
// The operator's words for what the engine and the database layer report as
// data: a refused import line, a value that does not fit its column, a row
// changed by another workstation, a failed statement, busy work. Every
// window words these the same way through here.
#include <string>

#include "engine/problem.h"

namespace vandra::messages {

std::string problemText(const engine::Problem& problem);

// "正在存盘，请稍候。": the connection is held by work `work`.
std::string busyText(const std::string& work);

}  // namespace vandra::messages
