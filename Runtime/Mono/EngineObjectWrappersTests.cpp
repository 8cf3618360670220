// Wrappers of engine objects as the engine makes and loads them: a script
// behaviour's own object, a stored object, and the static script call a
// RectTransform's awake makes through the bridge.
#include <gtest/gtest.h>
#include "Platform/ScriptRuntime/Metadata/ScriptRegistration.h"
#include "Platform/ScriptRuntime/ScriptThreads.h"
#include "Runtime/Files/FileSystem.h"
#include "Runtime/Mono/NativeTypeClassMaps.h"
#include "Runtime/Mono/RegistrySlotSwapTestSupport.h"
#include "Runtime/Mono/ScriptClassLookup.h"
#include "Runtime/Mono/ScriptingWrappers.h"
#include "Runtime/Objects/BaseClasses/ObjectDestruction.h"
#include "Runtime/Objects/GameObject/Behaviour.h"
#include "Runtime/Objects/GameObject/DestroyObjects.h"
#include "Runtime/Objects/GameObject/GameObject.h"
#include "Runtime/Objects/GameObject/GameObjectCreation.h"
#include "Runtime/Objects/Types/TypeRegistryTestSupport.h"
#include "Runtime/Serialization/PersistentManager/FilePersistentManager.h"
#include "Runtime/Serialization/PersistentManager/PersistentManagerStartup.h"
#include "Runtime/Serialization/PersistentManager/PersistentManagerTestSupport.h"
#include "Scripts/Engine/EngineObject.h"
#include "Scripts/Engine/RectTransform.h"
#include "tools/SerializedFileWriter/SerializedFileWriter.h"

// Stands for a script behaviour: its runtime type is exactly MonoBehaviour.
class BehaviourStandIn : public Behaviour
{
public:
    BehaviourStandIn(MemoryLabel label, ObjectCreationMode mode) : Behaviour(label, mode) {}
    const TypeRecord* GetTypeRecord() const override { return &TypeRecords::MonoBehaviour; }
    static const TypeRecord* GetStaticTypeRecord() { return &s_TypeRecord; }
    void RegisterWithManager() override {}
    void UnregisterFromManager() override {}

    static TypeRecord s_TypeRecord;
};

// Starts out unregistered; RegisterTestClasses has to run before Object::Produce can be given this
// record.
TypeRecord BehaviourStandIn::s_TypeRecord = MakeUnregisteredTypeRecord();

void RegisterTestClasses()
{
    RegisterTestClass<BehaviourStandIn>(BehaviourStandIn::s_TypeRecord, TypeRecords::MonoBehaviour, "BehaviourStandIn", 90500);
}

namespace
{
    // Stands in for the script RectTransform's static re-drive method.
    class ReapplyRecorder : public ScriptObject
    {
        TARVO_CLASS_NAMED(ReapplyRecorder, ScriptObject, "ReapplyRecorder", "Tests", "BridgeMapTests.dll")
    public:
        // Keeps instance IDs, not references, so the list holds no script object alive and can be
        // compared with the component's ID afterwards.
        static void Record(const Ref<ScriptObject>& target)
        {
            s_Targets.push_back(Scripting::GetInstanceIDFromObject(ToScriptingObject(target.operator->())));
        }

        // Shared by the whole process, so a test clears it before the calls it wants to observe.
        static std::vector<int32_t> s_Targets;
    };

    std::vector<int32_t> ReapplyRecorder::s_Targets;

    // Registers the recorder's image on the first call only, but looks the method up each time.
    const ScriptMethodInfo* RecordMethod()
    {
        static const bool s_Registered = [] {
            ScriptRegistration r("BridgeMapTests.dll");
            r.Class<ReapplyRecorder>("Tests", "ReapplyRecorder").Method<&ReapplyRecorder::Record>("Record");
            return r.GetErrorCount() == 0;
        }();
        // Checked outside the static initialiser, so a failed registration is reported on each
        // call and not just the first.
        EXPECT_TRUE(s_Registered);
        return Scripting::FindMethod("BridgeMapTests.dll", "Tests", "ReapplyRecorder", "Record");
    }

