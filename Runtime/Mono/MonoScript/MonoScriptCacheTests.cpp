// The method cache of a script class: classification, the fixed message
// slots with their signature checks, the engine-message slots, sharing
// between scripts and threads.
#include <gtest/gtest.h>
#include <latch>
#include <set>
#include <string>
#include <thread>
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Mono/MonoBehaviour/BehaviourTestClasses.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/MonoScript/MonoScript.h"
#include "Runtime/Mono/MonoScript/MonoScriptCache.h"
#include "Runtime/Mono/ScriptingMetadataOperations.h"
#include "Runtime/Mono/ScriptingThinOperations.h"
#include "Runtime/Objects/GameObject/GameObjectTestSupport.h"
#include "Runtime/Objects/Messages/MessageIdentifier.h"
#include "Tests/Support/EngineScriptRegistry.h"
#include "Tests/Support/LogSink.h"

namespace
{
    using namespace BehaviourTests;

    // A cache built for the test alone, released at the end of the scope.
    struct BuiltCache
    {
        // A direct build enters nothing into the cache map, so the record has one reference and
        // the Release in the destructor frees it.
        explicit BuiltCache(const ScriptClass* klass) : cache(BuildMonoScriptCache(klass, nullptr, 0)) {}
        ~BuiltCache() { cache->Release(); }
        MonoScriptCache* operator->() const { return cache; }
        MonoScriptCache* cache;
    };

    // Looks at slots 0 to 28 only, so an accepted engine message never shows up in the result.
    std::set<int32_t> FilledFixedSlots(const MonoScriptCache& cache)
    {
        std::set<int32_t> filled;
        for (int32_t slot = 0; slot < kFixedMessageSlotCount; ++slot)
            if (!cache.GetMethod(slot).IsNull())
                filled.insert(slot);
        return filled;
    }

    // Engine messages follow the fixed slots in list order: the message at index 3 has slot 29 + 3
    // = 32. An unknown name fails the test but does not stop it.
    int32_t MessageSlot(const char* name)
    {
        const MessageList& list = GetMessageList();
        for (size_t i = 0; i < list.identifiers.size(); ++i)
            if (strcmp(list.identifiers[i]->name, name) == 0)
                return kFixedMessageSlotCount + int32_t(i);
        ADD_FAILURE() << "no message " << name;
        return -1;
    }

    class MonoScriptCacheTest : public testing::Test
    {
    protected:
        void SetUp() override
        {
            EnsureEngineScriptRegistry();
            BehaviourTests::EnsureRegistered();
        }
    };

    // A rejected method leaves its slot empty and logs an error, while the class itself stays a
    // valid MonoBehaviour: each case expects code 0.
    TEST_F(MonoScriptCacheTest, FixedSlotsTakeOnlyMethodsOfTheirSignature)
    {
        struct Case
        {
            const ScriptClass* klass;
            std::set<int32_t> filled;
            std::vector<std::string> errors;
        };
        // Start serves two slots. PlainStart fills both 5 and 11, EnumeratorStart only 11, because
        // slot 5 does not take a coroutine.
        const Case cases[] = {
            { PlainStart::StaticClass(), { kStartWithoutCoroutineSlot, kStartSlot }, {} },
            { EnumeratorStart::StaticClass(), { kStartSlot }, {} },
            { EnumeratorUpdate::StaticClass(), {}, { "Script error (EnumeratorUpdate): Update() can not be a coroutine." } },
            { UpdateWithParameter::StaticClass(), {}, { "Script error (UpdateWithParameter): Update() can not take parameters." } },
            { OneParameterRenderImage::StaticClass(), {},
                { "Script error (OneParameterRenderImage): OnRenderImage.\nThe function must have exactly 2 parameters.\nThe function will be ignored." } },
            { ObjectAudioFilter::StaticClass(), { kAudioFilterReadSlot }, {} },
            { WrongAudioFilter::StaticClass(), {},
                { "Script error(WrongAudioFilter): OnAudioFilterRead.\nThe function parameters have to be of type: System.Single[] and "
                  "System.Int32.\nThe function will be ignored." } },
            // The derived Awake hides the base's; a static Update is no message.
            { HidingAwake::StaticClass(), { kAwakeSlot }, {} },
        };
        for (const Case& c : cases)
        {
            SCOPED_TRACE(c.klass->name);
            // Must exist before the cache: the signature checks log while the table is being
            // built.
            LogCapture log;
            BuiltCache cache(c.klass);
            EXPECT_EQ(kScriptTypeMonoBehaviourDerived, cache->scriptType);
            EXPECT_EQ(c.filled, FilledFixedSlots(*cache.cache));
            for (const std::string& error : c.errors)
                log.ExpectMessage(error, kLogTypeError);
        }
        BuiltCache hiding(HidingAwake::StaticClass());
        // A filled slot does not tell which Awake was taken, so the class that declares the method
        // is compared too.
        EXPECT_EQ(HidingAwake::StaticClass(), Scripting::GetMethodClass(hiding->GetMethod(kAwakeSlot).method));
    }

