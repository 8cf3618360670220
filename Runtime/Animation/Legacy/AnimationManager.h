#pragma once
// Drives the legacy Animation components: one list of those that animate
// every frame, one of those that animate at the physics rate. The update
// picks the list by whether a fixed step is running, detaches it and puts
// each component back before updating it, so a component may leave or join
// a list from inside its own update. Main thread only.
#include "Runtime/Core/Containers/IntrusiveList.h"

class Animation;

typedef IntrusiveList<IntrusiveListOwnedNode<Animation> > AnimationList;

class AnimationManager
{
public:
    AnimationList& GetNormalList() { return m_Normal; }
    AnimationList& GetPhysicsList() { return m_Physics; }

    // Updates every component of the chosen list with the time manager's
    // current time.
    void Update();

private:
    AnimationList m_Normal;
    AnimationList m_Physics;
};

// Null outside the legacy animation class's lifetime.
AnimationManager* GetAnimationManager();

// Created with the two loop steps installed, and freed with them removed,
// by the Animation class's initialisation and clean-up.
void CreateAnimationManager();
void DestroyAnimationManager();
