#pragma once
// AnimatorController (class ID 91): a compiled controller: the constant
// blob with its layers, state machines and parameters, the names of its
// hashed ids, its clips and its state machine behaviours. The constant (and
// the animation set built from the clips) live in the asset's chained
// allocator and go in one reset. A change of one of its clips reaches every
// user as "OnDidModifyAnimatorController".
#include "Runtime/Animation/Controller/Constant/AnimatorControllerFields.h"
#include "Runtime/Animation/Controller/RuntimeAnimatorController.h"

class AnimatorController : public RuntimeAnimatorController
{
public:
    AnimatorController(MemoryLabel label, ObjectCreationMode mode);

    const TypeRecord* GetTypeRecord() const override;
    static const TypeRecord* GetStaticTypeRecord();

    // Clears the asset, then tells the users and unlinks everything.
    void CleanupBeforeDestroy() override;
    // With a constant and no set yet: relinks the clips, then builds the set.
    void AwakeAfterLoad(AwakeFromLoadMode mode) override;

    // Class version 5: the name, then the stored fields.
    DECLARE_OBJECT_SERIALIZE()

    const motus::ControllerConstant* GetAsset(bool forceBuild = true) override;
    const AnimationSetBindings* GetAnimationSetBindings() override { return m_AnimationSet; }
    const dynamic_array<PPtr<AnimationClip> >& GetAnimationClips() override;
    const core::string& StringFromID(uint32_t id) const override;
    const dynamic_array<PPtr<MonoBehaviour> >& GetBehaviours() const override { return m_Fields.m_StateMachineBehaviours; }
    const motus::StateMachineBehaviourVectorDescription& GetBehaviourVectorDescription() const override
    {
        return m_Fields.m_StateMachineBehaviourVectorDescription;
    }
    bool GetMultiThreadedStateMachine() const override { return m_Fields.m_MultiThreadedStateMachine; }
    dynamic_array<int32_t> GetAnimationClipsToRegister() override;

    motus::AnimatorControllerFields& GetFields() { return m_Fields; }

    static void InitializeClass();

private:
    void ClearAsset();

    motus::AnimatorControllerFields m_Fields;
    const AnimationSetBindings* m_AnimationSet = nullptr;
};

// Registers Animator, RuntimeAnimatorController, AnimatorOverrideController
// and AnimatorController.
void RegisterAnimatorClasses();
