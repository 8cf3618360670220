// The application, device, preference and operation classes as scripts use
// them, down through their internal calls to the engine and the host.
#include <gtest/gtest.h>
#include <atomic>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>
#include "Classes/Engine/PlayerPrefs.h"
#include "Platform/Host/DeviceDescription.h"
#include "Platform/Host/DeviceIdentifiers.h"
#include "Platform/Host/PlatformInfo.h"
#include "Platform/Host/URLOpening.h"
#include "Platform/Host/UserDefaults.h"
#include "Platform/ScriptRuntime/Exceptions/ScriptRaise.h"
#include "Platform/ScriptRuntime/Invocation/ClassInitialization.h"
#include "Platform/ScriptRuntime/Metadata/ScriptLookup.h"
#include "Platform/ScriptRuntime/ScriptHandles.h"
#include "Platform/ScriptRuntime/ScriptThreads.h"
#include "Runtime/Rendering/Settings/QualitySettings.h"
#include "Runtime/Core/Math/ColorUtility.h"
#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/Core/Utilities/EngineVersion.h"
#include "Runtime/Files/PersistentDataPath.h"
#include "Runtime/Mono/ScriptClassCaches.h"
#include "Runtime/Objects/Managers/ScopedManagerTestSupport.h"
#include "Runtime/Objects/Scripting/ScriptingBridge.h"
#include "Runtime/Objects/Types/ClassTable.h"
#include "Runtime/Player/Input/InputManager.h"
#include "Runtime/Player/Time/TargetFrameRate.h"
#include "Runtime/Scripting/Bindings/BindingTestSupport.h"
#include "Scripts/Engine/Application/Application.h"
#include "Scripts/Engine/Application/EngineAttributes.h"
#include "Scripts/Engine/Application/PlayerPrefs.h"
#include "Scripts/Engine/Application/SystemInfo.h"
#include "Scripts/Engine/Application/UnixEpochClock.h"
#include "Scripts/Engine/Coroutines/YieldInstructions.h"
#include "Scripts/Engine/Logging/LogInterfaces.h"
#include "Tests/Support/EngineScriptRegistry.h"
#include "Tests/Support/LogSink.h"

namespace ApplicationTests
{
    using namespace TarvoEngine;

    Ref<String> Text(const char* utf8) { return String::NewFromUTF8(utf8); }
    // A null string becomes "<null>", which keeps it distinct from an empty one in a failed
    // comparison. The converted text is a temporary, but it is copied into the returned
    // std::string before the temporary ends.
    std::string UTF8(const Ref<String>& text) { return text.IsNull() ? "<null>" : ScriptStringToUTF8(text).c_str(); }

    // Kept outside the test so that the hook's lambda can write to it without capturing anything.
    int32_t s_ReportedFrameRate = 0;

    TEST(Application, QuitPlatformAndFrameRateReachTheEngine)
    {
        // Quit sets its flags on the input manager, so one has to be in its slot before the call.
        // The scope provides it for this test.
        ScopedGlobalManager<InputManager> input{ kInputManagerSlot, &TypeRecords::InputManager };
        Application::Quit();
        EXPECT_TRUE(input->GetShouldStop());
        EXPECT_TRUE(input->GetShouldExit());
        EXPECT_EQ(8, Application::get_platform());
        EXPECT_TRUE(Application::get_isPlaying());
        EXPECT_FALSE(Application::get_isEditor());
        EXPECT_EQ(kEngineVersionString, UTF8(Application::get_tarvoVersion()));
        const std::string documents = GetPersistentDataPath().c_str();
        EXPECT_FALSE(documents.empty());
        EXPECT_EQ(documents, UTF8(Application::get_persistentDataPath()));
        SetTargetFrameRateChangedHook([](int32_t rate) { s_ReportedFrameRate = rate; });
        Application::set_targetFrameRate(30);
        // The hook is removed before the rate is put back, so the value checked next is the one
        // reported for 30 and the lambda does not outlive the test as a hook.
        SetTargetFrameRateChangedHook(nullptr);
        EXPECT_EQ(30, s_ReportedFrameRate);
        EXPECT_EQ(30, GetTargetFrameRate());
        // The target frame rate is global. Setting it back keeps the 30 from carrying over into
        // later tests.
        SetTargetFrameRate(-1);
    }

