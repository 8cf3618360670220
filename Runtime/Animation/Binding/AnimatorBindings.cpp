/*
 * Binds an animation set to an animator's targets and moves values between them and a value array.
 * Either creation path first checks the set against its layout, decides how many trailing constant
 * transform bindings to drop, allocates the record, assigns value slots, binds the property curves
 * and fills the default values. One path binds transforms directly, the other maps transform
 * curves to avatar nodes. Slots are not stored per transform binding: the readers and writers
 * recount them in binding order, so the loops must agree on that order. Bound objects carry a
 * destroy handler pointing at the record until it is destroyed.
 */
#include "Runtime/Animation/Binding/AnimatorBindings.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include "Runtime/Animation/Binding/AnimationSetBindings.h"
#include "Runtime/Animation/Binding/AnimatorHierarchy.h"
#include "Runtime/Animation/Binding/ExposedTransforms.h"
#include "Runtime/Animation/Motus/Math/CoreMathConversions.h"
#include "Runtime/Animation/Binding/GenericAnimationBindingCache.h"
#include "Runtime/Animation/Motus/Avatar/AvatarRecords.h"
#include "Runtime/Animation/Motus/Memory/RecordAllocation.h"
#include "Runtime/Animation/Motus/ValueArray/ValueArray.h"
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Math/Quaternion.h"
#include "Runtime/Objects/Transform/Transform.h"
#include "Runtime/Objects/Transform/TransformHierarchy.h"

// Named, so the helpers cannot meet same-named ones of other files in a
// jumbo batch.
namespace AnimatorBindingParts
{
using motus::float4;
using motus::ToFloat4;
using motus::ToVector3;

// The after-load mode of a property an animation wrote.
const AwakeFromLoadMode kAnimationWroteProperty = AwakeFromLoadMode(16);
// One float step below 180 / pi, so stored degrees compare as they were made.
const float kDegreesPerRadian = 57.2957763671875f;
// An absolute bound per component, whatever the size of the value. From 128 up, neighbouring
// floats are at least 1.5e-5 apart, so there a single float step already counts as a difference.
const float kConstantTolerance = 1e-5f;

// Which value array a transform binding kind writes; rotations as Euler
// angles and as quaternions share one.
enum TransformSlotKind
{
    // These values index the small pointer tables in AssignTransformSlots, whose entries must stay
    // in the order position, rotation, scale. The last enumerator is the table size and not a
    // kind.
    kPositionSlots = 0,
    kRotationSlots,
    kScaleSlots,
    kTransformSlotKinds
};

// The result is an array index only when it is not negative; callers test the slot from
// SlotCounter, which passes the -1 on, before they index with it.
int32_t SlotKindOf(int32_t kind)
{
    switch (kind)
    {
        case kBindPosition:
            return kPositionSlots;
        case kBindRotation:
        case kBindEulerRotation:
            return kRotationSlots;
        case kBindScale:
            return kScaleSlots;
        default:
            return -1;
    }
}

uint32_t ComponentCount(int32_t kind)
{
    // This counts stored constant words, not value lanes: an Euler binding stores three floats
    // although its value slot holds a quaternion. Position, rotation, Euler in a row take words
    // 0-2, 3-6 and 7-9.
    return kind == kBindRotation ? 4 : 3;
}

// The running slot of each binding of the walk, per kind.
struct SlotCounter
{
    // Counting starts at zero for each walk, so a walk has to begin at the first binding.
    // Position, Euler, position, rotation, scale receive slots 0, 0, 1, 1, 0.
    int32_t next[kTransformSlotKinds] = {};

