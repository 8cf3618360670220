/*
 * Builds and frees what an animator's graph evaluates against. Creation runs in dependent steps:
 * pick or build the animation set, bind it to the hierarchy or to the avatar's nodes, make a curve
 * table per clip, fill the settings from all of these, and allocate two pose buffers from the
 * settings. The settings mostly hold plain pointers into the other parts, so the parts must stay
 * in place as long as the settings are used. A failing step goes through the same teardown that
 * normal release uses, which leaves an empty binding.
 */
#include "Runtime/Animation/Animator/AnimatorClipBinding.h"

#include "Runtime/Animation/Binding/AnimationSetBindings.h"
#include "Runtime/Animation/Clips/AnimationClip.h"
#include "Runtime/Animation/Motus/Avatar/AvatarRecords.h"
#include "Runtime/Animation/Playables/PoseBuffer.h"

// The table borrows the entry's arrays and the clip's object list without copying, so it is valid
// only while both stay allocated and unmoved.
motus::ClipBindingTable ClipBindingTableOf(const motus::ClipSetEntry& entry)
{
    motus::ClipBindingTable table;
    table.m_PositionCurves = static_cast<const int16_t*>(entry.m_Arrays[kSetPositionMap]);
    table.m_QuaternionCurves = static_cast<const int16_t*>(entry.m_Arrays[kSetQuaternionMap]);
    table.m_EulerCurves = static_cast<const int16_t*>(entry.m_Arrays[kSetEulerMap]);
    table.m_RotationOrders = static_cast<const int16_t*>(entry.m_Arrays[kSetEulerOrderMap]);
    table.m_ScaleCurves = static_cast<const int16_t*>(entry.m_Arrays[kSetScaleMap]);
    table.m_FloatCurves = static_cast<const int16_t*>(entry.m_Arrays[kSetFloatMap]);
    table.m_IntCurves = static_cast<const int16_t*>(entry.m_Arrays[kSetDiscreteMap]);
    // An entry without a clip has no object list, and its table keeps the default row fields.
    if (entry.m_Clip != nullptr)
    {
        const dynamic_array<PPtr<Object> >& objects = entry.m_Clip->m_ClipBindingConstant.pptrCurveMapping;
        table.m_IntTable = reinterpret_cast<const uint8_t*>(objects.data());
        table.m_IntTableRowCount = uint32_t(objects.size());
    }
    return table;
}

bool CreateAnimatorClipBinding(AnimatorClipBinding& binding, const AnimationSetBindings* sharedSet, const dynamic_array<AnimationClip*>& clips,
    Transform& root, const motus::AvatarConstant& avatar, bool allowConstantOptimization, bool applyRootMotion,
    motus::memory::Allocator& allocator, const ExposedTransforms* exposed)
{
    // Rebinding frees the former state first, so sharedSet must not be the set this binding owns:
    // it would be gone before its use below.
    DestroyAnimatorClipBinding(binding, allocator);
    binding.set = sharedSet;
    // ownedSet is filled only on this path, which is how the teardown later tells a set to free
    // from a shared one.
    if (binding.set == nullptr)
    {
        binding.ownedSet = AnimationSetBindings::Create(clips.data(), uint32_t(clips.size()), allocator);
        binding.set = binding.ownedSet;
    }
    if (binding.set == nullptr || binding.set->clipSet == nullptr)
    {
        DestroyAnimatorClipBinding(binding, allocator);
        return false;
    }
    // Both variants yield the same kind of bindings, so everything below is independent of whether
    // transforms or avatar nodes are driven.
    binding.bound = exposed != nullptr ? CreateOptimizedAnimatorBindings(*binding.set, root, avatar, *exposed, allowConstantOptimization, allocator)
                                       : CreateAnimatorBindings(*binding.set, root, avatar, allowConstantOptimization, allocator);
    if (binding.bound == nullptr)
    {
        DestroyAnimatorClipBinding(binding, allocator);
        return false;
    }

    const motus::ClipSet& clipSet = *binding.set->clipSet;
    // Filled before the entries point into it, so it never moves after.
    binding.tables.resize_uninitialized(clipSet.m_ClipCount);
    for (uint32_t c = 0; c < clipSet.m_ClipCount; ++c)
    {
        const motus::ClipSetEntry& entry = clipSet.m_Entries[c];
        binding.tables[c] = ClipBindingTableOf(entry);
        // Entry c points at table c, and both follow the order of the clip set.
        binding.entries.push_back(ClipBindingEntry{ entry.m_Clip, entry.m_Word, &binding.tables[c] });
    }

    PlayableEvaluationSettings& settings = binding.settings;
    settings.valueConstant = binding.bound->valueBinding->valueConstant;
    // Both constants are the same object here, so the values being evaluated and the values the
    // clips are bound to share one layout.
    settings.bindingValueConstant = settings.valueConstant;
    settings.defaultValues = binding.bound->valueBinding->defaultValues;
    // Only the address is kept, so the avatar constant must outlive the binding.
    settings.avatar = &avatar;
    settings.clipBindings = binding.entries.data();
    settings.clipBindingCount = uint32_t(binding.entries.size());
    settings.floatBindings = binding.set->floatBindings;
    settings.floatBindingCount = binding.set->floatBindingCount;
    settings.gravityWeightIndex = clipSet.m_FirstWord;
    // The object rows are read as raw bytes, so the reader needs the size of one: row 2 starts two
    // PPtr sizes into m_IntTable.
    settings.intTableStride = sizeof(PPtr<Object>);
    settings.entriesCarryCurveCounts = true;
    // The pose carries a root motion frame when the animator applies root
    // motion or the clips animate the root.
    settings.humanoid = motus::AvatarHasHuman(avatar);
    // One reason is enough: with applyRootMotion false and no root motion in the clips, an avatar
    // whose root motion node is 0 still gets the frame, as only -1 means no node.
    settings.rootMotion = applyRootMotion || clipSet.m_HasRootMotion || avatar.m_RootMotionNodeIndex != -1;
    // The buffers are created last because the settings must be complete by then; both use the
    // same settings and so have the same layout.
    binding.pose = CreatePoseBuffer(settings, allocator);
    binding.outputPose = CreatePoseBuffer(settings, allocator);
    if (binding.pose == nullptr || binding.outputPose == nullptr)
    {
        DestroyAnimatorClipBinding(binding, allocator);
        return false;
    }
    return true;
}

// Also runs on a binding that is empty or half built, since creation calls it first and after each
// failure.
void DestroyAnimatorClipBinding(AnimatorClipBinding& binding, motus::memory::Allocator& allocator)
{
    // Release goes against the order of creation: poses, then the bindings made from the set, then
    // the set.
    motus::DestroyPlayableEvalOutput(binding.pose, allocator);
    motus::DestroyPlayableEvalOutput(binding.outputPose, allocator);
    DestroyAnimatorBindings(binding.bound, allocator);
    AnimationSetBindings::Destroy(binding.ownedSet, allocator);
    binding.pose = nullptr;
    binding.outputPose = nullptr;
    binding.bound = nullptr;
    // A shared set is merely forgotten here; only ownedSet was passed to be destroyed.
    binding.set = nullptr;
    binding.ownedSet = nullptr;
    binding.entries.clear_dealloc();
    binding.tables.clear_dealloc();
    // The settings still point at the arrays and bindings just freed, so they are reset along with
    // them.
    binding.settings = PlayableEvaluationSettings();
}
