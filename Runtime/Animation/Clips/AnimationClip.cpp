/*
 * Keeps an animation clip's curves, events and muscle clip, and answers questions about its
 * length, speed and time range from them. The muscle clip lives in the clip's own allocator, so
 * its pointer has to be dropped whenever that allocator is reset. Transfer moves the fields in one
 * fixed order and converts the forms of older versions while reading. The time range is worked out
 * on demand and cached until the clip is loaded again. Users of the clip hear of changes by
 * message, its states through a function set from outside.
 */
#include "Runtime/Animation/Clips/AnimationClip.h"

#include <cmath>
#include <cstring>
#include <limits>
#include "Runtime/Animation/Clips/ClipRotationCompression.h"
#include "Runtime/Animation/Clips/Muscle/ClipMuscleConstantTransfer.h"
#include "Runtime/Animation/Legacy/Animation.h"
#include "Runtime/Animation/Motus/Names/BuiltinBindingNames.h"
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Strings/StringUtilities.h"
#include "Runtime/Core/Utilities/CRC32.h"
#include "Runtime/Objects/Messages/EngineMessages.h"
#include "Runtime/Objects/Types/ClassRegistration.h"
#include "Runtime/Objects/Types/TypeRegistry.h"
#include "Runtime/Serialization/Transfer/TransferInstantiation.h"
#include "Runtime/Serialization/ValueTypes/AABB.h"

namespace
{
const size_t kMuscleClipBlockSize = 4096;
// Serves both as the starting point for the minimum and maximum in GetRange and as the mark of an
// empty range cache.
const float kInfinity = std::numeric_limits<float>::infinity();
// Muscles up to 13 (spine, chest, neck, head) do not make a motion human.
const int32_t kLastNonHumanMuscle = 13;
// The flags' meta flag.
const uint32_t kMetaClipOption = 0x10;

// Null until SetNotifyStatesFunction is called; until then NotifyStates does nothing.
NotifyStatesFunction s_NotifyStates = nullptr;

bool IsAnimatorType(const TypeRecord* type)
{
    return type == &TypeRecords::Animator;
}

uint32_t HashAttribute(const core::string& attribute)
{
    return CRCDone(CRCFeed(CRCBegin(), attribute.c_str(), attribute.size()));
}
}

int32_t ClassIDOfType(const TypeRecord* type)
{
    return type != nullptr ? type->classID : -1;
}

// -1 and null stand for each other here and in ClassIDOfType, so "no type" survives a round trip.
// An ID the registry does not know gets a type created for it instead of being taken for "no
// type".
const TypeRecord* TypeOfClassID(int32_t classID)
{
    if (classID == -1)
        return nullptr;
    const TypeRecord* type = GetTypeRegistry().FindTypeByClassID(classID);
    return type != nullptr ? type : GetTypeRegistry().GetOrCreateTypeForClassID(classID);
}

AnimationClip::AnimationClip(MemoryLabel label, ObjectCreationMode mode)
    : Motion(label, mode)
    , m_SampleRate(60.0f)
    , m_Compressed(false)
    , m_UseHighQualityCurve(false)
    , m_WrapMode(0)
    , m_Legacy(false)
    , m_MuscleClipSize(0)
    , m_Bounds(AABB::zero)
    , m_MuscleClipAllocator(kMuscleClipBlockSize, label)
    , m_MuscleClip(nullptr)
{
    // The initialiser list does not set the cached range; this call gives it the empty mark that
    // GetRange tests for.
    InvalidateRange();
}

AnimationClip::~AnimationClip()
{
    // The pointer goes first because the reset releases the memory it points into.
    m_MuscleClip = nullptr;
    m_MuscleClipAllocator.Reset();
}

const TypeRecord* AnimationClip::GetTypeRecord() const
{
    return GetStaticTypeRecord();
}

const TypeRecord* AnimationClip::GetStaticTypeRecord()
{
    return &TypeRecords::AnimationClip;
}

void AnimationClip::SetNotifyStatesFunction(NotifyStatesFunction function)
{
    s_NotifyStates = function;
}

// The function receives the clip, or null when the clip is about to be destroyed, together with
// the list of its states.
void AnimationClip::NotifyStates(AnimationClip* clip)
{
    if (s_NotifyStates != nullptr)
        s_NotifyStates(clip, m_StateList);
}

// A start above the stop is the empty mark. GetRange cannot store this pair, because it replaces
// it with 0 to 1.
void AnimationClip::InvalidateRange()
{
    m_CachedRangeStart = kInfinity;
    m_CachedRangeStop = -kInfinity;
}

