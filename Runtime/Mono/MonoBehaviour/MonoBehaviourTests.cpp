// Script components: the life cycle over frames, binding messages,
// destruction, execution order, the message mask and the "m_Enabled"
// animation binding.
#include <gtest/gtest.h>
#include <algorithm>
#include <optional>
#include <string>
#include <vector>
#include "Runtime/Mono/MonoBehaviour/BehaviourTestClasses.h"
#include "Runtime/Rendering/Managers/RenderManager.h"
#include "Platform/ScriptRuntime/ScriptRuntimeTestSupport.h"
#include "Runtime/Mono/MonoBehaviour/ExecutionOrderTable.h"
#include "Runtime/Mono/MonoBehaviour/MonoBehaviourInternalCalls.h"
#include "Runtime/Mono/MonoBehaviour/MonoBehaviour.h"
#include "Runtime/Mono/MonoBehaviour/MonoBehaviourPropertyBinding.h"
#include "Runtime/Mono/MonoScript/MonoScript.h"
#include "Runtime/Mono/ScriptClassCaches.h"
#include "Runtime/Mono/ScriptingStrings.h"
#include "Runtime/Mono/ScriptingThinOperations.h"
#include "Runtime/Objects/Animation/AnimationSeam.h"
#include "Runtime/Objects/GameObject/ComponentAdding.h"
#include "Runtime/Objects/GameObject/GameObjectTestSupport.h"
#include "Runtime/Objects/Messages/EngineMessages.h"
#include "Runtime/Objects/Messages/MessageData.h"
#include "Runtime/Objects/Messages/MessageIdentifier.h"
#include "Runtime/Objects/Modules/PhysicsModule.h"
#include "Runtime/Player/Behaviours/BehaviourManager.h"
#include "Runtime/Player/DelayedCalls/DelayedCallManager.h"
#include "Runtime/Player/Time/TimeTestSupport.h"
#include "Runtime/Serialization/PersistentManager/PersistentManagerTestSupport.h"
#include "Scripts/Engine/Math/Color.h"
#include "tools/SerializedFileWriter/SerializedFileWriter.h"
#include "Tests/Support/EngineScriptRegistry.h"
#include "Tests/Support/LogSink.h"

namespace MonoBehaviourTests
{
    using namespace BehaviourTests;
    typedef std::vector<std::string> Names;

    // Gives the fixture its own DelayedCallManager in the global slot, so the passes in RunFrames
    // have a manager to update.
    class ScopedDelayedCalls : public ScopedGlobalManager<DelayedCallManager>
    {
    public:
        ScopedDelayedCalls() : ScopedGlobalManager(kDelayedCallManagerSlot, &TypeRecords::DelayedCallManager) {}
    };

    // Common ground of the tests: script classes append their calls to the shared list behind
    // Calls(), and a test makes behaviours, runs frames and compares that list with the expected
    // names in order.
    class ScriptComponentTest : public testing::Test
    {
    protected:
        void SetUp() override
        {
            // The engine's script classes are registered before the test classes. The call list
            // outlives a single test, so it must be emptied here.
            EnsureEngineScriptRegistry();
            BehaviourTests::EnsureRegistered();
            Calls().clear();
        }

        // A GameObject holding a behaviour of the class; disabled before its
        // GameObject activates when asked, and active as asked.
        ::MonoBehaviour* MakeBehaviour(const ScriptClass* klass, bool enabled = true, bool active = true, const char* name = "Holder")
        {
            // The component is added while the GameObject is still inactive. Awake therefore waits
            // for Activate, which leaves time to clear the enabled flag first; with active false
            // the behaviour stays unawoken.
            GameObject* gameObject = m_Objects->MakeGameObject(name);
            TestGameObjects::BuildHierarchy(*gameObject);
            core::string error;
            Tarvo::Component* component = AddComponent(*gameObject, &TypeRecords::MonoBehaviour, klass, &error);
            // The reason for a refused component is printed with the failure, since the null
            // pointer alone would not tell it.
            EXPECT_NE(nullptr, component) << error.c_str();
            ::MonoBehaviour* behaviour = m_Objects->Keep(static_cast<::MonoBehaviour*>(component));
            m_LastMadeID = behaviour->GetInstanceID();
            if (!enabled)
                behaviour->SetEnabled(false);
            if (active)
                gameObject->Activate();
            // For a class that destroys itself in Awake this pointer is already dead. Callers must
            // ask by m_LastMadeID whether the behaviour lives before they use it.
            return behaviour;
        }

        // A behaviour without GameObject, as a ScriptableObject is made.
        ::MonoBehaviour* MakeUnattached()
        {
            // Nothing is awoken here and no script is bound. Tests that want Awake bind a script
            // and call AwakeAfterLoad themselves.
            return m_Objects->Keep(static_cast<::MonoBehaviour*>(Object::Produce(&TypeRecords::MonoBehaviour, 0, kMemBaseObject, kCreateObjectDefault)));
        }

        // The player loop's passes that reach script components, in frame
        // order.
        void RunFrames(int frames)
        {
            for (int i = 0; i < frames; ++i)
            {
                // Delayed calls are updated in three separate passes placed around the manager
                // passes, each with its own flag. An invoke is registered for the fixed step and
                // the frame, so it belongs to the second and third.
                m_Calls->Update(kDelayedCallFrameStart);
                GetFixedBehaviourManager().Update();
                m_Calls->Update(kDelayedCallFixedStep);
                GetBehaviourManager().Update();
                m_Calls->Update(kDelayedCallFrame);
                GetLateBehaviourManager().Update();
            }
        }

        // Destroys what the test made so far.
        void ResetObjects()
        {
            // Pointers from MakeBehaviour are dead after this. The destruction itself can log
            // OnDisable and OnDestroy, so tests clear the call list after calling it, not before.
            m_Objects.reset();
            m_Objects.emplace();
        }

        // Members are destroyed in reverse order: the objects go first, while the delayed calls
        // and the time manager still exist. Keep m_Objects below the two managers.
        ScopedTimeManager m_Time;
        ScopedDelayedCalls m_Calls;
        std::optional<TestGameObjects> m_Objects{ std::in_place };
        // The instance ID of the last behaviour made, read before its Awake
        // could destroy it.
        int32_t m_LastMadeID = 0;
    };

