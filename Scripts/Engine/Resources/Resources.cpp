/*
 * Loads, finds and unloads engine objects for script code by forwarding to native functions, and
 * registers these classes with the script runtime. The untyped load is the typed one with the base
 * Object type, and a ResourceRequest's asset goes through that same typed load. Results come back
 * typed as Object; narrowing them is the work of the templates declared in the header.
 */
#include "Scripts/Engine/Resources/Resources.h"

#include "Platform/ScriptRuntime/InternalCalls/InternalCalls.h"
#include "Platform/ScriptRuntime/Metadata/ScriptRegistration.h"
#include "Scripts/Engine/Objects/ObjectGenerics.h"
#include "Scripts/Engine/Resources/ResourceRequest.h"

namespace TarvoEngine
{
    // Object is the base class of the loadable types, so asking for it accepts whatever the path
    // holds.
    Ref<Object> Resources::Load(const Ref<String>& path) { return Load(path, ScriptTypeOf<Object>()); }

    Ref<Object> Resources::Load(const Ref<String>& path, const Ref<Type>& systemTypeInstance)
    {
        static ICall<Ref<Object>(Ref<String>, Ref<Type>)> s_Call{ "TarvoEngine.Resources::Load(System.String,System.Type)" };
        return s_Call(path, systemTypeInstance);
    }

    // The elements are typed as Object even when a narrower type was asked for; the template form
    // exists to return a typed array.
    Ref<Array<Ref<Object>>> Resources::FindObjectsOfTypeAll(const Ref<Type>& type)
    {
        static ICall<Ref<Array<Ref<Object>>>(Ref<Type>)> s_Call{ "TarvoEngine.Resources::FindObjectsOfTypeAll(System.Type)" };
        return s_Call(type);
    }

    // The type comes before the path here, the reverse of Load.
    Ref<Object> Resources::GetBuiltinResource(const Ref<Type>& type, const Ref<String>& path)
    {
        static ICall<Ref<Object>(Ref<Type>, Ref<String>)> s_Call{ "TarvoEngine.Resources::GetBuiltinResource(System.Type,System.String)" };
        return s_Call(type, path);
    }

    void Resources::UnloadAsset(const Ref<Object>& assetToUnload)
    {
        static ICall<void(Ref<Object>)> s_Call{ "TarvoEngine.Resources::UnloadAsset(TarvoEngine.Object)" };
        s_Call(assetToUnload);
    }

    Ref<AsyncOperation> Resources::UnloadUnusedAssets()
    {
        static ICall<Ref<AsyncOperation>()> s_Call{ "TarvoEngine.Resources::UnloadUnusedAssets()" };
        return s_Call();
    }

    // Nothing is cached, so two reads can differ: null while the path is unknown, the object once
    // it has been added. Both fields must be written before the first read, since a null m_Type
    // makes Load raise.
    Ref<Object> ResourceRequest::get_asset() { return Resources::Load(m_Path, m_Type); }
}

void RegisterResourcesScriptClasses(ScriptRegistration& r)
{
    using namespace TarvoEngine;
    using TarvoEngine::Object;
    using LoadAny = Ref<Object> (*)(const Ref<String>&);
    using LoadOfType = Ref<Object> (*)(const Ref<String>&, const Ref<Type>&);
    // Load and two others are overloaded and also have template forms, so each cast picks one
    // exact function. The two entries named "Load" differ only in their parameter lists.
    r.Class<Resources>("TarvoEngine", "Resources")
        .Sealed()
        .Method<static_cast<LoadAny>(&Resources::Load)>("Load")
        .Method<static_cast<LoadOfType>(&Resources::Load)>("Load")
        .Method<static_cast<Ref<Array<Ref<Object>>> (*)(const Ref<Type>&)>(&Resources::FindObjectsOfTypeAll)>("FindObjectsOfTypeAll")
        .Method<static_cast<Ref<Object> (*)(const Ref<Type>&, const Ref<String>&)>(&Resources::GetBuiltinResource)>("GetBuiltinResource")
        .Method<&Resources::UnloadAsset>("UnloadAsset")
        .Method<&Resources::UnloadUnusedAssets>("UnloadUnusedAssets");
    // Registered as private for script code, although the C++ members are public so that the code
    // making a request can fill them.
    r.Class<ResourceRequest>("TarvoEngine", "ResourceRequest")
        .Field("m_Path", &ResourceRequest::m_Path, kFieldPrivate | kFieldNotSerialized)
        .Field("m_Type", &ResourceRequest::m_Type, kFieldPrivate | kFieldNotSerialized)
        .Method<&ResourceRequest::get_asset>("get_asset");
}
