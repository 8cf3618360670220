// Loading behaviours with a stored script reference: the script bridge gets
// the script's instance ID and, when that object is a MonoScript in memory
// or being loaded, the script and its class.
#include <gtest/gtest.h>
#include <vector>
#include "Runtime/Objects/GameObject/Behaviour.h"
#include "Runtime/Objects/Scripting/ScriptingBridgeTestSupport.h"
#include "Runtime/Serialization/PersistentManager/ObjectLoadingTestClasses.h"
#include "Runtime/Serialization/PersistentManager/PersistentManagerTestSupport.h"
#include "tools/SerializedFileWriter/SerializedFileWriter.h"

namespace
{
    const char kLevel[] = "mem:/scripted/level";
    const char kScripts[] = "mem:/scripted/scripts.assets";

    // The MonoScript and MonoBehaviour classes have records but no module
    // yet: these stand in for them while a case runs.
    class StandInMonoScript : public LoadTestAsset
    {
    public:
        // Stored data and loading behaviour come from LoadTestAsset; only the reported type
        // differs.
        StandInMonoScript(MemoryLabel label, ObjectCreationMode mode) : LoadTestAsset(label, mode) {}
        const TypeRecord* GetTypeRecord() const override { return &TypeRecords::MonoScript; }
    };

    class StandInMonoBehaviour : public Behaviour
    {
    public:
        StandInMonoBehaviour(MemoryLabel label, ObjectCreationMode mode) : Behaviour(label, mode) {}
        const TypeRecord* GetTypeRecord() const override { return &TypeRecords::MonoBehaviour; }
        // Registration is empty, so these behaviours join no manager when they are awoken or
        // destroyed.
        void RegisterWithManager() override {}
        void UnregisterFromManager() override {}
    };

    // One call of SetScriptAndInstantiate as the bridge received it, kept so that a row can
    // compare the whole list of calls with what it expects.
    struct ScriptCall
    {
        int32_t behaviourID;
        int32_t scriptID;
        const ScriptClass* klass;
        Object* script;
        // Pointers are compared by identity: a null script with the right ID differs from a call
        // that also passed the object.
        bool operator==(const ScriptCall& other) const
        {
            return behaviourID == other.behaviourID && scriptID == other.scriptID && klass == other.klass && script == other.script;
        }
    };

    // A script's class is the script's own address in disguise.
    const ScriptClass* ClassOf(Object* script)
    {
        // The result is only compared, never dereferenced. As each script has its own address, a
        // class taken from the wrong script would show up as a mismatch.
        return reinterpret_cast<const ScriptClass*>(script);
    }

    // Stands in for the scripting side during a case: it answers class queries with ClassOf and
    // notes each instantiation without creating anything.
    class RecordingBridge : public InstalledTestScriptingBridge
    {
    public:
        const ScriptClass* GetScriptClass(Object& script) override { return ClassOf(&script); }
        void SetScriptAndInstantiate(Object& behaviour, int32_t scriptInstanceID, const ScriptClass* klass, Object* script) override
        {
            calls.push_back(ScriptCall{ behaviour.GetInstanceID(), scriptInstanceID, klass, script });
        }
        std::vector<ScriptCall> calls;
    };

    class BehaviourScriptLoading : public testing::Test, public PersistentManagerTest
    {
    protected:
        BehaviourScriptLoading()
            : m_SavedBehaviourFactory(TypeRecords::MonoBehaviour.factory)
            , m_SavedScriptFactory(TypeRecords::MonoScript.factory)
        {
            // Both must be set before MakeOf or a load produces an object of these types, since
            // the record's factory decides which class is created.
            TypeRecords::MonoBehaviour.factory = &ObjectFactoryOf<StandInMonoBehaviour>;
            TypeRecords::MonoScript.factory = &ObjectFactoryOf<StandInMonoScript>;
        }
        ~BehaviourScriptLoading() override
        {
            DestroyLoaded();
            TypeRecords::MonoBehaviour.factory = m_SavedBehaviourFactory;
            TypeRecords::MonoScript.factory = m_SavedScriptFactory;
        }

        template<class T>
        static T* Make()
        {
            // Instance ID 0 is passed because these objects are only sources for the writer and
            // belong to no file yet.
            return static_cast<T*>(Object::Produce(T::GetStaticTypeRecord(), 0, kMemBaseObject, kCreateObjectDefault));
        }
        static Object* MakeOf(const TypeRecord& type) { return Object::Produce(&type, 0, kMemBaseObject, kCreateObjectDefault); }

        // Scripts 1-3 and a plain asset 4.
        static void WriteScripts()
        {
            SerializedFileWriter writer;
            std::vector<Object*> objects = { MakeOf(TypeRecords::MonoScript), MakeOf(TypeRecords::MonoScript), MakeOf(TypeRecords::MonoScript),
                Make<LoadTestAsset>() };
            // Local IDs start at 1, so objects[3], the plain asset, is stored as 4.
            for (size_t i = 0; i < objects.size(); ++i)
                writer.AddObject(*objects[i], int64_t(i) + 1);
            ASSERT_TRUE(writer.WriteToFile(kScripts));
            // The originals are destroyed once written, so the scripts a case sees later are read
            // from the file.
            for (Object* object : objects)
                DestroySingleObject(object);
        }