void AnimationClip::CleanupBeforeDestroy()
{
    // The states must be told while the list still holds them, so the list is cleared afterwards.
    NotifyStates(nullptr);
    m_StateList.clear();
    Motion::CleanupBeforeDestroy();
}

void AnimationClip::AwakeAfterLoad(AwakeFromLoadMode mode)
{
    Motion::AwakeAfterLoad(mode);
    m_UserList.SendMessage(EngineMessages::OnDidModifyMotion);
    // Dropped before the states are told, so a state that asks for the range during the call gets
    // one worked out from the loaded data.
    InvalidateRange();
    NotifyStates(this);
}

void AnimationClip::SetName(const char* name)
{
    // Compared before the base class takes the new name, as the old one is gone afterwards. Null
    // counts as an empty name, so setting null on an unnamed clip sends no message.
    const bool changed = strcmp(GetName(), name != nullptr ? name : "") != 0;
    Motion::SetName(name);
    if (changed)
        m_UserList.SendMessage(EngineMessages::OnDidModifyMotion);
}

// Measures the muscle clip only: from 0.5 to 2.0 it gives 1.5. A clip with nothing but curves
// answers 0 here, while GetRange takes the curves in.
float AnimationClip::GetLength() const
{
    return m_MuscleClip != nullptr ? m_MuscleClip->m_StopTime - m_MuscleClip->m_StartTime : 0.0f;
}

float AnimationClip::GetAverageAngularSpeed() const
{
    return m_MuscleClip != nullptr ? m_MuscleClip->m_AverageAngularSpeed : 0.0f;
}

Vector3f AnimationClip::GetAverageSpeed() const
{
    if (m_MuscleClip == nullptr)
        return Vector3f(0.0f, 0.0f, 0.0f);
    const motus::float4& speed = m_MuscleClip->m_AverageSpeed;
    return Vector3f(speed[0], speed[1], speed[2]);
}

bool AnimationClip::IsLooping() const
{
    return m_MuscleClip != nullptr && m_MuscleClip->m_LoopTime;
}

// Looks in two places: the float curves, whose attribute names are hashed to find the muscle, and
// the bindings, whose attribute is compared as a number directly. One Animator entry above the
// limit is enough: 13 does not count, 14 does. The bindings are consulted only while there is a
// muscle clip.
bool AnimationClip::IsHumanMotion() const
{
    for (const FloatCurve& curve : m_FloatCurves)
        if (IsAnimatorType(curve.classID) && motus::GetMuscleIndex(HashAttribute(curve.attribute)) > kLastNonHumanMuscle)
            return true;
    if (m_MuscleClip == nullptr)
        return false;
    for (const GenericBinding& binding : m_ClipBindingConstant.genericBindings)
        if (binding.typeID == TypeRecords::Animator.classID && binding.attribute > uint32_t(kLastNonHumanMuscle))
            return true;
    return false;
}

dynamic_array<int32_t> AnimationClip::GetClipInstanceIDs() const
{
    dynamic_array<int32_t> ids(kMemAnimation);
    ids.push_back(GetInstanceID());
    return ids;
}

// Gathers the earliest start and latest stop over the muscle clip, the curves and the events, then
// caches the pair. Code that changes any of these must call InvalidateRange, or the old pair keeps
// being returned.
std::pair<float, float> AnimationClip::GetRange()
{
    if (m_CachedRangeStart != kInfinity || m_CachedRangeStop != -kInfinity)
        return std::make_pair(m_CachedRangeStart, m_CachedRangeStop);
    float start = kInfinity;
    float stop = -kInfinity;
    // A legacy clip's range ignores the muscle clip and comes from its curves and events alone.
    if (!m_Legacy && m_MuscleClip != nullptr)
    {
        start = m_MuscleClip->m_StartTime;
        stop = m_MuscleClip->m_StopTime;
    }
    // Only ever extends the range: 0 to 1 widened by 0.5 to 2 becomes 0 to 2.
    auto widen = [&start, &stop](std::pair<float, float> range) {
        start = std::min(start, range.first);
        stop = std::max(stop, range.second);
    };
    for (const QuaternionCurve& curve : m_RotationCurves)
        widen(curve.curve.GetRange());
    for (const Vector3Curves* curves : { &m_EulerCurves, &m_PositionCurves, &m_ScaleCurves })
        for (const Vector3Curve& curve : *curves)
            widen(curve.curve.GetRange());
    for (const FloatCurve& curve : m_FloatCurves)
        widen(curve.curve.GetRange());
    // An object reference holds its last key for one sample.
    for (const PPtrCurve& curve : m_PPtrCurves)
        if (!curve.curve.empty())
            widen(std::make_pair(curve.curve.front().time, curve.curve.back().time + 1.0f / m_SampleRate));
    // Only the first and last events are looked at, which relies on the list being in time order.
    // A time that is not finite is passed over, so it cannot stretch the range without end.
    if (!m_Events.empty())
    {
        if (std::isfinite(m_Events.front().time))
            start = std::min(start, m_Events.front().time);
        if (std::isfinite(m_Events.back().time))
            stop = std::max(stop, m_Events.back().time);
    }
    // Nothing supplied a time, so the clip counts as running from 0 to 1.
    if (start == kInfinity && stop == -kInfinity)
    {
        start = 0.0f;
        stop = 1.0f;
    }
    m_CachedRangeStart = start;
    m_CachedRangeStop = stop;
    return std::make_pair(start, stop);
}

