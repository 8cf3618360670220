// The player's start-up as a user meets it: the shipped player program
// started as a child process, headless on the data builder's build, until
// its first presented frame of the build's first scene; the time from
// before the child is made to that frame, read from the start-up line the
// player logs ("Start-up: first frame presented ..."), with the phases the
// line gives kept as counters in milliseconds (process start to main,
// process set-up, script runtime, engine and script classes, global
// managers, graphics device, first scene, first frames). Beside it, the same program started with a malformed
// frame limit, which it refuses before anything starts (the process and
// its libraries alone), and the 0.25 s goal as a manual time.
#include <benchmark/benchmark.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <ftw.h>
#include <string>
#include <vector>
#include "bench/Support/BenchmarkProgram.h"
#include "bench/Support/BenchmarkRatios.h"

namespace
{
std::string s_StartupHome;

double StartupMonotonicSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return double(now.tv_sec) + double(now.tv_nsec) * 1e-9;
}

// The child's standard output whole, and its exit status (-1 when it did
// not exit normally). The child gets /dev/null for its standard input.
std::string RunChild(const char* program, const std::vector<const char*>& arguments, int& status)
{
    int pipeEnds[2];
    status = -1;
    if (pipe(pipeEnds) != 0)
        return std::string();
    const pid_t child = fork();
    if (child == 0)
    {
        dup2(pipeEnds[1], STDOUT_FILENO);
        dup2(pipeEnds[1], STDERR_FILENO);
        close(pipeEnds[0]);
        close(pipeEnds[1]);
        std::vector<char*> argv;
        argv.push_back(const_cast<char*>(program));
        for (const char* argument : arguments)
            argv.push_back(const_cast<char*>(argument));
        argv.push_back(nullptr);
        execv(program, argv.data());
        _exit(127);
    }
    close(pipeEnds[1]);
    std::string output;
    char chunk[4096];
    ssize_t got = 0;
    while ((got = read(pipeEnds[0], chunk, sizeof(chunk))) > 0)
        output.append(chunk, size_t(got));
    close(pipeEnds[0]);
    int raw = 0;
    if (child > 0 && waitpid(child, &raw, 0) == child && WIFEXITED(raw))
        status = WEXITSTATUS(raw);
    return output;
}

constexpr int kStartupLinePhases = 7;

struct StartupLine
{
    double afterMain = 0, mainBegan = 0;
    double phases[kStartupLinePhases] = {};
};

// The player's start-up line; false when the output has none or it does
// not read as one.
bool ReadStartupLine(const std::string& output, StartupLine& line)
{
    const size_t at = output.find("Start-up: first frame presented ");
    if (at == std::string::npos)
        return false;
    return sscanf(output.c_str() + at,
               "Start-up: first frame presented %lf s after main (process set-up %lf s, script runtime %lf s, classes %lf s, global managers %lf s, "
               "graphics device %lf s, first scene %lf s, first frames %lf s); main began at %lf s",
               &line.afterMain, &line.phases[0], &line.phases[1], &line.phases[2], &line.phases[3], &line.phases[4], &line.phases[5], &line.phases[6],
               &line.mainBegan) == 9;
}

void PlayerFirstFrame(benchmark::State& state)
{
    static const char* const kPhaseNames[kStartupLinePhases] = { "setup", "scripts", "classes", "managers", "graphics", "scene", "frames" };
    double sums[kStartupLinePhases + 1] = {};
    for (auto _ : state)
    {
        const double start = StartupMonotonicSeconds();
        int status = 0;
        const std::string output = RunChild(TARVO_PLAYER, { "-headless", "-frames", "2" }, status);
        StartupLine line;
        if (status != 0 || !ReadStartupLine(output, line))
        {
            state.SkipWithError(status != 0 ? "the player did not end its run normally" : "the player logged no start-up line");
            return;
        }
        state.SetIterationTime(line.mainBegan + line.afterMain - start);
        sums[0] += line.mainBegan - start;
        for (int phase = 0; phase < kStartupLinePhases; ++phase)
            sums[phase + 1] += line.phases[phase];
    }
    const double runs = double(state.iterations());
    state.counters["process"] = benchmark::Counter(sums[0] / runs * 1e3);
    for (int phase = 0; phase < kStartupLinePhases; ++phase)
        state.counters[kPhaseNames[phase]] = benchmark::Counter(sums[phase + 1] / runs * 1e3);
}

void PlayerProcessOnly(benchmark::State& state)
{
    for (auto _ : state)
    {
        const double start = StartupMonotonicSeconds();
        int status = 0;
        RunChild(TARVO_PLAYER, { "-headless", "-frames", "none" }, status);
        if (status <= 0)
        {
            state.SkipWithError("the player did not refuse a malformed frame limit");
            return;
        }
        state.SetIterationTime(StartupMonotonicSeconds() - start);
    }
}

void StartupGoal(benchmark::State& state)
{
    for (auto _ : state)
        state.SetIterationTime(0.25);
}

int RemoveStartupEntry(const char* path, const struct stat*, int, struct FTW*)
{
    return remove(path);
}
}

TARVO_BENCHMARK_PROGRAM(StartupBenchmarks)
{
    benchmark::Initialize(&argc, argv);
    char home[] = "/tmp/tarvo-startup-bench-XXXXXX";
    if (mkdtemp(home) == nullptr)
        return 1;
    s_StartupHome = home;
    setenv("TARVO_HOME_OVERRIDE", home, 1);
    setenv("TARVO_LOG_STARTUP", "1", 1);
    const std::string bundle = s_StartupHome + "/Bundle";
    int status = -1;
    if (mkdir(bundle.c_str(), 0755) == 0)
        RunChild(TARVO_DATA_BUILDER, { (bundle + "/Data").c_str() }, status);
    RatioReporter reporter;
    if (status != 0)
        printf("The data builder did not write the game's build; nothing is measured.\n");
    else
    {
        // The counters are milliseconds, averaged over the starts.
        benchmark::RegisterBenchmark("PlayerFirstFrame", PlayerFirstFrame)->UseManualTime()->Iterations(10)->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark("PlayerProcessOnly", PlayerProcessOnly)->UseManualTime()->Iterations(10)->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark("StartupGoal/250ms", StartupGoal)->UseManualTime()->Unit(benchmark::kMillisecond);
        benchmark::RunSpecifiedBenchmarks(&reporter);
        printf("\nRatio of time (lower is faster):\n");
        PrintTimeRatio(reporter, "PlayerFirstFrame/iterations:10/manual_time", "StartupGoal/250ms/manual_time");
        PrintTimeRatio(reporter, "PlayerFirstFrame/iterations:10/manual_time", "PlayerProcessOnly/iterations:10/manual_time");
    }
    benchmark::Shutdown();
    nftw(home, &RemoveStartupEntry, 16, FTW_DEPTH | FTW_PHYS);
    return 0;
}
