// Generating a class's type tree and comparing two generated trees, per
// class, beside the reference: memcpy of the same tree's node and string
// bytes, in the same run. The ratios to the reference are printed at the end.
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>
#include "bench/Support/BenchmarkProgram.h"
#include "bench/Support/BenchmarkRatios.h"
#include "Runtime/Core/Strings/CommonStrings.h"
#include "Runtime/Serialization/TypeTree/TypeTreeGenerator.h"
#include "Runtime/Serialization/ValueTypes/ContainerSerialization.h"
#include "Runtime/Serialization/ValueTypes/PPtrSerialization.h"

namespace
{
// A small class: a few scalars.
struct SmallRecord
{
    int32_t m_Count = 0;
    float m_Weight = 0;
    bool m_Enabled = false;
    static const char* GetTypeString() { return "SmallRecord"; }
    template<class T> void Transfer(T& transfer)
    {
        transfer.Transfer(m_Count, "m_Count");
        transfer.Transfer(m_Weight, "m_Weight");
        transfer.Transfer(m_Enabled, "m_Enabled");
        // Kept last because alignment applies to what was transferred just before it. The fields
        // take 4 + 4 + 1 bytes, so it is the one-byte bool that leaves the end off a four-byte
        // boundary.
        transfer.Align();
    }
};

// A large class: every scalar width, strings, arrays, references and nested
// structures with uncommon names.
struct LargeRecord
{
    // Transferred by LargeRecord twice as a plain member and once as the element type of a vector,
    // so the same four fields are described at several depths of one tree.
    struct Entry
    {
        core::string m_Label;
        PPtr<Object> m_Target;
        dynamic_array<int32_t> m_Indices;
        double m_Scale = 0;
        static const char* GetTypeString() { return "Entry"; }
        template<class T> void Transfer(T& transfer)
        {
            transfer.Transfer(m_Label, "m_Label");
            transfer.Transfer(m_Target, "m_Target");
            transfer.Transfer(m_Indices, "m_Indices");
            transfer.Transfer(m_Scale, "m_Scale");
        }
    };
    core::string m_Name;
    uint8_t m_Bytes[4] = {};
    int16_t m_Short = 0;
    uint16_t m_UShort = 0;
    int64_t m_Long = 0;
    uint64_t m_ULong = 0;
    Entry m_First;
    Entry m_Second;
    std::vector<Entry> m_Entries;
    dynamic_array<float> m_Samples;
    uint32_t m_BlobSize = 0;
    static const char* GetTypeString() { return "LargeRecord"; }
    template<class T> void Transfer(T& transfer)
    {
        transfer.Transfer(m_Name, "m_Name");
        // Each of the four bytes goes through its own Transfer call under the one name m_Byte,
        // rather than the whole array going through a single call. The tree therefore has to cope
        // with siblings that share a name.
        for (uint8_t& byte : m_Bytes)
            transfer.Transfer(byte, "m_Byte");
        transfer.Transfer(m_Short, "m_Short");
        transfer.Transfer(m_UShort, "m_UShort");
        transfer.Transfer(m_Long, "m_Long");
        transfer.Transfer(m_ULong, "m_ULong");
        transfer.Transfer(m_First, "m_First");
        transfer.Transfer(m_Second, "m_Second");
        transfer.Transfer(m_Entries, "m_Entries");
        transfer.Transfer(m_Samples, "m_Samples");
        // The size goes first and the bytes follow. m_BlobSize is never changed from 0, so the
        // null pointer passed for the data stands for an empty blob; a nonzero size would need
        // real storage here.
        transfer.TransferTypelessSize(m_BlobSize, "m_Blob");
        transfer.TransferTypelessBytes(m_BlobSize, nullptr);
    }
};

// Rebuilds the tree from nothing. Reset comes first because callers hand in the same tree
// repeatedly, and nodes of an earlier pass must not remain in front of the new ones. The generator
// receives the record's address and size, then walks its Transfer method from a root named Base.
template<class Record>
void Generate(TypeTree& tree, Record& record)
{
    tree.Reset();
    TypeTreeGenerator generator(tree, 0, &record, sizeof(record));
    generator.Transfer(record, "Base");
}

// The record and the tree live outside the loop, so their construction is not timed, while the
// Reset inside Generate is. The node count is published after the loop from the last generated
// tree, which lets a reader relate the time to the size of the tree.
template<class Record>
void GenerateTypeTreeBenchmark(benchmark::State& state)
{
    Record record;
    TypeTree tree;
    for (auto _ : state)
    {
        Generate(tree, record);
        benchmark::DoNotOptimize(tree.m_Nodes.data());
    }
    state.counters["nodes"] = double(tree.m_Nodes.size());
}

// Both trees come from the same record, so they match and the comparison finds no early difference
// to stop at. That makes this the full-length case. Generating them happens before the loop and is
// not timed.
template<class Record>
void IsEqualBenchmark(benchmark::State& state)
{
    Record record;
    TypeTree a;
    TypeTree b;
    Generate(a, record);
    Generate(b, record);
    for (auto _ : state)
        benchmark::DoNotOptimize(a.Root().IsEqual(b.Root()));
}

// Copies the bytes the generator produces.
template<class Record>
void MemcpyRecordReference(benchmark::State& state)
{
    Record record;
    TypeTree tree;
    Generate(tree, record);
    // The reference copies two blocks, nodes first and string bytes directly behind them. With 10
    // nodes and 50 string bytes, the target holds 10 * sizeof(TypeTreeNode) + 50 bytes and the
    // second copy starts at 10 * sizeof(TypeTreeNode).
    const size_t nodeBytes = tree.m_Nodes.size() * sizeof(TypeTreeNode);
    const size_t stringBytes = tree.m_StringBuffer.size();
    dynamic_array<uint8_t> target;
    target.resize_uninitialized(nodeBytes + stringBytes);
    for (auto _ : state)
    {
        memcpy(target.data(), tree.m_Nodes.data(), nodeBytes);
        memcpy(target.data() + nodeBytes, tree.m_StringBuffer.data(), stringBytes);
        benchmark::ClobberMemory();
    }
}

// Keeps each run's time per iteration to print ratios.
void PrintRatios(const RatioReporter& reporter, const char* record)
{
    for (const char* kind : {"GenerateTypeTree/", "IsEqual/"})
    {
        double ratio;
        // The ratio variable starts without a value and is read only when Ratio reports success.
        // The two names are joined from prefix and record, for example IsEqual/ and SmallRecord,
        // so they must match the registered names letter for letter.
        if (reporter.Ratio(std::string(kind) + record, std::string("Memcpy/") + record, ratio))
            printf("  %s%s: %.1f x memcpy\n", kind, record, ratio);
    }
}
}

