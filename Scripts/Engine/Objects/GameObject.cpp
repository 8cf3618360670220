/*
 * Carries the script-side GameObject methods over to the engine's native functions. Each wrapper
 * holds its ICall in a function-local static, set up from the signature text when control first
 * reaches it and reused from then on. The C++ type list and that text have to describe the same
 * native function; instance methods pass this as the first argument although the text leaves the
 * receiver out, and enums travel as int32_t. The array queries all go through
 * GetComponentsInternal and differ only in the flags they hand it.
 */
#include "Platform/ScriptRuntime/InternalCalls/InternalCalls.h"
#include "Scripts/Engine/Objects/ObjectGenerics.h"

namespace TarvoEngine
{
    namespace
    {
        void CreateGameObject(GameObject* self, const Ref<String>& name)
        {
            // Here the signature text does name the GameObject, because the new wrapper is passed
            // as an ordinary argument to be tied to its native object.
            static ICall<void(Ref<GameObject>, Ref<String>)> s_Call{ "TarvoEngine.GameObject::Internal_CreateGameObject(TarvoEngine.GameObject,System.String)" };
            s_Call(self, name);
        }
    }

    // Null, not an empty string, tells the native side that no name was given.
    void GameObject::Ctor() { CreateGameObject(this, nullptr); }
    void GameObject::Ctor(const Ref<String>& name) { CreateGameObject(this, name); }

    void GameObject::Ctor(const Ref<String>& name, const Ref<Array<Ref<Type>>>& components)
    {
        // The native GameObject has to exist before a component can be added to it. The components
        // then follow in array order; an empty array adds none, and the array itself must not be
        // null because its length is read straight away.
        CreateGameObject(this, name);
        for (int32_t i = 0; i < components->GetLength(); ++i)
            AddComponent(components->Get(i));
    }

    Ref<GameObject> GameObject::CreatePrimitive(PrimitiveType type)
    {
        static ICall<Ref<GameObject>(int32_t)> s_Call{ "TarvoEngine.GameObject::CreatePrimitive(TarvoEngine.PrimitiveType)" };
        return s_Call(static_cast<int32_t>(type));
    }

    Ref<Component> GameObject::AddComponent(const Ref<Type>& componentType)
    {
        static ICall<Ref<Component>(Ref<GameObject>, Ref<Type>)> s_Call{ "TarvoEngine.GameObject::Internal_AddComponentWithType(System.Type)" };
        return s_Call(this, componentType);
    }

    Ref<Component> GameObject::GetComponent(const Ref<Type>& type)
    {
        static ICall<Ref<Component>(Ref<GameObject>, Ref<Type>)> s_Call{ "TarvoEngine.GameObject::GetComponent(System.Type)" };
        return s_Call(this, type);
    }

    // Binds a native function of its own, GetComponentByName. A bare nullptr would fit this
    // overload and the Type one equally well, so a caller needs a typed null.
    Ref<Component> GameObject::GetComponent(const Ref<String>& type)
    {
        static ICall<Ref<Component>(Ref<GameObject>, Ref<String>)> s_Call{ "TarvoEngine.GameObject::GetComponentByName(System.String)" };
        return s_Call(this, type);
    }

    // record is an address passed as an integer, and the memory behind it must stay valid for the
    // whole call. The tests pass the address of a FastPathRecord's filler and read the answer from
    // its result, which is null after a call on a destroyed receiver even though that call raises.
    void GameObject::GetComponentFastPath(const Ref<Type>& type, intptr_t record)
    {
        // The answer is read from the record: taken as the raw pointer, no Ref
        // is made for it here.
        static ICall<ScriptObject*(Ref<GameObject>, Ref<Type>, intptr_t)> s_Call{ "TarvoEngine.GameObject::GetComponentFastPath(System.Type,System.IntPtr)" };
        s_Call(this, type, record);
    }

