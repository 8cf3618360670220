/*
 * Connects the object model to the script runtime: calls on the ScriptingBridge seam arrive at one
 * ScriptBridge object, which converts pointers and handles and passes them to the runtime, the
 * script lookups or a MonoBehaviour. Engine-to-script calls find their method by class and method
 * name and run it through a ScriptInvocation. Liveness walks go the other way, with the runtime
 * handing batches of objects back through BatchForward. InstallScriptingBridge has to run before
 * GetScriptingBridge can give out this bridge.
 */
#include "Runtime/Mono/ScriptingBridgeImplementation.h"

#include "Platform/ScriptRuntime/LivenessWalk.h"
#include "Platform/ScriptRuntime/Metadata/ScriptLookup.h"
#include "Platform/ScriptRuntime/ScriptHandles.h"
#include "Runtime/Core/Utilities/CommandLine.h"
#include "Runtime/Mono/ManagedAttributeManager.h"
#include "Runtime/Mono/MonoBehaviour/ExecutionOrderTable.h"
#include "Runtime/Mono/MonoBehaviour/MonoBehaviour.h"
#include "Runtime/Mono/MonoScript/MonoScript.h"
#include "Runtime/Mono/MonoScript/ScriptMethodLookupCache.h"
#include "Runtime/Mono/NativeTypeClassMaps.h"
#include "Runtime/Mono/ScriptingArrays.h"
#include "Runtime/Mono/ScriptClassCaches.h"
#include "Runtime/Mono/ScriptClassLookup.h"
#include "Runtime/Mono/ScriptInvocation.h"
#include "Runtime/Mono/ScriptingExceptions.h"
#include "Runtime/Mono/ScriptingStrings.h"
#include "Runtime/Mono/ScriptingThinOperations.h"
#include "Runtime/Mono/ScriptingWrappers.h"
#include "Runtime/Objects/BaseClasses/Object.h"
#include "Runtime/Objects/GameObject/GameObject.h"
#include "Runtime/Objects/Types/ClassTable.h"
#include "Runtime/Scripting/ScriptMessages.h"

namespace
{
    // The seam has an invalid value of its own, so the runtime's "no handle" is translated on the
    // way out. Other handles keep their value.
    uint64_t FromRuntimeHandle(ScriptHandle handle) { return handle == kNoScriptHandle ? kScriptingHandleInvalid : handle; }

    // Null when the class is not found, which both walks below test before they start. The class
    // is asked for on each call, so no pointer to it is kept here.
    const ScriptClass* EngineObjectClass() { return Scripting::FindClassInAssembly("TarvoEngine.dll", "TarvoEngine", "Object"); }

    // Null for an object of another type. The component methods below rely on this to accept any
    // Object and turn a wrong type into a neutral answer or no action.
    MonoBehaviour* AsBehaviour(Object& object) { return dynamic_cast<MonoBehaviour*>(&object); }

    // Hands the runtime's batches of a liveness walk to the seam's callback.
    struct BatchForward
    {
        // Lives on the stack of the method that runs the walk, which passes its address as the
        // context. The walk therefore has to be over before that method returns.
        ScriptingObjectBatchCallback callback;
        void* userData;

        // Static, so that its address can be given to the runtime as a callback; the instance
        // comes back in through context.
        static void Forward(ScriptObject* const* objects, size_t count, void* context)
        {
            const BatchForward& to = *static_cast<const BatchForward*>(context);
            // The bridge's pointers are the runtime's objects.
            to.callback(reinterpret_cast<const ScriptingObjectPtr*>(objects), count, to.userData);
        }
    };

    // Has no data members, so a single instance can serve every caller.
    class ScriptBridge final : public ScriptingBridge
    {
    public:
        uint64_t NewStrongHandle(ScriptingObjectPtr object) override { return FromRuntimeHandle(ScriptRuntime::NewStrongHandle(ToScriptObject(object))); }
        uint64_t NewWeakHandle(ScriptingObjectPtr object) override { return FromRuntimeHandle(ScriptRuntime::NewWeakHandle(ToScriptObject(object))); }
        void FreeHandle(uint64_t handle) override { ScriptRuntime::FreeHandle(static_cast<ScriptHandle>(handle)); }

