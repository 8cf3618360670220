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
#include "bench/Support/BenchmarkObjectModel.h"
#include "bench/Support/BenchmarkProgram.h"
#include "bench/Support/BenchmarkSerializedObject.h"
#include "Runtime/Files/Async/AsyncReadManager.h"
#include "Runtime/Files/FileSystem.h"
#include "Runtime/Objects/BaseClasses/ObjectDestruction.h"
#include "Runtime/Serialization/TypeTree/TypeTreeGenerator.h"
#include "tools/SerializedFileWriter/SerializedFileWriter.h"

namespace
{
// Writes the same objects into four files, streamed and safe, each in memory and on disk, then
// times opening a file and reading all its objects. WriteFiles fills gPaths, from which the main
// program registers one ReadFile run per file. It also records the object offsets and file size
// that ReadAndMemcpy needs for its reference run. The global array pointers refer to locals of the
// main program, so they must be set before WriteFiles is called.
const int kSerializedFileObjectCount = 10000;
const uint64_t kCacheSize = 7168;

// The four files: streamed and safe, each in memory and on disk.
std::map<std::string, std::string> gPaths;
// WriteFiles only gives this its size; read() fills it in each iteration of the reference run.
dynamic_array<uint8_t>* gDiskBytes;
dynamic_array<uint32_t>* gObjectStarts;
std::string gDiskFolder;

bool WriteFiles()
{
    BenchObject model(kMemBaseObject, kCreateObjectDefault);
    TypeTree differing(kMemTypeTree);
    GenerateTypeTree(model, differing, kTransferGenerateCurrentTypeTree);
    // The stored tree matches the current one except for the version of its root node, which is
    // enough to make the layouts differ.
    differing.m_Nodes[0].m_Version = 2;

    char folder[] = "/tmp/TarvoSerializedFileBenchXXXXXX";
    // mkdtemp replaces the X characters in place, so the template has to be a writable array and
    // not a string literal.
    if (mkdtemp(folder) == nullptr)
        return false;
    gDiskFolder = folder;
    for (bool safe : { false, true })
    {
        dynamic_array<BenchObject*> objects(kMemDefault);
        SerializedFileWriter writer;
        for (int i = 0; i < kSerializedFileObjectCount; ++i)
        {
            BenchObject* object = ProduceBenchObject(i, objects.empty() ? nullptr : objects.back());
            objects.push_back(object);
            SerializedFileWriterObject entry;
            // IDs run from 1 to 10,000, and ReadFile asks for i + 1 to match.
            entry.localID = i + 1;
            entry.object = object;
            entry.storedTree = safe ? &differing : nullptr;
            writer.AddObject(entry);
        }
        const char* kind = safe ? "Safe" : "Streamed";
        const std::string memoryPath = std::string("mem:/bench/") + kind;
        const std::string diskPath = gDiskFolder + "/" + kind;
        SerializedFileWriterLayout layout;
        // The layout comes from the memory write and is used for the disk file too, as both come
        // from the same writer and entries. If the first write fails, the second is not tried.
        const bool written = writer.WriteToFile(memoryPath.c_str(), &layout) && writer.WriteToFile(diskPath.c_str());
        // Only the streamed layout is kept, because the reference run reads "Streamed/Disk".
        if (!safe)
        {
            *gObjectStarts = layout.objectData;
            gDiskBytes->resize_uninitialized(layout.fileSize);
        }
        // The entries hold plain pointers to these objects, so they are destroyed only after both
        // writes, and before the failure test so that a failed write frees them too.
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
    // The target objects are produced once, outside the timing, and each iteration reads into them
    // again.
    for (int i = 0; i < kSerializedFileObjectCount; ++i)
        objects.push_back(static_cast<BenchObject*>(Object::Produce(&BenchObject::s_TypeRecord, 0, kMemBaseObject, kCreateObjectDefault)));
    for (auto _ : state)
    {
        SerializedFile* file = OpenBenchFile(state, path.c_str(), kCacheSize);
        if (file == nullptr)
            break;
        for (int i = 0; i < kSerializedFileObjectCount; ++i)
            file->ReadObject(i + 1, 1, true, nullptr, nullptr, *objects[i]);
        file->Release();
    }
    for (BenchObject* object : objects)
        DestroySingleObject(object);
    state.SetItemsProcessed(state.iterations() * kSerializedFileObjectCount);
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
        // This also catches a failed open, as read() on descriptor -1 returns -1. The size is cast
        // to signed so that -1 is not compared as a huge unsigned number.
        if (got != ssize_t(gDiskBytes->size()))
        {
            state.SkipWithError("short read");
            break;
        }
        for (size_t i = 0; i < gObjectStarts->size(); ++i)
        {
            const uint32_t start = (*gObjectStarts)[i];
            // An object runs to the start of the next one, and the last to the end of the file.
            // With starts 100 and 180 in a 300-byte file, the copies are 80 and 120 bytes; this
            // relies on ascending starts.
            const uint32_t end = i + 1 < gObjectStarts->size() ? (*gObjectStarts)[i + 1] : uint32_t(gDiskBytes->size());
            // The copy is capped at the 4096 bytes of the target buffer.
            memcpy(objectBytes.data(), gDiskBytes->data() + start, std::min<size_t>(end - start, objectBytes.size()));
            benchmark::DoNotOptimize(objectBytes.data());
        }
    }
    state.SetItemsProcessed(state.iterations() * kSerializedFileObjectCount);
}
}

TARVO_BENCHMARK_PROGRAM(SerializedFileBenchmarks)
{
    StartObjectModelBenchmark(argc, argv, RegisterBenchObjectClass);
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
        // The lambda captures its own copy of the path, which it needs when the benchmark runs
        // later.
        const std::string file = path;
        benchmark::RegisterBenchmark(("OpenAndRead/" + name).c_str(), [file](benchmark::State& state) { ReadFile(state, file); })
            ->UseRealTime()
            ->Unit(benchmark::kMillisecond);
    }
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRelativeTo("ReadAndMemcpy/real_time", "Time relative to read() + memcpy of the same objects:", 32);
    benchmark::Shutdown();
    // Searching backwards from position 0 tests only for the prefix, so just the disk files are
    // unlinked. They must go first, since rmdir removes only an empty folder.
    for (const auto& [name, path] : gPaths)
        if (path.rfind("mem:", 0) != 0)
            unlink(path.c_str());
    rmdir(gDiskFolder.c_str());
    return 0;
}
