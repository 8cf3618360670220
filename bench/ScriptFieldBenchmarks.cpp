// Streamed reading of script fields beside what it stands for, in the same
// run: the fields of 10,000 script objects read through their compiled
// command list and the built-in types' transfers, beside a memcpy of the
// same bytes and beside the native serialize function of an equal struct
// read with the same reader; and the same objects read through their stored
// type tree (one safe reader set up per object, as a file read does) beside
// the streamed read and beside the equal native struct's safe read. MB/s and
// ns per field; ratios at the end.
#include <benchmark/benchmark.h>
#include <cstring>
#include <vector>
#include "bench/Support/BenchmarkObjectModel.h"
#include "Platform/ScriptRuntime/Metadata/ScriptImage.h"
#include "Platform/ScriptRuntime/Metadata/ScriptRegistration.h"
#include "Platform/ScriptRuntime/ScriptAllocation.h"
#include "Platform/ScriptRuntime/ScriptRuntime.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/MonoManagerTestSupport.h"
#include "Runtime/Mono/MonoScript/MonoScript.h"
#include "Runtime/Mono/ScriptClassCaches.h"
#include "Runtime/Mono/ScriptingBridgeImplementation.h"
#include "Runtime/Scripting/ScriptTransferCommandBuilder.h"
#include "Runtime/Scripting/ScriptTransferRunner.h"
#include "Runtime/Scripting/ScriptTypeTransferTables.h"
#include "Runtime/Serialization/CacheReaders/MemoryCacheReader.h"
#include "Runtime/Serialization/CacheReaders/MemoryCacheWriter.h"
#include "Runtime/Serialization/SafeReader/SafeReader.h"
#include "Runtime/Serialization/Transfer/StreamedReader.h"
#include "Runtime/Serialization/Transfer/StreamedWriter.h"
#include "Runtime/Serialization/TypeTree/TypeTreeGenerator.h"
#include "Runtime/Serialization/ValueTypes/MathSerialization.h"
#include "Scripts/Engine/EngineScriptRegistration.h"
#include "Scripts/Engine/Math/Color.h"
#include "Scripts/Engine/Math/Quaternion.h"
#include "Scripts/Engine/Math/Vector3.h"
#include "bench/Support/BenchmarkProgram.h"

namespace
{
// Times reads of one prepared byte stream into script objects and into native structs. MakeObjects
// registers the class, fills the objects, compiles the read lists, builds both type trees and
// writes each object once into g_Stream. The timed functions only read those globals, so
// MakeObjects has to finish before the first of them runs. ReadStream sets up one reader for the
// whole stream, while SafeReadStream steps through it in strides of g_ObjectBytes. Objects are
// read in the order they were written, so each script object gets back the values it already
// holds.
constexpr const char* kFieldImage = "FieldBenchmarks.dll";
constexpr int kObjects = 10000;
// Has to equal the number of fields registered in MakeObjects, as Count multiplies by it to get
// the time per field.
constexpr int kFields = 8;

// With three floats in a Vector3 and four in a Color or Quaternion, the fields take 4 + 4 + 12 + 4
// + 16 + 8 + 8 + 16 = 72 bytes. In this order stamp falls 40 bytes in, already a multiple of 8, so
// no padding splits the run. MemcpyFieldBytes relies on that when it copies all the fields in one
// block.
class Fields : public ScriptObject
{
    TARVO_CLASS_NAMED(Fields, ScriptObject, "Fields", "Bench", kFieldImage)
public:
    int32_t count = 0;
    float speed = 0;
    TarvoEngine::Vector3 position;
    int32_t flags = 0;
    TarvoEngine::Color tint;
    int64_t stamp = 0;
    double weight = 0;
    TarvoEngine::Quaternion rotation;
};

// The reference: the same fields as a native struct with its serialize
// function.
struct NativeFields
{
    int32_t count = 0;
    float speed = 0;
    Vector3f position;
    int32_t flags = 0;
    ColorRGBAf tint;
    int64_t stamp = 0;
    double weight = 0;
    Quaternionf rotation;

    static const char* GetTypeString() { return "NativeFields"; }
    // The streamed read takes bytes from g_Stream in the order of these calls, and g_Stream was
    // written from Fields, so the order and widths must follow Fields exactly. The same template
    // also produces NativeTree and serves the safe read.
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(count, "count");
        transfer.Transfer(speed, "speed");
        transfer.Transfer(position, "position");
        transfer.Transfer(flags, "flags");
        transfer.Transfer(tint, "tint");
        transfer.Transfer(stamp, "stamp");
        transfer.Transfer(weight, "weight");
        transfer.Transfer(rotation, "rotation");
    }
};

