/*
 * All the interception shares one Pause behind a mutex: SQLPrepare files each handle's text,
 * SQLExecute looks that text up and counts a step before passing the call on, and SQLEndTran
 * counts a step only when committing, so rollbacks pass uncounted. pauseBeforeStep resets the
 * count and arms it, so only calls made after it are counted.
 */
#include "tests/faults/statement_pause.h"

#include <dlfcn.h>
#include <sql.h>
#include <unistd.h>

#include <cstdio>
#include <map>
#include <mutex>
#include <string>

namespace vandra::test {
namespace {

struct Pause {
    int stopAt = 0, steps = 0;
    bool armed = false;
    std::map<SQLHSTMT, std::string> sqlOf;  // the text each statement handle was prepared with
    std::mutex lock;
};
// A function-local static, so it is built on first use, even when an intercepted call comes before
// other static initialisation.
Pause& state() {
    static Pause p;
    return p;
}

// The driver manager's function of that name, found behind this program's.
template <class F>
F next(const char* name) {
    static_assert(sizeof(F) == sizeof(void*));
    void* f = dlsym(RTLD_NEXT, name);
    if (!f) {
        std::fprintf(stderr, "no %s behind the pause\n", name);
        _exit(3);
    }
    return reinterpret_cast<F>(f);
}

// One step more; at the chosen one says where and waits for the kill.
void step(const std::string& what) {
    Pause& p = state();
    {
        std::lock_guard<std::mutex> guard(p.lock);
        // With stopAt 2, the first statement passes and the second stops here before reaching the
        // driver; unarmed, nothing is counted.
        if (!p.armed || ++p.steps != p.stopAt) return;
    }
    std::printf("paused %d %s\n", p.steps, what.substr(0, 40).c_str());
    std::fflush(stdout);
    // The lock is already released, so other threads' calls do not wait on it; pause returns after
    // any handled signal, hence the loop.
    for (;;) ::pause();
}

}  // namespace

void pauseBeforeStep(int stopAt) {
    Pause& p = state();
    std::lock_guard<std::mutex> guard(p.lock);
    p.stopAt = stopAt;
    p.steps = 0;
    p.armed = stopAt > 0;
}

}  // namespace vandra::test

using vandra::test::state;
using vandra::test::step;

extern "C" {

SQLRETURN SQL_API SQLPrepare(SQLHSTMT statement, SQLCHAR* text, SQLINTEGER length) {
    static const auto real = vandra::test::next<SQLRETURN (*)(SQLHSTMT, SQLCHAR*, SQLINTEGER)>("SQLPrepare");
    const char* sql = reinterpret_cast<const char*>(text);
    {
        std::lock_guard<std::mutex> guard(state().lock);
        state().sqlOf[statement] = length == SQL_NTS ? std::string(sql) : std::string(sql, size_t(length));
    }
    return real(statement, text, length);
}

SQLRETURN SQL_API SQLExecute(SQLHSTMT statement) {
    static const auto real = vandra::test::next<SQLRETURN (*)(SQLHSTMT)>("SQLExecute");
    std::string sql;
    {
        std::lock_guard<std::mutex> guard(state().lock);
        sql = state().sqlOf[statement];
    }
    step(sql);
    return real(statement);
}

SQLRETURN SQL_API SQLEndTran(SQLSMALLINT handleType, SQLHANDLE handle, SQLSMALLINT completion) {
    static const auto real = vandra::test::next<SQLRETURN (*)(SQLSMALLINT, SQLHANDLE, SQLSMALLINT)>("SQLEndTran");
    if (completion == SQL_COMMIT) step("COMMIT");
    return real(handleType, handle, completion);
}

}  // extern "C"
