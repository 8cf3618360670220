#pragma once
// RuntimeAnimatorController (class ID 93, abstract): what an animator runs.
// Its users (animators, override controllers) hear
// "OnDidModifyAnimatorController" whenever it or one of its clips changes;
// its dependency list links it to the user list of every clip whose changes
// must reach it.
#include <cstdint>
#include "Runtime/Animation/Controller/Constant/ControllerTables.h"
#include "Runtime/Core/Containers/DynamicArray.h"
#include "Runtime/Objects/NamedObject/NamedObject.h"
#include "Runtime/Player/Utilities/UserLinkList.h"

class AnimationClip;
class MonoBehaviour;
struct AnimationSetBindings;
namespace motus
{
struct ControllerConstant;
}

class RuntimeAnimatorController : public NamedObject
{
public:
    RuntimeAnimatorController(MemoryLabel label, ObjectCreationMode mode);

    const TypeRecord* GetTypeRecord() const override;
    static const TypeRecord* GetStaticTypeRecord();

    // Tells the users, then unlinks the clips and the users.
    void CleanupBeforeDestroy() override;

    virtual const motus::ControllerConstant* GetAsset(bool forceBuild = true) = 0;
    // The binding layout of every clip it plays; null until it is built.
    virtual const AnimationSetBindings* GetAnimationSetBindings() = 0;
    virtual const dynamic_array<PPtr<AnimationClip> >& GetAnimationClips() = 0;
    // "" for an id without a name.
    virtual const core::string& StringFromID(uint32_t id) const = 0;
    virtual const dynamic_array<PPtr<MonoBehaviour> >& GetBehaviours() const = 0;
    virtual const motus::StateMachineBehaviourVectorDescription& GetBehaviourVectorDescription() const = 0;
    virtual bool GetMultiThreadedStateMachine() const = 0;
    // The override list of an override controller.
    virtual const void* GetOverrideClips() const { return nullptr; }
    // Relinks the dependency list to every clip GetAnimationClipsToRegister
    // names; ids that resolve to no motion (0 among them) are skipped, a
    // clip named twice is linked twice.
    virtual void RegisterAnimationClips();
    virtual dynamic_array<int32_t> GetAnimationClipsToRegister() = 0;

    UserLinkList& GetUsers() { return m_Users; }
    UserLinkList& GetDependencies() { return m_Dependencies; }

protected:
    UserLinkList m_Users;
    UserLinkList m_Dependencies;
};

void RegisterRuntimeAnimatorControllerClass();
