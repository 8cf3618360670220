#pragma once
// One binding layout for all the clips a controller plays: every distinct
// generic binding of the clips, classified into transform positions,
// rotations and scales, floats and discrete (object-reference) values, each
// with a slot of one value array; and per clip the curve of each slot
// (-1 where the clip lacks the binding). Transform bindings whose value is
// the same constant in every clip are kept apart from the animated ones with
// their value. Also the search for the transform of a hierarchy under which
// an avatar's skeleton is best found.
#include <cstdint>
#include "Runtime/Animation/Motus/Memory/Allocator.h"
#include "Runtime/Objects/Animation/AnimationSeam.h"
#include "Runtime/Objects/BaseClasses/PPtr.h"

class AnimationClip;
class Transform;

namespace motus
{
struct ClipSet;
struct Skeleton;
}

// The order of a set entry's seven curve maps (ClipSetEntry::m_Arrays).
enum AnimationSetMap
{
    kSetPositionMap = 0,
    kSetQuaternionMap,
    kSetEulerMap,
    kSetEulerOrderMap,
    kSetScaleMap,
    kSetFloatMap,
    kSetDiscreteMap
};

struct TransformBindingKey
{
    uint32_t path;
    uint32_t attribute;
};

struct AnimationSetBindings
{
    uint32_t floatBindingCount = 0;
    GenericBinding* floatBindings = nullptr;
    uint32_t discreteBindingCount = 0;
    GenericBinding* discreteBindings = nullptr;
    // The leading transform bindings animated in at least one clip.
    int32_t animatedTransformCount = 0;
    uint32_t transformBindingCount = 0;
    TransformBindingKey* transformBindings = nullptr;
    // The values of the constant transform bindings in their order (3 or 4
    // words each).
    uint32_t constantValueCount = 0;
    uint32_t* constantValues = nullptr;
    // Per clip its curve count to evaluate (m_Word) and curve maps; the
    // value layout, and in m_FirstWord the float slot of "GravityWeight".
    motus::ClipSet* clipSet = nullptr;

    // Null clips and clips without muscle clip data take no part. Null when
    // the allocator fails.
    static AnimationSetBindings* Create(AnimationClip* const* clips, uint32_t clipCount, motus::memory::Allocator& allocator);
    static AnimationSetBindings* Create(const PPtr<AnimationClip>* clips, uint32_t clipCount, motus::memory::Allocator& allocator);
    // Null is ignored.
    static void Destroy(AnimationSetBindings* bindings, motus::memory::Allocator& allocator);
};

// The transform of root's hierarchy (pre-order, root first) under which the
// skeleton's nodes are found by path hash the most often; the first of
// equal ones; null when none matches.
Transform* FindSkeletonRoot(const motus::Skeleton& skeleton, Transform& root);
// The same by the count of direct children whose name hash is listed.
Transform* FindSkeletonRoot(const uint32_t* nameHashes, uint32_t count, Transform& root);

// A pair of an override controller: the override clip when it names a live
// clip, else the base clip.
struct AnimationClipOverride
{
    PPtr<AnimationClip> originalClip;
    PPtr<AnimationClip> overrideClip;

    AnimationClip* GetEffectiveClip() const;
    const PPtr<AnimationClip>& GetOverrideClip() const { return overrideClip; }
};
