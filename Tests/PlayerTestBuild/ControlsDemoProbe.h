#pragma once
// "PlayerTests.ControlsDemoProbe": the controls demo's state at each listed
// frame, one line each (numbers as PlayerTests::Number writes them):
//   "demo F motor X Y Z YAW"        the motor's character
//   "demo F walker X Y Z YAW S BY"  the walker, its state and its body's
//                                   local height (its clips move the body)
//   "demo F camera X Y Z"           the main camera
//   "demo F ring X Y Z"             the ring following the walker
//   "demo F platform X"             the swaying platform
//   "demo F spinner YAW"
//   "demo F bar N"                  the selection bar's index
//   "demo F track RX RY TAP"        the touch device's right stick and
//                                   the track area's tap control
#include "Platform/ScriptRuntime/ScriptArray.h"
#include "Scripts/Engine/EngineObject.h"
#include "Tests/PlayerTestBuild/PlayerTestScripts.h"

class ScriptRegistration;

namespace PlayerTests
{
    class ControlsDemoProbe : public TarvoEngine::MonoBehaviour
    {
        TARVO_CLASS_NAMED(ControlsDemoProbe, TarvoEngine::MonoBehaviour, "ControlsDemoProbe", kNamespace, kImage)
    public:
        void LateUpdate();

        Ref<Array<int32_t>> frames;
    };

    void RegisterControlsDemoProbe(ScriptRegistration& r);
}
