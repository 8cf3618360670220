// The benchmark executable's main: runs the program named by the file name
// it was started under; any other name lists the programs and fails.
#include <benchmark/benchmark.h>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>
#include "bench/Support/BenchmarkProgram.h"

namespace
{
// Zero before any static initializer runs, whatever the order of the units.
BenchmarkProgram* s_Programs = nullptr;
}

bool AddBenchmarkProgram(BenchmarkProgram& program)
{
    program.next = s_Programs;
    s_Programs = &program;
    return true;
}

int RunRegisteredBenchmarks(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

int main(int argc, char** argv)
{
    const char* path = argc > 0 && argv[0] != nullptr ? argv[0] : "";
    const char* slash = strrchr(path, '/');
    const char* name = slash != nullptr ? slash + 1 : path;
    std::vector<std::string> names;
    for (const BenchmarkProgram* program = s_Programs; program != nullptr; program = program->next)
    {
        if (strcmp(program->name, name) == 0)
            return program->entry(argc, argv);
        names.push_back(program->name);
    }
    std::sort(names.begin(), names.end());
    fprintf(stderr, "%s: not a benchmark program; start this executable under one of these names (the build links each beside it):\n",
        name);
    for (const std::string& known : names)
        fprintf(stderr, "  %s\n", known.c_str());
    return 1;
}