        ScriptingObjectPtr GetHandleTarget(uint64_t handle) override
        {
            // The seam's handles are 64 bits wide. A value above kNoScriptHandle is answered with
            // null before the cast, which could otherwise shorten it to the number of some other
            // handle.
            return handle > kNoScriptHandle ? nullptr : ToScriptingObject(ScriptRuntime::GetHandleTarget(static_cast<ScriptHandle>(handle)));
        }

        void SetWrapperNativePtr(ScriptingObjectPtr wrapper, Object* object) override { Scripting::StoreWrapperNativePtr(wrapper, object); }
        core::string ScriptStringToUTF8(ScriptingObjectPtr string) override { return Scripting::StringToUTF8(string); }
        const ScriptClass* GetClassFromTypeObject(ScriptingObjectPtr typeObject) override { return Scripting::ClassFromSystemType(typeObject); }
        ScriptingObjectPtr GetScriptingWrapper(Object& object) override { return Scripting::GetScriptingWrapper(&object); }
        const ScriptClass* ScriptClassOfNativeType(const TypeRecord* type) override { return Scripting::ScriptClassOfNativeType(type); }

        const ScriptClass* GetDisallowMultipleClass(const ScriptClass* klass) override
        {
            return ManagedAttributeManager::GetParentTypeDisallowingMultipleInclusion(klass);
        }

        // Appends to out and leaves what is already there. A class without requirements can come
        // back as a null array, whose length counts as 0, so nothing is added.
        void GetRequiredComponentTypes(const ScriptClass* klass, dynamic_array<const ScriptClass*>& out) override
        {
            ScriptingObjectPtr types = ManagedAttributeManager::GetRequiredComponents(klass);
            const int32_t count = Scripting::GetArrayLength(types);
            for (int32_t i = 0; i < count; ++i)
            {
                ScriptingObjectPtr type = Scripting::GetArrayObjectElement(types, i);
                // A null entry stays in the list as a null class, so the positions in out follow
                // those of the attribute's array: three types with the second null add three
                // entries. Callers have to expect nulls.
                out.push_back(type != nullptr ? Scripting::ClassFromSystemType(type) : nullptr);
            }
        }

        void InvokeEngineStaticMethod(const char* className, const char* methodName, Object& argument) override
        {
            ScriptInvocation invocation(FindEngineScriptMethod(className, methodName));
            invocation.AddObject(Scripting::GetScriptingWrapper(&argument));
            // The context has to be set before Invoke, since the invocation runs there; it ties
            // the call to the argument's instance ID.
            invocation.contextInstanceID = argument.GetInstanceID();
            invocation.Invoke();
        }

        void InvokeEngineStaticMethodWithoutArgument(const char* className, const char* methodName) override
        {
            ScriptInvocation(FindEngineScriptMethod(className, methodName)).Invoke();
        }

        // The integers cross as int32 values; a scene (its handle) and an
        // enum have that layout.
        void InvokeEngineStaticMethodWithIntegers(const char* className, const char* methodName, const int32_t* arguments, int32_t count) override
        {
            // Arguments are added in array order, which has to be the parameter order of the
            // script method. With a count of 0 the array is not read, so it may then be null.
            ScriptInvocation invocation(FindEngineScriptMethod(className, methodName));
            for (int32_t i = 0; i < count; ++i)
                invocation.AddInt(arguments[i]);
            invocation.InvokeChecked();
        }

        // The shell's start of the runtime: the managed folder serves as the
        // configuration and the data folder.
        bool InitializeScriptRuntime(const char* managedFolder) override
        {
            // The leading :: selects the global function. Without it the name would find this
            // one-parameter member and the call would not compile.
            return ::InitializeScriptRuntime(managedFolder, managedFolder, GetCommandLineArgumentCount(), GetCommandLineArguments());
        }
        // The class caches let go of their classes before the runtime
        // that owns them ends.
        void CleanupScriptRuntime() override { ::ShutdownScriptRuntime(); }

