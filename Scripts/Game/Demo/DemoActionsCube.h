#pragma once
// "TarvoGame.DemoActionsCube": the join demo's cube read through an action
// set: coloured by its four button actions, turned by its two-axis action;
// it destroys its action set when it goes.
#include "Scripts/Engine/EngineObject.h"
#include "Scripts/Engine/Rendering/Renderer.h"
#include "Scripts/Game/Demo/DemoPlayerActions.h"
#include "Scripts/Game/GameTexts.h"
#include "Scripts/Kits/KitTexts.h"

namespace TarvoGame
{
    class DemoActionsCube : public TarvoEngine::MonoBehaviour
    {
        TARVO_CLASS_NAMED(DemoActionsCube, TarvoEngine::MonoBehaviour, "DemoActionsCube", GameTexts::kGameNamespace, KitTexts::kGameImage)
    public:
        void Start();
        void Update();
        // The colour Update gives the cube's material.
        TarvoEngine::Color CurrentColour() const;
        void OnDestroy();

        Ref<DemoPlayerActions> actions;
        Ref<TarvoEngine::Renderer> cubeRenderer;
    };
}
