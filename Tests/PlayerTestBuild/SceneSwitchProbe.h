#pragma once
// "PlayerTests.SceneSwitchProbe": loads the scene of build index
// `sceneIndex` in the first frame in which an object named `waitFor` is
// found, logging "switching F", once.
#include <cstdint>
#include "Scripts/Engine/EngineObject.h"
#include "Tests/PlayerTestBuild/PlayerTestScripts.h"

class ScriptRegistration;

namespace PlayerTests
{
    class SceneSwitchProbe : public TarvoEngine::MonoBehaviour
    {
        TARVO_CLASS_NAMED(SceneSwitchProbe, TarvoEngine::MonoBehaviour, "SceneSwitchProbe", kNamespace, kImage)
    public:
        void Update();

        Ref<String> waitFor;
        int32_t sceneIndex = 0;
        bool switched = false;
    };

    void RegisterSceneSwitchProbe(ScriptRegistration& r);
}
