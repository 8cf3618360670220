/*
 * Answers script calls on GameObjects: a handler turns the script wrapper into its native object,
 * asks the engine, and hands back a plain value or the wrapper of the result. Most instance calls
 * resolve the receiver through Self, which needs a live object; GetComponentFastPath does without
 * one, and SetTag asks for one only after its name checks. Several component searches differ just
 * in the ComponentQuery they fill in and meet in RunQuery. Tag names become numeric tags before
 * they are compared or searched for. RegisterGameObjectBindings ties the handlers to their script
 * names.
 */
#include "Runtime/Scripting/Bindings/GameObjectBindings.h"

#include "Platform/ScriptRuntime/InternalCalls/InternalCalls.h"
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Strings/StringUtilities.h"
#include "Runtime/Mono/NativeTypeClassMaps.h"
#include "Runtime/Mono/ScriptingArrays.h"
#include "Runtime/Mono/ScriptingExceptions.h"
#include "Runtime/Objects/GameObject/ComponentAdding.h"
#include "Runtime/Objects/GameObject/GameObject.h"
#include "Runtime/Objects/GameObject/GameObjectCreation.h"
#include "Runtime/Objects/GameObject/GameObjectQueries.h"
#include "Runtime/Objects/GameObject/Primitives.h"
#include "Runtime/Objects/Managers/TagManager.h"
#include "Runtime/Objects/Types/ClassTable.h"
#include "Runtime/Scripting/Bindings/BindingConversions.h"
#include "Runtime/Scripting/ComponentQuery.h"
#include "Runtime/Scripting/ScriptMessages.h"

using namespace Bindings;

namespace
{
    // Raises a script exception when no live native object stands behind the wrapper, so callers
    // use the result without a null test.
    GameObject* Self(ScriptObject* self) { return NativeOrRaise<GameObject>(self); }

    // The wrapper exists already; this makes the native object and links the two. A null name is
    // passed on as null, distinct from an empty string, and text is a local so that its characters
    // outlive the creation call. If no object is created, the wrapper is left unlinked.
    void InternalCreateGameObject(ScriptObject* self, ScriptObject* name)
    {
        const core::string text = name != nullptr ? ToUTF8(name) : core::string();
        if (GameObject* gameObject = ScriptCreateGameObject(name != nullptr ? text.c_str() : nullptr))
            Scripting::LinkWrapperToObject(ToScriptingObject(self), *gameObject);
    }

    ScriptObject* NewPrimitive(int32_t kind) { return WrapperOf(CreatePrimitive(kind)); }

    // Works on a copy, so the caller's settings stay untouched. Receiver and type are filled in
    // last and replace whatever the settings held there.
    ScriptObject* RunQuery(GameObject* gameObject, ScriptObject* type, const ComponentQuery& settings)
    {
        ComponentQuery query = settings;
        query.gameObject = gameObject;
        query.scriptType = ToScriptingObject(type);
        return ToScriptObject(Scripting::GetComponentsOfType(query));
    }

    // includeInactive is set so that a component on an inactive GameObject is still found.
    ScriptObject* GetComponent(ScriptObject* self, ScriptObject* type)
    {
        ComponentQuery query;
        query.firstOnly = true;
        query.includeInactive = true;
        return RunQuery(Self(self), type, query);
    }

    // Uses NativeOrNull, not Self, so a dead receiver reaches AnswerComponentFastPath as null
    // instead of raising here. record is an integer the size of a pointer and is passed on
    // untouched.
    ScriptObject* GetComponentFastPath(ScriptObject* self, ScriptObject* type, intptr_t record)
    {
        return AnswerComponentFastPath(self, NativeOrNull<GameObject>(self), type, record);
    }

    // Self comes first, so a dead receiver raises before the name is converted.
    ScriptObject* GetComponentByName(ScriptObject* self, ScriptObject* name)
    {
        GameObject* gameObject = Self(self);
        return ToScriptObject(Scripting::GetComponentByName(*gameObject, ToUTF8(name).c_str()));
    }

    // Here the script decides whether inactive objects count, while GetComponent includes them in
    // any case. The direction is left at the query's default.
    ScriptObject* GetComponentInChildren(ScriptObject* self, ScriptObject* type, bool includeInactive)
    {
        ComponentQuery query;
        query.firstOnly = true;
        query.recursive = true;
        query.includeInactive = includeInactive;
        return RunQuery(Self(self), type, query);
    }

    // includeInactive is not set here, so the default of ComponentQuery decides it.
    ScriptObject* GetComponentInParent(ScriptObject* self, ScriptObject* type)
    {
        ComponentQuery query;
        query.firstOnly = true;
        query.recursive = true;
        query.direction = kQueryTowardsParents;
        return RunQuery(Self(self), type, query);
    }