    // Each case is a small script of steps played on one behaviour, with the whole list of calls
    // compared at the end. A call too many, too few or out of place fails the case.
    TEST_F(ScriptComponentTest, LifeCycleOverFrames)
    {
        // The three making steps must stay in front: the loop tells them from the others by
        // comparing with kMakeOnInactive.
        enum Step
        {
            kMakeEnabled,
            kMakeDisabled,
            kMakeOnInactive,
            kFrame,
            kDisable,
            kEnable,
            kDeactivate,
            kCallUpdateDirectly,
            kDestroy
        };
        // The flag at the end is compared only when the behaviour still lives, so its value does
        // not matter in the rows that destroy it.
        struct Case
        {
            const char* what;
            const ScriptClass* klass;
            std::vector<Step> steps;
            Names calls;
            bool endsEnabled;
        };
        // Main and Start come once, in the first frame that finds the behaviour enabled, just
        // before its first Update: two frames give one Start and two Updates. A behaviour disabled
        // from the beginning gets Awake but no Start, one on an inactive object gets no call at
        // all, not even OnDestroy, and a throwing Awake leaves the behaviour disabled.
        const Case cases[] = {
            { "enabled on an active object", Recorder::StaticClass(), { kMakeEnabled, kFrame, kFrame, kDestroy },
                { "Recorder.Awake", "Recorder.OnEnable", "Recorder.Main", "Recorder.Start", "Recorder.Update", "Recorder.Update",
                    "Recorder.OnDisable", "Recorder.OnDestroy" }, true },
            { "disabled on an active object", Recorder::StaticClass(), { kMakeDisabled, kFrame, kFrame, kDestroy },
                { "Recorder.Awake", "Recorder.OnDestroy" }, false },
            { "on an inactive object", Recorder::StaticClass(), { kMakeOnInactive, kFrame, kDestroy }, {}, true },
            { "disabled before Start, then enabled again", Recorder::StaticClass(), { kMakeEnabled, kDisable, kFrame, kEnable, kFrame, kFrame },
                { "Recorder.Awake", "Recorder.OnEnable", "Recorder.OnDisable", "Recorder.OnEnable", "Recorder.Main", "Recorder.Start",
                    "Recorder.Update", "Recorder.Update" }, true },
            { "inactive object still called by its manager", Recorder::StaticClass(), { kMakeEnabled, kFrame, kDeactivate, kCallUpdateDirectly },
                { "Recorder.Awake", "Recorder.OnEnable", "Recorder.Main", "Recorder.Start", "Recorder.Update", "Recorder.OnDisable" }, true },
            { "Awake throws", ThrowingAwake::StaticClass(), { kMakeEnabled, kFrame }, { "ThrowingAwake.Awake" }, false },
            { "destroys itself in Awake", SelfDestroying::StaticClass(), { kMakeEnabled, kFrame }, { "SelfDestroying.Awake", "SelfDestroying.OnDestroy" },
                true },
        };
        for (const Case& c : cases)
        {
            SCOPED_TRACE(c.what);
            // The last case's objects go first and the list is cleared after, so that their
            // OnDestroy calls do not count for this case.
            ResetObjects();
            Calls().clear();
            // The throwing Awake logs an exception, which would otherwise fail the test.
            LogCapture log(LogCapture::kAllowErrors);
            ::MonoBehaviour* behaviour = nullptr;
            int32_t id = 0;
            for (Step step : c.steps)
            {
                switch (step)
                {
                    case kMakeEnabled: behaviour = MakeBehaviour(c.klass); break;
                    case kMakeDisabled: behaviour = MakeBehaviour(c.klass, false); break;
                    case kMakeOnInactive: behaviour = MakeBehaviour(c.klass, true, false); break;
                    case kFrame: RunFrames(1); break;
                    case kDisable: behaviour->SetEnabled(false); break;
                    case kEnable: behaviour->SetEnabled(true); break;
                    case kDeactivate: behaviour->GetGameObject()->SetActive(false); break;
                    // Goes round the manager, as if it still held the behaviour. No second
                    // Recorder.Update may appear, since Update itself has to notice the inactive
                    // GameObject.
                    case kCallUpdateDirectly: behaviour->Update(); break;
                    case kDestroy: DestroyObjectImmediate(behaviour); break;
                }
                // The ID comes from the field and not from the pointer, because the behaviour may
                // have died during its own Awake.
                if (step <= kMakeOnInactive)
                    id = m_LastMadeID;
            }
            EXPECT_EQ(c.calls, Calls());
            // The ID is looked up first; only a behaviour still alive may be read through its
            // pointer.
            if (TestGameObjects::IsAlive(id) && c.steps.back() != kDestroy)
            {
                EXPECT_EQ(c.endsEnabled, behaviour->GetEnabled());
            }
        }
    }

    // A behaviour destroyed while its Start is pending, before the first
    // frame or by an earlier behaviour's Start in the same pass, takes only
    // itself out of the start and update passes: its neighbours start and
    // update as they would have, and a case after it starts afresh.
    TEST_F(ScriptComponentTest, ABehaviourDestroyedBeforeItsStartLeavesItsNeighboursAlone)
    {
        struct Case
        {
            const char* what;
            std::vector<const ScriptClass*> made;
            // Destroyed before the first frame (-1: none).
            int destroyedBefore;
            // The component the StartDestroyer destroys (-1: none).
            int destroyedInStart;
            Names calls;
        };
        // In the third case StartDestroyer starts first and destroys the Recorder at position 1.
        // The Recorder's OnDisable and OnDestroy therefore stand between StartDestroyer.Start and
        // Neighbour.Start, and no Recorder.Start or Update follows. The pass must step over the
        // removed entry and still reach the neighbour behind it.
        const Case cases[] = {
            { "destroyed before the first frame", { Recorder::StaticClass(), Neighbour::StaticClass() }, 0, -1,
                { "Recorder.OnDisable", "Recorder.OnDestroy", "Neighbour.Start", "Neighbour.Update", "Neighbour.Update" } },
            { "destroyed between two before the first frame", { Neighbour::StaticClass(), Recorder::StaticClass(), StartDestroyer::StaticClass() }, 1, -1,
                { "Recorder.OnDisable", "Recorder.OnDestroy", "Neighbour.Start", "StartDestroyer.Start", "Neighbour.Update", "StartDestroyer.Update",
                    "Neighbour.Update", "StartDestroyer.Update" } },
            { "destroyed by the Start before its own", { StartDestroyer::StaticClass(), Recorder::StaticClass(), Neighbour::StaticClass() }, -1, 1,
                { "StartDestroyer.Start", "Recorder.OnDisable", "Recorder.OnDestroy", "Neighbour.Start", "StartDestroyer.Update", "Neighbour.Update",
                    "StartDestroyer.Update", "Neighbour.Update" } },
            { "a plain case after them", { Neighbour::StaticClass(), StartDestroyer::StaticClass() }, -1, -1,
                { "Neighbour.Start", "StartDestroyer.Start", "Neighbour.Update", "StartDestroyer.Update", "Neighbour.Update", "StartDestroyer.Update" } },
        };
        for (const Case& c : cases)
        {
            SCOPED_TRACE(c.what);
            ResetObjects();
            std::vector<::MonoBehaviour*> made;
            for (const ScriptClass* klass : c.made)
                made.push_back(MakeBehaviour(klass));
            // Awake and OnEnable of the made behaviours are not part of the expected lists, so
            // they are dropped here.
            Calls().clear();
            // The target lives in static storage and is set for each case, also to null, so a case
            // cannot act on an object of the case before it.
            StartDestroyer::target() = c.destroyedInStart >= 0 ? made[c.destroyedInStart] : nullptr;
            if (c.destroyedBefore >= 0)
                DestroyObjectImmediate(made[c.destroyedBefore]);
            // Two frames show more than one: the first holds the starts and an update, the second
            // proves that the update list is still whole afterwards.
            RunFrames(2);
            EXPECT_EQ(c.calls, Calls());
        }
        // Leaves no pointer to a destroyed behaviour behind for tests that use StartDestroyer
        // later.
        StartDestroyer::target() = nullptr;
    }

