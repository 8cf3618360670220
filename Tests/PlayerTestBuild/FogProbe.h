#pragma once
// "PlayerTests.FogProbe": drives the level minimap's fog (the object
// "MinimapFog") at fixed frames of Time.frameCount: at recolourFrame its
// reveal colour becomes red, at revealFrame it reveals everything, at
// hideFrame it fills the record black again. A frame of 0 is never
// reached.
#include <cstdint>
#include "Scripts/Engine/EngineObject.h"
#include "Tests/PlayerTestBuild/PlayerTestScripts.h"

class ScriptRegistration;

namespace PlayerTests
{
    class FogProbe : public TarvoEngine::MonoBehaviour
    {
        TARVO_CLASS_NAMED(FogProbe, TarvoEngine::MonoBehaviour, "FogProbe", kNamespace, kImage)
    public:
        void Update();

        int32_t recolourFrame = 0;
        int32_t revealFrame = 0;
        int32_t hideFrame = 0;
    };

    void RegisterFogProbe(ScriptRegistration& r);
}
