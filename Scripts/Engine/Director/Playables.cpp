/*
 * Carries playable operations from script objects to native code and registers the director's
 * script types. Each operation on a node holds a function-local static ICall bound to a full
 * signature string, converts the handle with ToNative and makes the call. Numbers and booleans
 * cross by value, while vectors and quaternions cross through a pointer to a local native record.
 * The instance accessors pass their m_Handle to the static forms here, so both routes end in the
 * same internal call.
 */
#include "Scripts/Engine/Director/Playables.h"
#include "Platform/ScriptRuntime/Corlib/Boxing/PrimitiveValues.h"
#include "Platform/ScriptRuntime/ScriptArray.h"
#include "Platform/ScriptRuntime/InternalCalls/InternalCalls.h"
#include "Platform/ScriptRuntime/Metadata/ScriptRegistration.h"

namespace TarvoEngine
{
    bool PlayableHandle::IsValid() const
    {
        // The static is built the first time control reaches it and reused afterwards. Its
        // template signature must agree with the string: a script-side reference parameter becomes
        // a pointer. The leading :: selects the native handle, since the plain name means the
        // script struct inside this namespace.
        static ICall<bool(::PlayableHandle*)> s_Call{
            "TarvoEngine.Experimental.Director.PlayableHandle::INTERNAL_CALL_IsValidInternal(TarvoEngine.Experimental.Director.PlayableHandle&)" };
        // ToNative needs a non-const reference, which a const method can't give for its own
        // object. The call therefore works on a copy, and anything written to that copy is
        // dropped.
        PlayableHandle copy = *this;
        return s_Call(ToNative(copy));
    }

    bool PlayableHandle::Equals(const Ref<ScriptObject>& other) const
    {
        // The type test must come first: && stops there on a mismatch, so Unbox runs just for a
        // boxed PlayableHandle.
        return Is<PlayableHandle>(other) && SameHandle(*this, Unbox<PlayableHandle>(other));
    }

    int32_t PlayableHandle::GetHashCode() const
    {
        // With address 0x100002000 and version 3, the low half 0x2000 XOR 3 gives 0x2003, or 8195.
        // Handles that Equals accepts hash alike, but the reverse doesn't hold: address
        // 0x200002000 with version 3 gives 8195 too. Keep both fields in step with SameHandle if
        // either method changes.
        return int32_t(uint32_t(uint64_t(m_Handle.value)) ^ uint32_t(m_Version));
    }

    Ref<AnimationClip> AnimationClipPlayable::GetAnimationClip(PlayableHandle& handle)
    {
        // The clip reference comes back as the call's own return value, with no out record as the
        // vector reads use.
        static ICall<Ref<AnimationClip>(::PlayableHandle*)> s_Call{
            "TarvoEngine.Experimental.Director.AnimationClipPlayable::INTERNAL_CALL_GetAnimationClip(TarvoEngine.Experimental.Director.PlayableHandle&)" };
        return s_Call(ToNative(handle));
    }

    float AnimationClipPlayable::GetSpeed(PlayableHandle& handle)
    {
        static ICall<float(::PlayableHandle*)> s_Call{
            "TarvoEngine.Experimental.Director.AnimationClipPlayable::INTERNAL_CALL_GetSpeed(TarvoEngine.Experimental.Director.PlayableHandle&)" };
        return s_Call(ToNative(handle));
    }

    void AnimationClipPlayable::SetSpeed(PlayableHandle& handle, float value)
    {
        static ICall<void(::PlayableHandle*, float)> s_Call{
            "TarvoEngine.Experimental.Director.AnimationClipPlayable::INTERNAL_CALL_SetSpeed(TarvoEngine.Experimental.Director.PlayableHandle&,System.Single)" };
        // The speed is forwarded as given; zero and negative values aren't clamped or rejected
        // here.
        s_Call(ToNative(handle), value);
    }

    bool AnimationClipPlayable::GetApplyFootIK(PlayableHandle& handle)
    {
        static ICall<bool(::PlayableHandle*)> s_Call{
            "TarvoEngine.Experimental.Director.AnimationClipPlayable::INTERNAL_CALL_GetApplyFootIK(TarvoEngine.Experimental.Director.PlayableHandle&)" };
        return s_Call(ToNative(handle));
    }

    void AnimationClipPlayable::SetApplyFootIK(PlayableHandle& handle, bool value)
    {
        // The string lists the parameters in the order of the template signature, so changing one
        // means changing the other.
        static ICall<void(::PlayableHandle*, bool)> s_Call{
            "TarvoEngine.Experimental.Director.AnimationClipPlayable::INTERNAL_CALL_SetApplyFootIK(TarvoEngine.Experimental.Director.PlayableHandle&,System.Boolean)" };
        s_Call(ToNative(handle), value);
    }