    TEST(Application, OpenURLHandsTheHostOnlyAbsoluteWebAndMailURLs)
    {
        // The opener lives on this test's stack while the host holds a plain pointer to it. It has
        // to be unset before the test returns, and this is done ahead of the ASSERT, which can
        // return early.
        HeadlessURLOpener opener;
        SetURLOpener(&opener);
        LogCapture log(LogCapture::kAllowErrors);
        for (const char* url : { "https://x.test/", "file:/etc", "-x", "mailto:a@x.test" })
            Application::OpenURL(Text(url));
        Application::OpenURL(Ref<String>());
        SetURLOpener(nullptr);
        ASSERT_EQ(2u, opener.GetOpenedURLs().size());
        EXPECT_STREQ("https://x.test/", opener.GetOpenedURLs()[0].c_str());
        EXPECT_STREQ("mailto:a@x.test", opener.GetOpenedURLs()[1].c_str());
        int refused = 0;
        for (const CapturedLogMessage& message : log.GetMessages())
            refused += message.type == kLogTypeWarning ? 1 : 0;
        // The three warnings belong to "file:/etc", "-x" and the null reference. A refused URL is
        // therefore logged and dropped, and does not raise.
        EXPECT_EQ(3, refused);
    }

    TEST(SystemInfo, DeviceFactsComeFromTheHost)
    {
        EXPECT_EQ(GetOperatingSystem().c_str(), UTF8(SystemInfo::get_operatingSystem()));
        EXPECT_EQ(0, SystemInfo::get_operatingSystemFamily());
        EXPECT_EQ(GetDeviceModel(), UTF8(SystemInfo::get_deviceModel()));
        // Made once and kept in the Library folder: the same on every read.
        const std::string identifier = UTF8(SystemInfo::get_deviceUniqueIdentifier());
        EXPECT_EQ(36u, identifier.size());
        EXPECT_EQ(identifier, UTF8(SystemInfo::get_deviceUniqueIdentifier()));
        EXPECT_EQ(GetVendorIdentifier(), identifier);
        // The tests run without a graphics device.
        EXPECT_FALSE(SystemInfo::get_supportsImageEffects());
    }

    TEST(QualitySettings, VSyncCountChangesTheCurrentLevelAndTheColourSpaceIsThePlayers)
    {
        // Two classes share this name: the engine's manager in the global namespace and the script
        // class in TarvoEngine. The qualifiers are needed because the using directive makes both
        // visible.
        ScopedGlobalManager<::QualitySettings> settings{ kQualitySettingsSlot, &TypeRecords::QualitySettings };
        settings->Reset();
        const ::QualitySetting* level = settings->GetCurrent();
        ASSERT_NE(nullptr, level);
        // Picks a count that differs from the current one, so the check cannot pass without a real
        // change: a level at 2 is set to 1, and a level at 0 or 1 is set to 2.
        const int32_t count = level->vSyncCount == 2 ? 1 : 2;
        TarvoEngine::QualitySettings::set_vSyncCount(count);
        EXPECT_EQ(count, settings->GetCurrent()->vSyncCount);
        EXPECT_EQ(GetActiveColorSpace(), TarvoEngine::QualitySettings::get_activeColorSpace());
    }

    TEST(Profiler, TheTotalIsTheMemoryManagersAndItsLowWordTheShortForm)
    {
        // The total may move while the test runs, so it is not compared for equality. Readings on
        // both sides bracket it, which holds as long as the total does not shrink between them.
        const uint64_t before = GetMemoryManager().GetTotalAllocatedMemory();
        const int64_t total = Profiling::Profiler::GetTotalAllocatedMemoryLong();
        const uint64_t after = GetMemoryManager().GetTotalAllocatedMemory();
        EXPECT_LE(before, static_cast<uint64_t>(total));
        EXPECT_GE(after, static_cast<uint64_t>(total));
    }

    // What the handlers heard, in order.
    std::vector<std::string>& Heard()
    {
        // Built at the first call and shared by the handlers and the tests. It has no lock, so a
        // test must join a thread that writes here before reading it.
        static std::vector<std::string> s_Heard;
        return s_Heard;
    }

