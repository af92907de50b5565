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

// The middle of several timings (the mean of the two middle ones for an even count): what a user
// waits for most of the time, where the best one would hide every disturbance.
inline double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

// The slowest of several timings: the longest a user waited.
inline double worst(const std::vector<double>& values)
{
    return *std::max_element(values.begin(), values.end());
}

// Prints one ratio against its target; returns whether it is met.
inline bool reportRatio(const char* what, double ratio, double target)
{
    const bool met = ratio <= target;
    std::printf("%-60s %6.2fx  (target <= %gx)  %s\n", what, ratio, target,
                met ? "PASS" : "MISS");
    return met;
}