// No collection runs in this program (there are no frames), so the objects
// stay where they are.
std::vector<ScriptObject*> g_Objects;
// Both read lists are compiled once during set-up, which keeps compilation out of the timed loops.
// There are two because a list is built for one transfer kind.
ScriptTransferCommandList g_ReadList;
ScriptTransferCommandList g_SafeReadList;
// Made at first use, as a tree's constructor allocates: file-scope objects
// are made in every benchmark program.
TypeTree& StoredTree()
{
    static TypeTree tree;
    return tree;
}
// Generated from NativeFields itself, so the native safe read walks a tree of its own type, though
// both trees are used over the same bytes.
TypeTree& NativeTree()
{
    static TypeTree tree;
    return tree;
}
// Holds kObjects records back to back with nothing between them. It is written once and then
// shared by all the benchmarks, so none of them may change it.
dynamic_array<uint8_t> g_Stream(kMemTempAlloc);
size_t g_ObjectBytes = 0;

// The key and the transfer table must come from the same kind, which is why both are derived from
// the one argument. Fields has to be registered before the first call, since the commands are
// built from its class.
ScriptTransferCommandList Compile(ScriptTransferKind kind)
{
    ScriptCommandBuildContext context;
    context.klass = Fields::StaticClass();
    context.registry = &GetEngineScriptClasses();
    context.key = kind;
    context.table = GetScriptTypeTransferTable(kind);
    ScriptTransferCommandList list;
    BuildScriptTransferCommands(context, list, nullptr, false);
    return list;
}

// The order matters: registration comes before the first New and Compile, and the objects exist
// before the type tree and the stream are made from them.
void MakeObjects()
{
    ScriptRegistration r(kFieldImage);
    r.Class<Fields>("Bench", "Fields").Serializable()
        .TARVO_FIELD(Fields, count, kFieldPublic).TARVO_FIELD(Fields, speed, kFieldPublic).TARVO_FIELD(Fields, position, kFieldPublic)
        .TARVO_FIELD(Fields, flags, kFieldPublic).TARVO_FIELD(Fields, tint, kFieldPublic).TARVO_FIELD(Fields, stamp, kFieldPublic)
        .TARVO_FIELD(Fields, weight, kFieldPublic).TARVO_FIELD(Fields, rotation, kFieldPublic);
    // Object 3, for example, gets count 3, speed 1.5, position (1, 2, 3) and weight 3, while the
    // other fields keep their defaults. The values differ between objects but the record length
    // does not.
    for (int i = 0; i < kObjects; ++i)
    {
        Ref<Fields> object = New<Fields>();
        object->count = i;
        object->speed = float(i) * 0.5f;
        object->position = { 1, 2, float(i) };
        object->weight = i;
        g_Objects.push_back(object.GetObject());
    }
    g_ReadList = Compile(kScriptTransferStreamedRead);
    g_SafeReadList = Compile(kScriptTransferSafeRead);
    TypeTreeGenerator generator(StoredTree(), 0, nullptr, 0);
    // The root is opened by hand because the command list covers only the fields inside it.
    // ScriptFieldSafeRead opens the same "Base" of type "Fields" before running its list.
    generator.BeginField("Base", "Fields", nullptr, 0);
    RunScriptTransferCommands(Compile(kScriptTransferTypeTree), MakeScriptObjectTarget(ToScriptingObject(g_Objects[0]), Fields::StaticClass()), generator);
    generator.EndField();
    NativeFields native;
    TypeTreeGenerator nativeGenerator(NativeTree(), 0, nullptr, 0);
    nativeGenerator.Transfer(native, "Base");
    const ScriptTransferCommandList writeList = Compile(kScriptTransferStreamedWrite);
    MemoryCacheWriter sink(g_Stream);
    StreamedWriter writer(0);
    writer.GetCachedWriter().InitWrite(sink);
    for (ScriptObject* object : g_Objects)
        RunScriptTransferCommands(writeList, MakeScriptObjectTarget(ToScriptingObject(object), Fields::StaticClass()), writer);
    // Writing is completed before the size is read, so that the division below sees the whole
    // stream.
    writer.GetCachedWriter().CompleteWriting();
    // Exact only because each record has the same length: at 72 bytes a record, 720,000 / 10,000
    // gives 72. A field of varying length, such as a string, would break this stride.
    g_ObjectBytes = g_Stream.size() / kObjects;
}

// The reader is set up and ended once per pass, so that cost is spread over 10,000 records. The
// body must read the records front to back, as nothing here seeks between them.
template<class Body>
void ReadStream(Body body)
{
    MemoryCacheReader source(g_Stream);
    StreamedReader reader(0);
    reader.GetCachedReader().InitRead(source, 0, g_Stream.size());
    body(reader);
    reader.GetCachedReader().End();
}

// Called after the timed loop, when the iteration count is final. One pass counts as the whole
// stream in bytes and 10,000 * 8 = 80,000 items. The products are taken in 64 bits, because at
// 720,000 bytes a pass a 32-bit total would overflow before 3,000 passes.
void Count(benchmark::State& state)
{
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(g_Stream.size()));
    state.SetItemsProcessed(int64_t(state.iterations()) * kObjects * kFields);
}