TARVO_BENCHMARK_PROGRAM(TypeTreeBenchmarks)
{
    StartBenchmarkEngine(argc, argv);
    // The common string index is built before any benchmark generates a tree, and is released only
    // after the runs and the printing are over.
    CommonStringIndex::Build();
    benchmark::Initialize(&argc, argv);
    benchmark::RegisterBenchmark("GenerateTypeTree/SmallRecord", GenerateTypeTreeBenchmark<SmallRecord>);
    benchmark::RegisterBenchmark("IsEqual/SmallRecord", IsEqualBenchmark<SmallRecord>);
    benchmark::RegisterBenchmark("Memcpy/SmallRecord", MemcpyRecordReference<SmallRecord>);
    benchmark::RegisterBenchmark("GenerateTypeTree/LargeRecord", GenerateTypeTreeBenchmark<LargeRecord>);
    benchmark::RegisterBenchmark("IsEqual/LargeRecord", IsEqualBenchmark<LargeRecord>);
    benchmark::RegisterBenchmark("Memcpy/LargeRecord", MemcpyRecordReference<LargeRecord>);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    printf("\nTime per class relative to memcpy of its tree's bytes:\n");
    PrintRatios(reporter, "SmallRecord");
    PrintRatios(reporter, "LargeRecord");
    benchmark::Shutdown();
    CommonStringIndex::Cleanup();
    return 0;
}
