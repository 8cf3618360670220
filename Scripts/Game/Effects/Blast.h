#pragma once
// "TarvoGame.Blast": the composer that turns its object into a one-shot
// explosion. At wake-up it finds its parts (creating the missing kinds its
// create flags ask for), scales every part from its size, colour, duration
// and detail, fires them all at start, and removes its object destroyDelay
// seconds after the explosion. The eight default materials are built on
// first request and shared by every composer of the run.
#include "Platform/ScriptRuntime/ScriptArray.h"
#include "Scripts/Engine/Rendering/Renderer.h"
#include "Scripts/Game/Effects/BlastPart.h"

namespace TarvoGame
{
    class BlastFireball;
    class BlastSparks;
    class BlastShockwave;
    class BlastSmoke;
    class BlastGlow;
    class BlastLight;
    class BlastForce;
    class BlastHeatwave;

    class Blast : public TarvoEngine::MonoBehaviour
    {
        TARVO_CLASS_NAMED(Blast, TarvoEngine::MonoBehaviour, "Blast", GameTexts::kGameNamespace, KitTexts::kGameImage)
    public:
        // The size every part's own numbers are authored for.
        static constexpr float defaultSize = 30.0f;
        static constexpr float defaultDuration = 3.0f;
        static inline const TarvoEngine::Color defaultColor = TarvoEngine::Color(1.0f, 0.423f, 0.0f, 0.5f);

        void Awake();
        void Start();
        void Update();
        void UpdateComponents();
        void Explode();
        void Reset();
        void FillDefaultMaterials();

        static Ref<TarvoEngine::Material> DefaultFireballMaterialA();
        static Ref<TarvoEngine::Material> DefaultFireballMaterialB();
        static Ref<TarvoEngine::Material> DefaultSmokeMaterialA();
        static Ref<TarvoEngine::Material> DefaultSmokeMaterialB();
        static Ref<TarvoEngine::Material> DefaultShockwaveMaterial();
        static Ref<TarvoEngine::Material> DefaultSparksMaterial();
        static Ref<TarvoEngine::Material> DefaultGlowMaterial();
        // None (and nothing cached) where the device has no image effects.
        static Ref<TarvoEngine::Material> DefaultHeatwaveMaterial();

        float size = 10.0f;
        TarvoEngine::Color color = defaultColor;
        bool playOnStart = true;
        float duration = defaultDuration;
        float detail = 1.0f;
        float upwardBias = 0.0f;
        float destroyDelay = 7.0f;
        bool worldSpaceParticles = true;
        TarvoEngine::Vector3 direction;
        Ref<TarvoEngine::Material> fireballMaterialA;
        Ref<TarvoEngine::Material> fireballMaterialB;
        Ref<TarvoEngine::Material> smokeMaterialA;
        Ref<TarvoEngine::Material> smokeMaterialB;
        Ref<TarvoEngine::Material> shockwaveMaterial;
        Ref<TarvoEngine::Material> sparksMaterial;
        Ref<TarvoEngine::Material> glowMaterial;
        Ref<TarvoEngine::Material> heatwaveMaterial;
        Ref<Array<Ref<BlastPart>>> parts;
        Ref<BlastFireball> fireball;
        Ref<BlastSparks> sparks;
        Ref<BlastShockwave> shockwave;
        Ref<BlastSmoke> smoke;
        Ref<BlastGlow> glow;
        Ref<BlastLight> light;
        Ref<BlastForce> force;
        Ref<BlastHeatwave> heatwave;
        bool createFireball = true;
        bool createSparks = true;
        bool createShockwave = true;
        bool createSmoke = true;
        bool createGlow = true;
        bool createLight = true;
        bool createForce = true;
        bool createHeatwave = false;
        float lastExplosionTime = 1000.0f;
        bool needsInit = true;

    private:
        void BindParts();
        void CreateMissingParts();
        void ScalePart(BlastPart& part, float scale, TarvoEngine::Vector3 directionTerm, float timeFactor);
    };
}