// Resetting the allocator ends the life of the previous muscle clip, so pointers obtained earlier
// must not be used after this call. The size is the caller's figure, not a measured one, and is 0
// when creation fails, so that it agrees with the null pointer.
motus::ClipMuscleConstant* AnimationClip::CreateMuscleClip(uint32_t muscleClipSize)
{
    m_MuscleClip = nullptr;
    m_MuscleClipAllocator.Reset();
    m_MuscleClip = motus::CreateClipMuscleConstant(m_MuscleClipAllocator);
    m_MuscleClipSize = m_MuscleClip != nullptr ? muscleClipSize : 0;
    return m_MuscleClip;
}

void AnimationClip::RenameOldRootMotionAttributes()
{
    static const char* const kRenames[][2] = {
        { "MotionT.x", "RootT.x" }, { "MotionT.y", "RootT.y" }, { "MotionT.z", "RootT.z" },
        { "MotionQ.x", "RootQ.x" }, { "MotionQ.y", "RootQ.y" }, { "MotionQ.z", "RootQ.z" }, { "MotionQ.w", "RootQ.w" },
    };
    for (FloatCurve& curve : m_FloatCurves)
    {
        // Only curves on the Animator are renamed; an attribute spelled the same on another class
        // keeps its name.
        if (!IsAnimatorType(curve.classID))
            continue;
        for (const auto& rename : kRenames)
            if (curve.attribute == rename[0])
            {
                curve.attribute = rename[1];
                break;
            }
    }
}

// Only one of the two fields carries the curves. The other is passed through an empty list that is
// then thrown away, which keeps the field order the same for compressed and uncompressed clips.
template<class TransferFunction>
void AnimationClip::TransferRotationCurves(TransferFunction& transfer)
{
    // The readers decide on the flag just read, the writer on the clip's.
    const bool compressed = m_Compressed;
    if (!compressed)
    {
        transfer.Transfer(m_RotationCurves, "m_RotationCurves", kMetaInternalField);
        CompressedRotationCurves unused;
        transfer.Transfer(unused, "m_CompressedRotationCurves", kMetaInternalField);
        return;
    }
    RotationCurves unused;
    transfer.Transfer(unused, "m_RotationCurves", kMetaInternalField);
    if ((transfer.GetFlags() & kTransferSkipCompressedRotationCurves) != 0 || TransferFunction::kIsRemapping)
        return;
    // The packed form exists only during the transfer: writing packs the clip's curves into it,
    // and reading unpacks it back into m_RotationCurves.
    CompressedRotationCurves packed;
    if constexpr (TransferFunction::kIsWriting)
        CompressRotationCurves(m_RotationCurves, packed, GetName(), GetInstanceID());
    transfer.Transfer(packed, "m_CompressedRotationCurves", kMetaInternalField);
    if constexpr (TransferFunction::kIsReading)
    {
        // SafeReader can find the field absent; returning then leaves m_RotationCurves alone
        // instead of unpacking an empty list into them.
        if constexpr (std::is_same_v<TransferFunction, SafeReader>)
            if (!transfer.DidReadLastProperty())
                return;
        DecompressRotationCurves(packed, m_RotationCurves);
    }
}