    // -1 for a kind outside the four.
    int32_t Take(int32_t kind)
    {
        // Taking a slot advances the counter even if the caller then ignores the binding. Callers
        // therefore take first and test for a missing target afterwards; skipping the call would
        // shift every later slot of that kind.
        const int32_t slots = SlotKindOf(kind);
        return slots < 0 ? -1 : next[slots]++;
    }
};

void ForgetDestroyedTarget(void* userData, Object* object, int32_t eventType)
{
    // The handler hears other events of the object too; only destruction clears pointers.
    if (eventType != kObjectWillBeDestroyed)
        return;
    AnimatorBindings& bindings = *static_cast<AnimatorBindings*>(userData);
    // The entry stays in place with a null transform instead of being removed, because removing it
    // would renumber the slots of the bindings after it. One object can own several entries, so
    // the search goes on after a match.
    for (uint32_t i = 0; i < bindings.transformBindingCount; ++i)
        if (bindings.transformBindings[i].transform == object)
            bindings.transformBindings[i].transform = nullptr;
    auto forget = [object](BoundCurve* curves, uint32_t count) {
        // The whole curve record is reset, not just its target, and its index stays occupied since
        // curve i reads value i.
        for (uint32_t i = 0; i < count; ++i)
            if (curves[i].targetObject == object)
                curves[i] = BoundCurve{ nullptr };
    };
    forget(bindings.floatCurves, bindings.floatCurveCount);
    forget(bindings.pptrCurves, bindings.pptrCurveCount);
}

// Each distinct bound object gets the handler once.
void WatchTargets(AnimatorBindings& bindings, bool watch)
{
    // The target list is rebuilt from the bindings on adding and again on removing. Destroyed
    // objects have been cleared from the bindings by then, so removal does not touch them.
    // Replacing a target pointer in between would leave the old object with a handler to this
    // record.
    dynamic_array<Object*> targets(kMemTempAlloc);
    auto add = [&targets](Object* object) {
        if (object != nullptr && std::find(targets.begin(), targets.end(), object) == targets.end())
            targets.push_back(object);
    };
    for (uint32_t i = 0; i < bindings.transformBindingCount; ++i)
        add(bindings.transformBindings[i].transform);
    for (uint32_t i = 0; i < bindings.floatCurveCount; ++i)
        add(bindings.floatCurves[i].targetObject);
    for (uint32_t i = 0; i < bindings.pptrCurveCount; ++i)
        add(bindings.pptrCurves[i].targetObject);
    for (Object* object : targets)
    {
        if (watch)
            object->AddEvent(&ForgetDestroyedTarget, &bindings);
        else
            object->RemoveEvent(&ForgetDestroyedTarget, &bindings);
    }
}

// With a count of 3 the fourth output keeps what the caller put there.
void CopyLanes(const float4& lanes, uint32_t count, float out[4])
{
    for (uint32_t c = 0; c < count; ++c)
        out[c] = lanes[c];
}

// A default pose entry's value of the binding; Euler angles in radians.
void PoseValue(const motus::xform& x, int32_t kind, float out[4])
{
    switch (kind)
    {
        case kBindPosition:
            CopyLanes(x.t, 3, out);
            break;
        case kBindScale:
            CopyLanes(x.s, 3, out);
            break;
        case kBindEulerRotation:
        {
            const Vector3f v = QuaternionToEuler(Quaternionf(x.q[0], x.q[1], x.q[2], x.q[3]), kRotationOrderZXY);
            out[0] = v.x;
            out[1] = v.y;
            out[2] = v.z;
            break;
        }
        default:
            // Quaternion lanes go out as x, y, z, w, the order in which the rotation constants are
            // compared.
            CopyLanes(x.q, 4, out);
            break;
    }
}

// The number of transform bindings to keep: the set's first constant one's
// index, raised past every constant one whose value (read by current, which
// answers false for a binding with nothing to compare) differs by more than
// the tolerance in a component.
template<class Current>
int32_t KeptTransformBindings(const AnimationSetBindings& set, Current&& current)
{
    // Animated bindings come first in the set and are kept unconditionally, so the scan starts at
    // the first constant one.
    int32_t kept = set.animatedTransformCount;
    uint32_t word = 0;
    for (uint32_t i = uint32_t(set.animatedTransformCount); i < set.transformBindingCount; ++i)
    {
        const int32_t kind = int32_t(set.transformBindings[i].attribute);
        const uint32_t components = ComponentCount(kind);
        // If the constants run out before the bindings do, nothing can be compared reliably any
        // more, so every binding is kept.
        if (word + components > set.constantValueCount)
            return int32_t(set.transformBindingCount);
        const uint32_t* stored = set.constantValues + word;
        // The cursor moves on before the binding may be skipped, since an unbound binding still
        // owns its words in the constant stream.
        word += components;
        float value[4] = {};
        if (!current(i, kind, value))
            continue;
        for (uint32_t c = 0; c < components; ++c)
        {
            float constant;
            std::memcpy(&constant, stored + c, sizeof(float));
            // Only a tail can be dropped, so one difference also keeps the equal bindings before
            // it. With 5 animated of 8 bindings and a difference only at index 6, the result is 7:
            // index 5 stays and index 7 goes. Quaternions are compared by component, so q and -q
            // count as different and the binding stays.
            if (std::fabs(constant - value[c]) > kConstantTolerance)
                kept = int32_t(i) + 1;
        }
    }
    return kept;
}

// The transform's current value of the binding, in the units the set stores
// constants in (degrees for Euler angles).
void CurrentTransformValue(const Transform& transform, int32_t kind, float out[4])
{
    Vector3f v;
    switch (kind)
    {
        case kBindPosition:
            v = transform.GetLocalPosition();
            break;
        case kBindScale:
            v = transform.GetLocalScale();
            break;
        case kBindEulerRotation:
            // The angles depend on the rotation order, so this has to match the one used for the
            // pose values.
            v = QuaternionToEuler(transform.GetLocalRotation(), kRotationOrderZXY);
            v = Vector3f(v.x * kDegreesPerRadian, v.y * kDegreesPerRadian, v.z * kDegreesPerRadian);
            break;
        default:
        {
            const Quaternionf q = transform.GetLocalRotation();
            out[0] = q.x;
            out[1] = q.y;
            out[2] = q.z;
            out[3] = q.w;
            // The quaternion has filled all four outputs; leaving here keeps the shared vector
            // copy below from overwriting them.
            return;
        }
    }
    out[0] = v.x;
    out[1] = v.y;
    out[2] = v.z;
}

// Fills the slots by the same recount that WriteTransformBindings uses, so a default lands where
// the evaluated value will later be read.
void ReadDefaultTransformValues(const AnimatorBindings& bindings, motus::ValueArray& values)
{
    SlotCounter counter;
    for (uint32_t i = 0; i < bindings.transformBindingCount; ++i)
    {
        const AnimatorTransformBinding& binding = bindings.transformBindings[i];
        const int32_t slot = counter.Take(binding.kind);
        // A binding without a transform has used up its slot but leaves the value there as the
        // array was created.
        if (binding.transform == nullptr || slot < 0)
            continue;
        switch (SlotKindOf(binding.kind))
        {
            case kPositionSlots:
                if (uint32_t(slot) < values.m_PositionCount)
                    values.m_PositionValues.Get()[slot] = ToFloat4(binding.transform->GetLocalPosition());
                break;
            case kScaleSlots:
                if (uint32_t(slot) < values.m_ScaleCount)
                    values.m_ScaleValues.Get()[slot] = ToFloat4(binding.transform->GetLocalScale());
                break;
            default:
                // Rotation and Euler bindings both end up here: the value array holds quaternions
                // for either, whatever form the curve had.
                if (uint32_t(slot) < values.m_QuaternionCount)
                {
                    const Quaternionf q = binding.transform->GetLocalRotation();
                    values.m_QuaternionValues.Get()[slot] = float4{ q.x, q.y, q.z, q.w };
                }
                break;
        }
    }
}

// Curve i and value i belong together, with no slot counting. An entry whose bind type is 0 is
// unbound and leaves its value as created.
void ReadDefaultCurveValues(const AnimatorBindings& bindings, motus::ValueArray& values)
{
    for (uint32_t i = 0; i < bindings.floatCurveCount && i < values.m_FloatCount; ++i)
        if (bindings.floatCurves[i].bindType != 0)
            values.m_FloatValues.Get()[i] = GetBoundCurveFloatValue(bindings.floatCurves[i]);
    for (uint32_t i = 0; i < bindings.pptrCurveCount && i < values.m_IntCount; ++i)
        if (bindings.pptrCurves[i].bindType != 0)
            values.m_IntValues.Get()[i] = GetBoundCurvePPtrValue(bindings.pptrCurves[i]);
}

// The record owns its layout copy, its default values and its node table, and all go back to the
// allocator that made them, so the caller must pass the same one.
void DestroyValueBinding(ControllerValueBinding* binding, motus::memory::Allocator& allocator)
{
    if (binding == nullptr)
        return;
    motus::DestroyValueArray(binding->defaultValues, allocator);
    motus::DestroyValueArrayConstant(binding->valueConstant, allocator);
    if (binding->nodeSlots != nullptr)
        allocator.Deallocate(binding->nodeSlots);
    motus::memory::DeleteRecord(binding, allocator);
}

// The set's layout up to the last kept transform binding: its float and
// discrete entries come first, then the transform entries in binding order.
ControllerValueBinding* CreateValueBinding(const AnimationSetBindings& set, uint32_t keptTransforms, uint32_t nodeCount,
    motus::memory::Allocator& allocator)
{
    ControllerValueBinding* binding = motus::memory::NewRecord<ControllerValueBinding>(allocator, alignof(ControllerValueBinding));
    const motus::ValueArrayConstant* layout = set.clipSet != nullptr ? set.clipSet->m_ValueConstant : nullptr;
    // A set without a layout gets a record with null members and zero nodes; the consistency check
    // admits such a set only when it has no bindings at all.
    if (binding == nullptr || layout == nullptr)
        return binding;
    // Cutting the count removes entries from the end, which works because transform entries come
    // last. A layout of 20 entries with 12 transform bindings, 9 of them kept, becomes 17. The
    // earlier consistency check keeps the subtraction from going below zero.
    const uint32_t count = layout->m_Count - set.transformBindingCount + keptTransforms;
    binding->valueConstant = motus::CopyValueArrayConstant(*layout, count, allocator);
    binding->defaultValues = motus::CreateValueArray(binding->valueConstant, allocator);
    binding->nodeCount = nodeCount;
    binding->nodeSlots = motus::memory::NewArray<motus::SkeletonValueBinding>(allocator, nodeCount);
    if (binding->valueConstant == nullptr || binding->defaultValues == nullptr || (nodeCount != 0 && binding->nodeSlots == nullptr))
    {
        DestroyValueBinding(binding, allocator);
        return nullptr;
    }
    return binding;
}

// The avatar's human drives the transform of node.
bool HumanDrivesNode(const motus::AvatarConstant& avatar, int32_t node)
{
    // The map may cover fewer nodes than the skeleton has; a node beyond its end counts as not
    // driven by the human.
    if (!motus::AvatarHasHuman(avatar) || node < 0 || uint32_t(node) >= avatar.m_AvatarToHumanCount)
        return false;
    return avatar.m_AvatarToHuman.Get()[node] >= 0;
}

// Both hierarchy walks share the set's counts; with a layout whose transform
// entries do not fit the set, the binding would write past its values.
bool SetFitsItsLayout(const AnimationSetBindings& set)
{
    const motus::ValueArrayConstant* layout = set.clipSet != nullptr ? set.clipSet->m_ValueConstant : nullptr;
    if (layout == nullptr)
        return set.transformBindingCount == 0 && set.floatBindingCount == 0 && set.discreteBindingCount == 0;
    // The layout may hold more entries than the set has bindings, but not fewer: 4 transform, 3
    // float and 2 discrete bindings need at least 9. The animated count must lie within the
    // transform bindings because it is the start of the constant scan.
    return layout->m_Count >= set.transformBindingCount + set.floatBindingCount + set.discreteBindingCount &&
        set.animatedTransformCount >= 0 && uint32_t(set.animatedTransformCount) <= set.transformBindingCount;
}

// Both creation functions call this before they allocate anything, so a null result from them can
// also mean a mismatched set, and that case logs an error here.
bool SetIsConsistent(const AnimationSetBindings& set)
{
    if (SetFitsItsLayout(set))
        return true;
    ErrorString("The animation set's layout does not match its bindings; the animator binds nothing");
    return false;
}

// The record with its arrays and value binding; null (and nothing left
// allocated) when the allocator fails.
AnimatorBindings* AllocateBindings(const AnimationSetBindings& set, uint32_t transformCount, uint32_t kept, const motus::AvatarConstant& avatar,
    uint32_t exposedCount, motus::memory::Allocator& allocator)
{
    AnimatorBindings* bindings = motus::memory::NewRecord<AnimatorBindings>(allocator, 64);
    if (bindings == nullptr)
        return nullptr;
    bindings->transformBindingCount = transformCount;
    bindings->transformBindings = motus::memory::NewArray<AnimatorTransformBinding>(allocator, transformCount);
    bindings->floatCurveCount = set.floatBindingCount;
    bindings->floatCurves = motus::memory::NewArray<BoundCurve>(allocator, set.floatBindingCount);
    bindings->pptrCurveCount = set.discreteBindingCount;
    bindings->pptrCurves = motus::memory::NewArray<BoundCurve>(allocator, set.discreteBindingCount);
    bindings->exposedCount = exposedCount;
    bindings->exposedScaleFlags = motus::memory::NewArray<uint8_t>(allocator, exposedCount);
    const motus::Skeleton* skeleton = avatar.m_AvatarSkeleton.Get();
    // The layout is sized by the kept count and not by the transform count: the path without a
    // hierarchy passes zero transforms but still needs value entries for its kept curves.
    bindings->valueBinding = CreateValueBinding(set, kept, skeleton != nullptr ? skeleton->m_NodeCount : 0, allocator);
    if ((transformCount != 0 && bindings->transformBindings == nullptr) || (set.floatBindingCount != 0 && bindings->floatCurves == nullptr) ||
        (set.discreteBindingCount != 0 && bindings->pptrCurves == nullptr) || (exposedCount != 0 && bindings->exposedScaleFlags == nullptr) ||
        bindings->valueBinding == nullptr)
    {
        DestroyAnimatorBindings(bindings, allocator);
        return nullptr;
    }
    return bindings;
}

// Walks the kept bindings with one running slot per kind: each bound one
// adds to the change mask, records its slot as the root's when isRoot says
// so, and in its node's entry of the node table.
template<class IsRoot, class IsBound>
void AssignTransformSlots(AnimatorBindings& bindings, const AnimationSetBindings& set, uint32_t kept, const int32_t* nodes, IsRoot&& isRoot,
    IsBound&& isBound)
{
    // Dropped bindings are all at the end, so the slots counted here equal those of a walk over
    // the full set.
    SlotCounter counter;
    for (uint32_t i = 0; i < kept; ++i)
    {
        const int32_t kind = int32_t(set.transformBindings[i].attribute);
        const int32_t slot = counter.Take(kind);
        if (!isBound(i) || slot < 0)
            continue;
        // Every kind sets the position and rotation bits, and scale adds its own. The bits
        // accumulate over the walk: a position gives 3, a later scale raises the mask to 11, and
        // it never shrinks.
        bindings.changeMask |= kind == kBindScale ? int32_t(kPositionChanged | kRotationChanged | kScaleChanged)
                                                  : int32_t(kPositionChanged | kRotationChanged);
        if (isRoot(i))
        {
            // If several bindings of one kind drive the root, the last one wins.
            int32_t* rootIndex[kTransformSlotKinds] = { &bindings.rootPositionIndex, &bindings.rootRotationIndex, &bindings.rootScaleIndex };
            *rootIndex[SlotKindOf(kind)] = slot;
        }
        const int32_t node = nodes[i];
        if (node >= 0 && uint32_t(node) < bindings.valueBinding->nodeCount)
        {
            // Rotation and Euler curves on one node share the quaternion field, so the later
            // binding's slot replaces the earlier one's.
            motus::SkeletonValueBinding& slots = bindings.valueBinding->nodeSlots[node];
            int32_t* slotOfKind[kTransformSlotKinds] = { &slots.m_Position, &slots.m_Quaternion, &slots.m_Scale };
            *slotOfKind[SlotKindOf(kind)] = slot;
        }
    }
}

// Each float and object-reference curve binds on the transform targetOf
// gives for its path (none leaves it unbound); then every target is
// watched.
template<class TargetOf>
void BindPropertyCurves(AnimatorBindings& bindings, const AnimationSetBindings& set, TargetOf&& targetOf)
{
    // Without a binding cache the curves stay unbound, yet the transforms bound earlier are still
    // watched below.
    if (GenericAnimationBindingCache* cache = GetGenericAnimationBindingCache())
    {
        for (uint32_t i = 0; i < set.floatBindingCount; ++i)
            if (Transform* target = targetOf(set.floatBindings[i].path))
                cache->BindCurve(set.floatBindings[i], *target, bindings.floatCurves[i]);
        for (uint32_t i = 0; i < set.discreteBindingCount; ++i)
            if (Transform* target = targetOf(set.discreteBindings[i].path))
                cache->BindPPtrCurve(set.discreteBindings[i], *target, bindings.pptrCurves[i]);
    }
    // Watching comes last because it collects its targets from the filled bindings; one bound
    // afterwards would get no destroy handler. The handler keeps the address of the record, so the
    // record must not move.
    WatchTargets(bindings, true);
}

// A node below one with a scale curve is scaled with it, unless the human
// drives the node (the human pose carries no scale).
void MarkExposedScales(AnimatorBindings& bindings, const AnimationSetBindings& set, uint32_t kept, const int32_t* nodes,
    const motus::AvatarConstant& avatar, const ExposedTransforms& exposed)
{
    const motus::Skeleton* skeleton = avatar.m_AvatarSkeleton.Get();
    const uint32_t nodeCount = skeleton != nullptr ? skeleton->m_NodeCount : 0;
    // One flag per skeleton node, seeded from the kept scale curves and then spread from parents
    // to children.
    dynamic_array<uint8_t> scaled(kMemTempAlloc);
    scaled.resize_initialized(nodeCount, 0);
    for (uint32_t i = 0; i < kept; ++i)
        if (int32_t(set.transformBindings[i].attribute) == kBindScale && nodes[i] >= 0 && uint32_t(nodes[i]) < nodeCount)
            scaled[nodes[i]] = 1;
    // A single pass is enough because a parent counts only when its index is below the node's, so
    // its flag is already final.
    for (uint32_t node = 1; node < nodeCount; ++node)
    {
        const int32_t parent = skeleton->m_Nodes.Get()[node].m_ParentIndex;
        // A node the human drives also stops the inheritance. In a chain 0-1-2-3 with a scale
        // curve on 1 and the human driving 2, only 1 is marked; node 3 would need a scale curve of
        // its own.
        if (HumanDrivesNode(avatar, int32_t(node)))
            scaled[node] = 0;
        else if (parent >= 0 && uint32_t(parent) < node && scaled[parent] != 0)
            scaled[node] = 1;
    }
    for (uint32_t i = 0; i < exposed.count && i < bindings.exposedCount; ++i)
    {
        // An exposed transform without a valid avatar node gets 0.
        const int32_t node = exposed.entries[i].avatarIndex;
        bindings.exposedScaleFlags[i] = node >= 0 && uint32_t(node) < nodeCount ? scaled[node] : 0;
    }
}

template<class Write>
void WriteCurvesNotifying(const BoundCurve* curves, uint32_t count, Write&& write)
{
    // The target that has been written but not yet notified. Holding it back lets neighbouring
    // curves of one object share a single notification.
    Object* pending = nullptr;
    for (uint32_t i = 0; i < count; ++i)
    {
        const BoundCurve& curve = curves[i];
        // A write that answers false neither triggers a notification nor replaces the pending
        // target.
        if (curve.bindType == 0 || curve.targetObject == nullptr || !write(curve, i))
            continue;
        // The previous target is notified once a write to another one has succeeded. Only
        // neighbours are merged: successful writes to A, A, B, A notify A, B and A again, so the
        // curve order decides the number of calls.
        if (pending != nullptr && pending != curve.targetObject)
            pending->AwakeAfterLoad(kAnimationWroteProperty);
        pending = curve.targetObject;
    }
    // The last target has no successor to trigger its notification.
    if (pending != nullptr)
        pending->AwakeAfterLoad(kAnimationWroteProperty);
}
}