    TEST_F(MonoScriptCacheTest, ClassificationCodesAndTheirMessages)
    {
        struct Case
        {
            const ScriptClass* klass;
            int32_t code;
            const char* message;
        };
        // An interface is expected to come out as abstract (-4), not as
        // kScriptTypeClassIsInterface, and a null class as missing (-7).
        const Case cases[] = {
            { Recorder::StaticClass(), kScriptTypeMonoBehaviourDerived, "" },
            { Settings::StaticClass(), kScriptTypeScriptableObjectDerived, "" },
            { NotAComponent::StaticClass(), kScriptTypeNothingDerived, "The class named 'Foo' is not derived from MonoBehaviour or ScriptableObject!" },
            { AbstractBehaviour::StaticClass(), kScriptTypeClassIsAbstract, "The class named 'Foo' is abstract. The script class can't be abstract!" },
            { IBehaviourContract::StaticClass(), kScriptTypeClassIsAbstract, "The class named 'Foo' is abstract. The script class can't be abstract!" },
            { Pooled<int32_t>::StaticClass(), kScriptTypeClassIsGeneric, "The class named 'Foo' is generic. Generic MonoBehaviours are not supported!" },
            { nullptr, kScriptTypeScriptMissing, "The referenced script on this Behaviour is missing!" },
        };
        for (const Case& c : cases)
        {
            SCOPED_TRACE(c.code);
            // Even a null class yields a record, so the wrapper's Release works for each case.
            BuiltCache cache(c.klass);
            EXPECT_EQ(c.code, cache->scriptType);
            // Only codes 0 and 1 come with a table; for the other codes methods must be empty, and
            // GetMethod then answers with a null method.
            EXPECT_EQ(IsValidScriptType(c.code), !cache->methods.empty());
            EXPECT_STREQ(c.message, GetScriptTypeErrorMessage(c.code, "Foo").c_str());
        }
        // No case above yields -1, so its message is checked here, together with the fallback for
        // an empty name.
        EXPECT_STREQ("The class named 'Unknown' is not yet initialized!", GetScriptTypeErrorMessage(kScriptTypeNotInitialized, "").c_str());
    }

    TEST_F(MonoScriptCacheTest, EngineMessageSlotsCheckTheParameter)
    {
        LogCapture log;
        BuiltCache cache(MessageSignatures::StaticClass());
        // The deprecation is a warning, not a refusal: OnLevelWasLoaded is also in the accepted
        // list below.
        log.ExpectMessage("OnLevelWasLoaded was found on MessageSignatures\nThis message has been deprecated and will be removed in a later "
                          "version of Tarvo.\nAdd a delegate to SceneManager.sceneLoaded instead to get notifications after scene loading has completed",
            kLogTypeWarning);
        log.ExpectMessage("Script error: OnApplicationPause\nThe message must have 0 or 1 parameters.\nThe message will be ignored.", kLogTypeError);
        log.ExpectMessage("Script error: OnTransformChildrenChanged\nThe message may not have any parameters.\nThe message will be ignored.", kLogTypeError);
        log.ExpectMessage("Script error: OnCollisionEnter\nThis message parameter has to be of type: Collision\nThe message will be ignored.", kLogTypeError);

        for (const char* accepted : { "OnLevelWasLoaded", "OnApplicationFocus", "OnTriggerEnter", "OnCollisionStay" })
            EXPECT_FALSE(cache->GetMethod(MessageSlot(accepted)).IsNull()) << accepted;
        // The three messages with an error above must leave their slots empty; so must
        // OnCollisionExit, for which no log line is expected.
        for (const char* refused : { "OnApplicationPause", "OnTransformChildrenChanged", "OnCollisionEnter", "OnCollisionExit" })
            EXPECT_TRUE(cache->GetMethod(MessageSlot(refused)).IsNull()) << refused;
        // Refused messages keep their (empty) slots, so a message's slot depends on its index
        // alone.
        EXPECT_EQ(size_t(kFixedMessageSlotCount) + GetMessageList().identifiers.size(), cache->methods.size());
    }

