#pragma once

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <vector>

// The smallest of several timings of `work`, in seconds: the figure least disturbed by whatever
// else the machine does.
inline double bestSeconds(int runs, const std::function<void()>& work)
{
    std::vector<double> seconds;
    for (int run = 0; run < runs; ++run) {
        const auto start = std::chrono::steady_clock::now();
        work();
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        seconds.push_back(took.count());
    }
    return *std::min_element(seconds.begin(), seconds.end());
}

// Prints one ratio against its target; returns whether it is met.
inline bool reportRatio(const char* what, double ratio, double target)
{
    const bool met = ratio <= target;
    std::printf("%-60s %6.2fx  (target <= %gx)  %s\n", what, ratio, target,
                met ? "PASS" : "MISS");
    return met;
}
