#pragma once
// AnimatorOverrideController (class ID 221): runs its base controller's
// state machines, parameters and behaviours with some of the base's clips
// replaced. Everything but the clip list and the animation set is the
// base's answer; those two it builds from the base's clips and its own
// override list. It hears its base's changes through the base's user list
// and its override clips' through its dependencies, drops what it derived
// and tells its own users.
#include "Runtime/Animation/Binding/AnimationSetBindings.h"
#include "Runtime/Animation/Controller/RuntimeAnimatorController.h"
#include "Runtime/Animation/Motus/Memory/MotusAllocator.h"

class AnimatorOverrideController : public RuntimeAnimatorController
{
public:
    AnimatorOverrideController(MemoryLabel label, ObjectCreationMode mode);
    ~AnimatorOverrideController() override;

    const TypeRecord* GetTypeRecord() const override;
    static const TypeRecord* GetStaticTypeRecord();

    // Links into the base's users, tells its own users, builds the set.
    void AwakeAfterLoad(AwakeFromLoadMode mode) override;
    // Leaves the base's users before the base step tells its own.
    void CleanupBeforeDestroy() override;

    // The name, m_Controller, then m_Clips (no alignment after it).
    DECLARE_OBJECT_SERIALIZE()

    const motus::ControllerConstant* GetAsset(bool forceBuild = true) override;
    // Built on first need.
    const AnimationSetBindings* GetAnimationSetBindings() override;
    // The base's clips in the base's order, each replaced by the override
    // clip of the first pair naming it when that clip is live.
    const dynamic_array<PPtr<AnimationClip> >& GetAnimationClips() override;
    const core::string& StringFromID(uint32_t id) const override;
    const dynamic_array<PPtr<MonoBehaviour> >& GetBehaviours() const override;
    const motus::StateMachineBehaviourVectorDescription& GetBehaviourVectorDescription() const override;
    bool GetMultiThreadedStateMachine() const override;
    // The override list.
    const void* GetOverrideClips() const override { return &m_Clips; }
    // Per clip of the base clip list the override clip of its first pair,
    // 0 without one.
    dynamic_array<int32_t> GetAnimationClipsToRegister() override;

    // The base's clips sorted by instance ID, each once.
    const dynamic_array<PPtr<AnimationClip> >& GetBaseClips();
    // Rebuilds the set from the resolved clips; without a base that has a
    // constant the override list is emptied and no set is left.
    void BuildAsset();
    // Drops the caches and the set.
    void ClearAsset();

    static void InitializeClass();

    PPtr<RuntimeAnimatorController> m_Controller;
    dynamic_array<AnimationClipOverride> m_Clips{ kMemDynamicArray };

private:
    // The base when it resolves and is not being asked already (a chain
    // of overrides that leads back to itself resolves to nothing).
    RuntimeAnimatorController* Base() const;

    motus::memory::MotusAllocator m_Allocator;
    AnimationSetBindings* m_AnimationSet = nullptr;
    UserLinkNode m_BaseLink;
    dynamic_array<PPtr<AnimationClip> > m_BaseClips;
    dynamic_array<PPtr<AnimationClip> > m_ResolvedClips;
    mutable bool m_Asking = false;
};

void RegisterAnimatorOverrideControllerClass();
