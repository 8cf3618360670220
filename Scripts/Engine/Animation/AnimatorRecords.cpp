/*
 * Compares controller parameters by value, tests transition names by hash, and binds the
 * animator's record types to the script runtime. The name tests pass their argument through
 * Animator::StringToHash and compare integers, so no string is kept in a transition record and two
 * names with the same CRC-32 match alike. Equality and the hash code both rest on m_Name, which
 * keeps equal parameters on equal hashes. The registration function at the end lists the fields
 * and methods scripts can find by name.
 */
#include "Scripts/Engine/Animation/AnimatorRecords.h"

#include "Platform/ScriptRuntime/Corlib/Boxing/ObjectMembers.h"
#include "Platform/ScriptRuntime/Corlib/Text/Strings.h"
#include "Platform/ScriptRuntime/Metadata/ScriptRegistration.h"

namespace TarvoEngine
{
    bool AnimatorControllerParameter::Equals(const Ref<ScriptObject>& other)
    {
        // The null test has to come first, as GetClass needs an object. Classes are compared by
        // identity, so an instance of a derived class is refused, and the conversion below only
        // sees an exact match.
        if (other == nullptr || other->GetClass() != StaticClass())
            return false;
        Ref<AnimatorControllerParameter> parameter = Ref<AnimatorControllerParameter>::FromObject(other.GetObject());
        // Every default counts whatever m_Type is: two Float parameters that differ only in
        // m_DefaultInt are unequal.
        return Strings::Equals(m_Name, parameter->m_Name) && m_Type == parameter->m_Type && m_DefaultFloat == parameter->m_DefaultFloat &&
            m_DefaultInt == parameter->m_DefaultInt && m_DefaultBool == parameter->m_DefaultBool;
    }

    // Parameters that differ only in type or defaults share a hash code and are told apart by
    // Equals.
    int32_t AnimatorControllerParameter::GetHashCode() { return ObjectGetHashCode(m_Name); }

    bool AnimatorTransitionInfo::MatchesName(const Ref<String>& name) const
    {
        // Hashed once for both comparisons. A null name hashes to 0, so it matches a record whose
        // m_Name or m_FullPath is still 0.
        const int32_t hash = Animator::StringToHash(name);
        return hash == m_Name || hash == m_FullPath;
    }

    // The user name has a test of its own because MatchesName never looks at m_UserName.
    bool AnimatorTransitionInfo::MatchesUserName(const Ref<String>& name) const { return Animator::StringToHash(name) == m_UserName; }
}

void RegisterAnimatorRecordScriptClasses(ScriptRegistration& r)
{
    using namespace TarvoEngine;
    // The values have gaps (1, 3, 4, 9), so they cannot serve as array indexes.
    r.Class<AnimatorControllerParameterType>("TarvoEngine", "AnimatorControllerParameterType")
        .Value("Float", AnimatorControllerParameterType::Float)
        .Value("Int", AnimatorControllerParameterType::Int)
        .Value("Bool", AnimatorControllerParameterType::Bool)
        .Value("Trigger", AnimatorControllerParameterType::Trigger);
    r.Class<AnimatorControllerParameter>("TarvoEngine", "AnimatorControllerParameter")
        .TARVO_FIELD(AnimatorControllerParameter, m_Name, kFieldPublic)
        .TARVO_FIELD(AnimatorControllerParameter, m_Type, kFieldPublic)
        .TARVO_FIELD(AnimatorControllerParameter, m_DefaultFloat, kFieldPublic)
        .TARVO_FIELD(AnimatorControllerParameter, m_DefaultInt, kFieldPublic)
        .TARVO_FIELD(AnimatorControllerParameter, m_DefaultBool, kFieldPublic)
        .TARVO_METHOD(AnimatorControllerParameter, get_name)
        .TARVO_METHOD(AnimatorControllerParameter, Equals)
        .TARVO_METHOD(AnimatorControllerParameter, GetHashCode);
    // The fields are bound as private, unlike the parameter's, and the bound getters are the
    // public way to read them. Both type flags come from the single field m_TransitionType.
    r.Class<AnimatorTransitionInfo>("TarvoEngine", "AnimatorTransitionInfo")
        .TARVO_FIELD(AnimatorTransitionInfo, m_FullPath, kFieldPrivate)
        .TARVO_FIELD(AnimatorTransitionInfo, m_UserName, kFieldPrivate)
        .TARVO_FIELD(AnimatorTransitionInfo, m_Name, kFieldPrivate)
        .TARVO_FIELD(AnimatorTransitionInfo, m_TransitionProgress, kFieldPrivate)
        .TARVO_FIELD(AnimatorTransitionInfo, m_AnyState, kFieldPrivate)
        .TARVO_FIELD(AnimatorTransitionInfo, m_TransitionType, kFieldPrivate)
        .TARVO_METHOD(AnimatorTransitionInfo, get_fullPathHash)
        .TARVO_METHOD(AnimatorTransitionInfo, get_nameHash)
        .TARVO_METHOD(AnimatorTransitionInfo, get_userNameHash)
        .TARVO_METHOD(AnimatorTransitionInfo, get_transitionProgress)
        .TARVO_METHOD(AnimatorTransitionInfo, get_anyState)
        .TARVO_METHOD(AnimatorTransitionInfo, get_typeFlag2)
        .TARVO_METHOD(AnimatorTransitionInfo, get_typeFlag4)
        .TARVO_METHOD(AnimatorTransitionInfo, MatchesName)
        .TARVO_METHOD(AnimatorTransitionInfo, MatchesUserName);
    r.Class<HumanBone>("TarvoEngine", "HumanBone")
        .TARVO_FIELD(HumanBone, m_BoneName, kFieldPrivate)
        .TARVO_FIELD(HumanBone, m_HumanName, kFieldPrivate)
        .TARVO_METHOD(HumanBone, get_boneName)
        .TARVO_METHOD(HumanBone, set_boneName)
        .TARVO_METHOD(HumanBone, get_humanName)
        .TARVO_METHOD(HumanBone, set_humanName);
    // The transformModified pair has no field behind it; it stays bound so that scripts naming it
    // still find both methods.
    r.Class<SkeletonBone>("TarvoEngine", "SkeletonBone")
        .TARVO_FIELD(SkeletonBone, name, kFieldPublic)
        .TARVO_FIELD(SkeletonBone, parentName, kFieldPublic)
        .TARVO_FIELD(SkeletonBone, position, kFieldPublic)
        .TARVO_FIELD(SkeletonBone, rotation, kFieldPublic)
        .TARVO_FIELD(SkeletonBone, scale, kFieldPublic)
        .TARVO_METHOD(SkeletonBone, get_transformModified)
        .TARVO_METHOD(SkeletonBone, set_transformModified);
}
