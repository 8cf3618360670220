// CloneObject of a 100-node hierarchy (a GameObject, a Transform and one
// component with a reference to the next node per node) beside the streamed
// write and read of the same objects into twins made beforehand, without
// remapping or producing anything. Destroying the clones is not timed: no
// deletion thread runs, so each clone is torn down and freed within the
// paused part (a deletion thread would free the last clone while the next
// one is made, on another core, and its frees would be timed with it).
//
// WeldVertices over 65,536 positions (every position twice, shuffled)
// beside a weld through std::unordered_map keyed by the three bit patterns.
#include <benchmark/benchmark.h>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <random>
#include <unordered_map>
#include <vector>
#include "bench/Support/BenchmarkObjectModel.h"
#include "Runtime/Objects/BaseClasses/ObjectDestruction.h"
#include "Runtime/Objects/BaseClasses/PPtr.h"
#include "Runtime/Objects/GameObject/DestroyObjects.h"
#include "Runtime/Objects/GameObject/GameObject.h"
#include "Runtime/Objects/Transform/Transform.h"
#include "Runtime/Objects/Types/TypeRegistryTestSupport.h"
#include "Runtime/Player/Instantiation/CloneObject.h"
#include "Runtime/Player/Utilities/VertexWelding.h"
#include "Runtime/Serialization/Transfer/ObjectBufferSerialization.h"
#include "Runtime/Serialization/Transfer/TransferFlags.h"
#include "Runtime/Serialization/Transfer/TransferInstantiation.h"
#include "Runtime/Serialization/ValueTypes/PPtrSerialization.h"
#include "bench/Support/BenchmarkProgram.h"

namespace
{
// Each node has three objects, so a tree holds 300. The item rates below count nodes, not objects.
const int kNodeCount = 100;
// The largest count whose indices, 0 to 65535, all fit in uint16_t. It must stay even, because the
// input is built in pairs.
const size_t kVertexCount = 65536;

// Filled in by RegisterBenchClasses, which has to run before the first BenchComponent is produced.
TypeRecord s_BenchComponentRecord = MakeUnregisteredTypeRecord();

class BenchComponent : public Tarvo::Component
{
public:
    BenchComponent(MemoryLabel label, ObjectCreationMode mode) : Tarvo::Component(label, mode) {}
    const TypeRecord* GetTypeRecord() const override { return &s_BenchComponentRecord; }
    static const TypeRecord* GetStaticTypeRecord() { return &s_BenchComponentRecord; }

    DECLARE_OBJECT_SERIALIZE()