        // The message travels as an argument of "%s", never as the format itself, so a percent
        // sign in it, as in "50% done", is printed and not read as a conversion. Neither raise
        // returns to the caller.
        void RaiseNullException(const char* message) override { Scripting::RaiseNullException("%s", message); }
        void RaiseTarvoException(const char* message) override { Scripting::RaiseTarvoException("%s", message); }

        const ScriptClass* GetMonoBehaviourClass() override
        {
            return Scripting::FindClassInAssembly("TarvoEngine.dll", "TarvoEngine", "MonoBehaviour");
        }

        Object* GetNativeObjectFromWrapper(ScriptingObjectPtr wrapper) override { return Scripting::GetWrapperNativePtr(wrapper); }
        int32_t GetInstanceIDFromObject(ScriptingObjectPtr object) override { return Scripting::GetInstanceIDFromObject(object); }

        void WalkLiveObjectWrappers(ScriptingObjectBatchCallback callback, void* userData) override
        {
            // Without the engine's Object class there is nothing to filter the walk by, so the
            // callback is never called.
            const ScriptClass* objectClass = EngineObjectClass();
            if (objectClass == nullptr)
                return;
            BatchForward forward{ callback, userData };
            ScriptRuntime::LivenessWalk(objectClass, &BatchForward::Forward, &forward);
        }

        void WalkBehaviourScriptReferences(Object& object, ScriptingObjectBatchCallback callback, void* userData) override
        {
            const ScriptClass* objectClass = EngineObjectClass();
            MonoBehaviour* behaviour = AsBehaviour(object);
            // A behaviour may exist without a script instance. It then has no root to walk from,
            // and the callback is not called, just as for an object that is no behaviour.
            ScriptingObjectPtr instance = behaviour != nullptr ? behaviour->GetInstance() : nullptr;
            if (objectClass == nullptr || instance == nullptr)
                return;
            BatchForward forward{ callback, userData };
            // The walk is split into begin, root and end because it starts from this one instance,
            // whereas the walk above names no root. A begin that gives null skips the other two
            // steps; one that succeeds has to be paired with LivenessEnd.
            if (ScriptLivenessWalk* walk = ScriptRuntime::LivenessBegin(objectClass, &BatchForward::Forward, &forward))
            {
                ScriptRuntime::LivenessFromRoot(walk, ToScriptObject(instance));
                ScriptRuntime::LivenessEnd(walk);
            }
        }

        // Script components.
        int32_t GetExecutionOrder(int32_t instanceID, const TypeRecord* type) override { return GetExecutionOrderOfObject(instanceID, type); }

        bool GetScriptFullClassName(Object& object, core::string& name) override
        {
            const MonoBehaviour* behaviour = AsBehaviour(object);
            // The name is overwritten in both cases, so a caller's old text does not survive a
            // failed call. The result is false for an object that is no behaviour and also for a
            // behaviour whose class name is empty.
            name = behaviour != nullptr ? behaviour->GetScriptFullClassName() : core::string();
            return !name.empty();
        }

        bool GetScriptClassName(Object& object, core::string& name) override
        {
            const MonoBehaviour* behaviour = AsBehaviour(object);
            name = behaviour != nullptr ? behaviour->GetScriptClassName() : core::string();
            return !name.empty();
        }

        bool IsBehaviourBeingDestroyed(Object& object) override
        {
            const MonoBehaviour* behaviour = AsBehaviour(object);
            return behaviour != nullptr && behaviour->IsDestroying();
        }

        const ScriptClass* FindScriptClassByName(const char* className) override
        {
            const MonoScript* script = FindMonoScriptByFullName(GetKnownMonoScripts(), className);
            return script != nullptr ? script->GetClass() : nullptr;
        }

        bool FindMonoScriptForClass(const ScriptClass* klass, MonoScriptInfo& info) override
        {
            // Searches only the known scripts. When none has the class, info is left as the caller
            // passed it, so it may be read only after a true result.
            const MonoScript* script = FindMonoScriptByClass(GetKnownMonoScripts(), klass);
            if (script == nullptr)
                return false;
            info.name = script->GetName();
            info.status = script->GetScriptType();
            info.isEditorScript = script->IsEditorScript();
            return true;
        }

