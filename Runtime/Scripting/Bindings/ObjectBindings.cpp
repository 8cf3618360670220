#include "Runtime/Scripting/Bindings/ObjectBindings.h"

#include "Platform/ScriptRuntime/InternalCalls/InternalCalls.h"
#include "Runtime/Core/Math/Quaternion.h"
#include "Runtime/Core/Math/Vector3.h"
#include "Runtime/Core/Threads/CurrentThread.h"
#include "Runtime/Mono/ScriptingExceptions.h"
#include "Runtime/Objects/BaseClasses/InstanceIDResolution.h"
#include "Runtime/Objects/GameObject/GameObjectQueries.h"
#include "Runtime/Objects/Transform/Transform.h"
#include "Runtime/Player/Instantiation/CloneObject.h"
#include "Runtime/Player/Scenes/RuntimeSceneManager.h"
#include "Runtime/Scripting/Bindings/BindingConversions.h"
#include "Runtime/Scripting/ObjectServices.h"

using namespace Bindings;

namespace
{
    ScriptObject* CloneSingle(ScriptObject* source) { return WrapperOf(CloneObject(*NativeOrRaise<Object>(source))); }

    ScriptObject* CloneSingleWithParent(ScriptObject* source, ScriptObject* parent, bool worldPositionStays)
    {
        Object* original = NativeOrRaise<Object>(source);
        return WrapperOf(CloneObjectWithParent(*original, *NativeOrRaise<Transform>(parent), worldPositionStays));
    }

    ScriptObject* InstantiateSingle(ScriptObject* source, Vector3f* position, Quaternionf* rotation)
    {
        return WrapperOf(InstantiateObject(*NativeOrRaise<Object>(source), *position, *rotation));
    }

    ScriptObject* InstantiateSingleWithParent(ScriptObject* source, ScriptObject* parent, Vector3f* position, Quaternionf* rotation)
    {
        Object* original = NativeOrRaise<Object>(source);
        return WrapperOf(InstantiateObjectWithParent(*original, *NativeOrRaise<Transform>(parent), *position, *rotation));
    }

    void EnsureRunningOnMainThread()
    {
        if (!CurrentThreadIsMainThread())
            Scripting::RaiseTarvoException("EnsureRunningOnMainThread can only be called from the main thread");
    }

    void Destroy(ScriptObject* object, float delay)
    {
        Scripting::DestroyObjectFromScript(Scripting::GetInstanceIDFromObject(ToScriptingObject(object)), delay);
    }

    // Assets are never destroyed this way: the flag is not used.
    void DestroyImmediate(ScriptObject* object, bool) { Scripting::DestroyObjectFromScriptImmediate(NativeOrNull<Object>(object)); }

    ScriptObject* FindSceneObjects(ScriptObject* type) { return ToScriptObject(FindAllObjectsOfType(ToScriptingObject(type), kFindObjectsInScene)); }
    ScriptObject* FindObjectsIncludingAssets(ScriptObject* type)
    {
        return ToScriptObject(FindAllObjectsOfType(ToScriptingObject(type), kFindObjectsIncludingAssets));
    }

    ScriptObject* GetName(ScriptObject* self) { return NewString(NativeOrRaise<Object>(self)->GetName()); }
    void SetName(ScriptObject* self, ScriptObject* name)
    {
        Object* object = NativeOrRaise<Object>(self);
        object->SetName(ToUTF8(name).c_str());
    }

    void DontDestroyOnLoad(ScriptObject* object)
    {
        Object* native = NativeOrNull<Object>(object);
        RuntimeSceneManager* scenes = GetRuntimeSceneManager();
        if (native != nullptr && scenes != nullptr)
            scenes->DontDestroyOnLoad(*native);
    }

    int32_t GetHideFlags(ScriptObject* self) { return static_cast<int32_t>(NativeOrRaise<Object>(self)->GetHideFlags()); }
    void SetHideFlags(ScriptObject* self, int32_t flags) { NativeOrRaise<Object>(self)->SetHideFlags(static_cast<uint32_t>(flags)); }

    ScriptObject* ToString(ScriptObject* self) { return NewString(GetObjectDisplayText(NativeOrNull<Object>(self), kScriptTypeClassName).c_str()); }
}

void RegisterObjectBindings()
{
    RegisterInternalCall("TarvoEngine.Object::Internal_CloneSingle", &CloneSingle);
    RegisterInternalCall("TarvoEngine.Object::Internal_CloneSingleWithParent", &CloneSingleWithParent);
    RegisterInternalCall("TarvoEngine.Object::INTERNAL_CALL_Internal_InstantiateSingle", &InstantiateSingle);
    RegisterInternalCall("TarvoEngine.Object::INTERNAL_CALL_Internal_InstantiateSingleWithParent", &InstantiateSingleWithParent);
    RegisterInternalCall("TarvoEngine.Object::EnsureRunningOnMainThread", &EnsureRunningOnMainThread);
    RegisterInternalCall("TarvoEngine.Object::Destroy", &Destroy);
    RegisterInternalCall("TarvoEngine.Object::DestroyObject", &Destroy);
    RegisterInternalCall("TarvoEngine.Object::DestroyImmediate", &DestroyImmediate);
    RegisterInternalCall("TarvoEngine.Object::FindObjectsOfType", &FindSceneObjects);
    RegisterInternalCall("TarvoEngine.Object::FindSceneObjectsOfType", &FindSceneObjects);
    RegisterInternalCall("TarvoEngine.Object::FindObjectsOfTypeIncludingAssets", &FindObjectsIncludingAssets);
    RegisterInternalCall("TarvoEngine.Object::get_name", &GetName);
    RegisterInternalCall("TarvoEngine.Object::set_name", &SetName);
    RegisterInternalCall("TarvoEngine.Object::DontDestroyOnLoad", &DontDestroyOnLoad);
    RegisterInternalCall("TarvoEngine.Object::get_hideFlags", &GetHideFlags);
    RegisterInternalCall("TarvoEngine.Object::set_hideFlags", &SetHideFlags);
    RegisterInternalCall("TarvoEngine.Object::ToString", &ToString);
    RegisterInternalCall("TarvoEngine.Object::DoesObjectWithInstanceIDExist", &DoesObjectWithInstanceIDExist);
}
