// Opening a written serialized file of 10,000 objects and reading every
// object back, with the streamed reader (stored layout equal to the current
// one) and with the safe reader (a stored layout forced to differ), from a
// "mem:" file and from disk. The reference is read() of the same bytes plus
// a memcpy of each object's data. Reported in objects per second and as a
// ratio to the reference.
#include <benchmark/benchmark.h>
#include <cstdio>
#include <algorithm>
#include <cstring>
#include <fcntl.h>
#include <map>
#include <string>
#include <unistd.h>
#include "bench/Support/BenchmarkRatios.h"
#include "Runtime/Core/CoreModuleRegistration.h"
#include "Runtime/Core/Startup/InitAndCleanup.h"
#include "Runtime/Files/Async/AsyncReadManager.h"
#include "Runtime/Files/FileSystem.h"
#include "Runtime/Objects/BaseClasses/ObjectDestruction.h"
#include "Runtime/Objects/ObjectsStartup.h"
#include "Runtime/Objects/Types/ClassTable.h"
#include "Runtime/Objects/Types/TypeRegistry.h"
#include "Runtime/Serialization/SerializedFile/SerializedFile.h"
#include "Runtime/Serialization/Transfer/TransferInstantiation.h"
#include "Runtime/Serialization/TypeTree/TypeTreeGenerator.h"
#include "tools/SerializedFileWriter/SerializedFileWriter.h"

namespace
{
const int kObjectCount = 10000;
const uint64_t kCacheSize = 7168;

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
    registration.record = TypeRecord{ &TypeRecords::Object, &ObjectFactoryOf<BenchObject>, "BenchObject", "", 30310, int32_t(sizeof(BenchObject)),
        kUndefinedRuntimeTypeIndex, 0, false, false, false };
    registration.destination = &BenchObject::s_TypeRecord;
    GetTypeRegistry().RegisterType(registration);
}

// The four files: streamed and safe, each in memory and on disk.
std::map<std::string, std::string> gPaths;
dynamic_array<uint8_t>* gDiskBytes;
dynamic_array<uint32_t>* gObjectStarts;
std::string gDiskFolder;

bool WriteFiles()
{
    BenchObject model(kMemBaseObject, kCreateObjectDefault);
    TypeTree differing(kMemTypeTree);
    GenerateTypeTree(model, differing, kTransferGenerateCurrentTypeTree);
    differing.m_Nodes[0].m_Version = 2;

    char folder[] = "/tmp/TarvoSerializedFileBenchXXXXXX";
    if (mkdtemp(folder) == nullptr)
        return false;
    gDiskFolder = folder;
    for (bool safe : { false, true })
    {
        dynamic_array<BenchObject*> objects(kMemDefault);
        SerializedFileWriter writer;
        for (int i = 0; i < kObjectCount; ++i)
        {
            BenchObject* object = static_cast<BenchObject*>(Object::Produce(&BenchObject::s_TypeRecord, 0, kMemBaseObject, kCreateObjectDefault));
            object->m_Value = i;
            object->m_Name = "object name";
            object->m_Samples.resize_initialized(8, 0.5f);
            if (!objects.empty())
                object->m_Next = PPtr<Object>(objects.back()->GetInstanceID());
            objects.push_back(object);
            SerializedFileWriterObject entry;
            entry.localID = i + 1;
            entry.object = object;
            entry.storedTree = safe ? &differing : nullptr;
            writer.AddObject(entry);
        }
        const char* kind = safe ? "Safe" : "Streamed";
        const std::string memoryPath = std::string("mem:/bench/") + kind;
        const std::string diskPath = gDiskFolder + "/" + kind;
        SerializedFileWriterLayout layout;
        const bool written = writer.WriteToFile(memoryPath.c_str(), &layout) && writer.WriteToFile(diskPath.c_str());
        if (!safe)
        {
            *gObjectStarts = layout.objectData;
            gDiskBytes->resize_uninitialized(layout.fileSize);
        }
        for (BenchObject* object : objects)
            DestroySingleObject(object);
        if (!written)
            return false;
        gPaths[std::string(kind) + "/Memory"] = memoryPath;
        gPaths[std::string(kind) + "/Disk"] = diskPath;
    }
    return true;
}

