#pragma once
// The script side of playables ("TarvoEngine.Experimental.Director"): each
// playable object carries one PlayableHandle naming its native node, and
// every operation hands the handle, by reference, to an internal call. The
// clip and offset playables' operations also have static forms taking a
// handle. ScriptPlayable is the base of script-driven playables; its six
// empty messages are where the director's message lookup stops.
#include <cstddef>
#include <cstdint>
#include "Platform/ScriptRuntime/CoreClasses.h"
#include "Runtime/Objects/Animation/PlayableHandle.h"
#include "Scripts/Engine/Animation/AnimationClip.h"
#include "Scripts/Engine/EngineObject.h"
#include "Scripts/Engine/Math/Quaternion.h"
#include "Scripts/Engine/Math/Vector3.h"

class ScriptRegistration;

namespace TarvoEngine
{
    constexpr const char* kDirectorNamespace = "TarvoEngine.Experimental.Director";

    struct PlayableHandle
    {
        TARVO_STRUCT_NAMED(PlayableHandle, "PlayableHandle", kDirectorNamespace, kEngineImage)
        // A live node carrying the same version.
        bool IsValid() const;
        // Only a boxed handle with the same node and version.
        bool Equals(const Ref<ScriptObject>& other) const;
        // The node address's low 32 bits XOR the version.
        int32_t GetHashCode() const;
        static bool SameHandle(PlayableHandle a, PlayableHandle b) { return a.m_Handle.value == b.m_Handle.value && a.m_Version == b.m_Version; }

        ScriptIntPtr m_Handle;
        int32_t m_Version = 0;
    };
    static_assert(sizeof(PlayableHandle) == sizeof(::PlayableHandle) && offsetof(PlayableHandle, m_Version) == offsetof(::PlayableHandle, m_Version),
        "PlayableHandle has the layout of the native handle");

    // The native handle the internal calls take.
    inline ::PlayableHandle* ToNative(PlayableHandle& handle) { return reinterpret_cast<::PlayableHandle*>(&handle); }

    class Playable : public ScriptObject
    {
        TARVO_CLASS_NAMED(Playable, ScriptObject, "Playable", kDirectorNamespace, kEngineImage)
    public:
        bool IsValid() { return m_Handle.IsValid(); }
        // A copy of the playable's handle; a null playable raises.
        static PlayableHandle op_Implicit(const Ref<Playable>& playable) { return playable->m_Handle; }

        PlayableHandle m_Handle;
    };

    class AnimationPlayable : public Playable
    {
        TARVO_CLASS_NAMED(AnimationPlayable, Playable, "AnimationPlayable", kDirectorNamespace, kEngineImage)
    };

    class AnimationClipPlayable : public AnimationPlayable
    {
        TARVO_CLASS_NAMED(AnimationClipPlayable, AnimationPlayable, "AnimationClipPlayable", kDirectorNamespace, kEngineImage)
    public:
        Ref<AnimationClip> get_clip() { return GetAnimationClip(m_Handle); }
        float get_speed() { return GetSpeed(m_Handle); }
        void set_speed(float value) { SetSpeed(m_Handle, value); }
        bool get_applyFootIK() { return GetApplyFootIK(m_Handle); }
        void set_applyFootIK(bool value) { SetApplyFootIK(m_Handle, value); }
        bool get_removeStartOffset() { return GetRemoveStartOffset(m_Handle); }
        void set_removeStartOffset(bool value) { SetRemoveStartOffset(m_Handle, value); }

        static Ref<AnimationClip> GetAnimationClip(PlayableHandle& handle);
        static float GetSpeed(PlayableHandle& handle);
        static void SetSpeed(PlayableHandle& handle, float value);
        static bool GetApplyFootIK(PlayableHandle& handle);
        static void SetApplyFootIK(PlayableHandle& handle, bool value);
        static bool GetRemoveStartOffset(PlayableHandle& handle);
        static void SetRemoveStartOffset(PlayableHandle& handle, bool value);
    };

    class AnimationMixerPlayable : public AnimationPlayable
    {
        TARVO_CLASS_NAMED(AnimationMixerPlayable, AnimationPlayable, "AnimationMixerPlayable", kDirectorNamespace, kEngineImage)
    };

    class AnimationLayerMixerPlayable : public AnimationPlayable
    {
        TARVO_CLASS_NAMED(AnimationLayerMixerPlayable, AnimationPlayable, "AnimationLayerMixerPlayable", kDirectorNamespace, kEngineImage)
    };

    class AnimationOffsetPlayable : public AnimationPlayable
    {
        TARVO_CLASS_NAMED(AnimationOffsetPlayable, AnimationPlayable, "AnimationOffsetPlayable", kDirectorNamespace, kEngineImage)
    public:
        Vector3 get_position() { return GetPosition(m_Handle); }
        void set_position(Vector3 value) { SetPosition(m_Handle, value); }
        Quaternion get_rotation() { return GetRotation(m_Handle); }
        void set_rotation(Quaternion value) { SetRotation(m_Handle, value); }

        // Reads fill a zeroed record; writes pass a copy.
        static Vector3 GetPosition(PlayableHandle& handle);
        static void SetPosition(PlayableHandle& handle, Vector3 value);
        static Quaternion GetRotation(PlayableHandle& handle);
        static void SetRotation(PlayableHandle& handle, Quaternion value);
    };

    // A controller's playable; its calls come with the controller playable.
    class AnimatorControllerPlayable : public AnimationPlayable
    {
        TARVO_CLASS_NAMED(AnimatorControllerPlayable, AnimationPlayable, "AnimatorControllerPlayable", kDirectorNamespace, kEngineImage)
    };

    // What the frame messages receive: the frame id, the delta time, the
    // weight, the effective weight and speed, and the flags (1 evaluated
    // immediately, 2 time jumped).
    struct FrameData
    {
        TARVO_STRUCT_NAMED(FrameData, "FrameData", kDirectorNamespace, kEngineImage)
        uint64_t m_FrameID = 0;
        double m_DeltaTime = 0.0;
        float m_Weight = 0.0f;
        float m_EffectiveWeight = 0.0f;
        float m_EffectiveSpeed = 0.0f;
        uint32_t m_Flags = 0;
    };
    static_assert(sizeof(FrameData) == 32, "FrameData has the director's layout");

    class ScriptPlayable : public Playable
    {
        TARVO_CLASS_NAMED(ScriptPlayable, Playable, "ScriptPlayable", kDirectorNamespace, kEngineImage)
    public:
        void PrepareFrame(FrameData) {}
        void ProcessFrame(FrameData, Ref<ScriptObject>) {}
        void OnPlayStateChanged(FrameData, int32_t) {}
        void OnGraphStart() {}
        void OnGraphStop() {}
        void OnDestroy() {}
    };
}

void RegisterDirectorScriptClasses(ScriptRegistration& r);
