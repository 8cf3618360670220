#pragma once
// The event-trigger probe of "PlayerTests.dll", logging through Debug.Log:
//   UiTriggerProbe  "clock F T" in each Update, F the frame count and T the
//                   unscaled time; LogKind(kind), the method an event
//                   trigger's stored entries call with their kind as the
//                   fixed argument, "trigger F KIND T".
#include "Scripts/Engine/EngineObject.h"
#include "Tests/PlayerTestBuild/PlayerTestScripts.h"

class ScriptRegistration;

namespace PlayerTests
{
    class UiTriggerProbe : public TarvoEngine::MonoBehaviour
    {
        TARVO_CLASS_NAMED(UiTriggerProbe, TarvoEngine::MonoBehaviour, "UiTriggerProbe", kNamespace, kImage)
    public:
        void Update();
        void LogKind(int32_t kind);
    };

    void RegisterUiTriggerProbe(ScriptRegistration& r);
}