void ReadFile(benchmark::State& state, const std::string& path)
{
    dynamic_array<BenchObject*> objects(kMemDefault);
    for (int i = 0; i < kObjectCount; ++i)
        objects.push_back(static_cast<BenchObject*>(Object::Produce(&BenchObject::s_TypeRecord, 0, kMemBaseObject, kCreateObjectDefault)));
    for (auto _ : state)
    {
        SerializedFile* file = CreateSerializedFile();
        if (file->Open(path.c_str(), nullptr, kCacheSize, 0) != kSerializedFileOpened)
        {
            state.SkipWithError("the file did not open");
            file->Release();
            break;
        }
        for (int i = 0; i < kObjectCount; ++i)
            file->ReadObject(i + 1, 1, true, nullptr, nullptr, *objects[i]);
        file->Release();
    }
    for (BenchObject* object : objects)
        DestroySingleObject(object);
    state.SetItemsProcessed(state.iterations() * kObjectCount);
}

// read() of the whole disk file, then one memcpy per object.
void ReadAndMemcpy(benchmark::State& state)
{
    const std::string path = gPaths["Streamed/Disk"];
    dynamic_array<uint8_t> objectBytes(kMemDefault);
    objectBytes.resize_uninitialized(4096);
    for (auto _ : state)
    {
        const int fd = open(path.c_str(), O_RDONLY);
        const ssize_t got = read(fd, gDiskBytes->data(), gDiskBytes->size());
        close(fd);
        if (got != ssize_t(gDiskBytes->size()))
        {
            state.SkipWithError("short read");
            break;
        }
        for (size_t i = 0; i < gObjectStarts->size(); ++i)
        {
            const uint32_t start = (*gObjectStarts)[i];
            const uint32_t end = i + 1 < gObjectStarts->size() ? (*gObjectStarts)[i + 1] : uint32_t(gDiskBytes->size());
            memcpy(objectBytes.data(), gDiskBytes->data() + start, std::min<size_t>(end - start, objectBytes.size()));
            benchmark::DoNotOptimize(objectBytes.data());
        }
    }
    state.SetItemsProcessed(state.iterations() * kObjectCount);
}

void PrintRatios(const RatioReporter& reporter)
{
    const auto reference = reporter.Times().find("ReadAndMemcpy/real_time");
    if (reference == reporter.Times().end() || reference->second <= 0)
        return;
    printf("\nTime relative to read() + memcpy of the same objects:\n");
    for (const auto& [name, time] : reporter.Times())
        printf("  %-32s %7.2f\n", name.c_str(), time / reference->second);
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
    dynamic_array<uint8_t> diskBytes(kMemDefault);
    dynamic_array<uint32_t> objectStarts(kMemDefault);
    gDiskBytes = &diskBytes;
    gObjectStarts = &objectStarts;
    if (!WriteFiles())
    {
        fprintf(stderr, "could not write the benchmark files\n");
        return 1;
    }
    benchmark::RegisterBenchmark("ReadAndMemcpy", ReadAndMemcpy)->UseRealTime()->Unit(benchmark::kMillisecond);
    for (const auto& [name, path] : gPaths)
    {
        const std::string file = path;
        benchmark::RegisterBenchmark(("OpenAndRead/" + name).c_str(), [file](benchmark::State& state) { ReadFile(state, file); })
            ->UseRealTime()
            ->Unit(benchmark::kMillisecond);
    }
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    PrintRatios(reporter);
    benchmark::Shutdown();
    for (const auto& [name, path] : gPaths)
        if (path.rfind("mem:", 0) != 0)
            unlink(path.c_str());
    rmdir(gDiskFolder.c_str());
    return 0;
}
