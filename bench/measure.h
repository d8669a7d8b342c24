#pragma once
// Timing and memory readings for the benchmarks.
#include <malloc.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace vandra::bench {

// Settles the heap first: glibc merges many small freed blocks in one pass at
// the next larger allocation, and that pass would otherwise fall into
// whatever is timed next (a baseline's million freed driver cells inside the
// program's next search). A 64 KiB block is such an allocation; unlike
// malloc_trim it hands no page back, so neither side pays for faulting its
// memory in again.
inline void settleHeap() { std::free(std::malloc(size_t(1) << 16)); }

template <class F>
double seconds(F&& work) {
    settleHeap();
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Bytes of the heap in use: what live objects hold, whatever the allocator
// keeps from the system; blocks large enough to be mapped on their own count too.
inline long long heapInUse() {
    const struct mallinfo2 m = mallinfo2();
    return static_cast<long long>(m.uordblks + m.hblkhd);
}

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

// The cost per row of each workload at each size measured, the program's and
// (where there is one) the baseline's, for the scaling lines. Costs are kept
// under the size of the run they belong to (`size`, set by the benchmark
// before each run), divided by the rows each workload handled.
struct Cost {
    double program = 0, baseline = 0;
};
struct Costs {
    long long size = 0;
    std::vector<std::string> order;
    std::map<std::string, std::map<long long, Cost>> perRow;
};
inline Costs& costs() {
    static Costs all;
    return all;
}
inline void record(const std::string& workload, long long rows, double program, double baseline = 0) {
    Costs& c = costs();
    if (!c.perRow.count(workload)) c.order.push_back(workload);
    c.perRow[workload][c.size] = {program / double(rows), baseline / double(rows)};
}

// Per workload: the cost per row at `large` rows divided by that at `small`
// (1.00 when the cost grows linearly with the rows), the program's and the
// baseline's: where the baseline grows too, the driver sets the floor.
inline void reportScaling(long long small, long long large) {
    std::printf("per-row cost at %lld rows / at %lld rows:\n", large, small);
    for (const std::string& w : costs().order) {
        const auto& at = costs().perRow[w];
        if (!at.count(small) || !at.count(large) || at.at(small).program <= 0) continue;
        const Cost s = at.at(small), l = at.at(large);
        std::printf("  %-16s program %5.2f", w.c_str(), l.program / s.program);
        if (s.baseline > 0) std::printf("   baseline %5.2f", l.baseline / s.baseline);
        std::printf("\n");
    }
    std::fflush(stdout);
}

// One line per workload: both rates and their ratio.
inline void report(const char* workload, long long rows, double programSeconds, double baselineSeconds) {
    const double program = rows / programSeconds, baseline = rows / baselineSeconds;
    std::printf("%-16s program %12.0f rows/s   baseline %12.0f rows/s   ratio %5.2f\n", workload, program, baseline,
                program / baseline);
    std::fflush(stdout);
    record(workload, rows, programSeconds, baselineSeconds);
}

}  // namespace vandra::bench