    // A per-frame method without a result is called directly, one with a
    // result through the general invocation: either way what it throws is
    // logged with the method's frame, and the pass goes on, also when the
    // method destroyed its own behaviour before throwing.
    TEST_F(ScriptComponentTest, WhatAnUpdateThrowsIsLoggedAndThePassGoesOn)
    {
        // The Recorder is made after the throwing behaviour, so its Update runs behind the
        // exception and shows that the pass was not cut short.
        for (const ScriptClass* klass : { ThrowingUpdate::StaticClass(), ThrowingValueUpdate::StaticClass(), DestroyingThrowingUpdate::StaticClass() })
        {
            const std::string name = klass->name;
            SCOPED_TRACE(name);
            ResetObjects();
            MakeBehaviour(klass);
            MakeBehaviour(Recorder::StaticClass());
            {
                // The first frame brings Start along with an Update. It has its own capture, so
                // its messages do not mix with those counted below.
                LogCapture startLog(LogCapture::kAllowErrors);
                RunFrames(1);
            }
            Calls().clear();
            LogCapture log(LogCapture::kAllowErrors);
            // One pass of this manager alone, so exactly one exception is expected. A whole frame
            // would bring in the other managers too.
            GetBehaviourManager().Update();
            EXPECT_EQ((Names{ name + ".Update", "Recorder.Update" }), Calls());
            const std::vector<CapturedLogMessage> messages = log.GetMessages();
            // An assertion, not an expectation, because the lines below read the first message.
            ASSERT_EQ(1u, messages.size());
            EXPECT_EQ(kLogTypeException, messages[0].type);
            EXPECT_EQ("InvalidCastException: Specified cast is not valid.", messages[0].message);
            // One frame and no more: for ThrowingUpdate the text is
            // "Tests.ThrowingUpdate:Update()" and a line break, so the engine's own frames must
            // not show up in it.
            EXPECT_EQ("Tests." + name + ":Update()\n", messages[0].strippedStackTrace);
        }
    }

    // Scenes read on a loading thread and awoken as a scene load does.
    class ScriptComponentLoadingTest : public ScriptComponentTest, public PersistentManagerTest
    {
    protected:
        // A GameObject (active as asked) holding a behaviour of the script,
        // enabled as asked, added to the file with its stored script; returns
        // the behaviour.
        ::MonoBehaviour* AddHolder(SerializedFileWriter& writer, MonoScript& script, bool active, bool enabled, int64_t& localID)
        {
            // Takes three local IDs in a row, for the GameObject, its Transform and the behaviour:
            // starting from 1 they get 2, 3 and 4. The counter is left at the behaviour's ID,
            // ready for the next holder.
            GameObject* gameObject = m_Objects->MakeGameObject("Holder");
            TestGameObjects::BuildHierarchy(*gameObject);
            ::MonoBehaviour* behaviour = m_Objects->Make<::MonoBehaviour>();
            // The script is bound before the behaviour is written, so there is a script object
            // whose fields can be stored and which tests can fill in.
            behaviour->SetScript(script.GetInstanceID());
            behaviour->SetEnabled(enabled);
            gameObject->AddComponentInternal(behaviour);
            gameObject->SetActive(active);
            writer.AddObject(*gameObject, ++localID);
            // Component 0 is the Transform that came with the GameObject; the behaviour was added
            // after it.
            writer.AddObject(*gameObject->GetComponentAt(0), ++localID);
            // The behaviour needs the long form of the entry, as it alone carries a script type.
            // Callers store the script under local ID 1 before they call this.
            SerializedFileWriterObject entry;
            entry.localID = ++localID;
            entry.object = behaviour;
            entry.scriptTypeIndex = writer.AddScriptType(0, 1);
            writer.AddObject(entry);
            return behaviour;
        }
    };

    // Three holders differ in whether the GameObject is active and whether the behaviour is
    // enabled, and just the one with both may run. Objects are read on another thread, then awoken
    // on this one.
    TEST_F(ScriptComponentLoadingTest, ALoadedSceneRunsFrameByFrame)
    {
        const char path[] = "mem:/data/level0";
        {
            SerializedFileWriter writer;
            TestGameObjects scripts;
            MonoScript* recorder = scripts.Keep(MonoScript::CreateForClass(Recorder::StaticClass()));
            writer.AddObject(*recorder, 1);
            // The script holds ID 1, so the holders take 2 to 4, 5 to 7 and 8 to 10.
            int64_t localID = 1;
            AddHolder(writer, *recorder, true, true, localID);
            AddHolder(writer, *recorder, true, false, localID);
            AddHolder(writer, *recorder, false, true, localID);
            ASSERT_TRUE(writer.WriteToFile(path));
            // The written objects are destroyed before the file is read, so the calls seen later
            // come from the loaded copies. The clearing after it drops what their destruction
            // logged.
            ResetObjects();
        }
        Calls().clear();

        // Filled on the loading thread: not temporary memory of this one.
        dynamic_array<int64_t> localIDs;
        dynamic_array<int32_t> instanceIDs;
        // The read must report success before the awake step, which works on the instance IDs it
        // filled in.
        ASSERT_EQ(0, ReadSceneOnLoadingThread(core::string(path), localIDs, instanceIDs));
        AwakeAsSceneLoad(instanceIDs);
        // The enabled behaviour on the active object: Awake and OnEnable;
        // the disabled one: Awake; the one on the inactive object: nothing.
        Names awoken = Calls();
        // Sorted because the test does not claim an order between the loaded behaviours, only
        // which calls were made and how often.
        std::sort(awoken.begin(), awoken.end());
        EXPECT_EQ((Names{ "Recorder.Awake", "Recorder.Awake", "Recorder.OnEnable" }), awoken);

        Calls().clear();
        RunFrames(2);
        // Start happens for one behaviour of the three: two frames give it Main and Start once and
        // Update twice, and the other two add nothing.
        EXPECT_EQ((Names{ "Recorder.Main", "Recorder.Start", "Recorder.Update", "Recorder.Update" }), Calls());
    }

