#pragma once
// "PlayerTests.PopupProbe": a scripted kill and where the XP popup it shows
// lands on the screen.
//   Update      in killFrame, the player's hit takes all the health of the
//               armed enemy named enemy: "popup F kill NAME", or "popup F
//               kill NAME none" without one
//   LateUpdate  at each listed frame, after the cameras have moved (a late
//               execution order): "popup F rect X0 Y0 X1 Y1" for each shown
//               popup, its text renderer's world bounds through the main
//               camera's WorldToScreenPoint (lower left, upper right, the
//               floats' bit patterns in hexadecimal), or "popup F rect none"
//               when no popup shows or no camera draws
#include "Platform/ScriptRuntime/ScriptArray.h"
#include "Scripts/Engine/EngineObject.h"
#include "Tests/PlayerTestBuild/PlayerTestScripts.h"

class ScriptRegistration;

namespace PlayerTests
{
    class PopupProbe : public TarvoEngine::MonoBehaviour
    {
        TARVO_CLASS_NAMED(PopupProbe, TarvoEngine::MonoBehaviour, "PopupProbe", kNamespace, kImage)
    public:
        void Update();
        void LateUpdate();

        int32_t killFrame = 0;
        Ref<String> enemy;
        Ref<Array<int32_t>> frames;
    };

    void RegisterPopupProbe(ScriptRegistration& r);
}