int32_t FindLastAnimatedBinding(const AnimationSetBindings& set, const AnimatorTransformBinding* transforms)
{
    using namespace AnimatorBindingParts;
    // A binding without a transform has nothing to compare, so it cannot raise the count and is
    // dropped if it lies in the tail.
    return KeptTransformBindings(set, [transforms](uint32_t i, int32_t kind, float current[4]) {
        if (transforms[i].transform == nullptr)
            return false;
        CurrentTransformValue(*transforms[i].transform, kind, current);
        return true;
    });
}

int32_t FindLastAnimatedBinding(const AnimationSetBindings& set, const motus::AvatarConstant& avatar, const int32_t* nodes)
{
    using namespace AnimatorBindingParts;
    const motus::SkeletonPose* pose = avatar.m_AvatarSkeletonPose.Get();
    return KeptTransformBindings(set, [pose, nodes](uint32_t i, int32_t kind, float current[4]) {
        // A binding without a node in the pose cannot keep itself. That includes the nodes the
        // human drives, which the caller has set to -1.
        if (pose == nullptr || nodes[i] < 0 || uint32_t(nodes[i]) >= pose->m_Count)
            return false;
        PoseValue(pose->m_X.Get()[nodes[i]], kind, current);
        return true;
    });
}

AnimatorBindings* CreateAnimatorBindings(const AnimationSetBindings& set, Transform& root, const motus::AvatarConstant& avatar,
    bool allowConstantOptimization, motus::memory::Allocator& allocator)
{
    using namespace AnimatorBindingParts;
    if (!SetIsConsistent(set))
        return nullptr;
    dynamic_array<AnimatorHierarchyEntry> entries(kMemTempAlloc);
    // The walk's entries serve twice, for the transform bindings and for the property curves, so
    // paths resolve against the same hierarchy in both.
    WalkHierarchy(root, avatar, true, entries);

    // Every transform binding of the set, resolved, before the drop.
    dynamic_array<AnimatorTransformBinding> resolved(kMemTempAlloc);
    dynamic_array<int32_t> nodes(kMemTempAlloc);
    for (uint32_t i = 0; i < set.transformBindingCount; ++i)
    {
        const AnimatorHierarchyEntry* entry = FindHierarchyEntry(entries, set.transformBindings[i].path);
        // A transform the human drives is treated like one that was not found, which keeps the
        // curves from competing with the human pose.
        const bool bound = entry != nullptr && !HumanDrivesNode(avatar, entry->avatarIndex);
        resolved.push_back(AnimatorTransformBinding{ int32_t(set.transformBindings[i].attribute), bound ? entry->transform : nullptr });
        nodes.push_back(bound ? entry->avatarIndex : -1);
    }
    // The comparison reads the scene as it is now, so the result depends on the pose at the time
    // of binding.
    const uint32_t kept = allowConstantOptimization ? uint32_t(FindLastAnimatedBinding(set, resolved.data())) : set.transformBindingCount;
    AnimatorBindings* bindings = AllocateBindings(set, kept, kept, avatar, 0, allocator);
    if (bindings == nullptr)
        return nullptr;
    // With 5 animated bindings this is true when 5 are kept and false when 7 are. It stays false
    // when dropping was not allowed, even if the set has no constant bindings.
    bindings->allKept = allowConstantOptimization && kept == uint32_t(set.animatedTransformCount);
    // The kept transforms have to be in the record before the curves are bound, as that step also
    // registers the destroy handlers on them.
    for (uint32_t i = 0; i < kept; ++i)
        bindings->transformBindings[i] = resolved[i];
    AssignTransformSlots(*bindings, set, kept, nodes.data(), [&](uint32_t i) { return resolved[i].transform == &root; },
        [&](uint32_t i) { return resolved[i].transform != nullptr; });
    // Only the path matters here: unlike a transform curve, a property curve still binds on an
    // object whose transform the human drives.
    BindPropertyCurves(*bindings, set, [&entries](uint32_t path) {
        const AnimatorHierarchyEntry* entry = FindHierarchyEntry(entries, path);
        return entry != nullptr ? entry->transform : nullptr;
    });
    // The defaults are read while the scene still holds its own values; after a write they would
    // capture the animated ones.
    ReadDefaultTransformValues(*bindings, *bindings->valueBinding->defaultValues);
    ReadDefaultCurveValues(*bindings, *bindings->valueBinding->defaultValues);
    return bindings;
}

