/*
 * Answers the script Resources calls by turning script strings and types into engine lookups and
 * handing back script wrappers. A load by path walks the resource manager's entries, while a
 * built-in resource is asked for by engine type and name; both accept a wrapper only if its class
 * fits the requested one. Finding, unloading one asset and unloading unused ones are passed on to
 * shared engine services. The calls can be reached from scripts only after
 * RegisterResourcesBindings has run.
 */
#include "Runtime/Scripting/Bindings/ResourcesBindings.h"

#include <algorithm>
#include "Platform/ScriptRuntime/InternalCalls/InternalCalls.h"
#include "Runtime/Mono/NativeTypeClassMaps.h"
#include "Runtime/Mono/ScriptingExceptions.h"
#include "Runtime/Mono/ScriptingStrings.h"
#include "Runtime/Mono/ScriptingThinOperations.h"
#include "Runtime/Mono/ScriptingWrappers.h"
#include "Runtime/Objects/GameObject/GameObject.h"
#include "Runtime/Objects/Modules/BuiltinResources.h"
#include "Runtime/Objects/Modules/ProceduralMaterials.h"
#include "Runtime/Player/Loading/UnloadUnusedAssetsOperation.h"
#include "Runtime/Player/Preload/PreloadManager.h"
#include "Runtime/Player/Resources/ResourceManager.h"
#include "Runtime/Scripting/Bindings/AsyncOperationObjects.h"
#include "Runtime/Scripting/Bindings/BindingConversions.h"
#include "Runtime/Scripting/ComponentQuery.h"
#include "Runtime/Scripting/ObjectServices.h"

namespace
{
    // A null wrapper never fits, and the test comes first because its class could not be read. The
    // class itself counts as well as the classes below it.
    bool WrapperFits(ScriptingObjectPtr wrapper, const ScriptClass* klass)
    {
        return wrapper != nullptr && Scripting::IsSubclassOf(Scripting::GetObjectClass(wrapper), klass);
    }

    // The first entry of the path, in container order, that is of the class
    // or is a game object carrying a component of it.
    ScriptingObjectPtr FindResource(const ResourceManager& resources, const core::string& path, ScriptingObjectPtr type)
    {
        const ScriptClass* klass = Scripting::ClassFromSystemType(type);
        const ResourceManager::range entries = resources.GetPathRange(path);
        for (ResourceManager::iterator entry = entries.first; entry != entries.second; ++entry)
        {
            Object* object = entry->second;
            // A null object does not end the search; a later entry of the same path can still
            // match.
            if (object == nullptr)
                continue;
            // Done before the entry is tested, so entries that are passed over have their
            // dependencies loaded too, while those after the match do not.
            resources.PreloadDependencies(object->GetInstanceID());
            ScriptingObjectPtr wrapper = Scripting::GetScriptingWrapper(object);
            if (WrapperFits(wrapper, klass))
                return wrapper;
            // Reached only when the game object itself did not fit. A request for GameObject or
            // Object therefore returns the game object and never one of its components.
            if (GameObject* gameObject = dynamic_cast<GameObject*>(object))
                if (ScriptingObjectPtr component = Scripting::GetComponentFastPath(*gameObject, type))
                    return component;
        }
        return nullptr;
    }

    ScriptObject* Load(ScriptObject* path, ScriptObject* type)
    {
        // Raises for a null type before the path is converted or any resource is touched.
        ScriptingObjectPtr scriptType = Scripting::RequireNonNull(ToScriptingObject(type));
        core::string text = Bindings::ToUTF8(path);
        // Lets scripts write either separator: Prefabs\Player is looked up as Prefabs/Player.
        std::replace(text.begin(), text.end(), '\\', '/');
        const ResourceManager* resources = GetResourceManager();
        ScriptingObjectPtr result = resources != nullptr ? FindResource(*resources, text, scriptType) : nullptr;
        // Runs whether or not something was found, so the queued material work is finished before
        // the script gets its result.
        if (IProceduralMaterials* materials = GetProceduralMaterials())
            WaitForProceduralMaterials(*materials);
        return ToScriptObject(result);
    }

    ScriptObject* GetBuiltinResource(ScriptObject* type, ScriptObject* path)
    {
        return ToScriptObject(GetBuiltinResourceForScripting(ToScriptingObject(type), ToScriptingObject(path)));
    }

    // Every loaded object of the type, hidden ones included.
    ScriptObject* FindObjectsOfTypeAll(ScriptObject* type) { return ToScriptObject(FindAllObjectsOfType(ToScriptingObject(type), kFindObjectsAll)); }

    void UnloadAsset(ScriptObject* asset) { Scripting::UnloadAssetFromScript(Bindings::NativeOrNull<Object>(asset)); }

    // Flag 1: script references count as uses.
    constexpr uint8_t kUnloadFromScriptFlags = 1;

    // Each call makes a new operation. Once it is queued and wrapped it has two references, the
    // queue's and the script object's, so it outlives whichever is released first.
    ScriptObject* UnloadUnusedAssets()
    {
        UnloadUnusedAssetsOperation* operation = NewWithLabel<UnloadUnusedAssetsOperation>(kMemSceneManager, kMemSceneManager, kUnloadFromScriptFlags);
        GetPreloadManager().AddToQueue(operation);
        return ToScriptObject(Scripting::NewAsyncOperationObject(operation));
    }
}

ScriptingObjectPtr GetBuiltinResourceForScripting(ScriptingObjectPtr type, ScriptingObjectPtr path)
{
    const ScriptClass* klass = Scripting::ClassFromSystemType(Scripting::RequireNonNull(type));
    const core::string name = Scripting::StringToUTF8(path);
    // Checked before the manager is asked, so an empty name never reaches GetResource.
    if (name.empty())
        Scripting::RaiseArgumentException("Invalid path");
    const TypeRecord* nativeType = Scripting::NativeTypeOfScriptClass(klass);
    IBuiltinResourceManager* manager = GetBuiltinResourceManager();
    // With no manager, or no engine type for the class, the object stays null and the script
    // receives null without an exception.
    Object* object = manager != nullptr && nativeType != nullptr ? manager->GetResource(nativeType, name.c_str()) : nullptr;
    ScriptingObjectPtr wrapper = Scripting::GetScriptingWrapper(object);
    return WrapperFits(wrapper, klass) ? wrapper : nullptr;
}

void RegisterResourcesBindings()
{
    // The text is the key by which a call finds its function, so it must match the script
    // signature exactly, parameter types included.
    RegisterInternalCall("TarvoEngine.Resources::Load(System.String,System.Type)", &Load);
    RegisterInternalCall("TarvoEngine.Resources::FindObjectsOfTypeAll(System.Type)", &FindObjectsOfTypeAll);
    RegisterInternalCall("TarvoEngine.Resources::GetBuiltinResource(System.Type,System.String)", &GetBuiltinResource);
    RegisterInternalCall("TarvoEngine.Resources::UnloadAsset(TarvoEngine.Object)", &UnloadAsset);
    RegisterInternalCall("TarvoEngine.Resources::UnloadUnusedAssets()", &UnloadUnusedAssets);
}