    // The general form: the script's flags go straight into the query, and towardsParents picks
    // one of the two directions. firstOnly keeps its default, unlike in the searches above.
    // resultList is handed on as it came, so the script can supply a list of its own.
    ScriptObject* GetComponentsInternal(ScriptObject* self, ScriptObject* type, bool elementTypeIsSearchType, bool recursive, bool includeInactive,
        bool towardsParents, ScriptObject* resultList)
    {
        ComponentQuery query;
        query.elementTypeIsSearchType = elementTypeIsSearchType;
        query.recursive = recursive;
        query.includeInactive = includeInactive;
        query.direction = towardsParents ? kQueryTowardsParents : kQueryTowardsChildren;
        query.resultList = ToScriptingObject(resultList);
        return RunQuery(Self(self), type, query);
    }

    // The first component is the Transform; its wrapper is taken without a
    // component search.
    ScriptObject* GetTransform(ScriptObject* self) { return WrapperOf(Self(self)->GetComponentAt(0)); }

    int32_t GetLayer(ScriptObject* self) { return static_cast<int32_t>(Self(self)->GetLayer()); }
    void SetLayer(ScriptObject* self, int32_t layer) { Self(self)->SetLayer(static_cast<uint32_t>(layer)); }
    void SetActive(ScriptObject* self, bool active) { Self(self)->SetActive(active); }
    bool GetActiveSelf(ScriptObject* self) { return Self(self)->IsSelfActive(); }
    bool GetActiveInHierarchy(ScriptObject* self) { return Self(self)->IsActive(); }
    void SetIsStatic(ScriptObject* self, bool) { Self(self); }

    // The name is looked up from the numeric tag on each call. A missing tag manager and a tag
    // without a name both end as an empty name, which raises instead of reaching the script as an
    // empty string.
    ScriptObject* GetTag(ScriptObject* self)
    {
        const GameObject* gameObject = Self(self);
        const TagManager* tags = GetTagManager();
        const char* name = tags != nullptr ? tags->TagToTagName(gameObject->GetTag()).c_str() : "";
        if (name[0] == '\0')
            Scripting::RaiseTarvoException("GameObject has undefined tag!");
        return NewString(name);
    }

    // The refusals are logged, with the GameObject's ID (0 when it is gone)
    // as context; only a valid name needs a live receiver.
    void SetTag(ScriptObject* self, ScriptObject* name)
    {
        // Taken without Self, so that a refusal on an object that is gone can be logged without
        // raising.
        const int32_t instanceID = Scripting::GetInstanceIDFromObject(ToScriptingObject(self));
        if (name == nullptr)
        {
            ErrorString("Tag: tag name is null.", instanceID);
            return;
        }
        const core::string text = ToUTF8(name);
        const TagManager* tags = GetTagManager();
        // The value ~0u means that there is no such tag. A missing tag manager gives it too, so
        // both cases end in the message below and leave the object's tag as it was.
        const uint32_t tag = tags != nullptr ? tags->TagNameToTag(text) : ~0u;
        if (tag == ~0u)
        {
            ErrorString(Format("Tag: %s is not defined.", text.c_str()).c_str(), instanceID);
            return;
        }
        Self(self)->SetTag(tag);
    }

    // Compares numbers, not text. The receiver is resolved first, so a dead one raises before the
    // name is looked up.
    bool CompareTag(ScriptObject* self, ScriptObject* name)
    {
        const GameObject* gameObject = Self(self);
        return static_cast<uint32_t>(TagFromScriptString(ToScriptingObject(name))) == gameObject->GetTag();
    }

    // Takes the same step from name to tag as CompareTag and FindAllWithTag, so an unknown name is
    // treated alike in all three.
    ScriptObject* FindWithTag(ScriptObject* name) { return WrapperOf(GameObject::FindWithTag(static_cast<uint32_t>(TagFromScriptString(ToScriptingObject(name))))); }

    ScriptObject* FindAllWithTag(ScriptObject* name)
    {
        const uint32_t tag = static_cast<uint32_t>(TagFromScriptString(ToScriptingObject(name)));
        // The matches are gathered natively first, because the script array needs its length when
        // it is made.
        dynamic_array<GameObject*> found(kMemTempAlloc);
        GameObject::FindAllWithTag(tag, found);
        // Elements are references, hence the pointer size. Three matches give an array of length
        // 3; no match gives one of length 0.
        ScriptingObjectPtr array = Scripting::NewArray(Scripting::ScriptClassOfNativeType(&TypeRecords::GameObject), sizeof(ScriptingObjectPtr),
            static_cast<int32_t>(found.size()));
        // The order of the search is kept: found[i] lands at index i.
        for (size_t i = 0; i < found.size(); ++i)
            Scripting::SetArrayObjectElement(array, static_cast<int32_t>(i), Scripting::GetScriptingWrapper(found[i]));
        return ToScriptObject(array);
    }

