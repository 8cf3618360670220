#pragma once
// Components of the showcase that try the input devices out.
// "TarvoGame.ControllerTest" colours and turns its object with the active
// device and lists the touch controls' touches; it switches the on-screen
// controls off once a device other than the empty one and the touch
// screen's is active. "TarvoGame.VirtualDeviceTest" attaches a
// KeyboardMouseDevice at the kit's set-up and turns two objects with its
// sticks.
#include "Scripts/Engine/EngineObject.h"
#include "Scripts/Engine/Math/Color.h"
#include "Scripts/Engine/Rendering/Renderer.h"
#include "Scripts/Game/FrontEnd/TestPanels/KeyboardMouseDevice.h"
#include "Scripts/Game/GameTexts.h"
#include "Scripts/Kits/Input/InputDevice.h"
#include "Scripts/Kits/KitTexts.h"

namespace TarvoGame
{
    // Action 1 pressed: green; else action 2 red, 3 blue, 4 yellow; else
    // white.
    TarvoEngine::Color DeviceButtonColour(const Ref<InputKit::InputDevice>& device);

    class ControllerTest : public TarvoEngine::MonoBehaviour
    {
        TARVO_CLASS_NAMED(ControllerTest, TarvoEngine::MonoBehaviour, "ControllerTest", GameTexts::kGameNamespace, KitTexts::kGameImage)
    public:
        void Start();
        void Update();
        void OnGUI();

        Ref<TarvoEngine::Renderer> cachedRenderer;
    };

    class VirtualDeviceTest : public TarvoEngine::MonoBehaviour
    {
        TARVO_CLASS_NAMED(VirtualDeviceTest, TarvoEngine::MonoBehaviour, "VirtualDeviceTest", GameTexts::kGameNamespace, KitTexts::kGameImage)
    public:
        void OnEnable();
        void OnDisable();
        void Update();
        // The set-up handler.
        void AttachDevice();

        Ref<TarvoEngine::GameObject> leftStickObject;
        Ref<TarvoEngine::GameObject> rightStickObject;
        Ref<KeyboardMouseDevice> device;
    };
}
