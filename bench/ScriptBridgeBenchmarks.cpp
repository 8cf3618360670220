// The script bridge beside what it stands on, in the same run: converting a
// script string to UTF-8 (16, 400 and 10,000 units) beside glibc's iconv;
// the wrapper of an already wrapped object beside reading its handle
// record; a class by assembly, namespace and name beside a
// std::unordered_map look-up; Debug.Log from script code (through the
// Logger, the DebugLogHandler, the internal call and the log's script stack
// trace hook) beside a plain LogMessage without the hook. Ratios are printed
// at the end.
#include <benchmark/benchmark.h>
#include <iconv.h>
#include <cstdio>
#include <string>
#include <unordered_map>
#include <vector>
#include "bench/Support/BenchmarkObjectModel.h"
#include "Platform/ScriptRuntime/ScriptRuntime.h"
#include "Platform/ScriptRuntime/ScriptString.h"
#include "Platform/ScriptRuntime/Exceptions/ShadowStack.h"
#include "Platform/ScriptRuntime/Metadata/ScriptLookup.h"
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Mono/DebugLogBindings.h"
#include "Runtime/Mono/MonoManagerTestSupport.h"
#include "Runtime/Mono/ScriptExceptionLogging.h"
#include "Runtime/Mono/ScriptClassLookup.h"
#include "Runtime/Mono/ScriptingBridgeImplementation.h"
#include "Runtime/Mono/ScriptingStrings.h"
#include "Runtime/Mono/ScriptingWrappers.h"
#include "Runtime/Objects/GameObject/GameObject.h"
#include "Runtime/Objects/GameObject/GameObjectCreation.h"
#include "Scripts/Engine/EngineScriptRegistration.h"
#include "Scripts/Engine/Logging/Debug.h"
#include "Tests/Support/StackTraceProviderScope.h"
#include "bench/Support/BenchmarkProgram.h"
#include "bench/Support/StdoutToDevNull.h"

namespace
{
// Every third unit is a letter that takes two bytes in UTF-8, the others take one, so a converter
// cannot treat the whole text as ASCII. For 16 units, indices 0, 3, 6, 9, 12 and 15 are such
// letters, which makes 22 bytes.
std::u16string Text(int64_t units)
{
    std::u16string text;
    for (int64_t i = 0; i < units; ++i)
        text.push_back(static_cast<char16_t>(i % 3 == 0 ? u'\u00e9' : u'a' + i % 26));
    return text;
}

void StringToUTF8(benchmark::State& state)
{
    const std::u16string text = Text(state.range(0));
    ScriptingObjectPtr string = ToScriptingObject(String::NewFromUTF16(reinterpret_cast<const uint16_t*>(text.data()), text.size()).GetObject());
    // The strong handle keeps the script string alive while the loop holds only a plain pointer to
    // it. It must be freed after the last conversion, not before.
    const uint64_t handle = GetScriptingBridge()->NewStrongHandle(string);
    for (auto _ : state)
        benchmark::DoNotOptimize(Scripting::StringToUTF8(string).size());
    GetScriptingBridge()->FreeHandle(handle);
}

void IconvUTF16ToUTF8(benchmark::State& state)
{
    std::u16string text = Text(state.range(0));
    // Naming the byte order means iconv does not look for a byte order mark, which the text does
    // not have. The converter is opened once, outside the timed loop.
    iconv_t converter = iconv_open("UTF-8", "UTF-16LE");
    // UTF-8 needs at most three bytes per UTF-16 unit, so four per unit is always enough room.
    std::vector<char> out(text.size() * 4 + 1);
    for (auto _ : state)
    {
        // iconv moves both pointers forward and lowers both counts, so all four are set again in
        // each pass; otherwise the second pass would find no input left.
        char* in = reinterpret_cast<char*>(text.data());
        size_t inLeft = text.size() * 2;
        char* to = out.data();
        size_t outLeft = out.size();
        iconv(converter, &in, &inLeft, &to, &outLeft);
        // The bytes written are the buffer size less what is left: for 16 units, 65 - 43 = 22.
        // Building a std::string adds the cost of a result string to the reference.
        benchmark::DoNotOptimize(std::string(out.data(), out.size() - outLeft).size());
    }
    iconv_close(converter);
}

void GetWrappedObjectsWrapper(benchmark::State& state)
{
    GameObject* object = CreateGameObject("Wrapped", {});
    // The first call, made off the clock, creates the wrapper, so the loop measures only the case
    // of an object that already has one.
    Scripting::GetScriptingWrapper(object);
    for (auto _ : state)
        benchmark::DoNotOptimize(Scripting::GetScriptingWrapper(object));
}

void ReadHandleRecord(benchmark::State& state)
{
    GameObject* object = CreateGameObject("Read", {});
    Scripting::GetScriptingWrapper(object);
    // A volatile pointer must be loaded again in each pass, which keeps the compiler from moving
    // the read out of the loop.
    Object* volatile target = object;
    for (auto _ : state)
        benchmark::DoNotOptimize(target->GetScriptingObjectHandle().GetTarget());
}

void FindClassByName(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(Scripting::FindClass("TarvoEngine.dll", "TarvoEngine", "MonoBehaviour"));
}

void UnorderedMapLookup(benchmark::State& state)
{
    std::unordered_map<std::string, const void*> classes;
    const char* names[] = { "Object", "Component", "Behaviour", "MonoBehaviour", "ScriptableObject", "GameObject", "Transform" };
    // Assembly, namespace and name are joined into one key, such as
    // TarvoEngine.dll:TarvoEngine.MonoBehaviour. The values point at string literals, which last
    // for the whole program.
    for (const char* name : names)
        classes[std::string("TarvoEngine.dll:TarvoEngine.") + name] = name;
    // The key is built inside the loop, so the reference pays for joining the strings as well as
    // for hashing and comparing them.
    for (auto _ : state)
        benchmark::DoNotOptimize(classes.find(std::string("TarvoEngine.dll:TarvoEngine.") + "MonoBehaviour"));
}

const char kLine[] = "Loaded 42 objects from the scene in 3.5 ms";

void DebugLogFromScript(benchmark::State& state)
{
    // The redirection ends with this function, so the log lines are kept out of the results, which
    // the reporter prints after the function returns.
    StdoutToDevNull redirect;
    StackTraceProviderScope hook(&Scripting::LogStackTraceHook);
    // The frame an invoked Update would have: the hook's trace names it.
    const ScriptMethodInfo* log = ScriptLookup::FindMethod(TarvoEngine::Debug::StaticClass(), "Log", 1);
    ScriptInvocationFrame frame(log, "Log");
    // The message is created once, so the loop does not time the making of a script string from
    // kLine.
    Ref<String> message = String::NewFromUTF8(kLine);
    // Counts across passes, not within one: the safepoint runs after entries 256, 512 and so on,
    // and its cost is spread over the entries as part of the measured time.
    int64_t entries = 0;
    for (auto _ : state)
    {
        TarvoEngine::Debug::Log(message);
        // A frame's worth of entries, then its end: the texts made are freed.
        if (++entries % 256 == 0)
            ScriptRuntime::EndOfFrameSafepoint();
    }
}

// Logs the same text as DebugLogFromScript. The hook there is held by a local scope object, so it
// is not left installed for this run.
void PlainLogMessage(benchmark::State& state)
{
    StdoutToDevNull redirect;
    for (auto _ : state)
        LogMessage(kLine, 0, "", 0, kLogModeLog, 0, 0, nullptr);
}

}

