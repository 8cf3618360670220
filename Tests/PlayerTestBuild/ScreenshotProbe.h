#pragma once
// "PlayerTests.ScreenshotProbe": drives the level's screenshot panel at
// fixed frames of Time.frameCount, as its buttons would: at openFrame the
// level's panel invoker opens the end panel, at expandFrame and shareFrame
// the preview is clicked (expanding it, then sharing it), at retakeFrame a
// new screenshot is taken. Each capture it hears of is logged with its
// frame and size, and on the next frame whether the capture before it is
// still alive; each act is logged with the panel's mode. A frame of 0 is
// never reached.
#include <cstdint>
#include "Scripts/Engine/EngineObject.h"
#include "Tests/PlayerTestBuild/PlayerTestScripts.h"

class ScriptRegistration;

namespace TarvoEngine
{
    class Texture2D;
}

namespace PlayerTests
{
    class ScreenshotProbe : public TarvoEngine::MonoBehaviour
    {
        TARVO_CLASS_NAMED(ScreenshotProbe, TarvoEngine::MonoBehaviour, "ScreenshotProbe", kNamespace, kImage)
    public:
        void Start();
        void Update();
        void OnScreenshotTaken(Ref<TarvoEngine::Texture2D> texture);

        int32_t openFrame = 0;
        int32_t expandFrame = 0;
        int32_t shareFrame = 0;
        int32_t retakeFrame = 0;
        Ref<TarvoEngine::Texture2D> lastCapture;
        Ref<TarvoEngine::Texture2D> replacedCapture;
        int32_t replacedFrame = 0;
    };

    void RegisterScreenshotProbe(ScriptRegistration& r);
}
