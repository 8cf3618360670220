// The runtime-initialize lists: their serialized form, the order in which
// they run through a script bridge double, and the scene load's callback.
#include <gtest/gtest.h>
#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <tuple>
#include <vector>
#include "Runtime/Core/Callbacks/GlobalCallbacks.h"
#include "Runtime/Objects/BaseClasses/ObjectDestruction.h"
#include "Runtime/Objects/GameObject/AwakeAfterLoadQueue.h"
#include "Runtime/Objects/Managers/ManagerTable.h"
#include "Runtime/Objects/Scripting/ScriptingBridgeTestSupport.h"
#include "Runtime/Objects/Types/ClassTable.h"
#include "Runtime/Player/RuntimeInitialize/RuntimeInitializeOnLoadManager.h"
#include "Runtime/Player/SettingsTestSupport.h"
#include "Tests/Support/LogSink.h"

namespace
{
    // Classes are (assembly, namespace, name) triples of loaded assemblies;
    // a method is found only with its parameter count. Calls go to a log; a
    // method named "Throws" reports its exception as the invocation does.
    class InvokingBridge : public InstalledTestScriptingBridge
    {
    public:
        // The address of a Method doubles as the opaque ScriptMethodInfo pointer, so a class's
        // vector must not grow between lookup and invocation.
        struct Method
        {
            std::string name;
            int32_t parameterCount;
        };

        const ScriptClass* FindClassInAssembly(const char* assemblyName, const char* nameSpace, const char* className) override
        {
            // An assembly that was never added to the map looks the same as one that is not
            // loaded: the lookup fails.
            auto found = classes.find({ assemblyName, nameSpace, className });
            // The address of the class's method vector serves as the ScriptClass pointer. A
            // std::map keeps its elements in place when others are added, so the pointer stays
            // valid until that entry is erased.
            return found != classes.end() ? reinterpret_cast<const ScriptClass*>(&found->second) : nullptr;
        }

        const ScriptMethodInfo* GetMethodByName(const ScriptClass* klass, const char* methodName, int32_t parameterCount) override
        {
            // Undoes the cast made in FindClassInAssembly; a klass from anywhere else would be
            // read as a vector it is not.
            for (const Method& method : *reinterpret_cast<const std::vector<Method>*>(klass))
                if (method.name == methodName && method.parameterCount == parameterCount)
                    return reinterpret_cast<const ScriptMethodInfo*>(&method);
            return nullptr;
        }

        void InvokeStaticMethod(const ScriptMethodInfo* method) override
        {
            // Undoes the cast made in GetMethodByName. The name is a reference into the class's
            // method entry, so onCall must not change the classes map.
            const std::string& name = reinterpret_cast<const Method*>(method)->name;
            // The call is logged before the exception is reported, so a throwing method still
            // shows up in the list of calls.
            calls.push_back(name);
            if (name == "Throws")
                ErrorString("Exception: thrown by Throws");
            if (onCall)
                onCall(name);
        }

        std::map<std::tuple<std::string, std::string, std::string>, std::vector<Method>> classes;
        std::vector<std::string> calls;
        // Runs after each logged call and lets a test change the manager while a list is being
        // walked.
        std::function<void(const std::string&)> onCall;
    };

    RuntimeInitializeOnLoadManager* NewManager()
    {
        // The static cast relies on the class's registered factory, which makes exactly this type
        // for this type record.
        return static_cast<RuntimeInitializeOnLoadManager*>(
            Object::Produce(&TypeRecords::RuntimeInitializeOnLoadManager, 0, kMemBaseObject, kCreateObjectDefault));
    }

