#pragma once
// A data view's last problem in the operator's words, as the windows show it:
// what the engine tests compare their messages against.
#include <string>

#include "runtime/engine/dataview.h"
#include "runtime/messages/problem_text.h"

namespace vandra::test {

inline std::string errorOf(const engine::DataView& view) { return messages::problemText(view.lastProblem()); }

}  // namespace vandra::test