    // The behaviour's script fields, a reference to another object of the
    // scene among them, are read before Awake runs.
    TEST_F(ScriptComponentLoadingTest, ScriptFieldsAreReadBeforeAwake)
    {
        const char path[] = "mem:/data/level1";
        {
            SerializedFileWriter writer;
            TestGameObjects scripts;
            MonoScript* script = scripts.Keep(MonoScript::CreateForClass(FieldHolder::StaticClass()));
            writer.AddObject(*script, 1);
            GameObject* other = m_Objects->MakeGameObject("Other");
            writer.AddObject(*other, 2);
            writer.AddObject(*other->GetComponentAt(0), 3);
            // IDs 1 to 3 belong to the script, the other GameObject and its Transform, so the
            // holder takes 4 to 6.
            int64_t localID = 3;
            ::MonoBehaviour* behaviour = AddHolder(writer, *script, true, true, localID);
            // The fields are set on the live script object, and the writer takes them from there
            // when the behaviour is stored.
            Ref<FieldHolder> holder = Ref<FieldHolder>::FromObject(ToScriptObject(behaviour->GetInstance()));
            ASSERT_TRUE(holder != nullptr);
            holder->count = 7;
            holder->label = String::NewFromUTF8("seven");
            holder->offset = { 1.5f, 0, -2.5f };
            // The field holds the script wrapper of the native Transform; in the file it becomes a
            // reference to local ID 3.
            holder->other = Ref<TarvoEngine::Transform>::FromObject(ToScriptObject(Scripting::GetScriptingWrapper(other->GetComponentAt(0))));
            ASSERT_TRUE(writer.WriteToFile(path));
            ResetObjects();
        }
        Calls().clear();
        // Static storage keeps the value of an earlier test. Zero makes sure that what is compared
        // below was seen by this load.
        FieldHolder::seenOther() = 0;

        dynamic_array<int64_t> localIDs;
        dynamic_array<int32_t> instanceIDs;
        ASSERT_EQ(0, ReadSceneOnLoadingThread(core::string(path), localIDs, instanceIDs));
        AwakeAsSceneLoad(instanceIDs);
        // The text is put together by Awake from the fields: count 7, label "seven" and two parts
        // of the offset, 1.5 and -2.5. Default values in it would mean that Awake ran before the
        // fields were read.
        EXPECT_EQ((Names{ "FieldHolder.Awake 7 seven 1.500000 -2.500000" }), Calls());
        int32_t otherTransform = 0;
        // The two arrays run in parallel: the entry with local ID 3 gives the instance ID the
        // Transform received in this load, which differs in origin from the one it had when it was
        // written.
        for (size_t i = 0; i < localIDs.size(); ++i)
            if (localIDs[i] == 3)
                otherTransform = instanceIDs[i];
        // Without this check a Transform missing from the file and a reference read as null would
        // both be 0 and pass as equal.
        EXPECT_NE(0, otherTransform);
        EXPECT_EQ(otherTransform, FieldHolder::seenOther());
    }

    // A reference field pointing into another file (a prefab's Transform)
    // reads as that file's object. The prefab's Transform has the local ID
    // the scene's own Transform has, so a reference resolved in the wrong
    // file finds a live object of the right class.
    TEST_F(ScriptComponentLoadingTest, AReferenceToAnAssetInAnotherFileResolvesThere)
    {
        const char level[] = "mem:/data/level2";
        SerializedFileWriterExternal prefab;
        prefab.pathName = "mem:/data/prefab.assets";
        // These two IDs are picked to collide with those of the scene: its holder also gets 2 for
        // the GameObject and 3 for the Transform.
        const int64_t kPrefabGameObject = 2;
        const int64_t kPrefabTransform = 3;
        {
            GameObject* asset = m_Objects->MakeGameObject("Prefab");
            SerializedFileWriter assetWriter;
            assetWriter.AddObject(*asset, kPrefabGameObject);
            assetWriter.AddObject(*asset->GetComponentAt(0), kPrefabTransform);
            ASSERT_TRUE(assetWriter.WriteToFile(prefab.pathName));

            SerializedFileWriter writer;
            TestGameObjects scripts;
            MonoScript* script = scripts.Keep(MonoScript::CreateForClass(FieldHolder::StaticClass()));
            writer.AddObject(*script, 1);
            // Tells the writer that this instance lives in the prefab's file under ID 3. The
            // reference stored for it then names that file instead of an object of the scene.
            writer.AddForeignObject(asset->GetComponentAt(0)->GetInstanceID(), prefab, kPrefabTransform);
            int64_t localID = 1;
            ::MonoBehaviour* behaviour = AddHolder(writer, *script, true, true, localID);
            // Keeps the trap set: AddHolder goes from 1 to 4, so the scene's Transform sits at 4 -
            // 1 = 3, the same as the prefab's. If the numbering changed, the test would still pass
            // but prove less.
            ASSERT_EQ(kPrefabTransform, localID - 1);
            Ref<FieldHolder> holder = Ref<FieldHolder>::FromObject(ToScriptObject(behaviour->GetInstance()));
            ASSERT_TRUE(holder != nullptr);
            holder->other = Ref<TarvoEngine::Transform>::FromObject(ToScriptObject(Scripting::GetScriptingWrapper(asset->GetComponentAt(0))));
            ASSERT_TRUE(writer.WriteToFile(level));
            ResetObjects();
        }
        FieldHolder::seenOther() = 0;
        // Asks for the IDs by path and local ID once the written objects are gone, so the
        // comparison below has the prefab's identity and not that of the destroyed original.
        const int32_t prefabGameObject = manager.GetInstanceIDFromPathAndLocalID(prefab.pathName, kPrefabGameObject);
        const int32_t prefabTransform = manager.GetInstanceIDFromPathAndLocalID(prefab.pathName, kPrefabTransform);
        Forget(prefabGameObject);
        Forget(prefabTransform);

        dynamic_array<int64_t> localIDs;
        dynamic_array<int32_t> instanceIDs;
        ASSERT_EQ(0, ReadSceneOnLoadingThread(core::string(level), localIDs, instanceIDs));
        // The prefab's objects, read on the loading thread for the reference,
        // are integrated with the scene's.
        instanceIDs.push_back(prefabGameObject);
        // The Transform goes along with its GameObject, so both halves of the prefab are awoken in
        // the same step.
        instanceIDs.push_back(prefabTransform);
        AwakeAsSceneLoad(instanceIDs);
        EXPECT_NE(0, prefabTransform);
        // The scene's own Transform would have a different instance ID, so a reference resolved in
        // the scene file fails here although its class is right.
        EXPECT_EQ(prefabTransform, FieldHolder::seenOther());
        // Equal IDs alone would not show that the object was really loaded, so it is looked up in
        // memory and its class checked.
        Object* loaded = FindObjectInMemory(prefabTransform);
        ASSERT_NE(nullptr, loaded);
        EXPECT_TRUE(loaded->IsDerivedFrom(&TypeRecords::Transform));
    }

    TEST_F(ScriptComponentTest, AScriptableObjectScriptHearsAwakeAndOnEnableAtLoad)
    {
        ::MonoBehaviour* settings = MakeUnattached();
        settings->SetScriptFromClass(Settings::StaticClass());
        ASSERT_NE(nullptr, settings->GetInstance());
        // There is no GameObject whose activation could bring Awake, so the load is played by
        // hand. Awake and OnEnable follow each other directly in this one call.
        settings->AwakeAfterLoad(kDidLoadFromDisk);
        EXPECT_EQ((Names{ "Settings.Awake", "Settings.OnEnable" }), Calls());
        DestroyObjectImmediate(settings);
        // The list was not cleared in between, so the two calls of the load still stand in front
        // of the two of the destruction.
        EXPECT_EQ((Names{ "Settings.Awake", "Settings.OnEnable", "Settings.OnDisable", "Settings.OnDestroy" }), Calls());
    }

