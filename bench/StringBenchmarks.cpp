// core::string beside std::string: append, assign, compare, and the
// one-character-at-a-time assign (first, last) over 4 KB. Compare each
// core::string run with the std::string run of the same name and argument.
#include <benchmark/benchmark.h>
#include <string>
#include "Runtime/Core/Strings/CoreString.h"
#include "bench/Support/BenchmarkProgram.h"

namespace
{
const size_t kRangeBytes = 4096;

const std::string& SourceText()
{
    static const std::string text = [] {
        std::string t;
        for (size_t i = 0; i < kRangeBytes; ++i)
            t.push_back(static_cast<char>('a' + i % 26));
        return t;
    }();
    return text;
}

// Appends pieces of range(0) characters until 4 KB are reached.
template<class String>
void Append(benchmark::State& state)
{
    const size_t piece = static_cast<size_t>(state.range(0));
    const char* text = SourceText().c_str();
    for (auto _ : state)
    {
        String s;
        for (size_t n = 0; n < kRangeBytes; n += piece)
            s.append(text, piece);
        benchmark::DoNotOptimize(s.c_str());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kRangeBytes));
}

// Reassigns texts of alternating length range(0) and range(0) / 2 to one string.
template<class String>
void Assign(benchmark::State& state)
{
    const size_t length = static_cast<size_t>(state.range(0));
    const char* text = SourceText().c_str();
    String s;
    for (auto _ : state)
    {
        s.assign(text, length);
        benchmark::DoNotOptimize(s.c_str());
        s.assign(text + 1, length / 2);
        benchmark::DoNotOptimize(s.c_str());
    }
}

// Compares two equal texts of range(0) characters but the last.
template<class String>
void Compare(benchmark::State& state)
{
    const size_t length = static_cast<size_t>(state.range(0));
    String a(SourceText().c_str(), length);
    String b(SourceText().c_str(), length);
    b[length - 1] = '#';
    for (auto _ : state)
        benchmark::DoNotOptimize(a.compare(b));
}

void AssignRangeCore(benchmark::State& state)
{
    const char* first = SourceText().c_str();
    core::string s;
    for (auto _ : state)
    {
        s.assign(first, first + kRangeBytes);
        benchmark::DoNotOptimize(s.c_str());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kRangeBytes));
}

void AssignRangeStd(benchmark::State& state)
{
    const char* first = SourceText().c_str();
    std::string s;
    for (auto _ : state)
    {
        s.assign(first, first + kRangeBytes);
        benchmark::DoNotOptimize(s.c_str());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kRangeBytes));
}
} // namespace

TARVO_BENCHMARK_PROGRAM(StringBenchmarks)
{
    BENCHMARK_TEMPLATE(Append, core::string)->Arg(1)->Arg(8)->Arg(64);
    BENCHMARK_TEMPLATE(Append, std::string)->Arg(1)->Arg(8)->Arg(64);
    BENCHMARK_TEMPLATE(Assign, core::string)->Arg(12)->Arg(100)->Arg(1000);
    BENCHMARK_TEMPLATE(Assign, std::string)->Arg(12)->Arg(100)->Arg(1000);
    BENCHMARK_TEMPLATE(Compare, core::string)->Arg(8)->Arg(64)->Arg(1024);
    BENCHMARK_TEMPLATE(Compare, std::string)->Arg(8)->Arg(64)->Arg(1024);
    BENCHMARK(AssignRangeCore);
    BENCHMARK(AssignRangeStd);
    return RunRegisteredBenchmarks(argc, argv);
}
