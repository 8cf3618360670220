/*
 * Implements the component side of the object API by two routes. Some methods make an internal
 * call with the component itself; others get the game object through RequireGameObject and pass
 * the request on to it. The message methods have shorter overloads that fill in missing arguments
 * and end in one full form for each kind of message, which goes through Send. The internal calls
 * are function-level statics, so each is built on first use.
 */
#include "Platform/ScriptRuntime/InternalCalls/InternalCalls.h"
#include "Scripts/Engine/Objects/ObjectGenerics.h"

namespace TarvoEngine
{
    namespace
    {
        // The three kinds of message share this signature, which lets one Send serve them all. The
        // last parameter is the options value as an integer.
        typedef ICall<void(Ref<Component>, Ref<String>, Ref<ScriptObject>, int32_t)> MessageCall;

        // The one place where the options enum is turned into the integer that the internal call
        // takes.
        void Send(const MessageCall& call, Component* self, const Ref<String>& methodName, const Ref<ScriptObject>& value, SendMessageOptions options)
        {
            call(self, methodName, value, static_cast<int32_t>(options));
        }

        // Returning a reference is fine because a function-level static outlives the call. Keeping
        // it inside a function delays its construction until the first message is sent.
        const MessageCall& SendMessageCall()
        {
            static MessageCall s_Call{ "TarvoEngine.Component::SendMessage(System.String,System.Object,TarvoEngine.SendMessageOptions)" };
            return s_Call;
        }

        // Differs from SendMessageCall in the method name alone; each call object is bound to one
        // name, so each kind of message needs its own static.
        const MessageCall& SendMessageUpwardsCall()
        {
            static MessageCall s_Call{ "TarvoEngine.Component::SendMessageUpwards(System.String,System.Object,TarvoEngine.SendMessageOptions)" };
            return s_Call;
        }

        const MessageCall& BroadcastMessageCall()
        {
            static MessageCall s_Call{ "TarvoEngine.Component::BroadcastMessage(System.String,System.Object,TarvoEngine.SendMessageOptions)" };
            return s_Call;
        }
    }

    Ref<Transform> Component::get_transform()
    {
        static ICall<Ref<Transform>(Ref<Component>)> s_Call{ "TarvoEngine.Component::get_transform()" };
        return s_Call(this);
    }

    // The result can be null, so code that goes on to use it should call RequireGameObject
    // instead.
    Ref<GameObject> Component::get_gameObject()
    {
        static ICall<Ref<GameObject>(Ref<Component>)> s_Call{ "TarvoEngine.Component::get_gameObject()" };
        return s_Call(this);
    }

    // Turns a missing game object into a script NullReferenceException. The forwarding methods
    // below use "->" on the result without a check of their own and rely on this.
    Ref<GameObject> Component::RequireGameObject()
    {
        Ref<GameObject> gameObject = get_gameObject();
        if (gameObject.IsNull())
            RaiseNullReferenceException();
        return gameObject;
    }

    // Lookup by type goes through the game object and so raises when there is none. The overload
    // by name below calls with the component itself and makes no such check here.
    Ref<Component> Component::GetComponent(const Ref<Type>& type) { return RequireGameObject()->GetComponent(type); }

    Ref<Component> Component::GetComponent(const Ref<String>& type)
    {
        static ICall<Ref<Component>(Ref<Component>, Ref<String>)> s_Call{ "TarvoEngine.Component::GetComponent(System.String)" };
        return s_Call(this, type);
    }

    void Component::GetComponentFastPath(const Ref<Type>& type, intptr_t record)
    {
        // The answer is read from the record: taken as the raw pointer, no Ref
        // is made for it here.
        static ICall<ScriptObject*(Ref<Component>, Ref<Type>, intptr_t)> s_Call{ "TarvoEngine.Component::GetComponentFastPath(System.Type,System.IntPtr)" };
        // The returned pointer is dropped on purpose. The record is an address passed as an
        // integer, and it must stay valid for the whole call.
        s_Call(this, type, record);
    }

    Ref<Component> Component::GetComponentInChildren(const Ref<Type>& type, bool includeInactive)
    {
        return RequireGameObject()->GetComponentInChildren(type, includeInactive);
    }

    // Without the flag, inactive objects are left out; the plural forms below use the same
    // default.
    Ref<Component> Component::GetComponentInChildren(const Ref<Type>& type) { return GetComponentInChildren(type, false); }
    // Takes no includeInactive flag, unlike GetComponentsInParent.
    Ref<Component> Component::GetComponentInParent(const Ref<Type>& type) { return RequireGameObject()->GetComponentInParent(type); }
    Ref<Array<Ref<Component>>> Component::GetComponents(const Ref<Type>& type) { return RequireGameObject()->GetComponents(type); }

