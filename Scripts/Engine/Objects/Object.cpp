/*
 * Gives script code its handle on native engine objects, where nativePtr links the wrapper to its
 * native object and 0 means there is none. Equals and the three operators all end in
 * CompareWrappers, which lets a wrapper without a native object count as null. GetInstanceID reads
 * the ID straight from native memory, at an offset it asks for once, while the other engine work
 * is forwarded through ICall statics bound by signature text. The Instantiate overloads choose
 * their native function by whether a parent and a placement are given.
 */
#include <bit>
#include "Platform/ScriptRuntime/Corlib/Boxing/ObjectMembers.h"
#include "Platform/ScriptRuntime/InternalCalls/InternalCalls.h"
#include "Platform/ScriptRuntime/Invocation/ClassInitialization.h"
#include "Platform/ScriptRuntime/ScriptAllocation.h"
#include "Scripts/Engine/Objects/ObjectGenerics.h"

namespace TarvoEngine
{
    namespace
    {
        // Reads through the reference, so the caller must have ruled out null first, as
        // CompareWrappers does.
        bool HasNativeObject(const Ref<Object>& object) { return object->nativePtr != 0; }

        Ref<Object> CloneSingle(const Ref<Object>& original)
        {
            static ICall<Ref<Object>(Ref<Object>)> s_Call{ "TarvoEngine.Object::Internal_CloneSingle(TarvoEngine.Object)" };
            return s_Call(original);
        }
    }

    namespace
    {
        constexpr const char* kNullSourceMessage = "The Object you want to instantiate is null.";

        Ref<Object> InstantiateSingle(const Ref<Object>& original, Vector3 position, Quaternion rotation)
        {
            static ICall<Ref<Object>(Ref<Object>, Vector3f*, Quaternionf*)> s_Call{
                "TarvoEngine.Object::INTERNAL_CALL_Internal_InstantiateSingle(TarvoEngine.Object,TarvoEngine.Vector3&,TarvoEngine.Quaternion&)" };
            // The native function takes both values by address, so they are converted into locals
            // that live until the call returns. The bit_cast compiles only while the two
            // quaternion types have the same size.
            Vector3f nativePosition = ToNative(position);
            Quaternionf nativeRotation = std::bit_cast<Quaternionf>(rotation);
            return s_Call(original, &nativePosition, &nativeRotation);
        }
    }

    // -1 marks the offset as not asked for yet. Zero could not do that job, since it is a possible
    // offset.
    void Object::StaticCtor() { instanceIdOffset = -1; }

    int32_t Object::GetInstanceID()
    {
        // Answers before any memory is read: with no native object there is no address to add the
        // offset to, and the ID is 0.
        if (nativePtr == 0)
            return 0;
        // Must come before the test of instanceIdOffset. If StaticCtor ran later, it would put -1
        // over an offset already fetched.
        EnsureClassInitialized<Object>();
        if (instanceIdOffset == -1)
        {
            static ICall<int32_t()> s_Call{ "TarvoEngine.Object::GetOffsetOfInstanceIDInCPlusPlusObject()" };
            instanceIdOffset = s_Call();
        }
        int32_t instanceID;
        // With an offset of 8, say, and an object at 0x1000, this copies the four bytes at 0x1008.
        // Copying makes no demand on the alignment or declared type of that memory.
        __builtin_memcpy(&instanceID, reinterpret_cast<const char*>(nativePtr) + instanceIdOffset, sizeof(instanceID));
        return instanceID;
    }

    int32_t Object::GetHashCode() { return ObjectGetHashCode(RefTo<ScriptObject>(this)); }

    bool Object::Equals(const Ref<ScriptObject>& other)
    {
        Ref<Object> rhs = As<Object>(other);
        // Tells a failed cast from a real null. Without it an unrelated script object would turn
        // into a null rhs, and a wrapper with no native object would then compare equal to it.
        if (!other.IsNull() && rhs == nullptr && !Is<Object>(other))
            return false;
        return CompareWrappers(RefTo(this), rhs);
    }

