// The runtime-initialize lists through the script bridge itself: classes of
// a loaded image are found by assembly file, namespace and name, methods
// without parameters are called, and an exception is logged by the call.
#include <gtest/gtest.h>
#include "Platform/ScriptRuntime/Exceptions/ScriptRaise.h"
#include "Platform/ScriptRuntime/Metadata/ScriptRegistration.h"
#include "Platform/ScriptRuntime/ScriptThreads.h"
#include "Runtime/Objects/BaseClasses/ObjectDestruction.h"
#include "Runtime/Objects/Types/ClassTable.h"
#include "Runtime/Player/RuntimeInitialize/RuntimeInitializeOnLoadManager.h"
#include "Tests/Support/LogSink.h"

namespace
{
    // Counts calls of both Run and WithParameter, so an unwanted call of the second would show in
    // the total as well.
    int32_t s_Runs = 0;

    class InitializeOnLoadTarget : public ScriptObject
    {
        TARVO_CLASS_NAMED(InitializeOnLoadTarget, ScriptObject, "InitializeOnLoadTarget", "Tests", "RuntimeInitializeTests.dll")
    public:
        static void Run() { ++s_Runs; }
        static void WithParameter(int32_t) { ++s_Runs; }
        static void Throws() { RaiseExceptionByName("System", "InvalidOperationException", "start-up broke"); }
    };

    void EnsureInitializeOnLoadTargetRegistered()
    {
        // Registration happens once per process, but the kept error count is checked on each call,
        // so each test relying on the class reports a failed registration.
        static const int32_t s_Errors = [] {
            ScriptRegistration r("RuntimeInitializeTests.dll");
            r.Class<InitializeOnLoadTarget>("Tests", "InitializeOnLoadTarget")
                .Method<&InitializeOnLoadTarget::Run>("Run")
                .Method<&InitializeOnLoadTarget::WithParameter>("WithParameter")
                .Method<&InitializeOnLoadTarget::Throws>("Throws");
            return r.GetErrorCount();
        }();
        EXPECT_EQ(0, s_Errors);
    }
}

TEST(RuntimeInitializeThroughTheBridge, CallsWhatItFindsAndLogsWhatThrows)
{
    ScriptFrameScope frame;
    EnsureInitializeOnLoadTargetRegistered();
    auto* manager = static_cast<RuntimeInitializeOnLoadManager*>(
        Object::Produce(&TypeRecords::RuntimeInitializeOnLoadManager, 0, kMemBaseObject, kCreateObjectDefault));
    // Only the first name belongs to a registered image. The class entries below refer to these
    // names by index, 0 and 1.
    manager->m_AssemblyNames = { "RuntimeInitializeTests.dll", "NotLoaded.dll" };
    manager->m_NamespaceNames = { "Tests" };
    // The first entry covers three methods from index 0 of the method list, the second one method
    // from index 3. Both use the same class name, so they differ by assembly.
    manager->m_ClassInfos = { ClassInfo{ 0, 0, "InitializeOnLoadTarget", 3, 0, false }, ClassInfo{ 1, 0, "InitializeOnLoadTarget", 1, 3, false } };
    manager->m_ClassMethodInfos = { ClassMethodInfo{ 0, "Throws", 0 }, ClassMethodInfo{ 0, "Run", 0 }, ClassMethodInfo{ 0, "WithParameter", 0 },
        ClassMethodInfo{ 1, "Run", 0 } };
    // The counter is shared by the process and must start at zero for the exact count below.
    s_Runs = 0;
    {
        LogCapture log;
        // The order calls Throws, Run, WithParameter, the other image's Run, then the first Run
        // again. Throws comes first so that the later calls prove that an exception ends only its
        // own call, and the repeated index 1 shows that an entry may run more than once.
        manager->ExecuteMethods({ 0, 1, 2, 3, 1 }, "m_BeforeMethodExecutionOrders");
        log.ExpectMessage("InvalidOperationException: start-up broke", kLogTypeException);
    }
    // Run twice; the method taking a parameter and the unloaded image's class never.
    EXPECT_EQ(2, s_Runs);
    DestroySingleObject(manager);
}