    // The list is typed as a plain ScriptObject, so this signature does not fix its element type.
    // Nothing is returned; the results are delivered through the list.
    void Component::GetComponentsForListInternal(const Ref<Type>& searchType, const Ref<ScriptObject>& resultList)
    {
        static ICall<void(Ref<Component>, Ref<Type>, Ref<ScriptObject>)> s_Call{ "TarvoEngine.Component::GetComponentsForListInternal(System.Type,System.Object)" };
        s_Call(this, searchType, resultList);
    }

    // Hands the caller's own list on instead of returning an array. It does not pass through
    // RequireGameObject, unlike the array-returning overload.
    void Component::GetComponents(const Ref<Type>& type, const Ref<List<Ref<Component>>>& results) { GetComponentsForListInternal(type, results); }

    Ref<Array<Ref<Component>>> Component::GetComponentsInChildren(const Ref<Type>& type, bool includeInactive)
    {
        return RequireGameObject()->GetComponentsInChildren(type, includeInactive);
    }

    Ref<Array<Ref<Component>>> Component::GetComponentsInChildren(const Ref<Type>& type) { return GetComponentsInChildren(type, false); }

    Ref<Array<Ref<Component>>> Component::GetComponentsInParent(const Ref<Type>& type, bool includeInactive)
    {
        return RequireGameObject()->GetComponentsInParent(type, includeInactive);
    }

    Ref<Array<Ref<Component>>> Component::GetComponentsInParent(const Ref<Type>& type) { return GetComponentsInParent(type, false); }

    // The tag is read and written on the game object, so both accessors raise when there is none.
    Ref<String> Component::get_tag() { return RequireGameObject()->get_tag(); }
    void Component::set_tag(const Ref<String>& value) { RequireGameObject()->set_tag(value); }

    // Asks with the component itself and gets back just a bool, so no tag string has to be fetched
    // for the comparison.
    bool Component::CompareTag(const Ref<String>& tag)
    {
        static ICall<bool(Ref<Component>, Ref<String>)> s_Call{ "TarvoEngine.Component::CompareTag(System.String)" };
        return s_Call(this, tag);
    }

    // The full form, where the shorter overloads below end; a change to how the message is sent
    // belongs here or in Send.
    void Component::SendMessageUpwards(const Ref<String>& methodName, const Ref<ScriptObject>& value, SendMessageOptions options)
    {
        Send(SendMessageUpwardsCall(), this, methodName, value, options);
    }
    // Leaving out the options means RequireReceiver, in every overload without them and for all
    // three kinds of message.
    void Component::SendMessageUpwards(const Ref<String>& methodName, const Ref<ScriptObject>& value)
    {
        SendMessageUpwards(methodName, value, SendMessageOptions::RequireReceiver);
    }
    void Component::SendMessageUpwards(const Ref<String>& methodName) { SendMessageUpwards(methodName, nullptr, SendMessageOptions::RequireReceiver); }
    // The enum type of the second argument selects this overload over the one taking a value, so
    // the options are not sent as the message's value. The value is null instead.
    void Component::SendMessageUpwards(const Ref<String>& methodName, SendMessageOptions options) { SendMessageUpwards(methodName, nullptr, options); }

    // Same pattern as SendMessageUpwards: this form sends, and the three below only fill in a null
    // value or RequireReceiver.
    void Component::SendMessage(const Ref<String>& methodName, const Ref<ScriptObject>& value, SendMessageOptions options)
    {
        Send(SendMessageCall(), this, methodName, value, options);
    }
    void Component::SendMessage(const Ref<String>& methodName, const Ref<ScriptObject>& value) { SendMessage(methodName, value, SendMessageOptions::RequireReceiver); }
    void Component::SendMessage(const Ref<String>& methodName) { SendMessage(methodName, nullptr, SendMessageOptions::RequireReceiver); }
    void Component::SendMessage(const Ref<String>& methodName, SendMessageOptions options) { SendMessage(methodName, nullptr, options); }

    // The parameter takes the place that the value has in the other two kinds, so null again
    // stands for a message without one.
    void Component::BroadcastMessage(const Ref<String>& methodName, const Ref<ScriptObject>& parameter, SendMessageOptions options)
    {
        Send(BroadcastMessageCall(), this, methodName, parameter, options);
    }
    void Component::BroadcastMessage(const Ref<String>& methodName, const Ref<ScriptObject>& parameter)
    {
        BroadcastMessage(methodName, parameter, SendMessageOptions::RequireReceiver);
    }
    void Component::BroadcastMessage(const Ref<String>& methodName) { BroadcastMessage(methodName, nullptr, SendMessageOptions::RequireReceiver); }
    // A caller who wants other options but has no parameter uses this form; the parameter goes out
    // as null.
    void Component::BroadcastMessage(const Ref<String>& methodName, SendMessageOptions options) { BroadcastMessage(methodName, nullptr, options); }
}