    // Both fields are assigned on each call, and false stores a null handler. A case therefore
    // never inherits a handler from the one before it.
    void InstallHandlers(bool main, bool threaded, bool mainRaises)
    {
        Application::logHandler = main ? Application::LogMessageHandler::FromLambda([mainRaises](Ref<String> message, Ref<String> trace, int32_t type) {
            // The message is recorded before the handler raises, so a failing handler still shows
            // up in the list. Only this handler records the stack trace, which makes its entries
            // look different from the threaded ones.
            Heard().push_back("main " + UTF8(message) + " " + UTF8(trace) + " " + std::to_string(type));
            if (mainRaises)
                RaiseExceptionByName("System", "InvalidOperationException", "handler");
        })
                                           : Ref<Application::LogMessageHandler>();
        Application::threadedLogHandler = threaded ? Application::LogMessageHandler::FromLambda([](Ref<String> message, Ref<String>, int32_t type) {
            Heard().push_back("threaded " + UTF8(message) + " " + std::to_string(type));
        })
                                                   : Ref<Application::LogMessageHandler>();
    }

    // The first four members set up the call, and the last two say what should come of it.
    struct LogCallbackCase
    {
        bool main;
        bool threaded;
        bool mainRaises;
        bool onMainThread;
        std::vector<std::string> heard;
        bool raises;
    };

    TEST(ApplicationHandlers, EachLogHandlerHearsItsThreadsAndAFailingOneStopsTheRest)
    {
        // The type passed is Warning, which appears as 2 in the texts. In the third row the call
        // is off the main thread, so only the threaded handler hears it; in the fourth there is no
        // threaded handler, so nothing is heard. In the last row the main handler raises, the
        // exception leaves CallLogCallback and the threaded handler is not reached.
        const LogCallbackCase cases[] = {
            { false, false, false, true, {}, false },
            { true, true, false, true, { "main m t 2", "threaded m 2" }, false },
            { true, true, false, false, { "threaded m 2" }, false },
            { true, false, false, false, {}, false },
            { true, true, true, true, { "main m t 2" }, true },
        };
        for (const LogCallbackCase& c : cases)
        {
            Heard().clear();
            InstallHandlers(c.main, c.threaded, c.mainRaises);
            const std::string raised = RaisedBy([&] { Application::CallLogCallback(Text("m"), Text("t"), TarvoEngine::LogType::Warning, c.onMainThread); });
            EXPECT_EQ(c.raises ? "System.InvalidOperationException: handler" : "<none>", raised);
            EXPECT_EQ(c.heard, Heard());
        }
        // From another thread, as the engine calls it there.
        Heard().clear();
        // The last case above left a main handler that raises, so a fresh pair is installed. This
        // happens before the thread starts, because the fields are read without a lock.
        InstallHandlers(true, true, false);
        std::thread worker([] {
            ScriptRuntime::AttachCurrentThread();
            {
                // Script strings are created and used only inside this scope. The inner braces end
                // it before the thread detaches from the runtime.
                ScriptAccessScope access;
                Application::CallLogCallback(String::NewFromUTF8("w"), String::NewFromUTF8("t"), TarvoEngine::LogType::Log, false);
            }
            ScriptRuntime::DetachCurrentThread();
        });
        // The join makes the worker's entry visible here and ends its use of the list and the
        // handlers.
        worker.join();
        EXPECT_EQ(std::vector<std::string>{ "threaded w 3" }, Heard());
        // The handler fields are static, so they are cleared to keep later log messages from
        // reaching these lambdas.
        InstallHandlers(false, false, false);
    }

    TEST(ApplicationHandlers, LowMemoryRunsTheHandlerOnlyWhenOneIsSet)
    {
        static int s_Warnings = 0;
        // Starts from a null handler to show that the call then returns without raising. It also
        // means the final count of 1 comes from the bridge call alone.
        Application::lowMemoryHandler = Ref<Application::LowMemoryHandler>();
        EXPECT_EQ("<none>", RaisedBy([] { Application::CallLowMemory(); }));
        Application::lowMemoryHandler = Application::LowMemoryHandler::FromLambda([] { ++s_Warnings; });
        // As the engine calls it: found by name through its class registry.
        EXPECT_NE(nullptr, EnsureEngineScriptRegistry().Method(kEngineScript_Application_CallLowMemory));
        EXPECT_NE(nullptr, EnsureEngineScriptRegistry().Method(kEngineScript_Application_CallLogCallback));
        GetScriptingBridge()->InvokeEngineStaticMethodWithoutArgument("Application", "CallLowMemory");
        Application::lowMemoryHandler = Ref<Application::LowMemoryHandler>();
        EXPECT_EQ(1, s_Warnings);
    }