    TEST_F(MonoScriptCacheTest, ScriptsOfOneClassShareOneCacheAndANonZeroOrderWins)
    {
        TestGameObjects objects;
        ScriptCacheMap& map = GetMonoManagerPtr()->GetScriptCaches();
        // The map belongs to the manager, not to this test, and may hold entries already, so
        // counts are compared with this start value.
        const size_t before = map.GetCount();
        MonoScript* first = objects.Keep(MonoScript::CreateForClass(Recorder::StaticClass()));
        MonoScript* second = objects.Keep(MonoScript::CreateForClass(Recorder::StaticClass()));
        ASSERT_NE(nullptr, first->GetScriptCache());
        EXPECT_EQ(first->GetScriptCache(), second->GetScriptCache());
        EXPECT_EQ(Recorder::StaticClass(), first->GetClass());
        EXPECT_EQ(before + 1, map.GetCount());

        // The rebuild finds the entry already there, and its non-zero order overwrites the shared
        // one: first reads 25 without having set anything.
        second->SetExecutionOrder(25);
        second->RebuildFromNames();
        EXPECT_EQ(first->GetScriptCache(), second->GetScriptCache());
        EXPECT_EQ(25, first->GetScriptCache()->executionOrder);

        // Releasing one keeps the table for the other.
        DestroySingleObject(first);
        EXPECT_FALSE(second->GetScriptCache()->GetMethod(kUpdateSlot).IsNull());
        EXPECT_EQ(before + 1, map.GetCount());
        // The last script's reference goes, leaving only the map's, so the map erases the entry
        // and the count returns to its start value.
        second->ReleaseCache();
        EXPECT_EQ(before, map.GetCount());
    }

    TEST_F(MonoScriptCacheTest, DefaultExecutionOrderSuppliesTheOrderOfAnOrderlessScript)
    {
        TestGameObjects objects;
        MonoScript* script = objects.Keep(MonoScript::CreateForClass(AttributeOrdered::StaticClass()));
        // No order was set on the script, so the 7 has to come from the class.
        EXPECT_EQ(7, script->GetScriptCache()->executionOrder);
    }

    TEST_F(MonoScriptCacheTest, ALoadingThreadAndTheMainThreadEndWithOneCache)
    {
        ScriptCacheMap& map = GetMonoManagerPtr()->GetScriptCaches();
        const size_t before = map.GetCount();
        // Which thread enters its cache first can vary, so the race is run repeatedly. Each round
        // ends with the entry gone, so the next has to build again.
        for (int round = 0; round < 20; ++round)
        {
            // Holds each thread until both have arrived, so that their lookups are likely to
            // overlap.
            std::latch start(2);
            MonoScriptCache* loaded = nullptr;
            std::thread loader([&] {
                start.arrive_and_wait();
                loaded = GetOrCreateMonoScriptCache(OrderA::StaticClass(), nullptr, 0);
                // Building a cache attaches this thread to the script runtime, so it detaches
                // before it ends.
                Scripting::DetachThread();
            });
            start.arrive_and_wait();
            MonoScriptCache* main = GetOrCreateMonoScriptCache(OrderA::StaticClass(), nullptr, 0);
            // The join comes before any use of loaded, which the other thread writes, and before
            // the ASSERT: leaving the scope with a joinable std::thread would terminate the
            // process.
            loader.join();
            ASSERT_EQ(main, loaded);
            // One reference for the map and one for each thread; if both threads built a cache,
            // the one refused entry has been released.
            EXPECT_EQ(3, main->refCount.load());
            EXPECT_EQ(before + 1, map.GetCount());
            main->Release();
            // main and loaded are one record: the count goes 3, 2, 1, and at 1 the map drops its
            // own reference and the entry.
            loaded->Release();
            EXPECT_EQ(before, map.GetCount());
        }
    }
}

namespace
{
    using namespace BehaviourTests;

    // Building a cache attaches the loading thread to the script runtime;
    // what it logs afterwards, outside any access scope, still gets through.
    TEST(MonoScriptCacheThreads, ALoadingThreadThatBuiltACacheStillLogs)
    {
        EnsureEngineScriptRegistry();
        BehaviourTests::EnsureRegistered();
        LogCapture log;
        std::thread loader([] {
            MonoScriptCache* cache = GetOrCreateMonoScriptCache(OrderB::StaticClass(), nullptr, 0);
            ErrorString("Logged by the loading thread");
            cache->Release();
            Scripting::DetachThread();
        });
        loader.join();
        // Checked after the join, when the thread has finished logging.
        log.ExpectMessage("Logged by the loading thread", kLogTypeError);
    }
}
