#pragma once
// The legacy state probe: at the end of frame `frame` it reaches the named
// object's Animation from script, logs "legacy count N" (its states), "legacy
// found S 1" or "legacy found S 0" for `state` and for a name no clip has,
// and "legacy index I <exception>" for the index one past the end; then it
// freezes `state` (speed 0, clamped forever) and logs "legacy frozen S".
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

    void RegisterLegacyStateProbe(ScriptRegistration& r);
}
