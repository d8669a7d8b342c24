#pragma once
// Told how far a long retrieve or save has come: rows done, and the rows in
// all (0 when not known yet). Returning false asks a save to stop; a retrieve
// reads on regardless.
#include <functional>

namespace vandra::engine {

using WorkProgress = std::function<bool(long done, long total)>;

inline bool report(const WorkProgress& progress, long done, long total) {
    return !progress || progress(done, total);
}

}  // namespace vandra::engine
