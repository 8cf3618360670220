// What every benchmark executable shares: starting the engine's main thread
// and memory, and a console reporter that keeps each run's time so the file
// can print measured/reference ratios after the runs.
#pragma once

#include <benchmark/benchmark.h>
#include <cstdio>
#include <map>
#include <string>
#include <vector>
#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/Core/Threads/CurrentThread.h"
#include "Runtime/Core/Utilities/CommandLine.h"

// The main thread's identity and allocators, before anything else allocates.
// The command line comes first: the memory manager reads its switches.
inline void StartBenchmarkEngine(int argc, char** argv)
{
    SetMainThreadID(GetCurrentThreadID());
    SetupCommandLine(argc, const_cast<const char**>(argv));
    MemoryManager::InitializeMainThreadAllocators();
}

class RatioReporter : public benchmark::ConsoleReporter
{
public:
    enum class Clock
    {
        kReal,
        kCpu
    };

    explicit RatioReporter(Clock clock = Clock::kReal) : m_Clock(clock) {}

    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs)
            if (run.run_type == Run::RT_Iteration && !run.error_occurred)
                m_Times[run.benchmark_name()] = m_Clock == Clock::kCpu ? run.GetAdjustedCPUTime() : run.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }

    // Time of `measured` over time of `reference`; false when either did not
    // run or the reference took no time.
    bool Ratio(const std::string& measured, const std::string& reference, double& ratio) const
    {
        const auto m = m_Times.find(measured);
        const auto r = m_Times.find(reference);
        if (m == m_Times.end() || r == m_Times.end() || r->second <= 0)
            return false;
        ratio = m->second / r->second;
        return true;
    }

    // Under `heading`, each pair's measured/reference ratio, one line a pair;
    // a pair whose runs are missing prints nothing.
    template <size_t N>
    void PrintPairs(const char* heading, const char* const (&pairs)[N][2]) const
    {
        printf("\n%s\n", heading);
        for (const auto& pair : pairs)
        {
            double ratio = 0;
            if (Ratio(pair[0], pair[1], ratio))
                printf("  %-24s / %-24s %6.2f\n", pair[0], pair[1], ratio);
        }
    }

    // Under `heading`, every run's time over the time of `reference`, names
    // padded to `nameWidth`; nothing when the reference did not run or took
    // no time.
    void PrintRelativeTo(const std::string& reference, const char* heading, int nameWidth) const
    {
        const auto r = m_Times.find(reference);
        if (r == m_Times.end() || r->second <= 0)
            return;
        printf("\n%s\n", heading);
        for (const auto& [name, time] : m_Times)
            printf("  %-*s %7.2f\n", nameWidth, name.c_str(), time / r->second);
    }

    // Every run's time by its full name, in name order.
    const std::map<std::string, double>& Times() const { return m_Times; }

private:
    Clock m_Clock;
    std::map<std::string, double> m_Times;
};

// One line: measured's time over reference's; nothing when either did not run.
inline void PrintTimeRatio(const RatioReporter& reporter, const std::string& measured, const std::string& reference)
{
    double ratio;
    if (reporter.Ratio(measured, reference, ratio))
        printf("  %-28s %7.2f x %s\n", measured.c_str(), ratio, reference.c_str());
}