    // Each block holds one way in which binding fails, with its own objects and log capture, so
    // one block's messages cannot satisfy another.
    TEST_F(ScriptComponentTest, BindingProblemsAreReported)
    {
        {
            // The capture starts before the behaviour is made. Without a GameObject the warning
            // has to print <null> for its name.
            LogCapture log;
            ::MonoBehaviour* unattached = MakeUnattached();
            unattached->SetScript(0);
            log.ExpectMessage("The referenced script on this Behaviour (Game Object '<null>') is missing!", kLogTypeWarning);
        }
        {
            // A script of abstract class whose names are empty.
            TestGameObjects scripts;
            MonoScript* nameless = scripts.Keep(MonoScript::CreateForClass(nullptr));
            // Rebuilding from a class gives the script its class but leaves the names it was
            // created with. The message must then fall back to 'Unknown'.
            nameless->Rebuild(AbstractBehaviour::StaticClass());
            ::MonoBehaviour* behaviour = MakeBehaviour(Recorder::StaticClass());
            LogCapture log;
            behaviour->SetScript(nameless->GetInstanceID());
            log.ExpectMessage("The class named 'Unknown' is abstract. The script class can't be abstract!", kLogTypeWarning);
            // The behaviour was bound to Recorder before. A refused script does not leave the old
            // script object in place.
            EXPECT_EQ(nullptr, behaviour->GetInstance());
        }
        {
            // A ScriptableObject script is refused on a component.
            TestGameObjects scripts;
            MonoScript* settings = scripts.Keep(MonoScript::CreateForClass(Settings::StaticClass()));
            ::MonoBehaviour* behaviour = MakeBehaviour(Recorder::StaticClass());
            LogCapture log;
            behaviour->SetScript(settings->GetInstanceID());
            log.ExpectMessage("The referenced script on this Behaviour is missing!", kLogTypeWarning);
            // The refused script is not remembered either: the ID goes back to 0, the value for no
            // script.
            EXPECT_EQ(0, behaviour->GetScriptInstanceID());
            EXPECT_EQ(nullptr, behaviour->GetInstance());
        }
        {
            TestGameObjects scripts;
            scripts.Keep(MonoScript::CreateForClass(NotAComponent::StaticClass()));
            ::MonoBehaviour* unattached = MakeUnattached();
            LogCapture log;
            // One call gives two messages: an error for the instance that could not be made, then
            // a warning about the class itself.
            unattached->SetScriptFromClass(NotAComponent::StaticClass());
            log.ExpectMessage("Instance of NotAComponent couldn't be created. The the script class needs to derive from ScriptableObject.", kLogTypeError);
            log.ExpectMessage("The class named 'Tests.NotAComponent' is not derived from MonoBehaviour or ScriptableObject!", kLogTypeWarning);
        }
    }

    TEST_F(ScriptComponentTest, TheBridgeAnswersTheObjectModelAboutScripts)
    {
        TestGameObjects scripts;
        MonoScript* script = scripts.Keep(MonoScript::CreateForClass(Recorder::StaticClass()));
        // The name is set by hand because the query below returns the script's name and the test
        // compares it.
        script->SetName("Recorder");
        ScriptingBridge& bridge = *GetScriptingBridge();
        MonoScriptInfo info;
        ASSERT_TRUE(bridge.FindMonoScriptForClass(Recorder::StaticClass(), info));
        EXPECT_EQ(kScriptTypeMonoBehaviourDerived, info.status);
        EXPECT_STREQ("Recorder", info.name.c_str());
        // The lookup takes the name with its namespace, while the script's own name above is the
        // short one.
        EXPECT_EQ(Recorder::StaticClass(), bridge.FindScriptClassByName("Tests.Recorder"));
        EXPECT_EQ(Recorder::StaticClass(), bridge.GetScriptClass(*script));

        // Object production binds a loaded behaviour to its stored script.
        ::MonoBehaviour* produced = MakeUnattached();
        // The behaviour starts without a script; the bridge gets the ID, the class and the script
        // together, and the queries that follow must each give back the same binding.
        bridge.SetScriptAndInstantiate(*produced, script->GetInstanceID(), script->GetClass(), script);
        EXPECT_EQ(script->GetInstanceID(), bridge.GetBehaviourScriptInstanceID(*produced));
        EXPECT_EQ(Recorder::StaticClass(), bridge.GetBehaviourScriptClass(*produced));
        core::string name;
        EXPECT_TRUE(bridge.GetScriptFullClassName(*produced, name));
        EXPECT_STREQ("Tests.Recorder", name.c_str());
        EXPECT_FALSE(bridge.IsBehaviourBeingDestroyed(*produced));

        // The unused-asset scan walks from the behaviour's script object.
        std::vector<ScriptingObjectPtr> reached;
        // The lambda captures nothing, so it can be passed as a plain function pointer; the vector
        // reaches it through userData. Objects come as an array with a count and are appended, in
        // case the walk calls more than once.
        bridge.WalkBehaviourScriptReferences(*produced, [](const ScriptingObjectPtr* objects, size_t count, void* userData) {
            static_cast<std::vector<ScriptingObjectPtr>*>(userData)->insert(static_cast<std::vector<ScriptingObjectPtr>*>(userData)->end(), objects, objects + count);
        }, &reached);
        // Exactly one object is expected, the behaviour's script object. An empty result would let
        // the scan miss what the script refers to.
        EXPECT_EQ(std::vector<ScriptingObjectPtr>{ produced->GetInstance() }, reached);
    }

    TEST_F(ScriptComponentTest, AScriptableObjectHearsOnDisableBeforeItIsUnloaded)
    {
        TestGameObjects scripts;
        MonoScript* script = scripts.Keep(MonoScript::CreateForClass(Settings::StaticClass()));
        ::MonoBehaviour* settings = MakeUnattached();
        settings->SetScript(script->GetInstanceID());
        // Checks that the script was accepted, since with a refused one the call list below would
        // be empty for another reason.
        ASSERT_EQ(script->GetInstanceID(), settings->GetScriptInstanceID());
        settings->AwakeAfterLoad(kDidLoadFromDisk);
        // Announces the unloading without doing it, so OnDisable is heard but no OnDestroy follows
        // in the expected list.
        GetScriptingBridge()->WillUnloadScriptableObject(*settings);
        EXPECT_EQ((Names{ "Settings.Awake", "Settings.OnEnable", "Settings.OnDisable" }), Calls());
    }

    // The script's OnDestroy asks for its own destruction again. The request is answered with an
    // error and the first destruction runs on, so OnDestroy is heard once and not in an endless
    // loop.
    TEST_F(ScriptComponentTest, ASecondDestructionFromOnDestroyIsRefused)
    {
        ::MonoBehaviour* behaviour = MakeBehaviour(DestroyingTwice::StaticClass());
        LogCapture log;
        DestroyObjectImmediate(behaviour);
        log.ExpectMessage("DestroyImmediate should not be called on the same game object when destroying a MonoBehaviour", kLogTypeError);
        EXPECT_EQ((Names{ "DestroyingTwice.OnDestroy" }), Calls());
    }