    // The options are not consulted, nor is the result passed on.
    void SendMessage(ScriptObject* self, ScriptObject* methodName, ScriptObject* value, int32_t)
    {
        GameObject* gameObject = Self(self);
        // Holds the UTF-8 characters whose pointer and size make up the lookup key; as a local it
        // keeps them valid until the send returns.
        const NameUTF8 name(methodName);
        Scripting::SendMessage(*gameObject, ScriptMethodLookupCache::Name(name.c_str(), name.size()), ToScriptingObject(value));
    }

    // Differs from SendMessage only in the Scripting call it ends in; the options are ignored here
    // too.
    void BroadcastMessage(ScriptObject* self, ScriptObject* methodName, ScriptObject* value, int32_t)
    {
        GameObject* gameObject = Self(self);
        const NameUTF8 name(methodName);
        Scripting::BroadcastMessage(*gameObject, ScriptMethodLookupCache::Name(name.c_str(), name.size()), ToScriptingObject(value));
    }

    // The dereference relies on Self raising rather than returning null.
    ScriptObject* AddComponentWithType(ScriptObject* self, ScriptObject* type) { return ToScriptObject(ScriptAddComponent(*Self(self), ToScriptingObject(type))); }

    // Has no receiver. The converted path is a temporary that lasts until the search and the
    // wrapping are done.
    ScriptObject* Find(ScriptObject* path) { return WrapperOf(GameObject::Find(ToUTF8(path).c_str())); }
}

// Instance handlers take the receiver as their first parameter; static ones such as
// CreatePrimitive and Find do not. A changed parameter list here has to change on the script side
// as well.
void RegisterGameObjectBindings()
{
    RegisterInternalCall("TarvoEngine.GameObject::Internal_CreateGameObject", &InternalCreateGameObject);
    RegisterInternalCall("TarvoEngine.GameObject::CreatePrimitive", &NewPrimitive);
    RegisterInternalCall("TarvoEngine.GameObject::GetComponent", &GetComponent);
    RegisterInternalCall("TarvoEngine.GameObject::GetComponentFastPath", &GetComponentFastPath);
    RegisterInternalCall("TarvoEngine.GameObject::GetComponentByName", &GetComponentByName);
    RegisterInternalCall("TarvoEngine.GameObject::GetComponentInChildren", &GetComponentInChildren);
    RegisterInternalCall("TarvoEngine.GameObject::GetComponentInParent", &GetComponentInParent);
    RegisterInternalCall("TarvoEngine.GameObject::GetComponentsInternal", &GetComponentsInternal);
    RegisterInternalCall("TarvoEngine.GameObject::get_transform", &GetTransform);
    RegisterInternalCall("TarvoEngine.GameObject::get_layer", &GetLayer);
    RegisterInternalCall("TarvoEngine.GameObject::set_layer", &SetLayer);
    RegisterInternalCall("TarvoEngine.GameObject::SetActive", &SetActive);
    RegisterInternalCall("TarvoEngine.GameObject::get_activeSelf", &GetActiveSelf);
    RegisterInternalCall("TarvoEngine.GameObject::get_activeInHierarchy", &GetActiveInHierarchy);
    RegisterInternalCall("TarvoEngine.GameObject::set_isStatic", &SetIsStatic);
    RegisterInternalCall("TarvoEngine.GameObject::get_tag", &GetTag);
    RegisterInternalCall("TarvoEngine.GameObject::set_tag", &SetTag);
    RegisterInternalCall("TarvoEngine.GameObject::CompareTag", &CompareTag);
    RegisterInternalCall("TarvoEngine.GameObject::FindGameObjectWithTag", &FindWithTag);
    RegisterInternalCall("TarvoEngine.GameObject::FindGameObjectsWithTag", &FindAllWithTag);
    RegisterInternalCall("TarvoEngine.GameObject::SendMessage", &SendMessage);
    RegisterInternalCall("TarvoEngine.GameObject::BroadcastMessage", &BroadcastMessage);
    RegisterInternalCall("TarvoEngine.GameObject::Internal_AddComponentWithType", &AddComponentWithType);
    RegisterInternalCall("TarvoEngine.GameObject::Find", &Find);
}
