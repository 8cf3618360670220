#pragma once
// The legacy state probe: at the end of frame `frame` it reaches the named
// object's Animation from script, logs "legacy count N" (its states), "legacy
// found S 1" or "legacy found S 0" for `state` and for a name no clip has,
// and "legacy index I <exception>" for the index one past the end; then it
// freezes `state` (speed 0, clamped forever) and logs "legacy frozen S".
// The event echo's "OnBobTop", taking the whole event, logs "event NAME
// TIME sentByAnimation B state B" (whether a legacy state sent it).
#include "Scripts/Engine/Animation/AnimationEvent.h"
#include "Scripts/Engine/EngineObject.h"
#include "Tests/PlayerTestBuild/PlayerTestScripts.h"

class ScriptRegistration;

namespace PlayerTests
{
    class LegacyStateProbe : public TarvoEngine::MonoBehaviour
    {
        TARVO_CLASS_NAMED(LegacyStateProbe, TarvoEngine::MonoBehaviour, "LegacyStateProbe", kNamespace, kImage)
    public:
        void LateUpdate();

        int32_t frame = 0;
        Ref<String> target;
        Ref<String> state;
    };

    class AnimationEventEcho : public TarvoEngine::MonoBehaviour
    {
        TARVO_CLASS_NAMED(AnimationEventEcho, TarvoEngine::MonoBehaviour, "AnimationEventEcho", kNamespace, kImage)
    public:
        void OnBobTop(Ref<TarvoEngine::AnimationEvent> event);
    };

    void RegisterLegacyStateProbe(ScriptRegistration& r);
}
