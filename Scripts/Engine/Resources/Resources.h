#pragma once
// "TarvoEngine.Resources": objects by resource path, the built-in resources,
// every loaded object of a type, and unloading. The generic forms live in
// Objects/ObjectGenerics.h.
#include "Platform/ScriptRuntime/Ref.h"
#include "Platform/ScriptRuntime/ScriptObject.h"
#include "Scripts/Engine/EngineObject.h"

class ScriptRegistration;

namespace TarvoEngine
{
    class AsyncOperation;

    class Resources : public ScriptObject
    {
        TARVO_CLASS_NAMED(Resources, ScriptObject, "Resources", "TarvoEngine", kEngineImage)
    public:
        // Any object at the path.
        static Ref<Object> Load(const Ref<String>& path);
        // A null type raises NullReferenceException.
        static Ref<Object> Load(const Ref<String>& path, const Ref<Type>& systemTypeInstance);
        // Another class at the path raises InvalidCastException.
        template<class T>
        static Ref<T> Load(const Ref<String>& path);

        // Hidden objects included.
        static Ref<Array<Ref<Object>>> FindObjectsOfTypeAll(const Ref<Type>& type);
        template<class T>
        static Ref<Array<Ref<T>>> FindObjectsOfTypeAll();

        static Ref<Object> GetBuiltinResource(const Ref<Type>& type, const Ref<String>& path);
        template<class T>
        static Ref<T> GetBuiltinResource(const Ref<String>& path);

        static void UnloadAsset(const Ref<Object>& assetToUnload);
        static Ref<AsyncOperation> UnloadUnusedAssets();

        // A new array of T with each element cast (null stays null; another
        // class raises InvalidCastException and the copy is dropped); null
        // for null.
        template<class T>
        static Ref<Array<Ref<T>>> CastObjectArray(const Ref<Array<Ref<Object>>>& raw);
    };
}

// Resources and ResourceRequest into "TarvoEngine.dll".
void RegisterResourcesScriptClasses(ScriptRegistration& r);