    // A throwaway preference store in a fresh folder.
    class PreferencesTest : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            // mkdtemp writes the chosen name over the X characters, so this has to be a writable
            // array and not a pointer to a literal.
            char pattern[] = "/tmp/tarvo-prefs-XXXXXX";
            ASSERT_NE(nullptr, mkdtemp(pattern));
            m_Folder = pattern;
            m_Store = new UserDefaults((m_Folder + "/" + kUserDefaultsFileName).c_str());
            ::PlayerPrefs::SetStore(m_Store);
        }
        void TearDown() override
        {
            ::PlayerPrefs::SetStore(nullptr);
            // The store is taken out of use before it is deleted, so the preferences never point
            // at a freed object. If SetUp stopped early the pointer is still null, and deleting
            // null does nothing.
            delete m_Store;
            (void)system(("rm -rf '" + m_Folder + "'").c_str());
        }
        // Reads the store's file again, as the next run would.
        void Reload()
        {
            // The order matters: the new store takes its path from the old one and is installed
            // before the old one goes, so the installed pointer stays valid throughout.
            UserDefaults* reloaded = new UserDefaults(m_Store->GetPath());
            ::PlayerPrefs::SetStore(reloaded);
            delete m_Store;
            m_Store = reloaded;
        }

        std::string m_Folder;
        // Owned by the fixture; SetStore is only given the pointer. Reload replaces it and
        // TearDown deletes it.
        UserDefaults* m_Store = nullptr;
    };

    TEST_F(PreferencesTest, ReadsOfAnotherKindOrAMissingKeyGiveTheDefault)
    {
        using TarvoEngine::PlayerPrefs;
        PlayerPrefs::SetFloat(Text("f"), 2.5f);
        PlayerPrefs::SetInt(Text("i"), 9);
        PlayerPrefs::SetString(Text("s"), Text("text"));
        // Numbers are not converted between kinds. Reading the stored 2.5 as an integer gives the
        // default 7 and not 2, and reading the stored 9 as a float below gives 1.5 and not 9.
        EXPECT_EQ(7, PlayerPrefs::GetInt(Text("f"), 7));
        EXPECT_EQ(0, PlayerPrefs::GetInt(Text("missing")));
        EXPECT_EQ(2.5f, PlayerPrefs::GetFloat(Text("f")));
        EXPECT_EQ(1.5f, PlayerPrefs::GetFloat(Text("i"), 1.5f));
        EXPECT_EQ(0.0f, PlayerPrefs::GetFloat(Text("missing")));
        EXPECT_EQ("", UTF8(PlayerPrefs::GetString(Text("missing"))));
        EXPECT_EQ("fallback", UTF8(PlayerPrefs::GetString(Text("i"), Text("fallback"))));
        // Read again after the mismatched reads above, to show that they left the stored 9 alone.
        EXPECT_EQ(9, PlayerPrefs::GetInt(Text("i")));
        EXPECT_EQ("text", UTF8(PlayerPrefs::GetString(Text("s"))));
        for (const char* key : { "f", "i", "s" })
            EXPECT_TRUE(PlayerPrefs::HasKey(Text(key))) << key;
        EXPECT_FALSE(PlayerPrefs::HasKey(Text("missing")));
    }

    TEST_F(PreferencesTest, ANonASCIIKeyReadsBackAfterSaveAndAReload)
    {
        using TarvoEngine::PlayerPrefs;
        // The key holds UTF-8 sequences of two, three and four bytes. When editing it, note that a
        // hex escape swallows following hex digits: the letters h and n end the escapes here,
        // while a letter from a to f would be taken into one.
        const char* const key = "H\xc3\xb6he \xe2\x9c\x93 \xf0\x9f\x8e\xae";
        PlayerPrefs::SetString(Text(key), Text("gr\xc3\xbcn"));
        PlayerPrefs::SetInt(Text("plain"), 3);
        // Save has to come before Reload, because the new store knows only what is in the file.
        PlayerPrefs::Save();
        Reload();
        EXPECT_EQ("gr\xc3\xbcn", UTF8(PlayerPrefs::GetString(Text(key))));
        EXPECT_EQ(3, PlayerPrefs::GetInt(Text("plain")));
    }

    TEST(AsyncOperation, AnUnlinkedOperationRaisesGetRefButFinalizesQuietly)
    {
        // Created directly, with no engine operation attached. Its accessors raise in that state,
        // but the finalizer must not, since an object can be finalized without ever having been
        // linked.
        const Ref<TarvoEngine::AsyncOperation> operation = New<TarvoEngine::AsyncOperation>();
        EXPECT_EQ("System.NullReferenceException: GetRef", RaisedBy([&] { operation->get_isDone(); }));
        EXPECT_EQ("System.NullReferenceException: GetRef", RaisedBy([&] { operation->set_allowSceneActivation(false); }));
        EXPECT_EQ("<none>", RaisedBy([&] { operation->Finalize(); }));
    }

    // A base whose finalizer counts, below one whose release raises.
    class CountingFinalizer : public YieldInstruction
    {
        TARVO_CLASS_NAMED(CountingFinalizer, YieldInstruction, "CountingFinalizer", "Tests", "ApplicationTests.dll")
    public:
        void Finalize() override { ++finalized; }
        int32_t finalized = 0;
    };

    // FinalizeAfter runs the given release and then the finalizer of the named base. The release
    // here always raises, which leaves the base's count as the evidence that the second step still
    // ran.
    class RaisingRelease : public CountingFinalizer
    {
        TARVO_CLASS_NAMED(RaisingRelease, CountingFinalizer, "RaisingRelease", "Tests", "ApplicationTests.dll")
    public:
        void Finalize() override
        {
            FinalizeAfter<CountingFinalizer>([] { RaiseExceptionByName("System", "InvalidOperationException", "release"); });
        }
    };

    TEST(AsyncOperation, TheBaseFinalizerRunsWhenTheReleaseRaises)
    {
        // A static initializer runs once per process, so repeating the test does not register the
        // two classes again. The result is kept and checked on each run.
        static const bool s_Registered = [] {
            ScriptRegistration r("ApplicationTests.dll");
            r.Class<CountingFinalizer>("Tests", "CountingFinalizer");
            r.Class<RaisingRelease>("Tests", "RaisingRelease");
            return r.GetErrorCount() == 0;
        }();
        ASSERT_TRUE(s_Registered);
        const Ref<RaisingRelease> object = New<RaisingRelease>();
        // The exception must still reach the caller after the base finalizer has run, so both the
        // raised text and the count are checked.
        EXPECT_EQ("System.InvalidOperationException: release", RaisedBy([&] { object->Finalize(); }));
        EXPECT_EQ(1, object->finalized);
    }

    TEST(EngineAttributes, TheRegistryFindsItsMarksAndTheEpochIsUTC)
    {
        const EngineScriptClasses& engine = EnsureEngineScriptRegistry();
        EXPECT_EQ(AssemblyIsEditorAssembly::StaticClass(), engine.Class(kEngineScript_AssemblyIsEditorAssembly));
        EXPECT_EQ(PreferBinarySerialization::StaticClass(), engine.Class(kEngineScript_PreferBinarySerialization));
        // The epoch is read below as a plain C++ static, so the class is explicitly initialized
        // first.
        EnsureClassInitialized<UnixEpochClock>();
        EXPECT_EQ(DateTime::kUnixEpochTicks, UnixEpochClock::epoch.get_Ticks());
        EXPECT_EQ(DateTimeKind::Utc, UnixEpochClock::epoch.get_Kind());
        // The clock gives local time while the epoch is UTC. Code that measures from one to the
        // other has to bring them to the same kind first.
        EXPECT_EQ(DateTimeKind::Local, UnixEpochClock::get_now().get_Kind());
    }

    TEST(EngineAttributes, AMenuEntryDefaultsToRunningLast)
    {
        ScriptFrameScope frame;
        const Ref<String> text = String::NewFromUTF8("Reset Path");
        const struct
        {
            Ref<ContextMenu> entry;
            bool validate;
            int32_t priority;
        } rows[] = { { New<ContextMenu>(text), false, 1000000 }, { New<ContextMenu>(text, true), true, 1000000 }, { New<ContextMenu>(text, true, 7), true, 7 } };
        // The shorter constructors pass false and 1000000 for what they are not given. Only the
        // third row, with its own 7, departs from the default priority.
        for (const auto& row : rows)
        {
            EXPECT_EQ(text, row.entry->menuItem);
            EXPECT_EQ(row.validate, row.entry->validate);
            EXPECT_EQ(row.priority, row.entry->priority);
        }
        // The count of 3 selects the longest constructor, showing that the overloads can be told
        // apart by argument count.
        EXPECT_NE(nullptr, ScriptLookup::FindMethod(ContextMenu::StaticClass(), ".ctor", 3));
    }
}
