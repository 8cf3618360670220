/*
 * Keeps one non-owning pointer to the installed animation module.
 */
#include "Runtime/Objects/Animation/AnimationSeam.h"

static IAnimation* s_Animation = nullptr;

IAnimation* GetIAnimation()
{
    return s_Animation;
}

void SetIAnimation(IAnimation* animation)
{
    s_Animation = animation;
}