    Ref<Component> GameObject::GetComponentInChildren(const Ref<Type>& type, bool includeInactive)
    {
        static ICall<Ref<Component>(Ref<GameObject>, Ref<Type>, bool)> s_Call{ "TarvoEngine.GameObject::GetComponentInChildren(System.Type,System.Boolean)" };
        return s_Call(this, type, includeInactive);
    }

    // Takes no includeInactive: levels that are inactive in the hierarchy are passed over, the
    // receiver's own included. GetComponentsInParent with true is the way to reach those.
    Ref<Component> GameObject::GetComponentInParent(const Ref<Type>& type)
    {
        static ICall<Ref<Component>(Ref<GameObject>, Ref<Type>)> s_Call{ "TarvoEngine.GameObject::GetComponentInParent(System.Type)" };
        return s_Call(this, type);
    }

    // With a null resultList the answer is a new array; otherwise the matches go into the caller's
    // list. The return type is a plain ScriptObject because the array's element type depends on
    // useSearchTypeAsArrayReturnType, so callers cast it.
    Ref<ScriptObject> GameObject::GetComponentsInternal(const Ref<Type>& type, bool useSearchTypeAsArrayReturnType, bool recursive, bool includeInactive,
        bool reverse, const Ref<ScriptObject>& resultList)
    {
        static ICall<Ref<ScriptObject>(Ref<GameObject>, Ref<Type>, bool, bool, bool, bool, Ref<ScriptObject>)> s_Call{
            "TarvoEngine.GameObject::GetComponentsInternal(System.Type,System.Boolean,System.Boolean,System.Boolean,System.Boolean,System.Object)" };
        return s_Call(this, type, useSearchTypeAsArrayReturnType, recursive, includeInactive, reverse, resultList);
    }

    Ref<Array<Ref<Component>>> GameObject::GetComponents(const Ref<Type>& type)
    {
        // In order, the flags say: an array of Component whatever type is searched, this
        // GameObject only, inactive ones included, not reversed. Passing true for inactive is what
        // lets the query work on a GameObject that is switched off.
        return Cast<Array<Ref<Component>>>(GetComponentsInternal(type, false, false, true, false, nullptr));
    }

    Ref<Array<Ref<Component>>> GameObject::GetComponentsInChildren(const Ref<Type>& type, bool includeInactive)
    {
        return Cast<Array<Ref<Component>>>(GetComponentsInternal(type, false, true, includeInactive, false, nullptr));
    }

    Ref<Array<Ref<Component>>> GameObject::GetComponentsInParent(const Ref<Type>& type, bool includeInactive)
    {
        // Differs from GetComponentsInChildren only in reverse being true, which turns the search
        // towards the parents. The results run from the receiver upwards, such as Below, Off,
        // Root.
        return Cast<Array<Ref<Component>>>(GetComponentsInternal(type, false, true, includeInactive, true, nullptr));
    }

    Ref<Transform> GameObject::get_transform()
    {
        static ICall<Ref<Transform>(Ref<GameObject>)> s_Call{ "TarvoEngine.GameObject::get_transform()" };
        return s_Call(this);
    }

    int32_t GameObject::get_layer()
    {
        static ICall<int32_t(Ref<GameObject>)> s_Call{ "TarvoEngine.GameObject::get_layer()" };
        return s_Call(this);
    }

    void GameObject::set_layer(int32_t value)
    {
        static ICall<void(Ref<GameObject>, int32_t)> s_Call{ "TarvoEngine.GameObject::set_layer(System.Int32)" };
        s_Call(this, value);
    }

    // Reports the GameObject's own flag. One that is switched on under an inactive parent gives
    // true here and false from get_activeInHierarchy.
    bool GameObject::get_activeSelf()
    {
        static ICall<bool(Ref<GameObject>)> s_Call{ "TarvoEngine.GameObject::get_activeSelf()" };
        return s_Call(this);
    }