    TEST(EngineObjectWrappers, AScriptBehavioursObjectGetsNoWrapperHere)
    {
        Object* behaviour = Object::Produce(BehaviourStandIn::GetStaticTypeRecord(), 0, kMemBaseObject, kCreateObjectDefault);
        ASSERT_NE(nullptr, behaviour);
        // Shows that the null wrapper below is not simply due to a missing script class for the
        // type.
        ASSERT_NE(nullptr, Scripting::ScriptClassOfNativeType(&TypeRecords::MonoBehaviour)) << "its type has a class";
        EXPECT_EQ(nullptr, Scripting::GetScriptingWrapper(behaviour));
        DestroySingleObject(behaviour);
    }

    TEST(EngineObjectWrappers, AStoredObjectIsLoadedForItsInstanceID)
    {
        const char path[] = "mem:/data/stored.assets";
        // Must be in place before the mem: path is written, and is released only after the file is
        // unloaded and the manager scope has ended.
        GetFileSystem()->AcquireMemoryFileSystem();
        {
            ScopedPersistentManager installed(*GetPersistentManager());
            GameObject* written = CreateGameObject("Stored", {});
            ASSERT_NE(nullptr, written);
            SerializedFileWriter writer;
            // Local ID 1 is the number the instance ID lookup below asks for.
            writer.AddObject(*written, 1);
            EXPECT_TRUE(writer.WriteToFile(path));
            // With the original gone, the wrapper can only come from an object read back from the
            // file.
            DestroySingleObject(written);

            const int32_t instanceID = GetPersistentManager()->GetInstanceIDFromPathAndLocalID(core::string(path), 1);
            // Looking up the instance ID reserves a number for the stored object without loading
            // it.
            ASSERT_EQ(nullptr, Object::IDToPointerThreadSafe(instanceID, 1)) << "not loaded yet";
            // This request triggers the load: the object is read from the file and then wrapped,
            // keeping the instance ID it was asked for by.
            ScriptingObjectPtr wrapper = Scripting::GetScriptingWrapperForInstanceID(instanceID);
            ASSERT_NE(nullptr, wrapper);
            EXPECT_EQ(TarvoEngine::GameObject::StaticClass(), ToScriptObject(wrapper)->GetClass());
            EXPECT_EQ(instanceID, Scripting::GetInstanceIDFromObject(wrapper));
            // The load left a live object behind, which is destroyed before its file is unloaded.
            DestroySingleObject(Object::IDToPointerThreadSafe(instanceID, 1));
            GetPersistentManager()->UnloadFile(core::string(path), true);
        }
        GetFileSystem()->ReleaseMemoryFileSystem();
    }

    TEST(EngineObjectWrappers, ARectTransformsAwakeCallsTheScriptReDriveWithItsWrapper)
    {
        ScriptFrameScope frame;
        // Puts the recorder in the registry slot that the native awake calls through. The swap has
        // to precede CreateGameObject, because the awake happens inside that call.
        RegistrySlotSwap swap(kEngineScript_RectTransform_SendReapplyDrivenProperties, RecordMethod());
        ReapplyRecorder::s_Targets.clear();
        GameObject* panel = CreateGameObject("Panel", { "RectTransform" });
        ASSERT_NE(nullptr, panel);
        Tarvo::Component* rect = panel->FindComponentOfType(&TypeRecords::RectTransform);
        ASSERT_NE(nullptr, rect);
        // The number of calls is left open: there must be at least one, and each must name this
        // RectTransform.
        ASSERT_FALSE(ReapplyRecorder::s_Targets.empty());
        for (int32_t target : ReapplyRecorder::s_Targets)
            EXPECT_EQ(rect->GetInstanceID(), target);
        // Only the method slot was swapped, so the wrapper still has the engine's RectTransform
        // class.
        EXPECT_EQ(TarvoEngine::RectTransform::StaticClass(), ToScriptObject(Scripting::GetScriptingWrapper(rect))->GetClass());
        DestroyGameObject(*panel);
    }
}