AnimatorBindings* CreateOptimizedAnimatorBindings(const AnimationSetBindings& set, Transform& root, const motus::AvatarConstant& avatar,
    const ExposedTransforms& exposed, bool allowConstantOptimization, motus::memory::Allocator& allocator)
{
    using namespace AnimatorBindingParts;
    if (!SetIsConsistent(set))
        return nullptr;
    const motus::Skeleton* skeleton = avatar.m_AvatarSkeleton.Get();
    // A node the human drives takes no curve: the human pose places it.
    dynamic_array<int32_t> nodes(kMemTempAlloc);
    for (uint32_t i = 0; i < set.transformBindingCount; ++i)
    {
        const int32_t node = skeleton != nullptr ? motus::FindSkeletonNode(*skeleton, set.transformBindings[i].path) : -1;
        nodes.push_back(HumanDrivesNode(avatar, node) ? -1 : node);
    }
    const uint32_t kept = allowConstantOptimization ? uint32_t(FindLastAnimatedBinding(set, avatar, nodes.data())) : set.transformBindingCount;
    // Zero transform bindings are allocated, so WriteTransformBindings has nothing to do for this
    // record. The values reach the avatar nodes through the node table.
    AnimatorBindings* bindings = AllocateBindings(set, 0, kept, avatar, exposed.count, allocator);
    if (bindings == nullptr)
        return nullptr;
    bindings->allKept = allowConstantOptimization && kept == uint32_t(set.animatedTransformCount);
    // There is no transform to compare with the root, so the root's bindings are those whose path
    // is 0, and they count only if that path also has a node.
    AssignTransformSlots(*bindings, set, kept, nodes.data(), [&set](uint32_t i) { return set.transformBindings[i].path == 0; },
        [&nodes](uint32_t i) { return nodes[i] >= 0; });
    MarkExposedScales(*bindings, set, kept, nodes.data(), avatar, exposed);

    // Property curves bind on the object that stands for their path's node.
    dynamic_array<AnimatorHierarchyEntry> entries(kMemTempAlloc);
    WalkHierarchy(root, avatar, false, entries);
    BindPropertyCurves(*bindings, set, [&](uint32_t path) -> Transform* {
        const int32_t node = skeleton != nullptr ? motus::FindSkeletonNode(*skeleton, path) : -1;
        // The path goes to a skeleton node first and then to the object with that node's index. A
        // node without an object leaves the curve unbound.
        for (const AnimatorHierarchyEntry& entry : entries)
            if (node >= 0 && entry.avatarIndex == node)
                return entry.transform;
        return nullptr;
    });
    const motus::SkeletonPose* pose = avatar.m_AvatarSkeletonPose.Get();
    ControllerValueBinding& value = *bindings->valueBinding;
    // Transform defaults come from the avatar's default pose, as no transform is bound to read
    // from. The smaller of the two counts keeps the reads within the pose and the node table.
    if (pose != nullptr)
        motus::ValuesFromSkeletonPose(std::min(value.nodeCount, pose->m_Count), *pose,
            motus::SkeletonValueBindings{ value.nodeSlots, value.nodeCount }, *value.defaultValues);
    // Property defaults still come from the bound objects, as in the path with a hierarchy.
    ReadDefaultCurveValues(*bindings, *value.defaultValues);
    return bindings;
}