    bool AnimationClipPlayable::GetRemoveStartOffset(PlayableHandle& handle)
    {
        static ICall<bool(::PlayableHandle*)> s_Call{
            "TarvoEngine.Experimental.Director.AnimationClipPlayable::INTERNAL_CALL_GetRemoveStartOffset(TarvoEngine.Experimental.Director.PlayableHandle&)" };
        return s_Call(ToNative(handle));
    }

    void AnimationClipPlayable::SetRemoveStartOffset(PlayableHandle& handle, bool value)
    {
        static ICall<void(::PlayableHandle*, bool)> s_Call{
            "TarvoEngine.Experimental.Director.AnimationClipPlayable::INTERNAL_CALL_SetRemoveStartOffset(TarvoEngine.Experimental.Director.PlayableHandle&,System.Boolean)" };
        s_Call(ToNative(handle), value);
    }

    Vector3 AnimationOffsetPlayable::GetPosition(PlayableHandle& handle)
    {
        static ICall<void(::PlayableHandle*, Vector3f*)> s_Call{
            "TarvoEngine.Experimental.Director.AnimationOffsetPlayable::INTERNAL_CALL_GetPosition(TarvoEngine.Experimental.Director.PlayableHandle&,TarvoEngine.Vector3&)" };
        // The result comes back through the pointer. Starting from zeros means a call that wrote
        // nothing would yield (0, 0, 0) and not indeterminate values.
        Vector3f position(0.0f, 0.0f, 0.0f);
        s_Call(ToNative(handle), &position);
        return FromNative(position);
    }

    void AnimationOffsetPlayable::SetPosition(PlayableHandle& handle, Vector3 value)
    {
        static ICall<void(::PlayableHandle*, Vector3f*)> s_Call{
            "TarvoEngine.Experimental.Director.AnimationOffsetPlayable::INTERNAL_CALL_SetPosition(TarvoEngine.Experimental.Director.PlayableHandle&,TarvoEngine.Vector3&)" };
        // The native side takes the vector by reference, so the converted value needs an address.
        // This local supplies one for the length of the call, and changes made to it don't reach
        // the caller.
        Vector3f position = ToNative(value);
        s_Call(ToNative(handle), &position);
    }

    Quaternion AnimationOffsetPlayable::GetRotation(PlayableHandle& handle)
    {
        static ICall<void(::PlayableHandle*, Quaternionf*)> s_Call{
            "TarvoEngine.Experimental.Director.AnimationOffsetPlayable::INTERNAL_CALL_GetRotation(TarvoEngine.Experimental.Director.PlayableHandle&,TarvoEngine.Quaternion&)" };
        // All four components start at zero, which isn't the identity rotation, whose w is 1. The
        // value means a rotation once the call has filled it.
        Quaternionf rotation(0.0f, 0.0f, 0.0f, 0.0f);
        s_Call(ToNative(handle), &rotation);
        return FromNative(rotation);
    }

    void AnimationOffsetPlayable::SetRotation(PlayableHandle& handle, Quaternion value)
    {
        static ICall<void(::PlayableHandle*, Quaternionf*)> s_Call{
            "TarvoEngine.Experimental.Director.AnimationOffsetPlayable::INTERNAL_CALL_SetRotation(TarvoEngine.Experimental.Director.PlayableHandle&,TarvoEngine.Quaternion&)" };
        // Converted and passed on with no normalizing step in this function, so callers supply the
        // quaternion they want stored.
        Quaternionf rotation = ToNative(value);
        s_Call(ToNative(handle), &rotation);
    }