    TEST_F(ScriptComponentTest, BehavioursAwakeAndUpdateByTheirScriptsOrder)
    {
        TestGameObjects scripts;
        struct Ordered
        {
            const ScriptClass* klass;
            int32_t order;
        };
        // The orders are chosen so that neither the order of making nor that of the IDs gives the
        // right answer by chance: B at -5 goes first, then C at 0, and A at 10 goes last.
        const Ordered orders[] = { { OrderA::StaticClass(), 10 }, { OrderB::StaticClass(), -5 }, { OrderC::StaticClass(), 0 } };
        for (const Ordered& ordered : orders)
        {
            MonoScript* script = scripts.Keep(MonoScript::CreateForClass(ordered.klass));
            script->SetExecutionOrder(ordered.order);
            script->RebuildFromNames();
        }
        // Activation awakes through the awake queue, whose script bucket goes
        // by order, equal orders by descending instance ID.
        GameObject* holder = m_Objects->MakeGameObject("Loaded");
        TestGameObjects::BuildHierarchy(*holder);
        std::vector<::MonoBehaviour*> loaded;
        // The positions in loaded are 0 for OrderC, 1 for OrderA, 2 for OrderB and 3 for Recorder;
        // the checks below use them. Recorder gets no order in the table above and counts as 0.
        for (const ScriptClass* klass : { OrderC::StaticClass(), OrderA::StaticClass(), OrderB::StaticClass(), Recorder::StaticClass() })
        {
            core::string error;
            loaded.push_back(m_Objects->Keep(static_cast<::MonoBehaviour*>(AddComponent(*holder, &TypeRecords::MonoBehaviour, klass, &error))));
        }
        EXPECT_EQ(10, GetScriptingBridge()->GetExecutionOrder(loaded[1]->GetInstanceID(), &TypeRecords::MonoBehaviour));
        // True means that the first goes before the second: OrderB with -5 before OrderC with 0.
        EXPECT_TRUE(GetExecutionOrderTable()->CompareExecutionOrder(loaded[2]->GetInstanceID(), loaded[0]->GetInstanceID()));
        // The GameObject is still inactive, so adding the four components must not have awoken any
        // of them.
        EXPECT_TRUE(Calls().empty());
        // Run-time instance IDs count down: OrderC's is the higher of the
        // two of order 0.
        ASSERT_GT(loaded[0]->GetInstanceID(), loaded[3]->GetInstanceID());
        holder->Activate();
        // Recorder's OnEnable comes right after its own Awake and before OrderA's Awake: each
        // behaviour is finished before the next is awoken, not all Awakes first.
        EXPECT_EQ((Names{ "OrderB.Awake", "OrderC.Awake", "Recorder.Awake", "Recorder.OnEnable", "OrderA.Awake" }), Calls());

        Calls().clear();
        RunFrames(1);
        // Pending starts run ahead of the updates, so Recorder's Main and Start lead although
        // OrderB has the lower order. The updates then follow -5, 0, 0, 10.
        EXPECT_EQ((Names{ "Recorder.Main", "Recorder.Start", "OrderB.Update", "OrderC.Update", "Recorder.Update", "OrderA.Update" }), Calls());
    }

    TEST_F(ScriptComponentTest, MessageMaskHasBitsOfFastScriptMessagesOnly)
    {
        ::MonoBehaviour* behaviour = MakeBehaviour(MessageSignatures::StaticClass());
        uint32_t expected = 0;
        // The bit is worked out from the message's index and not written down, so the test holds
        // when the list of messages changes. The mask has 32 bits: an index of 35 would give 35 %
        // 32 = 3 and so the value 8.
        for (const MessageIdentifier* message : GetMessageList().identifiers)
            if (strcmp(message->name, "OnCollisionStay") == 0)
            {
                ASSERT_TRUE(message->HasOption(kFastMessage));
                expected = 1u << (uint32_t(message->messageIndex) % 32u);
            }
        // OnApplicationFocus and OnTriggerEnter are answered too, but they
        // are no fast messages.
        EXPECT_EQ(expected, behaviour->GetMessageMask());
        // A behaviour without a script has no methods to answer with, so its mask is empty.
        EXPECT_EQ(0u, MakeUnattached()->GetMessageMask());
    }

    // Takes the place of the animation module and keeps what is registered with it, so the binding
    // can be used without any animation system.
    class RecordingAnimation : public IAnimation
    {
    public:
        void RegisterIAnimationBinding(const TypeRecord& type, int32_t customBindingType, IAnimationBinding* binding) override
        {
            registeredType = &type;
            kind = customBindingType;
            registered = binding;
        }
        const TypeRecord* registeredType = nullptr;
        int32_t kind = 0;
        IAnimationBinding* registered = nullptr;
    };

    TEST_F(ScriptComponentTest, TheEnabledBindingReadsAndWritesTheFlag)
    {
        RecordingAnimation animation;
        SetIAnimation(&animation);
        RegisterMonoBehaviourPropertyBinding();
        // The module is taken away right after the registration. The local object must not stay
        // installed beyond this test, and the binding itself works without it.
        SetIAnimation(nullptr);
        ASSERT_NE(nullptr, animation.registered);
        EXPECT_EQ(&TypeRecords::MonoBehaviour, animation.registeredType);
        EXPECT_EQ(kMonoBehaviourCustomBinding, animation.kind);
        const IAnimationBinding& binding = *animation.registered;

        GenericBinding generic{};
        // The flag says whether the curve holds object references. The enabled flag is a number,
        // so such a curve is refused even with the right name.
        EXPECT_FALSE(binding.GenerateBinding(core::string("m_Enabled"), true, generic)) << "no object-reference curve";
        EXPECT_FALSE(binding.GenerateBinding(core::string("m_Other"), false, generic));
        // Asserted, because the binding type below is read from what this call filled in.
        ASSERT_TRUE(binding.GenerateBinding(core::string("m_Enabled"), false, generic));
        EXPECT_EQ(&TypeRecords::Bool, binding.GetBindingType(generic));

        ::MonoBehaviour* behaviour = MakeBehaviour(Recorder::StaticClass());
        const BoundCurve bound{ behaviour };
        EXPECT_EQ(1.0f, binding.GetFloatValue(bound));
        struct Write
        {
            float value;
            bool enabled;
        };
        // The behaviour starts enabled and the values alternate, so each write has to flip the
        // flag: 0.0005 turns it off, -0.5 on, 0 off and 2 on. A write that did nothing would be
        // noticed.
        for (const Write& write : { Write{ 0.0005f, false }, Write{ -0.5f, true }, Write{ 0.0f, false }, Write{ 2.0f, true } })
        {
            binding.SetFloatValue(bound, write.value);
            EXPECT_EQ(write.enabled, behaviour->GetEnabled()) << write.value;
            // The value does not come back as written: 2 and -0.5 both read as 1.
            EXPECT_EQ(write.enabled ? 1.0f : 0.0f, binding.GetFloatValue(bound));
        }
        // Frees the object behind the binding reference, so it must stay the last use.
        CleanupMonoBehaviourPropertyBinding();
    }
}