void DestroyAnimatorBindings(AnimatorBindings* bindings, motus::memory::Allocator& allocator)
{
    using namespace AnimatorBindingParts;
    if (bindings == nullptr)
        return;
    // The handlers go first, because finding their objects needs the arrays freed below, and a
    // handler left behind would point at a freed record.
    WatchTargets(*bindings, false);
    DestroyValueBinding(bindings->valueBinding, allocator);
    for (void* array : { static_cast<void*>(bindings->transformBindings), static_cast<void*>(bindings->floatCurves),
             static_cast<void*>(bindings->pptrCurves), static_cast<void*>(bindings->exposedScaleFlags) })
        if (array != nullptr)
            allocator.Deallocate(array);
    motus::memory::DeleteRecord(bindings, allocator);
}

// Listeners hear nothing of these writes. WriteRootTransform sends the one change message, with a
// mask covering every bound kind, so it belongs after this call.
void WriteTransformBindings(const AnimatorBindings& bindings, const motus::ValueArray& values, const Transform* skip)
{
    using namespace AnimatorBindingParts;
    SlotCounter counter;
    for (uint32_t i = 0; i < bindings.transformBindingCount; ++i)
    {
        const AnimatorTransformBinding& binding = bindings.transformBindings[i];
        // The slot is taken before the skip test, so leaving out one transform does not shift the
        // values of the others.
        const int32_t slot = counter.Take(binding.kind);
        Transform* transform = binding.transform;
        if (transform == nullptr || transform == skip || slot < 0)
            continue;
        switch (SlotKindOf(binding.kind))
        {
            case kPositionSlots:
                if (uint32_t(slot) < values.m_PositionCount)
                    transform->SetLocalPositionWithoutNotification(ToVector3(values.m_PositionValues.Get()[slot]));
                break;
            case kScaleSlots:
                if (uint32_t(slot) < values.m_ScaleCount)
                    transform->SetLocalScaleWithoutNotification(ToVector3(values.m_ScaleValues.Get()[slot]));
                break;
            default:
                if (uint32_t(slot) < values.m_QuaternionCount)
                {
                    const float4& q = values.m_QuaternionValues.Get()[slot];
                    transform->SetLocalRotationWithoutNotification(Quaternionf(q[0], q[1], q[2], q[3]));
                }
                break;
        }
    }
}

