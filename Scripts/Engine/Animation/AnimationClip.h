#pragma once
// "TarvoEngine.Motion" and "TarvoEngine.AnimationClip": the types that
// script fields and playables hold clips by. A clip's wrapper has no
// members of its own; scripts use its name (the state's name in a legacy
// Animation).
#include "Scripts/Engine/EngineObject.h"

namespace TarvoEngine
{
    class Motion : public Object
    {
        TARVO_CLASS_NAMED(Motion, Object, "Motion", "TarvoEngine", kEngineImage)
    };

    class AnimationClip : public Motion
    {
        TARVO_CLASS_NAMED(AnimationClip, Motion, "AnimationClip", "TarvoEngine", kEngineImage)
    };
}