    PPtr<Object> m_Next;
    int32_t m_Value = 0;
};

// One function describes the fields for writing and for reading, so both directions follow the
// same order. The base class goes first.
template<class TransferFunction>
void BenchComponent::Transfer(TransferFunction& transfer)
{
    Tarvo::Component::Transfer(transfer);
    transfer.Transfer(m_Next, "m_Next");
    transfer.Transfer(m_Value, "m_Value");
}
IMPLEMENT_OBJECT_SERIALIZE(BenchComponent)

void RegisterBenchClasses()
{
    RegisterTestClass<BenchComponent>(s_BenchComponentRecord, TypeRecords::Component, "BenchComponent", 99100);
}

// Node i is a child of node (i - 1) / 4; every object in creation order.
std::vector<Object*> BuildTree()
{
    std::vector<GameObject*> gameObjects;
    std::vector<Object*> objects;
    for (int i = 0; i < kNodeCount; ++i)
    {
        // Appending the Transform before the BenchComponent puts the latter at index 1, which the
        // GetComponentAt(1) call below relies on for its cast.
        GameObject* gameObject = ProduceResetObject<GameObject>();
        Transform* transform = ProduceResetObject<Transform>();
        BenchComponent* component = ProduceResetObject<BenchComponent>();
        gameObject->AppendComponentPair(transform);
        gameObject->AppendComponentPair(component);
        component->m_Value = i;
        if (i > 0)
        {
            // Nodes 1 to 4 hang under node 0, node 5 under node 1 and node 99 under node 24. The
            // parent's index is always lower than i, so it already exists.
            Transform* parent = gameObjects[size_t(i - 1) / 4]->FindTransform();
            // The link is stored on both sides, child list and parent pointer, and the two must
            // agree.
            parent->GetChildrenInternal().push_back(transform);
            transform->SetParentInternal(parent);
            // The current node is not pushed yet, so back() is node i - 1, which gets its
            // reference to node i. Node 99 keeps m_Next as constructed.
            static_cast<BenchComponent*>(gameObjects.back()->GetComponentAt(1))->m_Next = PPtr<Object>(gameObject);
        }
        gameObjects.push_back(gameObject);
        objects.insert(objects.end(), { gameObject, transform, component });
    }
    // Runs once the loop has linked the whole hierarchy, so waking and activating the root sees
    // the complete tree.
    gameObjects[0]->FindTransform()->AwakeAfterLoad(kDidLoadFromDisk);
    gameObjects[0]->Activate();
    return objects;
}

void BM_CloneObject(benchmark::State& state)
{
    // The library may call this function several times while it settles on an iteration count; the
    // static keeps one tree for all of them.
    static const std::vector<Object*> source = BuildTree();
    for (auto _ : state)
    {
        Object* clone = CloneObject(*source[0]);
        state.PauseTiming();
        // Destroying each clone before the next is made keeps the number of live objects constant
        // however many iterations run.
        DestroyObjectImmediate(clone);
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kNodeCount);
}

void BM_StreamedWriteRead(benchmark::State& state)
{
    static const std::vector<Object*> source = BuildTree();
    // Built by the same code as the source, so entry i has the same type in both lists and can
    // take the data written from source[i].
    static const std::vector<Object*> twins = BuildTree();
    dynamic_array<uint8_t> buffer(kMemTempAlloc);
    for (auto _ : state)
        for (size_t i = 0; i < source.size(); ++i)
        {
            // Write and read pass the same flags, since the reader must expect the layout the
            // writer produced. One benchmark iteration covers 300 such pairs.
            WriteObjectToBuffer(*source[i], buffer, kTransferCopyObjectState);
            ReadObjectFromBuffer(*twins[i], buffer, kTransferCopyObjectState);
        }
    state.SetItemsProcessed(state.iterations() * kNodeCount);
}

// Every position twice, shuffled.
const std::vector<Vector3f>& WeldInput()
{
    // Built on first use and shared, so both weld benchmarks get identical input.
    static const std::vector<Vector3f> positions = [] {
        std::mt19937 random(7);
        std::uniform_real_distribution<float> coordinate(-100.0f, 100.0f);
        std::vector<Vector3f> made;
        for (size_t i = 0; i < kVertexCount / 2; ++i)
        {
            const Vector3f p(coordinate(random), coordinate(random), coordinate(random));
            made.push_back(p);
            made.push_back(p);
        }
        // Shuffling separates the twins, so a weld cannot find them just by comparing neighbours.
        std::shuffle(made.begin(), made.end(), random);
        return made;
    }();
    return positions;
}

void BM_WeldVertices(benchmark::State& state)
{
    const std::vector<Vector3f>& input = WeldInput();
    dynamic_array<Vector3f> positions(kMemTempAlloc);
    dynamic_array<uint16_t> indices(kMemTempAlloc);
    dynamic_array<uint16_t> remap(kMemTempAlloc);
    for (auto _ : state)
    {
        // Welding changes the positions in place, so each iteration needs a fresh copy, made off
        // the clock. The resize can skip initialisation because the memcpy overwrites every
        // element.
        state.PauseTiming();
        positions.resize_uninitialized(input.size());
        memcpy(positions.data(), input.data(), input.size() * sizeof(Vector3f));
        state.ResumeTiming();
        benchmark::DoNotOptimize(WeldVertices(positions, indices, remap));
    }
    state.SetItemsProcessed(state.iterations() * kVertexCount);
}

// Compares bit patterns, not float values: 0.0f and -0.0f count as different. The three words must
// match the size and layout of Vector3f, from which the key is copied.
struct BitsKey
{
    uint32_t x, y, z;
    bool operator==(const BitsKey& other) const { return x == other.x && y == other.y && z == other.z; }
};

struct BitsHash
{
    size_t operator()(const BitsKey& key) const { return (size_t(key.x) * 73856093u) ^ (size_t(key.y) * 19349663u) ^ (size_t(key.z) * 83492791u); }
};

void BM_UnorderedMapWeld(benchmark::State& state)
{
    const std::vector<Vector3f>& input = WeldInput();
    std::vector<Vector3f> positions;
    std::vector<uint16_t> remap(kVertexCount);
    for (auto _ : state)
    {
        state.PauseTiming();
        // Restores the length as well as the values, since the weld below cuts the vector to the
        // kept count.
        positions = input;
        state.ResumeTiming();
        // The map is local to the iteration, so building, filling and destroying it are all timed.
        std::unordered_map<BitsKey, uint32_t, BitsHash> kept;
        kept.reserve(kVertexCount);
        size_t count = 0;
        for (size_t i = 0; i < positions.size(); ++i)
        {
            BitsKey key;
            memcpy(&key, &positions[i], sizeof(key));
            // A new key stores the next free index; a known key returns its first one. Positions
            // A, B, A give remap 0, 1, 0 and a count of 2.
            const auto inserted = kept.emplace(key, uint32_t(count));
            // The stored index never exceeds 65535, because at most 65,536 positions are kept, so
            // the narrowing loses nothing.
            remap[i] = uint16_t(inserted.first->second);
            // Compaction in place is sound because count never passes i: the write lands on an
            // entry that was already read.
            if (inserted.second)
                positions[count++] = positions[i];
        }
        positions.resize(count);
        benchmark::DoNotOptimize(positions.data());
    }
    state.SetItemsProcessed(state.iterations() * kVertexCount);
}
}

TARVO_BENCHMARK_PROGRAM(InstantiationBenchmarks)
{
    // UseRealTime measures wall time and appends "/real_time" to the name, which the ratio lookups
    // below must include.
    BENCHMARK(BM_CloneObject)->UseRealTime();
    BENCHMARK(BM_StreamedWriteRead)->UseRealTime();
    BENCHMARK(BM_WeldVertices)->UseRealTime();
    BENCHMARK(BM_UnorderedMapWeld)->UseRealTime();
    StartObjectModelBenchmark(argc, argv, &RegisterBenchClasses);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    double ratio = 0;
    // The line is printed only when Ratio succeeds, so a missing run leaves it out instead of
    // showing the initial 0.
    if (reporter.Ratio("BM_CloneObject/real_time", "BM_StreamedWriteRead/real_time", ratio))
        printf("\nCloneObject of the tree / streamed write and read of its objects: %.3f\n", ratio);
    if (reporter.Ratio("BM_WeldVertices/real_time", "BM_UnorderedMapWeld/real_time", ratio))
        printf("WeldVertices / std::unordered_map weld: %.3f\n", ratio);
    benchmark::Shutdown();
    return 0;
}
