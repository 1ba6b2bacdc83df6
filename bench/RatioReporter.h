#pragma once

#include <benchmark/benchmark.h>

#include <map>
#include <string>

// The console report that also keeps each benchmark's time, so a program can print the ratio of
// a measurement to its baseline of the same run.
class RatioReporter : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& r : runs)
            times[r.benchmark_name()] = r.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }
    // The time of the first benchmark whose name begins with prefix, 0 when none ran.
    double time(const std::string& prefix) const
    {
        for (const auto& [name, t] : times)
            if (name.rfind(prefix, 0) == 0)
                return t;
        return 0;
    }
    std::map<std::string, double> times;
};
