// Behaviour, ScriptableObject, TrackedReference and Cursor: the small
// classes of the object API.
#include "Platform/ScriptRuntime/InternalCalls/InternalCalls.h"
#include "Scripts/Engine/Objects/ObjectGenerics.h"

namespace TarvoEngine
{
    // The call object is static and so is built once, on first use. Its text names the script
    // method, and the object travels as the first argument.
    bool Behaviour::get_enabled()
    {
        static ICall<bool(Ref<Behaviour>)> s_Call{ "TarvoEngine.Behaviour::get_enabled()" };
        return s_Call(this);
    }

    void Behaviour::set_enabled(bool value)
    {
        static ICall<void(Ref<Behaviour>, bool)> s_Call{ "TarvoEngine.Behaviour::set_enabled(System.Boolean)" };
        s_Call(this, value);
    }

    bool Behaviour::get_isActiveAndEnabled()
    {
        static ICall<bool(Ref<Behaviour>)> s_Call{ "TarvoEngine.Behaviour::get_isActiveAndEnabled()" };
        return s_Call(this);
    }

    // Here the object also appears in the signature text, because the internal call takes it as an
    // explicit parameter.
    void ScriptableObject::Ctor()
    {
        static ICall<void(Ref<ScriptableObject>)> s_Call{ "TarvoEngine.ScriptableObject::Internal_CreateScriptableObject(TarvoEngine.ScriptableObject)" };
        s_Call(this);
    }

    Ref<ScriptableObject> ScriptableObject::CreateInstance(const Ref<String>& className)
    {
        static ICall<Ref<ScriptableObject>(Ref<String>)> s_Call{ "TarvoEngine.ScriptableObject::CreateInstance(System.String)" };
        return s_Call(className);
    }

    // The two C++ overloads lead to differently named internal calls: this one to
    // CreateInstanceFromType.
    Ref<ScriptableObject> ScriptableObject::CreateInstance(const Ref<Type>& type)
    {
        static ICall<Ref<ScriptableObject>(Ref<Type>)> s_Call{ "TarvoEngine.ScriptableObject::CreateInstanceFromType(System.Type)" };
        return s_Call(type);
    }

    // Compares the native pointers, not the script objects: two objects with the same m_Ptr are
    // equal, and one whose m_Ptr is 0 equals null.
    bool TrackedReference::op_Equality(const Ref<TrackedReference>& x, const Ref<TrackedReference>& y)
    {
        // Handling two nulls first lets each branch below read m_Ptr from the side that is known
        // not to be null.
        if (x.IsNull() && y.IsNull())
            return true;
        if (y.IsNull())
            return x->m_Ptr == 0;
        if (x.IsNull())
            return y->m_Ptr == 0;
        return x->m_Ptr == y->m_Ptr;
    }

    bool TrackedReference::op_Inequality(const Ref<TrackedReference>& x, const Ref<TrackedReference>& y) { return !op_Equality(x, y); }
    // Goes through op_Equality, so the rule for null and zero pointers is the same in all three
    // comparisons.
    bool TrackedReference::Equals(const Ref<ScriptObject>& o) { return op_Equality(As<TrackedReference>(o), RefTo(this)); }

    void Cursor::set_visible(bool value)
    {
        static ICall<void(bool)> s_Call{ "TarvoEngine.Cursor::set_visible(System.Boolean)" };
        s_Call(value);
    }

    // The state comes back as a plain integer; no enum conversion happens here.
    int32_t Cursor::get_lockState()
    {
        static ICall<int32_t()> s_Call{ "TarvoEngine.Cursor::get_lockState()" };
        return s_Call();
    }
}
