// The instance-ID map beside std::unordered_map<int, Object*>, both holding
// 65,536 objects (the map's size before its first growth): lookups that hit,
// lookups that miss, insertions and erasures.
#include <benchmark/benchmark.h>
#include <algorithm>
#include <cstdint>
#include <random>
#include <unordered_map>
#include <vector>
#include "Runtime/Objects/BaseClasses/InstanceIDMap.h"
#include "Runtime/Objects/BaseClasses/Object.h"
#include "bench/Support/BenchmarkProgram.h"

namespace
{
// Times hits, misses, insertions and erasures on two maps from instance ID to object. EngineMap
// and StdMap give both maps the same Insert, Find and Erase, so each templated benchmark runs an
// identical loop over either one. The objects come from GetObjects, which creates them once and
// hands the same shuffled list to every benchmark. The look-up benchmarks fill one map before
// timing starts, while Insert and Erase build a new map in each iteration with the clock paused.
const size_t kObjectCount = 65536;

// Adds nothing to Object; it exists so that the factory has a concrete class to create, and it
// ignores the creation mode.
class PlainBenchObject : public Object
{
public:
    PlainBenchObject(MemoryLabel label, ObjectCreationMode) : Object(label) {}
};

// Objects with runtime IDs, in random order; made once (the process-wide
// map does not exist here, so they are in no map).
const std::vector<Object*>& GetObjects()
{
    // A function-local static: the lambda runs on the first call and later calls return the same
    // vector, so the pointers stay the same across benchmarks.
    static std::vector<Object*> objects = [] {
        std::vector<Object*> made;
        for (size_t i = 0; i < kObjectCount; ++i)
            made.push_back(Object::AllocateAndAssignInstanceID(ObjectFactoryOf<PlainBenchObject>(kMemBaseObject, kCreateObjectDefault)));
        // The fixed seed gives both maps the same order, and shuffling keeps the IDs from arriving
        // in the order they were assigned.
        std::shuffle(made.begin(), made.end(), std::mt19937(1));
        return made;
    }();
    return objects;
}

struct EngineMap
{
    InstanceIDMap map;
    void Insert(Object* object) { map.Insert(object); }
    Object* Find(int32_t id) const { return map.Find(id); }
    void Erase(int32_t id) { map.Erase(id); }
};

struct StdMap
{
    // Reserves buckets for every object up front, so no rehash falls into the timed insertions.
    StdMap() { map.reserve(kObjectCount); }
    // emplace leaves an existing entry alone if the ID is already present.
    void Insert(Object* object) { map.emplace(object->GetInstanceID(), object); }
    Object* Find(int32_t id) const
    {
        auto found = map.find(id);
        return found != map.end() ? found->second : nullptr;
    }
    void Erase(int32_t id) { map.erase(id); }
    std::unordered_map<int, Object*> map;
};

template<class Map>
void Fill(Map& map)
{
    for (Object* object : GetObjects())
        map.Insert(object);
}

template<class Map>
void FindHit(benchmark::State& state)
{
    Map map;
    Fill(map);
    for (auto _ : state)
        for (Object* object : GetObjects())
            benchmark::DoNotOptimize(map.Find(object->GetInstanceID()));
    // One iteration handles all 65,536 objects, so the reported rate is per object and not per
    // pass.
    state.SetItemsProcessed(state.iterations() * kObjectCount);
}

// Positive IDs: no runtime object has one.
template<class Map>
void FindMiss(benchmark::State& state)
{
    Map map;
    Fill(map);
    // IDs assigned at runtime are negative, so an object with ID -8 is looked up as 8, which is
    // not in the map.
    for (auto _ : state)
        for (Object* object : GetObjects())
            benchmark::DoNotOptimize(map.Find(-object->GetInstanceID()));
    state.SetItemsProcessed(state.iterations() * kObjectCount);
}

template<class Map>
void Insert(benchmark::State& state)
{
    for (auto _ : state)
    {
        state.PauseTiming();
        // Allocated on the heap so that construction and destruction can both happen while the
        // clock is paused, leaving Fill as the only timed step.
        Map* map = new Map();
        state.ResumeTiming();
        Fill(*map);
        state.PauseTiming();
        delete map;
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kObjectCount);
}

template<class Map>
void Erase(benchmark::State& state)
{
    for (auto _ : state)
    {
        state.PauseTiming();
        Map* map = new Map();
        // Each pass empties the map, so it has to be filled again, untimed, before the next
        // erasures.
        Fill(*map);
        state.ResumeTiming();
        for (Object* object : GetObjects())
            map->Erase(object->GetInstanceID());
        state.PauseTiming();
        delete map;
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kObjectCount);
}

// BENCHMARK names a result after its function, so these wrappers give each template instance a
// plain name.
void BM_InstanceIDMapFindHit(benchmark::State& state) { FindHit<EngineMap>(state); }
void BM_StdUnorderedMapFindHit(benchmark::State& state) { FindHit<StdMap>(state); }
void BM_InstanceIDMapFindMiss(benchmark::State& state) { FindMiss<EngineMap>(state); }
void BM_StdUnorderedMapFindMiss(benchmark::State& state) { FindMiss<StdMap>(state); }
void BM_InstanceIDMapInsert(benchmark::State& state) { Insert<EngineMap>(state); }
void BM_StdUnorderedMapInsert(benchmark::State& state) { Insert<StdMap>(state); }
void BM_InstanceIDMapErase(benchmark::State& state) { Erase<EngineMap>(state); }
void BM_StdUnorderedMapErase(benchmark::State& state) { Erase<StdMap>(state); }
}

TARVO_BENCHMARK_PROGRAM(ObjectBenchmarks)
{
    // Inside a function, BENCHMARK registers when control reaches it, so these lines must come
    // before the run.
    BENCHMARK(BM_InstanceIDMapFindHit);
    BENCHMARK(BM_StdUnorderedMapFindHit);
    BENCHMARK(BM_InstanceIDMapFindMiss);
    BENCHMARK(BM_StdUnorderedMapFindMiss);
    BENCHMARK(BM_InstanceIDMapInsert);
    BENCHMARK(BM_StdUnorderedMapInsert);
    BENCHMARK(BM_InstanceIDMapErase);
    BENCHMARK(BM_StdUnorderedMapErase);
    return RunRegisteredBenchmarks(argc, argv);
}