    // Inside the namespace, where the script handle hides the native one.
    void RegisterDirectorClasses(ScriptRegistration& r)
    {
        // The fields are public in C++ but registered as private, so this is where their script
        // visibility is set.
        r.Class<PlayableHandle>(kDirectorNamespace, "PlayableHandle")
            .TARVO_FIELD(PlayableHandle, m_Handle, kFieldPrivate)
            .TARVO_FIELD(PlayableHandle, m_Version, kFieldPrivate)
            .TARVO_METHOD(PlayableHandle, IsValid)
            .TARVO_METHOD(PlayableHandle, Equals)
            .TARVO_METHOD(PlayableHandle, GetHashCode)
            .TARVO_METHOD(PlayableHandle, SameHandle);
        // m_Handle is registered here once, on the class that declares it; the derived playables
        // inherit it and don't list it again.
        r.Class<Playable>(kDirectorNamespace, "Playable")
            .TARVO_FIELD(Playable, m_Handle, kFieldPrivate)
            .TARVO_METHOD(Playable, IsValid)
            .TARVO_METHOD(Playable, op_Implicit);
        // Declares no members of its own, but is the base the clip, mixer and offset playables
        // name.
        r.Class<AnimationPlayable>(kDirectorNamespace, "AnimationPlayable");
        // Both the property accessors and the static forms taking a handle are registered. The
        // clip has a getter and no setter, so it is read-only through this class.
        r.Class<AnimationClipPlayable>(kDirectorNamespace, "AnimationClipPlayable")
            .TARVO_METHOD(AnimationClipPlayable, get_clip)
            .TARVO_METHOD(AnimationClipPlayable, get_speed)
            .TARVO_METHOD(AnimationClipPlayable, set_speed)
            .TARVO_METHOD(AnimationClipPlayable, get_applyFootIK)
            .TARVO_METHOD(AnimationClipPlayable, set_applyFootIK)
            .TARVO_METHOD(AnimationClipPlayable, get_removeStartOffset)
            .TARVO_METHOD(AnimationClipPlayable, set_removeStartOffset)
            .TARVO_METHOD(AnimationClipPlayable, GetAnimationClip)
            .TARVO_METHOD(AnimationClipPlayable, GetSpeed)
            .TARVO_METHOD(AnimationClipPlayable, SetSpeed)
            .TARVO_METHOD(AnimationClipPlayable, GetApplyFootIK)
            .TARVO_METHOD(AnimationClipPlayable, SetApplyFootIK)
            .TARVO_METHOD(AnimationClipPlayable, GetRemoveStartOffset)
            .TARVO_METHOD(AnimationClipPlayable, SetRemoveStartOffset);
        r.Class<AnimationMixerPlayable>(kDirectorNamespace, "AnimationMixerPlayable");
        r.Class<AnimationLayerMixerPlayable>(kDirectorNamespace, "AnimationLayerMixerPlayable");
        r.Class<AnimationOffsetPlayable>(kDirectorNamespace, "AnimationOffsetPlayable")
            .TARVO_METHOD(AnimationOffsetPlayable, get_position)
            .TARVO_METHOD(AnimationOffsetPlayable, set_position)
            .TARVO_METHOD(AnimationOffsetPlayable, get_rotation)
            .TARVO_METHOD(AnimationOffsetPlayable, set_rotation)
            .TARVO_METHOD(AnimationOffsetPlayable, GetPosition)
            .TARVO_METHOD(AnimationOffsetPlayable, SetPosition)
            .TARVO_METHOD(AnimationOffsetPlayable, GetRotation)
            .TARVO_METHOD(AnimationOffsetPlayable, SetRotation);
        r.Class<AnimatorControllerPlayable>(kDirectorNamespace, "AnimatorControllerPlayable");
        // The fields follow the struct's order, at offsets 0, 8, 16, 20, 24 and 28, which fills
        // the 32 bytes its static_assert demands. A new or resized field has to keep that layout
        // and be added here as well.
        r.Class<FrameData>(kDirectorNamespace, "FrameData")
            .TARVO_FIELD(FrameData, m_FrameID, kFieldPrivate)
            .TARVO_FIELD(FrameData, m_DeltaTime, kFieldPrivate)
            .TARVO_FIELD(FrameData, m_Weight, kFieldPrivate)
            .TARVO_FIELD(FrameData, m_EffectiveWeight, kFieldPrivate)
            .TARVO_FIELD(FrameData, m_EffectiveSpeed, kFieldPrivate)
            .TARVO_FIELD(FrameData, m_Flags, kFieldPrivate);
        // Derives from Playable directly and not from AnimationPlayable, so it can't be passed
        // where an AnimationPlayable is expected. A new message needs an empty body in the class
        // and an entry in this list.
        r.Class<ScriptPlayable>(kDirectorNamespace, "ScriptPlayable")
            .TARVO_METHOD(ScriptPlayable, PrepareFrame)
            .TARVO_METHOD(ScriptPlayable, ProcessFrame)
            .TARVO_METHOD(ScriptPlayable, OnPlayStateChanged)
            .TARVO_METHOD(ScriptPlayable, OnGraphStart)
            .TARVO_METHOD(ScriptPlayable, OnGraphStop)
            .TARVO_METHOD(ScriptPlayable, OnDestroy);
    }
}

// A global entry point, so callers can register these classes without naming the namespace. The
// list itself stays inside, because out here PlayableHandle would mean the native struct.
void RegisterDirectorScriptClasses(ScriptRegistration& r)
{
    TarvoEngine::RegisterDirectorClasses(r);
}
