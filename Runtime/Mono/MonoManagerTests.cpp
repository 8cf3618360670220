#include "Runtime/Mono/MonoManager.h"

#include <gtest/gtest.h>
#include <iterator>
#include "Platform/ScriptRuntime/Metadata/ScriptImage.h"
#include "Platform/ScriptRuntime/ScriptString.h"
#include "Runtime/Core/Callbacks/GlobalCallbacks.h"
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Logging/StackTrace.h"
#include "Runtime/Files/FileSystem.h"
#include "Runtime/Mono/BridgeTestClasses.h"
#include "Runtime/Mono/ScriptClassLookup.h"
#include "Runtime/Mono/ScriptExceptionLogging.h"
#include "Runtime/Objects/BaseClasses/ObjectDestruction.h"
#include "Runtime/Objects/Managers/ManagerTable.h"
#include "Runtime/Serialization/PersistentManager/FilePersistentManager.h"
#include "Runtime/Serialization/PersistentManager/PersistentManagerStartup.h"
#include "Runtime/Serialization/PersistentManager/PersistentManagerTestSupport.h"
#include "Runtime/Serialization/TypeTree/TypeTree.h"
#include "Runtime/Serialization/TypeTree/TypeTreeGenerator.h"
#include "Scripts/Engine/EngineObject.h"
#include "Tests/Support/LogSink.h"
#include "tools/SerializedFileWriter/SerializedFileWriter.h"

namespace
{
    // Load writes and reads this path, and the fixture's destructor unloads the same one.
    const char kGlobalSettings[] = "mem:/data/globalgamemanagers";

    // An image no scripting manager lists.
    class Unlisted : public ScriptObject
    {
        TARVO_CLASS_NAMED(Unlisted, ScriptObject, "Unlisted", "Tests", "UnlistedTests.dll")
    };

    // The counters live at file scope because the callbacks are plain functions with no test
    // object to write to. A test resets them before the step it measures.
    int s_Announcements = 0;
    void CountAnnouncement() { ++s_Announcements; }

    int s_RecordedTraces = 0;
    void CountingTraceProvider(const core::string&, core::string&, core::string&, int32_t, core::string&, int32_t*, int32_t, int32_t)
    {
        // Leaves the output strings untouched, since the tests look at nothing but the number of
        // calls.
        ++s_RecordedTraces;
    }

    // The scripting manager of a settings file written for the test, loaded
    // at path ID 6 as the settings load does; the start-up's manager and its
    // stack-trace hook come back afterwards.
    class MonoManagerFromSettings : public testing::Test
    {
    protected:
        MonoManagerFromSettings() : m_Running(GetMonoManagerPtr()) { GetFileSystem()->AcquireMemoryFileSystem(); }
        ~MonoManagerFromSettings() override
        {
            MonoManager* loaded = GetMonoManagerPtr();
            // The slot is empty if the test already destroyed its manager, and may still hold the
            // start-up's manager, which has to survive the fixture.
            if (loaded != nullptr && loaded != m_Running)
                DestroySingleObject(loaded);
            GetPersistentManager()->UnloadFile(core::string(kGlobalSettings), true);
            // Comes after the destruction above: the constructors of the test's managers overwrote
            // the slot, and their destructors cleared the hook set on the next line.
            SetManager(kScriptManagerSlot, m_Running);
            SetStackTraceProvider(&Scripting::LogStackTraceHook);
            GetFileSystem()->ReleaseMemoryFileSystem();
        }

        MonoManager* Load(std::initializer_list<const char*> assemblyNames)
        {
            // Producing this manager already puts it in slot 5. It serves as the source of the
            // file and is not awoken here, so it loads no images and announces nothing.
            MonoManager* written = static_cast<MonoManager*>(Object::Produce(&TypeRecords::MonoManager, 0, kMemBaseObject, kCreateObjectDefault));
            for (const char* name : assemblyNames)
                written->m_AssemblyNames.push_back(core::string(name));
            SerializedFileWriter writer;
            writer.AddObject(*written, 6);
            const bool wrote = writer.WriteToFile(kGlobalSettings);
            // Has to go before the load below. Destroyed later, its destructor would remove the
            // stack-trace hook that the loaded manager's awake installs.
            DestroySingleObject(written);
            EXPECT_TRUE(wrote);
            // The registry is rebuilt and names engine classes not written yet.
            LogCapture building(LogCapture::kAllowErrors);
            Object* object = InstanceIDToObject(GetPersistentManager()->GetInstanceIDFromPathAndLocalID(core::string(kGlobalSettings), 6));
            // The type is checked before the cast, so a failed load or an object of another type
            // gives the test a null to assert on.
            return object != nullptr && object->IsDerivedFrom(&TypeRecords::MonoManager) ? static_cast<MonoManager*>(object) : nullptr;
        }

        MonoManager* m_Running;
        // Declared last, so it is destroyed after the destructor's body has run; the unload there
        // still happens while it is in place.
        ScopedPersistentManager m_Installed{ *GetPersistentManager() };
    };