    // Engine methods 0 ("EngineBefore") and 1 ("EngineAfter") of
    // TarvoEngine.dll; game methods 2 ("GameBefore"), 3 ("GameAfter"),
    // 4 ("Throws"), 5 ("Missing", of an assembly that is not loaded) and
    // 6 ("WithParameter", found only with one parameter). Order numbers run
    // against the calling order.
    void FillManager(RuntimeInitializeOnLoadManager& manager)
    {
        // Positions matter: the class entries below refer to these names by index, so Game.dll is
        // assembly 1 and Unloaded.dll is assembly 2.
        manager.m_AssemblyNames = { "TarvoEngine.dll", "Game.dll", "Unloaded.dll" };
        manager.m_NamespaceNames = { "TarvoEngine", "" };
        // The fields are assembly index, namespace index, name, number of methods, first method
        // index and the engine flag. GameStartup, for example, sits in assembly 1 and namespace 1.
        manager.m_ClassInfos = { ClassInfo{ 0, 0, "Startup", 2, 0, true }, ClassInfo{ 1, 1, "GameStartup", 4, 2, false },
            ClassInfo{ 2, 1, "Elsewhere", 1, 5, false } };
        // The first field is the class index and the last is the order number. EngineBefore has
        // order number 9 and GameBefore has 1, yet EngineBefore must run first, which shows that
        // the numbers do not steer the calls.
        manager.m_ClassMethodInfos = { ClassMethodInfo{ 0, "EngineBefore", 9 }, ClassMethodInfo{ 0, "EngineAfter", 8 },
            ClassMethodInfo{ 1, "GameBefore", 1 }, ClassMethodInfo{ 1, "GameAfter", 0 }, ClassMethodInfo{ 1, "Throws", 0 },
            ClassMethodInfo{ 2, "Missing", 0 }, ClassMethodInfo{ 1, "WithParameter", 0 } };
        // Methods 4, 5 and 6 are in none of the four lists; tests that need them pass their own
        // list.
        manager.m_BeforeTarvoMethodExecutionOrders = { 0 };
        manager.m_AfterTarvoMethodExecutionOrders = { 1 };
        manager.m_BeforeMethodExecutionOrders = { 2 };
        manager.m_AfterMethodExecutionOrders = { 3 };
    }

    void LoadClasses(InvokingBridge& bridge)
    {
        bridge.classes[{ "TarvoEngine.dll", "TarvoEngine", "Startup" }] = { { "EngineBefore", 0 }, { "EngineAfter", 0 } };
        // WithParameter is registered with one parameter, so the manager's lookup with a count of
        // zero does not find it.
        bridge.classes[{ "Game.dll", "", "GameStartup" }] = { { "GameBefore", 0 }, { "GameAfter", 0 }, { "Throws", 0 }, { "WithParameter", 1 } };
    }

    class RuntimeInitialize : public testing::Test
    {
    protected:
        void SetUp() override
        {
            LoadClasses(bridge);
            manager = NewManager();
            FillManager(*manager);
            // The slot's former content is kept and put back in TearDown, so this fixture does not
            // disturb other users of the manager table.
            m_Saved = GetManagerTable().managers[kRuntimeInitializeOnLoadManagerSlot];
            GetManagerTable().managers[kRuntimeInitializeOnLoadManagerSlot] = manager;
        }
        void TearDown() override
        {
            // The slot is restored before the manager is destroyed, so the table never points at a
            // deleted object.
            GetManagerTable().managers[kRuntimeInitializeOnLoadManagerSlot] = m_Saved;
            DestroySingleObject(manager);
        }

        InvokingBridge bridge;
        RuntimeInitializeOnLoadManager* manager = nullptr;

    private:
        Object* m_Saved = nullptr;
    };

