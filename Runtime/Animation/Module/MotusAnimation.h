#pragma once
// The animation module's interface to the object model: custom bindings go
// to the binding cache; the bone operations answer for animators.
#include "Runtime/Objects/Animation/AnimationSeam.h"

class MotusAnimation final : public IAnimation
{
public:
    void RegisterIAnimationBinding(const TypeRecord& type, int32_t customBindingType, IAnimationBinding* binding) override;
    bool BoneHashesToSkeletonIndices(Object& animator, const uint32_t* hashes, int32_t count, int32_t* indices) override;
    // The animator's job fence; null for an object that is no animator.
    JobFence* GetPoseFence(Object& animator) override;
    // From the animator's skeleton pose; a request no animator pose can
    // answer gets the no-pose error and identities.
    void ComputeBoneMatrices(const BoneMatrixJobData& job) override;
};

// Installs the interface (with the binding cache) or removes both; the
// animation module's initialisation and cleanup.
void InstallMotusAnimation();
void RemoveMotusAnimation();