void ScriptFieldStreamedRead(benchmark::State& state)
{
    for (auto _ : state)
        ReadStream([](StreamedReader& reader) {
            for (ScriptObject* object : g_Objects)
                RunScriptTransferCommands(g_ReadList, MakeScriptObjectTarget(ToScriptingObject(object), Fields::StaticClass()), reader);
        });
    Count(state);
}

// One safe reader set up per object over its stored bytes, as a file read
// does; read(reader, i) reads object i inside it.
template<class Read>
void SafeReadStream(const TypeTree& tree, Read read)
{
    MemoryCacheReader source(g_Stream);
    SafeReader reader;
    uint64_t start = 0;
    for (int i = 0; i < kObjects; ++i, start += g_ObjectBytes)
    {
        // The reader's range and the source's range must be the same record. With 72-byte records,
        // object 2 is read from offset 144.
        reader.Init(tree.Root(), start, g_ObjectBytes, 0, kMemTempAlloc).InitRead(source, start, g_ObjectBytes);
        read(reader, i);
        reader.GetCachedReader().End();
    }
}

void ScriptFieldSafeRead(benchmark::State& state)
{
    for (auto _ : state)
        SafeReadStream(StoredTree(), [](SafeReader& reader, int i) {
            reader.BeginField("Base", "Fields", nullptr, false);
            RunScriptTransferCommands(g_SafeReadList, MakeScriptObjectTarget(ToScriptingObject(g_Objects[i]), Fields::StaticClass()), reader);
            reader.EndField();
        });
    Count(state);
}

void NativeStructSafeRead(benchmark::State& state)
{
    // Allocated before the loop so that only the reading is timed; each pass overwrites the same
    // structs.
    std::vector<NativeFields> structs(kObjects);
    for (auto _ : state)
        SafeReadStream(NativeTree(), [&](SafeReader& reader, int i) { reader.Transfer(structs[i], "Base"); });
    Count(state);
}

void MemcpyFieldBytes(benchmark::State& state)
{
    for (auto _ : state)
    {
        const uint8_t* from = g_Stream.data();
        for (ScriptObject* object : g_Objects)
        {
            // The copy starts 16 bytes into the object, past its header, and needs the fields to
            // lie there in stream order without gaps.
            std::memcpy(reinterpret_cast<uint8_t*>(object) + 16, from, g_ObjectBytes);
            from += g_ObjectBytes;
        }
        benchmark::ClobberMemory();
    }
    Count(state);
}

void NativeStructStreamedRead(benchmark::State& state)
{
    std::vector<NativeFields> structs(kObjects);
    for (auto _ : state)
        ReadStream([&](StreamedReader& reader) {
            for (NativeFields& fields : structs)
                reader.Transfer(fields, "fields");
        });
    Count(state);
}

// In each pair the first name is measured against the second. The names must match the registered
// ones letter for letter, or the ratio has no times to use.
const char* const kScriptFieldPairs[][2] = { { "ScriptFieldStreamedRead", "MemcpyFieldBytes" }, { "ScriptFieldStreamedRead", "NativeStructStreamedRead" },
    { "ScriptFieldSafeRead", "ScriptFieldStreamedRead" }, { "ScriptFieldSafeRead", "NativeStructSafeRead" } };
}

TARVO_BENCHMARK_PROGRAM(ScriptFieldBenchmarks)
{
    RegisterMonoManagerClass();
    RegisterScriptAssetClasses();
    StartObjectModelBenchmark(argc, argv, nullptr);
    ScriptRuntime::Initialize("Benchmarks");
    RegisterEngineScriptClasses();
    InstallScriptingBridge();
    ScriptImages::GetOrCreate(kFieldImage);
    ProduceMonoManager({ "TarvoEngine.dll", kFieldImage });
    // Comes after the runtime, the engine classes, the bridge and the image are in place, since it
    // creates objects, compiles against the engine's registry and converts objects through the
    // bridge.
    MakeObjects();
    benchmark::Initialize(&argc, argv);
    benchmark::RegisterBenchmark("ScriptFieldStreamedRead", ScriptFieldStreamedRead);
    benchmark::RegisterBenchmark("ScriptFieldSafeRead", ScriptFieldSafeRead);
    benchmark::RegisterBenchmark("MemcpyFieldBytes", MemcpyFieldBytes);
    benchmark::RegisterBenchmark("NativeStructStreamedRead", NativeStructStreamedRead);
    benchmark::RegisterBenchmark("NativeStructSafeRead", NativeStructSafeRead);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintPairs("Ratios (lower is faster):", kScriptFieldPairs);
    benchmark::Shutdown();
    return 0;
}
