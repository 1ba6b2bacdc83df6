#pragma once

// Figures of benches that repeat their measurements.

#include <algorithm>
#include <vector>

namespace BenchStats
{

// The middle value (the upper one of an even count); 0 for none.
inline double Median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

// The median of the ratios of runs made one after the other, each pair under the same load of
// the machine.
inline double PairedRatio(const std::vector<double>& measured, const std::vector<double>& baseline)
{
    std::vector<double> ratios;
    for (size_t i = 0; i < measured.size() && i < baseline.size(); ++i)
        if (baseline[i] > 0)
            ratios.push_back(measured[i] / baseline[i]);
    return Median(ratios);
}

} // namespace BenchStats