    TEST_F(MonoManagerFromSettings, ItsNamesDecideTheImagesInOrderAndItsAwakeBuildsTheCachesOnce)
    {
        BridgeTests::EnsureRegistered();
        // A function-local static runs the registration once per process, so repeating the test
        // does not register the image again.
        static const bool s_Registered = [] {
            ScriptRegistration r("UnlistedTests.dll");
            r.Class<Unlisted>("Tests", "Unlisted");
            return r.GetErrorCount() == 0;
        }();
        ASSERT_TRUE(s_Registered);
        SetStackTraceProvider(&CountingTraceProvider);
        s_RecordedTraces = 0;
        {
            // Baseline: one error gives one recorded trace. Without it, the zero counts further
            // down could also mean that errors do not reach a provider.
            LogCapture log;
            ErrorString("before the manager");
            log.ExpectMessage("before the manager", kLogTypeError);
        }
        ASSERT_EQ(1, s_RecordedTraces) << "errors ask the provider for a trace";
        GetGlobalCallbacks().didLoadScriptAssemblies.Register(&CountAnnouncement);
        s_Announcements = 0;
        // The four names cover a full file name, an empty name, an unknown image and a name
        // without its ".dll" ending, which is expected to find the BridgeTests.dll image too.
        MonoManager* manager = Load({ "TarvoEngine.dll", "", "Missing.dll", "BridgeTests" });
        // Unregistered before the first assertion on the result, because a failing ASSERT leaves
        // the test at once and would keep the callback registered.
        GetGlobalCallbacks().didLoadScriptAssemblies.Unregister(&CountAnnouncement);
        ASSERT_NE(nullptr, manager);
        EXPECT_EQ(manager, GetMonoManagerPtr()) << "the loaded manager is slot 5's";
        EXPECT_EQ(1, s_Announcements);

        const ScriptImage* engine = ScriptImages::Find("TarvoEngine.dll");
        const ScriptImage* bridge = ScriptImages::Find("BridgeTests.dll");
        ASSERT_EQ(4, manager->GetImageCount());
        const ScriptImage* expected[] = { engine, nullptr, nullptr, bridge };
        for (int32_t i = 0; i < 4; ++i)
            EXPECT_EQ(expected[i], manager->GetImage(i)) << i;
        EXPECT_EQ(nullptr, manager->GetImage(4));
        EXPECT_EQ(nullptr, manager->GetImage(-1));
        EXPECT_EQ(3, manager->GetImageIndex(bridge));
        // Entries 1 and 2 are null here, so a plain search for null would return 1; the expected
        // -1 shows that null is refused first.
        EXPECT_EQ(-1, manager->GetImageIndex(nullptr));
        // This image exists in the registry but is not in the manager's list, so the search runs
        // through the four entries and ends at -1.
        EXPECT_EQ(-1, manager->GetImageIndex(ScriptImages::Find("UnlistedTests.dll")));

        EXPECT_EQ(BridgeTests::Callee::StaticClass(), Scripting::FindClass("BridgeTests.dll", "Tests", "Callee"));
        EXPECT_EQ(nullptr, Scripting::FindClass("UnlistedTests.dll", "Tests", "Unlisted")) << "registered but not loaded";
        EXPECT_EQ(engine, GetCorlibScriptClasses().engineImage);
        EXPECT_EQ(String::StaticClass(), GetCorlibScriptClasses().string);
        EXPECT_EQ(TarvoEngine::GameObject::StaticClass(), Scripting::ScriptClassOfNativeType(&TypeRecords::GameObject));

        // The awake replaced the provider with the script hook; the
        // destructor removes whatever is installed.
        s_RecordedTraces = 0;
        {
            LogCapture log;
            ErrorString("with the hook");
            log.ExpectMessage("with the hook", kLogTypeError);
        }
        EXPECT_EQ(0, s_RecordedTraces);
        // Puts the counting provider back so that the destructor's effect can be seen: if it
        // stayed installed, the error logged after the destruction would raise the count to 1.
        SetStackTraceProvider(&CountingTraceProvider);
        DestroySingleObject(manager);
        EXPECT_EQ(nullptr, GetMonoManagerPtr());
        {
            LogCapture log;
            ErrorString("after the manager");
            log.ExpectMessage("after the manager", kLogTypeError);
        }
        EXPECT_EQ(0, s_RecordedTraces);
    }

    TEST(MonoManager, TypeTreeNamesTheScriptsSetAndTheAssemblyNames)
    {
        TypeTree tree;
        // Needs a manager in slot 5, since the pointer is dereferenced without a check.
        GenerateTypeTree(*GetMonoManagerPtr(), tree, 0);
        struct Row
        {
            int depth;
            const char* type;
            const char* name;
        };
        // The rows are in depth-first order, with children one level deeper than their parent:
        // m_Scripts at depth 1 holds an Array at 2, whose size and data are at 3. The image table
        // has no row, as Transfer does not pass it on.
        const Row expected[] = {
            { 0, "MonoManager", "Base" },
            { 1, "set", "m_Scripts" },
            { 2, "Array", "Array" },
            { 3, "int", "size" },
            { 3, "PPtr<MonoScript>", "data" },
            { 4, "int", "m_FileID" },
            { 4, "SInt64", "m_PathID" },
            { 1, "vector", "m_AssemblyNames" },
            { 2, "Array", "Array" },
            { 3, "int", "size" },
            { 3, "string", "data" },
            { 4, "Array", "Array" },
            { 5, "int", "size" },
            { 5, "char", "data" },
        };
        // An ASSERT rather than an EXPECT, because the loop below uses the expected count to index
        // the tree's nodes.
        ASSERT_EQ(std::size(expected), tree.m_Nodes.size());
        for (size_t i = 0; i < std::size(expected); ++i)
        {
            const TypeTreeIterator node(&tree, i);
            EXPECT_EQ(expected[i].depth, node.GetNode().m_Depth) << i;
            EXPECT_STREQ(expected[i].type, node.Type()) << i;
            EXPECT_STREQ(expected[i].name, node.Name()) << i;
        }
    }
}
