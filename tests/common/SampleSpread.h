// The min, median and max of a benchmark side's samples.
#pragma once

#include <algorithm>
#include <vector>

struct SampleSpread
{
    double min, median, max;
};

inline SampleSpread SpreadOf(std::vector<double> samples)
{
    std::sort(samples.begin(), samples.end());
    const size_t n = samples.size();
    const double median = n % 2 ? samples[n / 2] : (samples[n / 2 - 1] + samples[n / 2]) / 2;
    return {samples.front(), median, samples.back()};
}