    // Compares all eight serialized arrays, including the fields that running the methods does not
    // read, so a field lost in the transfer is noticed.
    bool SameArrays(const RuntimeInitializeOnLoadManager& a, const RuntimeInitializeOnLoadManager& b)
    {
        auto sameClass = [](const ClassInfo& x, const ClassInfo& y) {
            return x.m_AssemblyNameIndex == y.m_AssemblyNameIndex && x.m_NamespaceIndex == y.m_NamespaceIndex && x.m_ClassName == y.m_ClassName
                && x.m_NumOfMethods == y.m_NumOfMethods && x.m_MethodIndex == y.m_MethodIndex && x.m_IsTarvoClass == y.m_IsTarvoClass;
        };
        auto sameMethod = [](const ClassMethodInfo& x, const ClassMethodInfo& y) {
            return x.m_ClassIndex == y.m_ClassIndex && x.m_MethodName == y.m_MethodName && x.m_OrderNumber == y.m_OrderNumber;
        };
        // The string and integer arrays compare with ==, but the two structs have no such
        // operator. They go through std::equal with both end iterators, which also fails when the
        // lengths differ.
        return a.m_AssemblyNames == b.m_AssemblyNames && a.m_NamespaceNames == b.m_NamespaceNames
            && std::equal(a.m_ClassInfos.begin(), a.m_ClassInfos.end(), b.m_ClassInfos.begin(), b.m_ClassInfos.end(), sameClass)
            && std::equal(a.m_ClassMethodInfos.begin(), a.m_ClassMethodInfos.end(), b.m_ClassMethodInfos.begin(), b.m_ClassMethodInfos.end(), sameMethod)
            && a.m_BeforeTarvoMethodExecutionOrders == b.m_BeforeTarvoMethodExecutionOrders
            && a.m_AfterTarvoMethodExecutionOrders == b.m_AfterTarvoMethodExecutionOrders
            && a.m_BeforeMethodExecutionOrders == b.m_BeforeMethodExecutionOrders && a.m_AfterMethodExecutionOrders == b.m_AfterMethodExecutionOrders;
    }
}

TEST_F(RuntimeInitialize, EveryReadingKindReplacesEachArrayWithTheStoredOne)
{
    // Odd string lengths and the bool before the padding test the alignment.
    manager->m_ClassInfos[1].m_ClassName = "GameStartupX";
    // The repeated 2 checks that duplicates and their order survive the transfer.
    manager->m_BeforeMethodExecutionOrders = { 2, 4, 2 };
    ExpectEveryKindReads<RuntimeInitializeOnLoadManager>(
        *manager,
        [](const std::function<void(RuntimeInitializeOnLoadManager&)>& use) {
            // Each use gets its own manager, destroyed right after it, so one way of reading
            // cannot leave data behind for the next.
            RuntimeInitializeOnLoadManager* fresh = NewManager();
            // What a read replaces.
            fresh->m_AssemblyNames = { "stale" };
            // The stored list is { 3 }. A read that appended would give { 7, 7, 3 } and fail the
            // comparison.
            fresh->m_AfterMethodExecutionOrders = { 7, 7 };
            use(*fresh);
            DestroySingleObject(fresh);
        },
        [&](RuntimeInitializeOnLoadManager& read) { EXPECT_TRUE(SameArrays(*manager, read)); });
}

TEST_F(RuntimeInitialize, EachMomentRunsTheEngineListBeforeTheGameList)
{
    manager->ExecuteInitializeOnLoad(true);
    EXPECT_EQ((std::vector<std::string>{ "EngineBefore", "GameBefore" }), bridge.calls);
    // Without this, the second comparison would also see the two calls of the before moment.
    bridge.calls.clear();
    manager->ExecuteInitializeOnLoad(false);
    EXPECT_EQ((std::vector<std::string>{ "EngineAfter", "GameAfter" }), bridge.calls);
}

TEST_F(RuntimeInitialize, RunsEachListedIndexAndSkipsWhatCannotBeCalled)
{
    struct Case
    {
        const char* what;
        RuntimeInitializeOnLoadManager::OrderList list;
        std::vector<std::string> calls;
        const char* error;
    };
    // Each row gives the list, the calls expected from it and an error text, or null when no
    // message is checked. In most rows a valid index follows the one that is skipped or throws,
    // which proves that the loop goes on after it.
    const Case cases[] = {
        { "an index listed twice", { 2, 0, 2 }, { "GameBefore", "EngineBefore", "GameBefore" }, nullptr },
        { "a class of an unloaded assembly", { 5, 3 }, { "GameAfter" }, nullptr },
        { "a method found only with a parameter", { 6, 3 }, { "GameAfter" }, nullptr },
        { "a throwing method", { 4, 3 }, { "Throws", "GameAfter" }, "Exception: thrown by Throws" },
        { "an index outside the methods", { 7, -1, 3 }, { "GameAfter" },
            "RuntimeInitializeOnLoadManager: m_AfterMethodExecutionOrders[0] holds index 7 outside its array of 7; the method is skipped." },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        bridge.calls.clear();
        // A fresh capture for each row keeps the messages of one row from satisfying the next.
        LogCapture logs(LogCapture::kAllowErrors);
        manager->ExecuteMethods(c.list, "m_AfterMethodExecutionOrders");
        EXPECT_EQ(c.calls, bridge.calls);
        // In the last row both 7 and -1 are outside the array, but just the message for position 0
        // is looked for.
        if (c.error != nullptr)
            logs.ExpectMessage(c.error, kLogTypeError);
    }
}

