#pragma once
// Timing and memory readings for the benchmarks.
#include <malloc.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>

namespace vandra::bench {

template <class F>
double seconds(F&& work) {
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Bytes of the heap in use: what live objects hold, whatever the allocator
// keeps from the system.
inline long long heapInUse() { return static_cast<long long>(mallinfo2().uordblks); }

// Resident set size of this process in bytes (VmRSS).
inline long long residentBytes() {
    std::ifstream status("/proc/self/status");
    std::string key;
    long long kb = 0;
    while (status >> key) {
        if (key == "VmRSS:") {
            status >> kb;
            return kb * 1024;
        }
        std::getline(status, key);
    }
    return 0;
}

// One line per workload: both rates and their ratio.
inline void report(const char* workload, long long rows, double programSeconds, double baselineSeconds) {
    const double program = rows / programSeconds, baseline = rows / baselineSeconds;
    std::printf("%-16s program %12.0f rows/s   baseline %12.0f rows/s   ratio %5.2f\n", workload, program, baseline,
                program / baseline);
    std::fflush(stdout);
}

}  // namespace vandra::bench
