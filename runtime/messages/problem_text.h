#pragma once
// The operator's words for what the engine and the database layer report as
// data: a refused import line, a value that does not fit its column, a row
// changed by another workstation, a failed statement, busy work. Every
// window words these the same way through here.
#include <string>

#include "runtime/db/file_guard.h"
#include "runtime/engine/problem.h"

namespace vandra::messages {

std::string problemText(const engine::Problem& problem);

// Why saving stopped because the database's files changed under the connection.
std::string fileFaultText(const FileFault& fault);

// The message of a connect to a database the program cannot work with.
std::string unsupportedDbmsText(const std::string& dbmsName);

// "正在存盘，请稍候。": the connection is held by work `work`.
std::string busyText(const std::string& work);

}  // namespace vandra::messages