// The order of these calls is the order of the stored fields, so moving one changes the format.
// The flags come before the rotation curves because m_Compressed decides which form those take.
template<class TransferFunction>
void AnimationClip::Transfer(TransferFunction& transfer)
{
    NamedObject::Transfer(transfer);
    transfer.SetVersion(6);
    transfer.Transfer(m_Legacy, "m_Legacy");
    transfer.Transfer(m_Compressed, "m_Compressed", kMetaClipOption);
    transfer.Transfer(m_UseHighQualityCurve, "m_UseHighQualityCurve", kMetaClipOption);
    transfer.Align();
    TransferRotationCurves(transfer);
    transfer.Transfer(m_EulerCurves, "m_EulerCurves", kMetaInternalField);
    transfer.Transfer(m_PositionCurves, "m_PositionCurves", kMetaInternalField);
    transfer.Transfer(m_ScaleCurves, "m_ScaleCurves", kMetaInternalField);
    transfer.Transfer(m_FloatCurves, "m_FloatCurves", kMetaInternalField);
    transfer.Transfer(m_PPtrCurves, "m_PPtrCurves", kMetaInternalField);
    transfer.Transfer(m_SampleRate, "m_SampleRate");
    transfer.Transfer(m_WrapMode, "m_WrapMode");
    transfer.Transfer(m_Bounds, "m_Bounds");
    // This has to follow the float curves, which it may rename. A clip with no muscle clip yet is
    // judged by those curves alone, since the muscle clip and the bindings are transferred further
    // down.
    if (transfer.IsVersionSmallerOrEqual(4) && !IsHumanMotion())
        RenameOldRootMotionAttributes();
    // Before version 6 the clip stored its animation type; 1 was legacy.
    if (transfer.IsVersionSmallerOrEqual(5))
    {
        // Starts at 1, so old data without the field makes the clip legacy; a stored 2 makes it
        // non-legacy.
        int32_t animationType = 1;
        transfer.Transfer(animationType, "m_AnimationType");
        m_Legacy = animationType == 1;
    }
    if constexpr (!TransferFunction::kIsRemapping)
    {
        // The user data hands the clip's allocator to the blob transfer. The previous value is put
        // back because it belongs to whoever started the transfer.
        void* previousUserData = transfer.GetUserData();
        transfer.SetUserData(&m_MuscleClipAllocator);
        TransferMuscleClipBlob(m_MuscleClip, m_MuscleClipSize, transfer);
        transfer.SetUserData(previousUserData);
        if constexpr (TransferFunction::kIsReading)
            if (m_MuscleClip != nullptr)
                if (const char* fault = motus::FindClipMuscleConstantFault(*m_MuscleClip))
                {
                    // A corrupt muscle clip does not fail the load: the fault is logged, then
                    // pointer, size and memory are given up together, and the getters answer as
                    // for a clip without one.
                    ErrorString(FormatStringTemp("The muscle clip of animation clip '%s' is corrupt (%s); the clip plays without it", GetName(), fault).c_str(), GetInstanceID());
                    m_MuscleClip = nullptr;
                    m_MuscleClipSize = 0;
                    m_MuscleClipAllocator.Reset();
                }
    }
    transfer.Transfer(m_ClipBindingConstant, "m_ClipBindingConstant");
    transfer.Transfer(m_Events, "m_Events", kMetaInternalField);
}

IMPLEMENT_OBJECT_SERIALIZE(AnimationClip)

template<class TransferFunction>
void TransferGenericBinding(GenericBinding& binding, TransferFunction& transfer)
{
    // This version belongs to the binding record and is counted separately from the clip's own
    // version 6.
    transfer.SetVersion(2);
    transfer.Transfer(binding.path, "path");
    transfer.Transfer(binding.attribute, "attribute");
    transfer.Transfer(binding.script, "script");
    // Version 1 named the class by its type.
    if (transfer.IsVersionSmallerOrEqual(1))
    {
        // The old form is read as a type and turned into its class ID; no type becomes -1.
        const TypeRecord* type = nullptr;
        TransferClassID(type, "classID", transfer);
        binding.typeID = ClassIDOfType(type);
    }
    else
    {
        transfer.Transfer(binding.typeID, "typeID");
    }
    transfer.Transfer(binding.customType, "customType");
    // Stored as a whole byte, with any value other than 0 read as true; the alignment after it
    // pads the record.
    uint8_t isPPtrCurve = binding.isPPtrCurve ? 1 : 0;
    transfer.Transfer(isPPtrCurve, "isPPtrCurve");
    binding.isPPtrCurve = isPPtrCurve != 0;
    transfer.Align();
}

// Tells how many values a transform binding takes up, so bindings with attributes 1, 2 and 3
// together need 3 + 4 + 3 = 10. An attribute not listed counts as a single value.
int32_t TransformBindingValueCount(uint32_t attribute)
{
    switch (attribute)
    {
        case 2:
            return 4;
        case 1:
        case 3:
        case 4:
            return 3;
        default:
            return 1;
    }
}

void RegisterAnimationClipClasses()
{
    // Motion is the clip's base class and is registered ahead of it.
    RegisterMotionClass();
    SetClassFactory(TypeRecords::AnimationClip, &ObjectFactoryOf<AnimationClip>, sizeof(AnimationClip));
    RegisterAnimationClass();
}
