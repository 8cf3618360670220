// Loading a whole written serialized file of 10,000 objects through the
// persistent manager (LoadFileCompletely), in scene mode (one identifier
// range) and in normal mode (one remap entry per object), against a bare
// loop of SerializedFile::ReadObject over the same file that produces the
// same objects. Each run opens the file with a fresh manager and destroys
// what it read. Reported in objects per second and as a ratio to the bare
// loop.
#include <benchmark/benchmark.h>
#include <cstdio>
#include "bench/Support/BenchmarkRatios.h"
#include "Runtime/Core/CoreModuleRegistration.h"
#include "Runtime/Core/Startup/InitAndCleanup.h"
#include "Runtime/Files/Async/AsyncReadManager.h"
#include "Runtime/Files/FileSystem.h"
#include "Runtime/Objects/BaseClasses/ObjectDestruction.h"
#include "Runtime/Objects/ObjectsStartup.h"
#include "Runtime/Objects/Types/ClassTable.h"
#include "Runtime/Objects/Types/TypeRegistry.h"
#include "Runtime/Serialization/PathNames/PathNamePersistentManager.h"
#include "Runtime/Serialization/SerializedFile/SerializedFile.h"
#include "Runtime/Serialization/Transfer/TransferInstantiation.h"
#include "tools/SerializedFileWriter/SerializedFileWriter.h"

namespace
{
const int kObjectCount = 10000;
const char kPath[] = "mem:/bench/level";

class BenchObject : public Object
{
public:
    BenchObject(MemoryLabel label, ObjectCreationMode) : Object(label) {}
    const TypeRecord* GetTypeRecord() const override { return &s_TypeRecord; }
    DECLARE_OBJECT_SERIALIZE()

    static TypeRecord s_TypeRecord;
    int32_t m_Value = 0;
    core::string m_Name;
    dynamic_array<float> m_Samples;
    PPtr<Object> m_Next;
};
TypeRecord BenchObject::s_TypeRecord = MakeUnregisteredTypeRecord();

template<class TransferFunction>
void BenchObject::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(m_Value, "m_Value");
    transfer.Transfer(m_Name, "m_Name");
    transfer.Transfer(m_Samples, "m_Samples");
    transfer.Transfer(m_Next, "m_Next");
}
IMPLEMENT_OBJECT_SERIALIZE(BenchObject)

void RegisterBenchClasses()
{
    TypeRegistration registration = {};
    registration.record = TypeRecord{ &TypeRecords::Object, &ObjectFactoryOf<BenchObject>, "BenchObject", "", 30311, int32_t(sizeof(BenchObject)),
        kUndefinedRuntimeTypeIndex, 0, false, false, false };
    registration.destination = &BenchObject::s_TypeRecord;
    GetTypeRegistry().RegisterType(registration);
}

// Each object refers to the one before it.
bool WriteLevel()
{
    dynamic_array<Object*> objects(kMemDefault);
    SerializedFileWriter writer;
    for (int i = 0; i < kObjectCount; ++i)
    {
        auto* object = static_cast<BenchObject*>(Object::Produce(&BenchObject::s_TypeRecord, 0, kMemBaseObject, kCreateObjectDefault));
        object->m_Value = i;
        object->m_Name = "object name";
        object->m_Samples.resize_initialized(8, 0.5f);
        if (!objects.empty())
            object->m_Next = PPtr<Object>(objects.back()->GetInstanceID());
        objects.push_back(object);
        writer.AddObject(*object, i + 1);
    }
    const bool written = writer.WriteToFile(kPath);
    for (Object* object : objects)
        DestroySingleObject(object);
    return written;
}

// The manager frees the objects it read and never published.
void LoadFileCompletelyRun(benchmark::State& state, bool sceneMode)
{
    for (auto _ : state)
    {
        PathNamePersistentManager manager;
        SetPersistentManager(&manager);
        dynamic_array<int64_t> localIDs(kMemDefault);
        dynamic_array<int32_t> instanceIDs(kMemDefault);
        LoadProgress progress;
        if (manager.LoadFileCompletely(kPath, localIDs, instanceIDs, true, sceneMode, progress) != 0)
            state.SkipWithError("the file did not load");
        SetPersistentManager(nullptr);
    }
    state.SetItemsProcessed(state.iterations() * kObjectCount);
}

// Open, produce and read every object, destroy them.
void BareReadLoop(benchmark::State& state)
{
    dynamic_array<Object*> objects(kMemDefault);
    for (auto _ : state)
    {
        SerializedFile* file = CreateSerializedFile();
        if (file->Open(kPath, nullptr, 7168, 0) != kSerializedFileOpened)
        {
            state.SkipWithError("the file did not open");
            file->Release();
            break;
        }
        objects.clear();
        for (int i = 0; i < kObjectCount; ++i)
        {
            Object* object = Object::Produce(&BenchObject::s_TypeRecord, 0, kMemBaseObject, kCreateObjectDefault);
            file->ReadObject(i + 1, 1, true, nullptr, nullptr, *object);
            objects.push_back(object);
        }
        file->Release();
        for (Object* object : objects)
            DestroySingleObject(object);
    }
    state.SetItemsProcessed(state.iterations() * kObjectCount);
}

void PrintRatios(const RatioReporter& reporter)
{
    const auto reference = reporter.Times().find("BareReadLoop/real_time");
    if (reference == reporter.Times().end() || reference->second <= 0)
        return;
    printf("\nTime relative to the bare ReadObject loop over the same file:\n");
    for (const auto& [name, time] : reporter.Times())
        printf("  %-40s %7.2f\n", name.c_str(), time / reference->second);
}
}

int main(int argc, char** argv)
{
    StartBenchmarkEngine(argc, argv);
    RegisterCoreModuleCallbacks();
    ExecuteInitCallbacks();
    RegisterObjectModelCallbacks();
    ExecuteInitCallbacks();
    InitializeObjectModel(RegisterBenchClasses);
    PostInitializeObjectModel();
    InitializeFileSystem();
    CreateAsyncReadManager();
    GetFileSystem()->AcquireMemoryFileSystem();
    benchmark::Initialize(&argc, argv);
    if (!WriteLevel())
    {
        fprintf(stderr, "could not write the benchmark file\n");
        return 1;
    }
    benchmark::RegisterBenchmark("BareReadLoop", BareReadLoop)->UseRealTime()->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("LoadFileCompletely/SceneRange", [](benchmark::State& state) { LoadFileCompletelyRun(state, true); })
        ->UseRealTime()
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("LoadFileCompletely/Remap", [](benchmark::State& state) { LoadFileCompletelyRun(state, false); })
        ->UseRealTime()
        ->Unit(benchmark::kMillisecond);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    PrintRatios(reporter);
    benchmark::Shutdown();
    return 0;
}