TARVO_BENCHMARK_PROGRAM(ScriptBridgeBenchmarks)
{
    RegisterMonoManagerClass();
    StartObjectModelBenchmark(argc, argv, nullptr);
    // The setup goes from the runtime to the engine classes, then the bridge, the manager for the
    // engine assembly and last the log bindings. All of it must be done before the benchmarks run,
    // as they use classes, wrappers and Debug.Log without checks.
    ScriptRuntime::Initialize("Benchmarks");
    RegisterEngineScriptClasses();
    InstallScriptingBridge();
    ProduceMonoManager({ "TarvoEngine.dll" });
    RegisterDebugLogBindings();
    benchmark::Initialize(&argc, argv);
    for (int64_t units : { 16, 400, 10000 })
    {
        // Arg adds the length to the name, as in StringToUTF8/16. The list of lengths for the
        // ratios below must match this one, or a pair will not be found by name.
        benchmark::RegisterBenchmark("StringToUTF8", StringToUTF8)->Arg(units);
        benchmark::RegisterBenchmark("IconvUTF16ToUTF8", IconvUTF16ToUTF8)->Arg(units);
    }
    benchmark::RegisterBenchmark("GetWrappedObjectsWrapper", GetWrappedObjectsWrapper);
    benchmark::RegisterBenchmark("ReadHandleRecord", ReadHandleRecord);
    benchmark::RegisterBenchmark("FindClassByName", FindClassByName);
    benchmark::RegisterBenchmark("UnorderedMapLookup", UnorderedMapLookup);
    benchmark::RegisterBenchmark("DebugLogFromScript", DebugLogFromScript);
    benchmark::RegisterBenchmark("PlainLogMessage", PlainLogMessage);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    printf("Ratios (lower is faster):\n");
    for (const char* units : { "16", "400", "10000" })
        PrintTimeRatio(reporter, std::string("StringToUTF8/") + units, std::string("IconvUTF16ToUTF8/") + units);
    PrintTimeRatio(reporter, "GetWrappedObjectsWrapper", "ReadHandleRecord");
    PrintTimeRatio(reporter, "FindClassByName", "UnorderedMapLookup");
    PrintTimeRatio(reporter, "DebugLogFromScript", "PlainLogMessage");
    benchmark::Shutdown();
    return 0;
}
