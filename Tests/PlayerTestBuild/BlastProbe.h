#pragma once
// "PlayerTests.BlastProbe": where an explosion's object shows on the screen.
//   LateUpdate  at each listed frame, after the cameras have moved (a late
//               execution order): "blast F at X Y", the object named blast
//               through the main camera's WorldToScreenPoint (pixels from the
//               lower left, the floats' bit patterns in hexadecimal), or
//               "blast F none" when there is no such object or no camera
#include "Platform/ScriptRuntime/ScriptArray.h"
#include "Scripts/Engine/EngineObject.h"
#include "Tests/PlayerTestBuild/PlayerTestScripts.h"

class ScriptRegistration;

namespace PlayerTests
{
    class BlastProbe : public TarvoEngine::MonoBehaviour
    {
        TARVO_CLASS_NAMED(BlastProbe, TarvoEngine::MonoBehaviour, "BlastProbe", kNamespace, kImage)
    public:
        void LateUpdate();

        Ref<String> blast;
        Ref<Array<int32_t>> frames;
    };

    void RegisterBlastProbe(ScriptRegistration& r);
}
