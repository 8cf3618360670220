#pragma once
// "TarvoGame.DemoCube": a player cube of the controller join demo, coloured
// by its device's action buttons and turned by its left stick; with the
// helpers the action-set cube shares.
#include "Scripts/Engine/EngineObject.h"
#include "Scripts/Engine/Math/Color.h"
#include "Scripts/Engine/Math/Vector2.h"
#include "Scripts/Engine/Rendering/Renderer.h"
#include "Scripts/Game/GameTexts.h"
#include "Scripts/Kits/Input/InputDevice.h"
#include "Scripts/Kits/KitTexts.h"

namespace TarvoGame
{
    // Green, red, blue or yellow while the first, second, third or fourth
    // button is held (the first held wins), else white.
    TarvoEngine::Color DemoButtonColour(bool first, bool second, bool third, bool fourth);
    // The colour of a cube that has no input: white at alpha 0.2.
    TarvoEngine::Color DemoIdleColour();
    // Turns about the world down axis by 500 × frame time × x degrees, then
    // about the world right axis by 500 × frame time × y.
    void TurnDemoCube(const Ref<TarvoEngine::Transform>& transform, TarvoEngine::Vector2 stick);

    class DemoCube : public TarvoEngine::MonoBehaviour
    {
        TARVO_CLASS_NAMED(DemoCube, TarvoEngine::MonoBehaviour, "DemoCube", GameTexts::kGameNamespace, KitTexts::kGameImage)
    public:
        void Start();
        void Update();
        // The colour Update gives the cube's material.
        TarvoEngine::Color CurrentColour() const;

        Ref<InputKit::InputDevice> device;
        Ref<TarvoEngine::Renderer> cubeRenderer;
    };
}
