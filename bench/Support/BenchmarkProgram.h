// Every benchmark program is an entry of one executable, which the build
// links under each program's name (build/bench/<Name>): started under a name,
// the executable runs that program's entry, so the sources compile in jumbo
// batches while each program keeps its name, its own start-up and only its
// own benchmarks.
#pragma once

using BenchmarkProgramEntry = int (*)(int argc, char** argv);

struct BenchmarkProgram
{
    const char* name;
    BenchmarkProgramEntry entry;
    BenchmarkProgram* next;
};

// Adds a program to the executable's list during static initialization, so
// the list is whole when main runs. Returns true.
bool AddBenchmarkProgram(BenchmarkProgram& program);

// Defines the entry of the program <name> (its source's file name, which the
// build checks); the entry's body follows, with a main's argc and argv. The
// program's benchmarks are registered in its entry, never at file scope
// (every program's file-scope objects are made in every program): the
// library's BENCHMARK macros work there too, once, with the same run names.
#define TARVO_BENCHMARK_PROGRAM(name)                                             \
    static int name##Entry(int argc, char** argv);                                \
    static BenchmarkProgram s_##name##Program = { #name, &name##Entry, nullptr }; \
    static const bool s_##name##Added = AddBenchmarkProgram(s_##name##Program);   \
    static int name##Entry(int argc, char** argv)

// The plain run: the registered benchmarks with the console reporter.
int RunRegisteredBenchmarks(int argc, char** argv);