namespace MonoBehaviourTests
{
    class OneArgumentCallTest : public ScriptComponentTest
    {
    protected:
        template<class T>
        static ScriptingObjectPtr Boxed(const ScriptClass* klass, T value)
        {
            // The bytes of the value are read as an instance of the class, so T must have that
            // class's layout: int32_t for Int32, float for Single.
            return Scripting::BoxValue(klass, &value);
        }
    };

    // Each row calls one method with one argument and compares what the method says it received.
    // The first rows are settled by the engine's conversions, the last by the script side, which
    // may refuse with an exception.
    TEST_F(OneArgumentCallTest, ConvertsTheArgumentToTheOneParameterOrGoesThroughTheScriptSide)
    {
        ::MonoBehaviour* behaviour = MakeBehaviour(ArgumentTaker::StaticClass());
        const CorlibScriptClasses& corlib = GetCorlibScriptClasses();
        const ScriptClass* vector = TarvoEngine::Vector3::StaticClass();
        const ScriptClass* color = TarvoEngine::Color::StaticClass();
        struct Case
        {
            const char* method;
            ScriptingObjectPtr argument;
            const char* received; // null: not called
            bool raises;
        };
        // Fractions are cut off toward zero: 2.9 arrives as 2 and -2.9 as -2, where rounding down
        // would give -3. Numbers widen as well, so the int 3 arrives as 3.000000. A method without
        // parameters is still called and the argument dropped. A number is not turned into a
        // string, and a colour does not pass for a vector.
        const Case cases[] = {
            { "TakeFloat", Boxed(corlib.int32, int32_t{ 3 }), "float 3.000000", false },
            { "TakeDouble", Boxed(corlib.int32, int32_t{ 3 }), "double 3.000000", false },
            { "TakeInt", Boxed(corlib.int32, int32_t{ 3 }), "int 3", false },
            { "TakeInt", Boxed(corlib.single, 2.9f), "int 2", false },
            { "TakeInt", Boxed(corlib.doubleClass, -2.9), "int -2", false },
            { "TakeFloat", Boxed(corlib.doubleClass, 1.5), "float 1.500000", false },
            { "TakeString", Scripting::NewString("text"), "string text", false },
            { "TakeObject", Scripting::NewString("text"), "object", false },
            { "TakeObject", Boxed(corlib.int32, int32_t{ 3 }), "object", false },
            { "TakeVector", Boxed(vector, TarvoEngine::Vector3{ 1.0f, 2.0f, 3.0f }), "vector 2.000000", false },
            { "TakeBehaviour", behaviour->GetInstance(), "behaviour", false },
            { "TakeNone", Scripting::NewString("dropped"), "none", false },
            // No engine rule fits: the script side's member call takes an
            // enum's underlying value and reaches a private method,
            { "TakeSpeed", Boxed(corlib.int32, int32_t{ 1 }), "speed 1", false },
            // or refuses.
            { "TakeVector", Boxed(color, TarvoEngine::Color{ 1.0f, 2.0f, 3.0f, 4.0f }), nullptr, true },
            { "TakeBehaviour", Scripting::NewString("text"), nullptr, true },
            { "TakeString", Boxed(corlib.int32, int32_t{ 3 }), nullptr, true },
        };
        for (const Case& c : cases)
        {
            SCOPED_TRACE(std::string(c.method) + " expecting " + (c.received != nullptr ? c.received : "no call"));
            Calls().clear();
            ScriptingObjectPtr exception = nullptr;
            // The exception comes back through the pointer and is not thrown, so a refused row can
            // be checked like the others.
            behaviour->InvokeMethodWithArgument(behaviour->FindMethod(c.method), c.argument, &exception);
            EXPECT_EQ(c.raises, exception != nullptr);
            // A refused call must not have entered the method at all, so its list has to be empty
            // as well.
            EXPECT_EQ(c.received != nullptr ? Names{ c.received } : Names{}, Calls());
        }
    }

    // A wrong count is a matter for the log, in contrast to a wrong type, which raises an
    // exception.
    TEST_F(OneArgumentCallTest, AWrongArgumentCountLogsAndCallsNothing)
    {
        ::MonoBehaviour* behaviour = MakeBehaviour(ArgumentTaker::StaticClass());
        const ScriptingObjectPtr three = Boxed(GetCorlibScriptClasses().int32, int32_t{ 3 });
        struct Case
        {
            const char* method;
            ScriptingObjectPtr argument;
            const char* error;
        };
        // A null argument counts as none passed, so TakeInt is called with 0 of 1. TakeTwo gets 1
        // of 2. The message uses "parameters" for none and "parameter" for one.
        const Case cases[] = {
            { "TakeInt", nullptr,
                "Failed to call function TakeInt of class ArgumentTaker\nCalling function TakeInt with no parameters but the function requires 1." },
            { "TakeTwo", three, "Failed to call function TakeTwo of class ArgumentTaker\nCalling function TakeTwo with 1 parameter but the function requires 2." },
        };
        for (const Case& c : cases)
        {
            SCOPED_TRACE(c.method);
            Calls().clear();
            LogCapture log(LogCapture::kAllowErrors);
            ScriptingObjectPtr exception = nullptr;
            // The result is null because nothing was called. The exception checked next must be
            // null too, so the log is where the failure shows.
            EXPECT_EQ(nullptr, behaviour->InvokeMethodWithArgument(behaviour->FindMethod(c.method), c.argument, &exception));
            EXPECT_EQ(nullptr, exception);
            EXPECT_TRUE(log.ExpectMessage(c.error, kLogTypeError));
            EXPECT_EQ(Names{}, Calls());
        }
    }
}

namespace MonoBehaviourTests
{
    // Hands a fixed script object for any contact.
    class CollisionDouble : public IPhysics
    {
    public:
        // Installs itself as the physics module for as long as it lives. The destructor clears the
        // slot, so a second one must not exist at the same time.
        explicit CollisionDouble(ScriptingObjectPtr collision) : m_Collision(collision) { SetIPhysics(this); }
        ~CollisionDouble() override { SetIPhysics(nullptr); }
        void SetCapsuleHeight(Tarvo::Component&, float) override {}
        Vector3f GetGravity() override { return Vector3f(); }
        // Gives null for a null contact, so a contact pointer lost on the way would not look like
        // a proper collision.
        ScriptingObjectPtr BuildScriptCollision(void* contact) override { return contact != nullptr ? m_Collision : nullptr; }
        void FreeModuleMemory(void*) override {}

    private:
        ScriptingObjectPtr m_Collision;
    };

