/*
 * Ties one manager to the player loop: creation installs the same step function in the fixed and
 * the per-frame slot, and that step reaches the manager through the file-level pointer.
 * Destruction takes the steps out first, then empties the lists and frees the manager.
 */
#include "Runtime/Animation/Legacy/AnimationManager.h"

#include "Runtime/Animation/Legacy/Animation.h"
#include "Runtime/Core/Callbacks/PlayerLoopCallbacks.h"
#include "Runtime/Player/PlayerLoop/PlayerLoop.h"
#include "Runtime/Player/Time/TimeManager.h"

namespace
{
AnimationManager* s_AnimationManager = nullptr;

// Both steps run the same update; it chooses the list by the time manager.
void PlayerLoopAnimationUpdateStep()
{
    if (IsGameWorldRunningThisFrame() && s_AnimationManager != nullptr)
        s_AnimationManager->Update();
}
}

void AnimationManager::Update()
{
    const TimeManager* timeManager = GetTimeManager();
    if (timeManager == nullptr)
        return;
    const double now = timeManager->GetCurTime();
    AnimationList& chosen = timeManager->IsInsideFixedStep() ? m_Physics : m_Normal;
    AnimationList pending;
    // The swap leaves the chosen list empty, so a component that joins it during the pass waits
    // for the next one. From A, B, C, the loop pushes C, then B, then A, which gives A, B, C
    // again.
    pending.swap(chosen);
    // Oldest first: the chosen list is rebuilt in its old order.
    while (!pending.empty())
    {
        IntrusiveListOwnedNode<Animation>& node = *pending.back();
        chosen.push_front(node);
        node.GetOwner()->UpdateAnimation(now);
    }
}

AnimationManager* GetAnimationManager()
{
    return s_AnimationManager;
}

void CreateAnimationManager()
{
    s_AnimationManager = new AnimationManager();
    PlayerLoopCallbacks& callbacks = GetPlayerLoopCallbacks();
    callbacks.steps[kPlayerLoopAnimationFixedUpdateSlot] = &PlayerLoopAnimationUpdateStep;
    callbacks.steps[kPlayerLoopAnimationUpdateSlot] = &PlayerLoopAnimationUpdateStep;
}

void DestroyAnimationManager()
{
    PlayerLoopCallbacks& callbacks = GetPlayerLoopCallbacks();
    callbacks.steps[kPlayerLoopAnimationFixedUpdateSlot] = nullptr;
    callbacks.steps[kPlayerLoopAnimationUpdateSlot] = nullptr;
    if (s_AnimationManager == nullptr)
        return;
    // Emptied while the manager still exists, so no component stays linked to a list that is about
    // to be freed.
    s_AnimationManager->GetNormalList().clear();
    s_AnimationManager->GetPhysicsList().clear();
    delete s_AnimationManager;
    s_AnimationManager = nullptr;
}