    Ref<String> Object::ToString()
    {
        static ICall<Ref<String>(Ref<Object>)> s_Call{ "TarvoEngine.Object::ToString()" };
        return s_Call(this);
    }

    Ref<String> Object::get_name()
    {
        static ICall<Ref<String>(Ref<Object>)> s_Call{ "TarvoEngine.Object::get_name()" };
        return s_Call(this);
    }

    void Object::set_name(const Ref<String>& value)
    {
        static ICall<void(Ref<Object>, Ref<String>)> s_Call{ "TarvoEngine.Object::set_name(System.String)" };
        s_Call(this, value);
    }

    HideFlags Object::get_hideFlags()
    {
        static ICall<int32_t(Ref<Object>)> s_Call{ "TarvoEngine.Object::get_hideFlags()" };
        return static_cast<HideFlags>(s_Call(this));
    }

    void Object::set_hideFlags(HideFlags value)
    {
        static ICall<void(Ref<Object>, int32_t)> s_Call{ "TarvoEngine.Object::set_hideFlags(TarvoEngine.HideFlags)" };
        s_Call(this, static_cast<int32_t>(value));
    }

    // Compares by reference unless one side is null. A null and a wrapper whose nativePtr is 0 are
    // equal, in either order, but two different wrappers that both hold 0 are not, because the
    // last line only compares their addresses.
    bool Object::CompareWrappers(const Ref<Object>& lhs, const Ref<Object>& rhs)
    {
        if (lhs.IsNull() && rhs.IsNull())
            return true;
        if (rhs.IsNull())
            return !HasNativeObject(lhs);
        if (lhs.IsNull())
            return !HasNativeObject(rhs);
        return lhs.GetObject() == rhs.GetObject();
    }

    bool Object::op_Equality(const Ref<Object>& x, const Ref<Object>& y)
    {
        EnsureClassInitialized<Object>();
        return CompareWrappers(x, y);
    }

    bool Object::op_Inequality(const Ref<Object>& x, const Ref<Object>& y) { return !op_Equality(x, y); }
    // True only for a non-null wrapper that still has its native object, so script code can test a
    // reference for null and for destruction at once.
    bool Object::op_Implicit(const Ref<Object>& exists) { return !op_Equality(exists, nullptr); }

    void Object::Destroy(const Ref<Object>& obj, float t)
    {
        static ICall<void(Ref<Object>, float)> s_Call{ "TarvoEngine.Object::Destroy(TarvoEngine.Object,System.Single)" };
        s_Call(obj, t);
    }

    void Object::Destroy(const Ref<Object>& obj) { Destroy(obj, 0.0f); }

    void Object::DestroyObject(const Ref<Object>& obj, float t)
    {
        static ICall<void(Ref<Object>, float)> s_Call{ "TarvoEngine.Object::DestroyObject(TarvoEngine.Object,System.Single)" };
        s_Call(obj, t);
    }

    void Object::DestroyObject(const Ref<Object>& obj) { DestroyObject(obj, 0.0f); }

    void Object::DestroyImmediate(const Ref<Object>& obj, bool allowDestroyingAssets)
    {
        static ICall<void(Ref<Object>, bool)> s_Call{ "TarvoEngine.Object::DestroyImmediate(TarvoEngine.Object,System.Boolean)" };
        s_Call(obj, allowDestroyingAssets);
    }

    // The short form passes false, so destroying an asset has to be asked for explicitly through
    // the full form.
    void Object::DestroyImmediate(const Ref<Object>& obj) { DestroyImmediate(obj, false); }

    void Object::DontDestroyOnLoad(const Ref<Object>& target)
    {
        static ICall<void(Ref<Object>)> s_Call{ "TarvoEngine.Object::DontDestroyOnLoad(TarvoEngine.Object)" };
        s_Call(target);
    }

    Ref<Array<Ref<Object>>> Object::FindObjectsOfType(const Ref<Type>& type)
    {
        static ICall<Ref<Array<Ref<Object>>>(Ref<Type>)> s_Call{ "TarvoEngine.Object::FindObjectsOfType(System.Type)" };
        return s_Call(type);
    }

