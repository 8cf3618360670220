/*
 * Passes script Component calls on to the GameObject that the component belongs to. Most functions
 * get it through GameObjectOf, which raises for a null or dead wrapper but can return null for a
 * live component, and each then decides what a missing GameObject means. The fast getter resolves
 * its receiver without raising, since its result word has to be written first. The three messages
 * share one template that takes the send function as its argument.
 */
#include "Runtime/Scripting/Bindings/ComponentBindings.h"

#include "Platform/ScriptRuntime/InternalCalls/InternalCalls.h"
#include "Runtime/Mono/ScriptingExceptions.h"
#include "Runtime/Objects/GameObject/GameObject.h"
#include "Runtime/Objects/GameObject/GameObjectQueries.h"
#include "Runtime/Scripting/Bindings/BindingConversions.h"
#include "Runtime/Scripting/ComponentQuery.h"
#include "Runtime/Scripting/ScriptMessages.h"

using namespace Bindings;

namespace
{
    // The receiver must be alive; its GameObject may be missing.
    GameObject* GameObjectOf(ScriptObject* self) { return NativeOrRaise<Tarvo::Component>(self)->GetGameObject(); }

    // A missing GameObject is an error here, whereas the name lookup returns null and the messages
    // do nothing. The line after the check relies on the raise not returning.
    ScriptObject* GetTransform(ScriptObject* self)
    {
        GameObject* gameObject = GameObjectOf(self);
        if (gameObject == nullptr)
            Scripting::RaiseTarvoException("The component is not attached to any game object!");
        // The transform is taken from component slot 0, so this depends on it being the first
        // component of its GameObject.
        return WrapperOf(gameObject->GetComponentAt(0));
    }

    ScriptObject* GetGameObject(ScriptObject* self) { return WrapperOf(GameObjectOf(self)); }

    // The last argument is the address of the second word of the caller's record. With 8-byte
    // words, a record at 0x1000 passes 0x1008 and the result is written to 0x1000.
    ScriptObject* GetComponentFastPath(ScriptObject* self, ScriptObject* type, intptr_t record)
    {
        // A dead receiver and one without a GameObject both become a null GameObject, which
        // AnswerComponentFastPath handles by clearing the result word and then raising. Using
        // GameObjectOf would raise with that word still unwritten.
        Tarvo::Component* component = NativeOrNull<Tarvo::Component>(self);
        return AnswerComponentFastPath(self, component != nullptr ? component->GetGameObject() : nullptr, type, record);
    }

    ScriptObject* GetComponentByName(ScriptObject* self, ScriptObject* name)
    {
        GameObject* gameObject = GameObjectOf(self);
        return gameObject != nullptr ? ToScriptObject(Scripting::GetComponentByName(*gameObject, ToUTF8(name).c_str())) : nullptr;
    }

    void GetComponentsForList(ScriptObject* self, ScriptObject* type, ScriptObject* resultList)
    {
        ComponentQuery query;
        query.gameObject = GameObjectOf(self);
        query.scriptType = ToScriptingObject(type);
        query.resultList = ToScriptingObject(resultList);
        query.includeInactive = true;
        // Results go into the caller's list, so there is nothing to return; without a GameObject
        // no query runs and the list stays as it was.
        if (query.gameObject != nullptr)
            Scripting::GetComponentsOfType(query);
    }

    bool CompareTag(ScriptObject* self, ScriptObject* name)
    {
        GameObject* gameObject = GameObjectOf(self);
        // The tag name is looked up before the GameObject is checked, so the effects of the lookup
        // do not depend on whether the component has one.
        const uint32_t tag = static_cast<uint32_t>(TagFromScriptString(ToScriptingObject(name)));
        return gameObject != nullptr && tag == gameObject->GetTag();
    }

    // The messages: nothing without a GameObject; options and result unused.
    template<bool (*Send)(GameObject&, const ScriptMethodLookupCache::Name&, ScriptingObjectPtr)>
    void SendThroughGameObject(ScriptObject* self, ScriptObject* methodName, ScriptObject* value, int32_t)
    {
        if (GameObject* gameObject = GameObjectOf(self))
        {
            // Keeps the UTF-8 bytes in scope for the whole send, since the lookup name is built
            // from a pointer into them.
            const NameUTF8 name(methodName);
            Send(*gameObject, ScriptMethodLookupCache::Name(name.c_str(), name.size()), ToScriptingObject(value));
        }
    }
}

void RegisterComponentBindings()
{
    RegisterInternalCall("TarvoEngine.Component::get_transform", &GetTransform);
    RegisterInternalCall("TarvoEngine.Component::get_gameObject", &GetGameObject);
    RegisterInternalCall("TarvoEngine.Component::GetComponentFastPath", &GetComponentFastPath);
    RegisterInternalCall("TarvoEngine.Component::GetComponent", &GetComponentByName);
    RegisterInternalCall("TarvoEngine.Component::GetComponentsForListInternal", &GetComponentsForList);
    RegisterInternalCall("TarvoEngine.Component::CompareTag", &CompareTag);
    RegisterInternalCall("TarvoEngine.Component::SendMessage", &SendThroughGameObject<&Scripting::SendMessage>);
    RegisterInternalCall("TarvoEngine.Component::SendMessageUpwards", &SendThroughGameObject<&Scripting::SendMessageUpwards>);
    RegisterInternalCall("TarvoEngine.Component::BroadcastMessage", &SendThroughGameObject<&Scripting::BroadcastMessage>);
}
