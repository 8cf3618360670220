// The shell's hot paths beside plain references: one headless display-link
// tick over an empty player loop beside a plain loop calling the same frame
// function, and a preferences sync of 100 changed keys beside one write,
// fsync and rename of the same bytes. Ratios only.
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <string>
#include <unistd.h>
#include "bench/Support/BenchmarkProgram.h"
#include "bench/Support/BenchmarkRatios.h"
#include "Classes/Engine/PlayerPrefs.h"
#include "Platform/Host/DisplayLink.h"
#include "Platform/Host/RunLoop.h"
#include "Platform/Host/UserDefaults.h"
#include "Platform/Host/VirtualClock.h"
#include "Runtime/Player/PlayerLoop/PlayerLoop.h"

namespace
{
const int kKeyCount = 100;
// Set by the main program before the runs. Both file benchmarks write below it, so they are
// measured on the same file system.
std::string s_Folder;

void Frame(void*)
{
    PlayerLoopFrame(false);
}

void HeadlessTick(benchmark::State& state)
{
    HostRunLoop runLoop;
    HostDisplayLink link(&Frame, nullptr);
    link.AddToRunLoop(runLoop);
    for (auto _ : state)
        runLoop.RunPass();
    // Ends the link while both it and the run loop still exist.
    link.Invalidate();
}

void PlainFrameLoop(benchmark::State& state)
{
    for (auto _ : state)
        Frame(nullptr);
}

core::string KeyOf(int i)
{
    char key[32];
    // Zero padding gives every key the same length: 7 becomes "key007".
    snprintf(key, sizeof(key), "key%03d", i);
    return core::string(key);
}

void PrefsSync(benchmark::State& state)
{
    const std::string path = s_Folder + "/prefs";
    UserDefaults store(path.c_str());
    // PlayerPrefs is handed the address of a local object, so the store has to be taken away again
    // before this function returns.
    PlayerPrefs::SetStore(&store);
    int32_t value = 0;
    for (auto _ : state)
    {
        // A new value each pass makes all 100 keys differ from what was last synced; repeating one
        // would leave no changes to write.
        ++value;
        for (int i = 0; i < kKeyCount; ++i)
            PlayerPrefs::SetInt(KeyOf(i), value);
        PlayerPrefs::Sync();
    }
    PlayerPrefs::SetStore(nullptr);
}

void WriteFsyncRename(benchmark::State& state)
{
    UserDefaultsEntries entries;
    for (int i = 0; i < kKeyCount; ++i)
        entries[KeyOf(i)].integer = i;
    core::string bytes;
    // The text is produced once, outside the loop, so the reference times file work alone.
    SerializeUserDefaults(entries, bytes);
    const std::string path = s_Folder + "/plain";
    // Placed in the same folder as the target, because rename cannot move a file across file
    // systems.
    const std::string temporary = path + ".tmp";
    for (auto _ : state)
    {
        const int fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        // The conditions run in order: a short write counts as a failure too, and fsync is reached
        // only after all bytes were accepted.
        if (fd < 0 || write(fd, bytes.c_str(), bytes.size()) != static_cast<ssize_t>(bytes.size()) || fsync(fd) != 0)
            state.SkipWithError("write failed");
        close(fd);
        rename(temporary.c_str(), path.c_str());
    }
}
}

TARVO_BENCHMARK_PROGRAM(ShellBenchmarks)
{
    StartBenchmarkEngine(argc, argv);
    InstallVirtualClock();
    // mkdtemp replaces the six X characters in place, so this has to be a writable array and not a
    // pointer to a literal.
    char pattern[] = "/tmp/tarvo-shell-bench-XXXXXX";
    if (mkdtemp(pattern) == nullptr)
        return 1;
    s_Folder = pattern;
    benchmark::Initialize(&argc, argv);
    benchmark::RegisterBenchmark("HeadlessTick", HeadlessTick);
    benchmark::RegisterBenchmark("PlainFrameLoop", PlainFrameLoop);
    benchmark::RegisterBenchmark("PrefsSync100", PrefsSync);
    benchmark::RegisterBenchmark("WriteFsyncRename", WriteFsyncRename);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // In each pair the measured benchmark comes first and its reference second, spelled exactly as
    // registered.
    const char* const pairs[][2] = {
        { "HeadlessTick", "PlainFrameLoop" },
        { "PrefsSync100", "WriteFsyncRename" },
    };
    reporter.PrintPairs("Ratio of time per pass to the reference:", pairs);
    benchmark::Shutdown();
    (void)system(("rm -rf '" + s_Folder + "'").c_str());
    return 0;
}