TEST_F(RuntimeInitialize, AClassIndexOutsideItsArrayIsSkippedWithAnError)
{
    // There are three classes, so 3 is the first index past the end. Method 2 (GameBefore) becomes
    // unusable, while method 0 still refers to class 0 and runs.
    manager->m_ClassMethodInfos[2].m_ClassIndex = 3;
    LogCapture logs;
    manager->ExecuteMethods({ 2, 0 }, "m_BeforeMethodExecutionOrders");
    EXPECT_EQ(std::vector<std::string>{ "EngineBefore" }, bridge.calls);
    // The [2] is the method's index in m_ClassMethodInfos, although that method stands at position
    // 0 of the list passed in.
    logs.ExpectMessage("RuntimeInitializeOnLoadManager: m_ClassMethodInfos.m_ClassIndex[2] holds index 3 outside its array of 3; the method is skipped.",
        kLogTypeError);
}

TEST_F(RuntimeInitialize, RunsTheCopyOfTheListTakenBeforeTheFirstCall)
{
    // The first call empties the very list that is being run.
    bridge.onCall = [&](const std::string&) { manager->m_BeforeMethodExecutionOrders.clear(); };
    manager->m_BeforeMethodExecutionOrders = { 2, 3 };
    // The member itself is passed by reference. Without the copy inside ExecuteMethods, GameAfter
    // would not be reached in a defined way after the clear.
    manager->ExecuteMethods(manager->m_BeforeMethodExecutionOrders, "m_BeforeMethodExecutionOrders");
    EXPECT_EQ((std::vector<std::string>{ "GameBefore", "GameAfter" }), bridge.calls);
}

// The class hook registered the callback at start-up; it acts only for the
// first scene's load mode, and the cleanup hook removes it.
TEST_F(RuntimeInitialize, TheBeforeAwakeCallbackRunsTheBeforeListsOnlyForTheFirstScene)
{
    AwakeAfterLoadQueue queue(kMemTempAlloc);
    // Mode 2 is the first scene's load mode; its neighbours on both sides must leave the log
    // empty.
    for (int32_t mode = 0; mode <= 4; ++mode)
    {
        bridge.calls.clear();
        GetGlobalCallbacks().beforeSceneAwake.Invoke(1, queue, mode);
        const std::vector<std::string> expected = mode == 2 ? std::vector<std::string>{ "EngineBefore", "GameBefore" } : std::vector<std::string>{};
        EXPECT_EQ(expected, bridge.calls) << mode;
    }
    // The hooks are called directly here. The callback has to be registered again before the test
    // ends, or later tests and the rest of the process would run without it.
    RuntimeInitializeOnLoadManager::CleanupClass();
    bridge.calls.clear();
    GetGlobalCallbacks().beforeSceneAwake.Invoke(1, queue, 2);
    EXPECT_TRUE(bridge.calls.empty());
    RuntimeInitializeOnLoadManager::InitializeClass();
    GetGlobalCallbacks().beforeSceneAwake.Invoke(1, queue, 2);
    // Each method appears once, so registering again after the cleanup did not leave two copies of
    // the callback.
    EXPECT_EQ((std::vector<std::string>{ "EngineBefore", "GameBefore" }), bridge.calls);
}
