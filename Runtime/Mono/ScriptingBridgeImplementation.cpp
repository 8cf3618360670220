#include "Runtime/Mono/ScriptingBridgeImplementation.h"

#include "Platform/ScriptRuntime/LivenessWalk.h"
#include "Platform/ScriptRuntime/Metadata/ScriptLookup.h"
#include "Platform/ScriptRuntime/ScriptHandles.h"
#include "Runtime/Mono/ManagedAttributeManager.h"
#include "Runtime/Mono/NativeTypeClassMaps.h"
#include "Runtime/Mono/ScriptingArrays.h"
#include "Runtime/Mono/ScriptClassLookup.h"
#include "Runtime/Mono/ScriptInvocation.h"
#include "Runtime/Mono/ScriptingExceptions.h"
#include "Runtime/Mono/ScriptingStrings.h"
#include "Runtime/Mono/ScriptingThinOperations.h"
#include "Runtime/Mono/ScriptingWrappers.h"

namespace
{
    uint64_t FromRuntimeHandle(ScriptHandle handle) { return handle == kNoScriptHandle ? kScriptingHandleInvalid : handle; }

    class ScriptBridge final : public ScriptingBridge
    {
    public:
        uint64_t NewStrongHandle(ScriptingObjectPtr object) override { return FromRuntimeHandle(ScriptRuntime::NewStrongHandle(ToScriptObject(object))); }
        uint64_t NewWeakHandle(ScriptingObjectPtr object) override { return FromRuntimeHandle(ScriptRuntime::NewWeakHandle(ToScriptObject(object))); }
        void FreeHandle(uint64_t handle) override { ScriptRuntime::FreeHandle(static_cast<ScriptHandle>(handle)); }

        ScriptingObjectPtr GetHandleTarget(uint64_t handle) override
        {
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

        void GetRequiredComponentTypes(const ScriptClass* klass, dynamic_array<const ScriptClass*>& out) override
        {
            ScriptingObjectPtr types = ManagedAttributeManager::GetRequiredComponents(klass);
            const int32_t count = Scripting::GetArrayLength(types);
            for (int32_t i = 0; i < count; ++i)
            {
                ScriptingObjectPtr type = Scripting::GetArrayObjectElement(types, i);
                out.push_back(type != nullptr ? Scripting::ClassFromSystemType(type) : nullptr);
            }
        }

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
            const ScriptClass* objectClass = Scripting::FindClassInAssembly("TarvoEngine.dll", "TarvoEngine", "Object");
            if (objectClass == nullptr)
                return;
            struct Forward
            {
                ScriptingObjectBatchCallback callback;
                void* userData;
            } forward{ callback, userData };
            ScriptRuntime::LivenessWalk(objectClass, [](ScriptObject* const* objects, size_t count, void* context) {
                const Forward& to = *static_cast<const Forward*>(context);
                // The bridge's pointers are the runtime's objects.
                to.callback(reinterpret_cast<const ScriptingObjectPtr*>(objects), count, to.userData);
            }, &forward);
        }

        const ScriptClass* FindClassInAssembly(const char* assemblyName, const char* nameSpace, const char* className) override
        {
            return Scripting::FindClassInAssembly(assemblyName, nameSpace, className);
        }

        const ScriptMethodInfo* GetMethodByName(const ScriptClass* klass, const char* methodName, int32_t parameterCount) override
        {
            return ScriptLookup::FindMethod(klass, methodName, parameterCount);
        }

        void InvokeStaticMethod(const ScriptMethodInfo* method) override { ScriptInvocation(method).Invoke(); }
    };
}

void InstallScriptingBridge()
{
    static ScriptBridge s_Bridge;
    SetScriptingBridge(&s_Bridge);
}