        void CreateMonoScriptForClass(const ScriptClass* klass) override { MonoScript::CreateForClass(klass); }

        const ScriptClass* GetBehaviourScriptClass(Object& object) override
        {
            const MonoBehaviour* behaviour = AsBehaviour(object);
            // A script class alone is not enough: until the behaviour has an instance the answer
            // is null, even if its script is already set.
            return behaviour != nullptr && behaviour->GetInstance() != nullptr ? behaviour->GetScriptClass() : nullptr;
        }

        void SetBehaviourScript(Object& object, const ScriptClass* klass) override
        {
            if (MonoBehaviour* behaviour = AsBehaviour(object))
                behaviour->SetScriptFromClass(klass);
        }

        void CopyScriptFrom(Object& clone, Object& source) override
        {
            MonoBehaviour* cloned = AsBehaviour(clone);
            const MonoBehaviour* original = AsBehaviour(source);
            // Both objects have to be behaviours; otherwise the clone stays as it is, and no error
            // is reported.
            if (cloned != nullptr && original != nullptr)
                cloned->CopyScriptFrom(*original);
        }

        const ScriptClass* GetScriptClass(Object& object) override
        {
            // Here the object is the script itself, not a component that uses one, so the cast is
            // to MonoScript. A behaviour passed in gives null.
            const MonoScript* script = dynamic_cast<const MonoScript*>(&object);
            return script != nullptr ? script->GetClass() : nullptr;
        }

        void SetScriptAndInstantiate(Object& object, int32_t scriptInstanceID, const ScriptClass* klass, Object* script) override
        {
            if (MonoBehaviour* behaviour = AsBehaviour(object))
                behaviour->SetScriptAndInstantiate(scriptInstanceID, klass, dynamic_cast<MonoScript*>(script));
        }

        int32_t GetBehaviourScriptInstanceID(Object& object) override
        {
            const MonoBehaviour* behaviour = AsBehaviour(object);
            // 0 stands for an object that is no behaviour.
            return behaviour != nullptr ? behaviour->GetScriptInstanceID() : 0;
        }

        // Shares the path of WillUnloadScriptableObject, so a change there affects both
        // notifications.
        void NotifyBehaviourWillUnload(Object& object) override { WillUnloadScriptableObject(object); }

        void WillUnloadScriptableObject(Object& object) override
        {
            if (MonoBehaviour* behaviour = AsBehaviour(object))
                behaviour->WillUnloadScriptableObject();
        }

        // The start-up tables of the script components: the execution
        // orders and the cache of method lookups by name.
        void CreateExecutionOrderTable() override
        {
            ::CreateExecutionOrderTable();
            // Created second and destroyed first: the teardown below runs in the reverse order,
            // and the two methods should be kept in step.
            CreateScriptMethodLookupCache();
        }

        void DestroyExecutionOrderTable() override
        {
            DestroyScriptMethodLookupCache();
            ::DestroyExecutionOrderTable();
        }

        const ScriptClass* FindClassInAssembly(const char* assemblyName, const char* nameSpace, const char* className) override
        {
            return Scripting::FindClassInAssembly(assemblyName, nameSpace, className);
        }

        const ScriptMethodInfo* GetMethodByName(const ScriptClass* klass, const char* methodName, int32_t parameterCount) override
        {
            return ScriptLookup::FindMethod(klass, methodName, parameterCount);
        }

        bool SendMessage(Object& gameObject, const char* methodName, ScriptingObjectPtr argument) override
        {
            // The type test comes first because the static_cast is valid only for a GameObject.
            // For any other object && stops there, and the result is false without a message being
            // sent.
            return gameObject.IsDerivedFrom(&TypeRecords::GameObject) && Scripting::SendMessage(static_cast<GameObject&>(gameObject), methodName, argument);
        }
        void InvokeStaticMethod(const ScriptMethodInfo* method) override { ScriptInvocation(method).Invoke(); }
    };
}

void InstallScriptingBridge()
{
    // A function-local static is built on the first call and lives until the program exits, so the
    // pointer given to the seam stays valid. Calling this again installs the same object.
    static ScriptBridge s_Bridge;
    SetScriptingBridge(&s_Bridge);
}