void WriteRootTransform(const AnimatorBindings& bindings, const motus::ValueArray& values, Transform& root, bool skipPositionRotation,
    bool markAnimated)
{
    using namespace AnimatorBindingParts;
    // Only position and rotation can be held back; the scale below is written in either case.
    if (!skipPositionRotation)
    {
        if (bindings.rootPositionIndex >= 0 && uint32_t(bindings.rootPositionIndex) < values.m_PositionCount)
            root.SetLocalPositionWithoutNotification(ToVector3(values.m_PositionValues.Get()[bindings.rootPositionIndex]));
        if (bindings.rootRotationIndex >= 0 && uint32_t(bindings.rootRotationIndex) < values.m_QuaternionCount)
        {
            const float4& q = values.m_QuaternionValues.Get()[bindings.rootRotationIndex];
            root.SetLocalRotationWithoutNotification(Quaternionf(q[0], q[1], q[2], q[3]));
        }
    }
    if (bindings.rootScaleIndex >= 0 && uint32_t(bindings.rootScaleIndex) < values.m_ScaleCount)
        root.SetLocalScaleWithoutNotification(ToVector3(values.m_ScaleValues.Get()[bindings.rootScaleIndex]));
    // The message goes out even when no root value was written, since the mask describes all bound
    // transform bindings and not just the root's.
    root.SendTransformChanged(uint32_t(bindings.changeMask) | (markAnimated ? uint32_t(kChangedByAnimation) : 0u));
}