    TEST_F(ScriptComponentTest, EngineMessagesReachTheScriptWithTheirArgument)
    {
        ::MonoBehaviour* behaviour = MakeBehaviour(NotificationTaker::StaticClass());
        CollisionDouble physics(Scripting::NewString("contact"));
        // Just an address for the contact; the double compares it with null and does not read it.
        int contact = 0;
        struct Case
        {
            const MessageIdentifier& message;
            MessageData data;
            bool enabled;
            const char* received; // null: not called
        };
        // The rows take the argument through the branches of AddMessageArgument: plain values, a
        // contact turned into a script object by the module, a native object that gets its
        // wrapper, and a script object passed through, also as null. OnPreRender appears twice
        // with the same data, and just the enabled behaviour hears it.
        const Case cases[] = {
            { EngineMessages::OnJointBreak, { &TypeRecords::Float, { .floatValue = 2.5f }, nullptr }, true, "OnJointBreak 2.500000" },
            { EngineMessages::OnApplicationFocus, { &TypeRecords::Bool, { .boolValue = true }, nullptr }, true, "OnApplicationFocus true" },
            { EngineMessages::OnCollisionEnter, { &TypeRecords::Collision, { .pointerValue = &contact }, nullptr }, true, "OnCollisionEnter" },
            { EngineMessages::OnTriggerEnter, { &TypeRecords::Collider, { .pointerValue = behaviour->GetGameObject() }, nullptr }, true,
                "OnTriggerEnter" },
            { EngineMessages::OnControllerColliderHit, { &TypeRecords::MonoObject, {}, behaviour->GetInstance() }, true, "OnControllerColliderHit" },
            { EngineMessages::OnControllerColliderHit, { &TypeRecords::MonoObject, {}, nullptr }, true, "OnControllerColliderHit null" },
            // Only for enabled behaviours.
            { EngineMessages::OnPreRender, { nullptr, {}, nullptr }, true, "OnPreRender" },
            { EngineMessages::OnPreRender, { nullptr, {}, nullptr }, false, nullptr },
            // For all behaviours.
            { EngineMessages::OnBecameVisible, { nullptr, {}, nullptr }, false, "OnBecameVisible" },
            { EngineMessages::OnJointBreak, { &TypeRecords::Float, { .floatValue = 1.0f }, nullptr }, false, "OnJointBreak 1.000000" },
        };
        for (const Case& c : cases)
        {
            SCOPED_TRACE(c.received != nullptr ? c.received : c.message.name);
            // The flag is set for each row and the list cleared after it, so that calls made by
            // the change itself do not count.
            behaviour->SetEnabled(c.enabled);
            Calls().clear();
            // True in the disabled rows too, even the one that is not called: the question is
            // whether the method exists, and the flag is looked at when the message is handled.
            EXPECT_TRUE(behaviour->CanHandleNotificationMessage(c.message.messageIndex));
            SendMessageToComponent(*behaviour, c.message, c.data);
            EXPECT_EQ(c.received != nullptr ? Names{ c.received } : Names{}, Calls());
        }
        // The script has no such method, so the answer is false although the message itself is
        // known.
        EXPECT_FALSE(behaviour->CanHandleNotificationMessage(EngineMessages::OnPostRender.messageIndex));
    }

    TEST_F(ScriptComponentTest, AScriptObjectOfTheWrongClassCallsNothing)
    {
        ::MonoBehaviour* behaviour = MakeBehaviour(NotificationTaker::StaticClass());
        LogCapture log(LogCapture::kAllowErrors);
        // A String where the method expects a MonoBehaviour. The class check refuses it before the
        // call, so the log has the error and the list of calls stays empty.
        const MessageData data = { &TypeRecords::MonoObject, {}, Scripting::NewString("text") };
        SendMessageToComponent(*behaviour, EngineMessages::OnControllerColliderHit, data);
        EXPECT_TRUE(log.ExpectMessage("OnControllerColliderHit couldn't be called because the expected parameter MonoBehaviour doesn't match String.",
            kLogTypeError));
        EXPECT_EQ(Names{}, Calls());
    }
}

namespace MonoBehaviourTests
{
    TEST_F(ScriptComponentTest, OnRenderObjectReachesEnabledComponentsAfterTheirStart)
    {
        // Another test may have left a render manager. Only one made here is destroyed at the end.
        const bool made = GetRenderManagerPtr() == nullptr;
        CreateRenderManager();
        Calls().clear();
        ::MonoBehaviour* behaviour = MakeBehaviour(RenderObjectRecorder::StaticClass());
        // No frame has run since the behaviour was made, so its Start is still pending. It has to
        // come before the first OnRenderObject, which the list below shows.
        GetRenderManager().InvokeOnRenderObject();
        EXPECT_EQ((Names{ "RenderObjectRecorder.Start", "RenderObjectRecorder.OnRenderObject" }), Calls());
        // Disabled it leaves the list; enabled it joins again.
        behaviour->SetEnabled(false);
        // This call must add nothing, as the behaviour is disabled. The next one adds a single
        // entry, so three invocations give two OnRenderObject calls, and Start is not repeated
        // after enabling.
        GetRenderManager().InvokeOnRenderObject();
        behaviour->SetEnabled(true);
        GetRenderManager().InvokeOnRenderObject();
        EXPECT_EQ((Names{ "RenderObjectRecorder.Start", "RenderObjectRecorder.OnRenderObject", "RenderObjectRecorder.OnRenderObject" }), Calls());
        // A component without the method is never linked.
        Calls().clear();
        DestroyObjectImmediate(behaviour);
        MakeBehaviour(Recorder::StaticClass());
        // Cleared a second time, because making the Recorder logs its Awake and OnEnable.
        Calls().clear();
        GetRenderManager().InvokeOnRenderObject();
        EXPECT_EQ(Names{}, Calls());
        // The components go while the render manager still exists, so those linked with it can
        // take themselves out of its list.
        ResetObjects();
        if (made)
            DestroyRenderManager();
    }

    TEST_F(ScriptComponentTest, UseGUILayoutIsReadAndWrittenThroughTheWrapperWhileTheBehaviourLives)
    {
        // The wrapper's property goes through internal calls to the native side, so they have to
        // be registered before it is used.
        RegisterMonoBehaviourInternalCalls();
        ::MonoBehaviour* behaviour = MakeBehaviour(Recorder::StaticClass());
        auto* wrapper = static_cast<TarvoEngine::MonoBehaviour*>(ToScriptObject(behaviour->GetInstance()));
        EXPECT_TRUE(wrapper->get_useGUILayout());
        // The write goes through the wrapper and is then read on both sides: the native flag
        // proves that it arrived, the wrapper that it is read back from there.
        wrapper->set_useGUILayout(false);
        EXPECT_FALSE(behaviour->GetUseGUILayout());
        EXPECT_FALSE(wrapper->get_useGUILayout());

        // The wrapper outlives its native behaviour. Reading and writing must then both raise
        // NullReferenceException instead of reaching for the destroyed object.
        DestroyObjectImmediate(behaviour);
        EXPECT_TRUE(Raises<NullReferenceException>([&] { wrapper->get_useGUILayout(); }));
        EXPECT_TRUE(Raises<NullReferenceException>([&] { wrapper->set_useGUILayout(true); }));
    }
}
