#pragma once
// AnimationClip (class ID 74): the legacy curves (rotation, Euler, position,
// scale, float and object-reference curves with their paths), the events,
// the compiled muscle clip constant with its bindings, and the clip's
// timing. The muscle clip lives in the clip's chained allocator and is freed
// with it.
#include <cstdint>
#include <utility>
#include <vector>
#include "Runtime/Animation/Clips/AnimationClipBindingConstant.h"
#include "Runtime/Animation/Clips/AnimationEvent.h"
#include "Runtime/Animation/Clips/ClipCurves.h"
#include "Runtime/Animation/Clips/Motion.h"
#include "Runtime/Animation/Clips/Muscle/ClipMuscleConstant.h"
#include "Runtime/Animation/Motus/Memory/ChainedAllocator.h"
#include "Runtime/Core/Containers/IntrusiveList.h"
#include "Runtime/Core/Containers/STLAllocator.h"
#include "Runtime/Core/Geometry/AABB.h"

class AnimationState;
class AnimationClip;
struct ClipEventWindow;
namespace Tarvo { class Component; }

// The legacy states that play a clip.
typedef IntrusiveList<IntrusiveListOwnedNode<AnimationState> > AnimationClipStateList;
// The legacy animation's state hook: with a clip each state takes the clip's
// range and event flag, without one the states lose their clip.
typedef void (*NotifyStatesFunction)(AnimationClip* clip, AnimationClipStateList& states);

class AnimationClip : public Motion
{
public:
    template<class T>
    using CurveVector = std::vector<T, stl_allocator<T, kMemAnimation> >;
    typedef CurveVector<QuaternionCurve> QuaternionCurves;
    typedef CurveVector<Vector3Curve> Vector3Curves;
    typedef CurveVector<FloatCurve> FloatCurves;
    typedef CurveVector<PPtrCurve> PPtrCurves;
    typedef CurveVector<AnimationEvent> Events;

    AnimationClip(MemoryLabel label, ObjectCreationMode mode);
    ~AnimationClip() override;

    const TypeRecord* GetTypeRecord() const override;
    static const TypeRecord* GetStaticTypeRecord();

    // The states lose their clip, then the users hear "OnDidDeleteMotion".
    void CleanupBeforeDestroy() override;
    // Users hear "OnDidModifyMotion", the range is computed anew, the states
    // take it.
    void AwakeAfterLoad(AwakeFromLoadMode mode) override;
    // "OnDidModifyMotion" only when the name changes.
    void SetName(const char* name) override;

    // Root "AnimationClip" version 6 after m_Name. The rotation curves are
    // stored compressed when m_Compressed is set (not at all under
    // kTransferSkipCompressedRotationCurves); a muscle clip whose dense
    // samples do not match its counts is dropped with an error.
    DECLARE_OBJECT_SERIALIZE()

    float GetLength() const override;
    float GetAverageAngularSpeed() const override;
    Vector3f GetAverageSpeed() const override;
    // A float curve on the Animator, or a muscle clip binding on it, that
    // drives a muscle above 13.
    bool IsHumanMotion() const override;
    bool IsLooping() const override;
    bool IsLegacy() const override { return m_Legacy; }
    // One element: the clip's instance ID.
    virtual dynamic_array<int32_t> GetClipInstanceIDs() const;

    // (start, stop) over the muscle clip (unless legacy), every curve's keys
    // (an object-reference curve holds its last key for one sample), and the
    // finite event times; (0, 1) without any. Cached until the next load.
    std::pair<float, float> GetRange();

    // The window's clip's events its time step crossed, each to the target's
    // GameObject with the window's animator records; wrapped loops of a
    // looping clip fire again.
    static void FireAnimationEvents(const ClipEventWindow& window, Tarvo::Component& target);

    bool HasMuscleClip() const { return m_MuscleClip != nullptr && m_MuscleClipSize != 0; }
    const motus::ClipMuscleConstant* GetMuscleClip() const { return HasMuscleClip() ? m_MuscleClip : nullptr; }
    // Frees the muscle clip and makes a default one (with its Clip and
    // binding) in the clip's allocator, for a builder to fill from
    // GetMuscleClipAllocator; the size is what the writer stores. Null when
    // the allocator cannot serve it.
    motus::ClipMuscleConstant* CreateMuscleClip(uint32_t muscleClipSize);
    motus::memory::ChainedAllocator& GetMuscleClipAllocator() { return m_MuscleClipAllocator; }

    // The legacy animation installs the hook at registration and removes it
    // (null) at shutdown.
    static void SetNotifyStatesFunction(NotifyStatesFunction function);
    AnimationClipStateList& GetStateList() { return m_StateList; }

    float m_SampleRate;
    bool m_Compressed;
    bool m_UseHighQualityCurve;
    int32_t m_WrapMode;
    QuaternionCurves m_RotationCurves;
    Vector3Curves m_EulerCurves;
    Vector3Curves m_PositionCurves;
    Vector3Curves m_ScaleCurves;
    FloatCurves m_FloatCurves;
    PPtrCurves m_PPtrCurves;
    // In ascending time.
    Events m_Events;
    bool m_Legacy;
    uint32_t m_MuscleClipSize;
    AnimationClipBindingConstant m_ClipBindingConstant;
    AABB m_Bounds;

private:
    template<class TransferFunction>
    void TransferRotationCurves(TransferFunction& transfer);
    // Older clips named the root motion "MotionT" and "MotionQ".
    void RenameOldRootMotionAttributes();
    void NotifyStates(AnimationClip* clip);
    void InvalidateRange();

    motus::memory::ChainedAllocator m_MuscleClipAllocator;
    AnimationClipStateList m_StateList;
    motus::ClipMuscleConstant* m_MuscleClip;
    float m_CachedRangeStart;
    float m_CachedRangeStop;
};

// 4 for rotation (attribute 2); 3 for position, scale and Euler (1, 3, 4);
// 1 for any other.
int32_t TransformBindingValueCount(uint32_t attribute);

// The clip classes and the legacy Animation component, from the animation
// module's registration.
void RegisterAnimationClipClasses();