    bool GameObject::get_activeInHierarchy()
    {
        static ICall<bool(Ref<GameObject>)> s_Call{ "TarvoEngine.GameObject::get_activeInHierarchy()" };
        return s_Call(this);
    }

    void GameObject::SetActive(bool value)
    {
        static ICall<void(Ref<GameObject>, bool)> s_Call{ "TarvoEngine.GameObject::SetActive(System.Boolean)" };
        s_Call(this, value);
    }

    void GameObject::set_isStatic(bool value)
    {
        static ICall<void(Ref<GameObject>, bool)> s_Call{ "TarvoEngine.GameObject::set_isStatic(System.Boolean)" };
        s_Call(this, value);
    }

    Ref<String> GameObject::get_tag()
    {
        static ICall<Ref<String>(Ref<GameObject>)> s_Call{ "TarvoEngine.GameObject::get_tag()" };
        return s_Call(this);
    }

    void GameObject::set_tag(const Ref<String>& value)
    {
        static ICall<void(Ref<GameObject>, Ref<String>)> s_Call{ "TarvoEngine.GameObject::set_tag(System.String)" };
        s_Call(this, value);
    }

    bool GameObject::CompareTag(const Ref<String>& tag)
    {
        static ICall<bool(Ref<GameObject>, Ref<String>)> s_Call{ "TarvoEngine.GameObject::CompareTag(System.String)" };
        return s_Call(this, tag);
    }

    Ref<GameObject> GameObject::FindGameObjectWithTag(const Ref<String>& tag)
    {
        static ICall<Ref<GameObject>(Ref<String>)> s_Call{ "TarvoEngine.GameObject::FindGameObjectWithTag(System.String)" };
        return s_Call(tag);
    }

    // A second name for the same lookup; it has no native call of its own, so the two cannot drift
    // apart.
    Ref<GameObject> GameObject::FindWithTag(const Ref<String>& tag) { return FindGameObjectWithTag(tag); }

    Ref<Array<Ref<GameObject>>> GameObject::FindGameObjectsWithTag(const Ref<String>& tag)
    {
        static ICall<Ref<Array<Ref<GameObject>>>(Ref<String>)> s_Call{ "TarvoEngine.GameObject::FindGameObjectsWithTag(System.String)" };
        return s_Call(tag);
    }

    Ref<GameObject> GameObject::Find(const Ref<String>& name)
    {
        static ICall<Ref<GameObject>(Ref<String>)> s_Call{ "TarvoEngine.GameObject::Find(System.String)" };
        return s_Call(name);
    }

    void GameObject::SendMessage(const Ref<String>& methodName, const Ref<ScriptObject>& value, SendMessageOptions options)
    {
        static ICall<void(Ref<GameObject>, Ref<String>, Ref<ScriptObject>, int32_t)> s_Call{
            "TarvoEngine.GameObject::SendMessage(System.String,System.Object,TarvoEngine.SendMessageOptions)" };
        // The four arguments are positional, and the option goes over as its integer value,
        // matching the int32_t in the type list.
        s_Call(this, methodName, value, static_cast<int32_t>(options));
    }

    // The short form sends a null value and asks for a receiver, so a caller that can do without
    // one must use the full form and choose the option itself.
    void GameObject::SendMessage(const Ref<String>& methodName) { SendMessage(methodName, nullptr, SendMessageOptions::RequireReceiver); }

    void GameObject::BroadcastMessage(const Ref<String>& methodName, const Ref<ScriptObject>& parameter, SendMessageOptions options)
    {
        static ICall<void(Ref<GameObject>, Ref<String>, Ref<ScriptObject>, int32_t)> s_Call{
            "TarvoEngine.GameObject::BroadcastMessage(System.String,System.Object,TarvoEngine.SendMessageOptions)" };
        s_Call(this, methodName, parameter, static_cast<int32_t>(options));
    }
}
