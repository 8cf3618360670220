#pragma once
// The animator's records as scripts read them: a controller parameter
// (compared by value), the readers and name tests of the state and
// transition records the animator fills, and the avatar's bone records.
#include <cstdint>
#include "Scripts/Engine/Animation/Animator.h"
#include "Scripts/Engine/EngineObject.h"
#include "Scripts/Engine/Math/Quaternion.h"
#include "Scripts/Engine/Math/Vector3.h"

class ScriptRegistration;

namespace TarvoEngine
{
    enum class AnimatorControllerParameterType : int32_t
    {
        Float = 1,
        Int = 3,
        Bool = 4,
        Trigger = 9
    };

    class AnimatorControllerParameter : public ScriptObject
    {
        TARVO_CLASS_NAMED(AnimatorControllerParameter, ScriptObject, "AnimatorControllerParameter", "TarvoEngine", kEngineImage)
    public:
        Ref<String> get_name() { return m_Name; }
        // Only another object of exactly this class with the same name,
        // type and defaults.
        bool Equals(const Ref<ScriptObject>& other);
        // The name's; a null name raises.
        int32_t GetHashCode();

        Ref<String> m_Name;
        int32_t m_Type = 0;
        float m_DefaultFloat = 0.0f;
        int32_t m_DefaultInt = 0;
        bool m_DefaultBool = false;
    };

    // What an animator reports of a transition; anyState is one byte here
    // and a 32-bit integer natively.
    struct AnimatorTransitionInfo
    {
        TARVO_STRUCT_NAMED(AnimatorTransitionInfo, "AnimatorTransitionInfo", "TarvoEngine", kEngineImage)
        int32_t get_fullPathHash() const { return m_FullPath; }
        int32_t get_nameHash() const { return m_Name; }
        int32_t get_userNameHash() const { return m_UserName; }
        float get_transitionProgress() const { return m_TransitionProgress; }
        bool get_anyState() const { return m_AnyState; }
        bool get_typeFlag2() const { return (m_TransitionType & 2) != 0; }
        bool get_typeFlag4() const { return (m_TransitionType & 4) != 0; }
        // The hash of the name against the name's, then the full path's.
        bool MatchesName(const Ref<String>& name) const;
        bool MatchesUserName(const Ref<String>& name) const;

        int32_t m_FullPath = 0;
        int32_t m_UserName = 0;
        int32_t m_Name = 0;
        float m_TransitionProgress = 0.0f;
        bool m_AnyState = false;
        int32_t m_TransitionType = 0;
    };

    // A bone of the avatar's skeleton and the human bone it maps to.
    class HumanBone : public ScriptObject
    {
        TARVO_CLASS_NAMED(HumanBone, ScriptObject, "HumanBone", "TarvoEngine", kEngineImage)
    public:
        Ref<String> get_boneName() { return m_BoneName; }
        void set_boneName(const Ref<String>& value) { m_BoneName = value; }
        Ref<String> get_humanName() { return m_HumanName; }
        void set_humanName(const Ref<String>& value) { m_HumanName = value; }

        Ref<String> m_BoneName;
        Ref<String> m_HumanName;
    };

    // A bone's rest pose by name; native code holds the names as UTF-8.
    struct SkeletonBone
    {
        TARVO_STRUCT_NAMED(SkeletonBone, "SkeletonBone", "TarvoEngine", kEngineImage)
        // No longer used: reads 0, a write is dropped.
        int32_t get_transformModified() const { return 0; }
        void set_transformModified(int32_t) {}

        Ref<String> name;
        Ref<String> parentName;
        Vector3 position;
        Quaternion rotation;
        Vector3 scale;
    };
}

void RegisterAnimatorRecordScriptClasses(ScriptRegistration& r);