        // Behaviours 1-4 refer to the scripts file's objects 1-4, behaviour
        // 5 to local ID 0, behaviour 7 to this file's script 8; 6 is an
        // asset with a script reference.
        static void WriteLevel()
        {
            SerializedFileWriter writer;
            SerializedFileWriterExternal scripts;
            scripts.pathName = kScripts;
            // The returned index is what the table below stores as scriptFile to point into the
            // scripts file; 0 there means the level file itself.
            const int32_t external = writer.AddExternal(scripts);
            // In each row, scriptFile and scriptLocalID form the stored script reference. Row 7,
            // with 0 and 8, names the MonoScript stored in the last row.
            const struct { int64_t localID; const TypeRecord* type; int32_t scriptFile; int64_t scriptLocalID; } stored[] = {
                { 1, &TypeRecords::MonoBehaviour, external, 1 },
                { 2, &TypeRecords::MonoBehaviour, external, 2 },
                { 3, &TypeRecords::MonoBehaviour, external, 3 },
                { 4, &TypeRecords::MonoBehaviour, external, 4 },
                { 5, &TypeRecords::MonoBehaviour, 0, 0 },
                { 6, LoadTestAsset::GetStaticTypeRecord(), external, 1 },
                { 7, &TypeRecords::MonoBehaviour, 0, 8 },
                { 8, &TypeRecords::MonoScript, -1, 0 },
            };
            std::vector<Object*> objects;
            for (const auto& one : stored)
            {
                SerializedFileWriterObject entry;
                entry.localID = one.localID;
                entry.object = MakeOf(*one.type);
                // A scriptFile of -1 marks an object written without a script reference, which is
                // the script itself. Behaviour 5 has file 0 and therefore does get an entry,
                // though its local ID 0 names no object.
                if (one.scriptFile >= 0)
                    entry.scriptTypeIndex = writer.AddScriptType(one.scriptFile, one.scriptLocalID);
                objects.push_back(entry.object);
                writer.AddObject(entry);
            }
            ASSERT_TRUE(writer.WriteToFile(kLevel));
            for (Object* object : objects)
                DestroySingleObject(object);
        }

        int32_t IDOf(const char* path, int64_t localID)
        {
            const int32_t id = manager.GetInstanceIDFromPathAndLocalID(path, localID);
            Forget(id);
            return id;
        }

        // Being a fixture member, the bridge lives through the whole case, and its list of calls
        // is shared by all rows.
        RecordingBridge bridge;

    private:
        ObjectFactory m_SavedBehaviourFactory;
        ObjectFactory m_SavedScriptFactory;
    };

    TEST_F(BehaviourScriptLoading, BehavioursGetTheirStoredScriptThroughTheBridge)
    {
        WriteScripts();
        WriteLevel();
        // How far the script has come when its behaviour loads: not in memory, fully loaded, or
        // produced for loading but not published.
        enum ScriptState { kAbsent, kPublished, kActivating };
        const struct
        {
            int64_t behaviour;
            const char* scriptPath;
            int64_t scriptLocalID;
            ScriptState state;
            // Whether loading the behaviour reaches the bridge at all.
            bool called;
            // Whether that call carries the script and its class, or only the script's instance ID
            // with two nulls.
            bool givesScript;
        } rows[] = {
            { 1, kScripts, 1, kPublished, true, true },
            { 2, kScripts, 2, kActivating, true, true },
            { 3, kScripts, 3, kAbsent, true, false },
            // A published object that is no MonoScript.
            { 4, kScripts, 4, kPublished, true, false },
            { 5, nullptr, 0, kAbsent, false, false },
            // Not a behaviour.
            { 6, kScripts, 1, kPublished, false, false },
            { 7, kLevel, 8, kPublished, true, true },
        };
        // Rows share one manager, so objects loaded by one row can still be in memory for the
        // next. Scripts 2 and 3 are therefore each used by a single row: an earlier load would
        // spoil their activating and absent states.
        for (const auto& row : rows)
        {
            bridge.calls.clear();
            // Row 5 has no script path and keeps ID 0. For an absent script the ID is still
            // obtained, as the bridge is expected to receive it.
            const int32_t scriptID = row.scriptPath != nullptr ? IDOf(row.scriptPath, row.scriptLocalID) : 0;
            Object* script = nullptr;
            // Converting the PPtr to a pointer loads and publishes the object, while
            // GetOrProduceObjectThreadSafe in the other branch only produces it and queues the
            // reading.
            if (row.state == kPublished)
                script = PPtr<Object>(scriptID);
            else if (row.state == kActivating)
                script = manager.GetOrProduceObjectThreadSafe(scriptID);
            // Confirms the row's starting state before the behaviour is touched; in row 3 the
            // script must still be null.
            ASSERT_EQ(row.state != kAbsent, script != nullptr) << row.behaviour;
            // Preparing the script must not call the bridge, so whatever is recorded afterwards
            // comes from loading the behaviour.
            ASSERT_TRUE(bridge.calls.empty()) << row.behaviour;

            const int32_t behaviourID = IDOf(kLevel, row.behaviour);
            // This conversion is the step under test: it loads the behaviour, and the bridge is
            // called during it.
            ASSERT_NE(nullptr, static_cast<Object*>(PPtr<Object>(behaviourID))) << row.behaviour;
            std::vector<ScriptCall> expected;
            if (row.called)
            {
                // Row 4 has a published object in script but expects null here, because a plain
                // asset is not accepted as a script. Its ID is still passed on.
                Object* given = row.givesScript ? script : nullptr;
                expected.push_back(ScriptCall{ behaviourID, scriptID, given != nullptr ? ClassOf(given) : nullptr, given });
            }
            // Comparing whole lists also catches a second call for the same behaviour, and any
            // call at all in rows 5 and 6, where the expected list is empty.
            EXPECT_EQ(expected, bridge.calls) << row.behaviour;
        }
    }
}
