#pragma once
// "TarvoGame.RandomTimedEmitter": switches the legacy particle emitter on
// its object on at a random moment and off again at another, and gives its
// renderer one of two materials at random, so that fire and smoke columns
// flicker less uniformly.
#include "Scripts/Engine/Particles/ParticleSystem.h"
#include "Scripts/Engine/Rendering/Renderer.h"
#include "Scripts/Game/GameTexts.h"
#include "Scripts/Kits/KitTexts.h"

namespace TarvoGame
{
    class RandomTimedEmitter : public TarvoEngine::MonoBehaviour
    {
        TARVO_CLASS_NAMED(RandomTimedEmitter, TarvoEngine::MonoBehaviour, "RandomTimedEmitter", GameTexts::kGameNamespace, KitTexts::kGameImage)
    public:
        void Start();
        void Update();

        float startDelayMin = 0.0f;
        float startDelayMax = 0.0f;
        float stopDelayMin = 10.0f;
        float stopDelayMax = 10.0f;
        Ref<TarvoEngine::Material> materialA;
        Ref<TarvoEngine::Material> materialB;
        float startTime = 0.0f;
        float stopTime = 0.0f;
        bool emitWhenStarted = false;
        Ref<TarvoEngine::ParticleEmitter> emitter;
    };
}