    Ref<Array<Ref<Object>>> Object::FindSceneObjectsOfType(const Ref<Type>& type)
    {
        static ICall<Ref<Array<Ref<Object>>>(Ref<Type>)> s_Call{ "TarvoEngine.Object::FindSceneObjectsOfType(System.Type)" };
        return s_Call(type);
    }

    Ref<Array<Ref<Object>>> Object::FindObjectsOfTypeIncludingAssets(const Ref<Type>& type)
    {
        static ICall<Ref<Array<Ref<Object>>>(Ref<Type>)> s_Call{ "TarvoEngine.Object::FindObjectsOfTypeIncludingAssets(System.Type)" };
        return s_Call(type);
    }

    // Runs the full search and keeps the first entry, so it costs as much as FindObjectsOfType. No
    // match gives null.
    Ref<Object> Object::FindObjectOfType(const Ref<Type>& type)
    {
        Ref<Array<Ref<Object>>> found = FindObjectsOfType(type);
        return found->GetLength() > 0 ? found->Get(0) : nullptr;
    }

    void Object::RequireNonNullArgument(const Ref<Object>& argument, const char* message)
    {
        // Tests the reference alone. A wrapper whose nativePtr is 0 passes and goes on to the
        // native call.
        if (argument.IsNull())
            Raise(New<ArgumentException>(String::NewFromUTF8(message)));
    }

    Ref<Object> Object::Instantiate(const Ref<Object>& original)
    {
        RequireNonNullArgument(original, kNullSourceMessage);
        return CloneSingle(original);
    }

    Ref<Object> Object::Instantiate(const Ref<Object>& original, const Ref<Transform>& parent) { return Instantiate(original, parent, false); }

    Ref<Object> Object::Instantiate(const Ref<Object>& original, const Ref<Transform>& parent, bool instantiateInWorldSpace)
    {
        // Uses op_Equality, not IsNull, so a parent whose native object is gone counts as no
        // parent and the clone is made without one.
        if (op_Equality(parent, nullptr))
            return CloneSingle(original);
        RequireNonNullArgument(original, kNullSourceMessage);
        static ICall<Ref<Object>(Ref<Object>, Ref<Transform>, bool)> s_Call{
            "TarvoEngine.Object::Internal_CloneSingleWithParent(TarvoEngine.Object,TarvoEngine.Transform,System.Boolean)" };
        return s_Call(original, parent, instantiateInWorldSpace);
    }

    Ref<Object> Object::Instantiate(const Ref<Object>& original, Vector3 position, Quaternion rotation)
    {
        RequireNonNullArgument(original, kNullSourceMessage);
        return InstantiateSingle(original, position, rotation);
    }

    Ref<Object> Object::Instantiate(const Ref<Object>& original, Vector3 position, Quaternion rotation, const Ref<Transform>& parent)
    {
        // The same rule for a missing or destroyed parent as in the overload above; position and
        // rotation are still applied.
        if (op_Equality(parent, nullptr))
            return InstantiateSingle(original, position, rotation);
        RequireNonNullArgument(original, kNullSourceMessage);
        static ICall<Ref<Object>(Ref<Object>, Ref<Transform>, Vector3f*, Quaternionf*)> s_Call{
            "TarvoEngine.Object::INTERNAL_CALL_Internal_InstantiateSingleWithParent(TarvoEngine.Object,TarvoEngine.Transform,TarvoEngine.Vector3&,TarvoEngine.Quaternion&)" };
        Vector3f nativePosition = ToNative(position);
        Quaternionf nativeRotation = std::bit_cast<Quaternionf>(rotation);
        return s_Call(original, parent, &nativePosition, &nativeRotation);
    }

    bool Object::DoesObjectWithInstanceIDExist(int32_t instanceID)
    {
        static ICall<bool(int32_t)> s_Call{ "TarvoEngine.Object::DoesObjectWithInstanceIDExist(System.Int32)" };
        return s_Call(instanceID);
    }

    void Object::EnsureRunningOnMainThread()
    {
        static ICall<void()> s_Call{ "TarvoEngine.Object::EnsureRunningOnMainThread()" };
        s_Call();
    }
}
