// The benchmarks' clock: the best of several rounds counts, because the
// others met interruptions on a busy machine.
#pragma once

#include <algorithm>
#include <chrono>

namespace bench {

// Seconds per call of work, the best of rounds rounds of calls calls.
template <typename Work>
double BestSecondsPerCall(Work work, int rounds = 9, int calls = 200)
{
    double best = 1e30;
    for (int round = 0; round < rounds; ++round)
    {
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < calls; ++i)
            work();
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        best = std::min(best, took.count() / calls);
    }
    return best;
}

}  // namespace bench