void WriteFloatCurves(const AnimatorBindings& bindings, const motus::ValueArray& values)
{
    using namespace AnimatorBindingParts;
    const float* floats = values.m_FloatValues.Get();
    // The smaller count keeps the index valid in both arrays. The index passed to the writer is
    // the curve's own, so skipped curves do not shift the values.
    WriteCurvesNotifying(bindings.floatCurves, std::min(bindings.floatCurveCount, values.m_FloatCount),
        [floats](const BoundCurve& curve, uint32_t i) { return SetBoundCurveFloatValue(curve, floats[i]); });
}

void WritePPtrCurves(const AnimatorBindings& bindings, const motus::ValueArray& values)
{
    using namespace AnimatorBindingParts;
    const int32_t* ids = values.m_IntValues.Get();
    // Object references travel as integers in the value array, one per curve, and are set through
    // the same notifying loop as the floats.
    WriteCurvesNotifying(bindings.pptrCurves, std::min(bindings.pptrCurveCount, values.m_IntCount),
        [ids](const BoundCurve& curve, uint32_t i) { return SetBoundCurvePPtrValue(curve, ids[i]); });
}

// The indices are set only for kept, bound bindings. A constant root curve dropped because it
// equalled the scene or the default pose therefore does not count.
bool HasRootBindings(const AnimatorBindings& bindings, bool scaleOnly)
{
    if (scaleOnly)
        return bindings.rootScaleIndex >= 0;
    return bindings.rootPositionIndex >= 0 || bindings.rootRotationIndex >= 0 || bindings.rootScaleIndex >= 0;
}
