/*
 * Declares six kinds of BlastPart with the same life cycle. Init fills the object and burst
 * references that Explode then uses, so it has to run first. The default values are a kind's own
 * starting point and stand apart from the base and effective values in BlastPart, which the
 * composer works with.
 */
#pragma once
// The explosion parts that draw with particle bursts, each on child objects
// of its own built once in Init and refreshed from the part's effective
// values before every explosion: the fireball (two flames and a dark
// shadow), the smoke (two clouds), the sparks (fast, falling under a third
// of gravity), the glow (one large flash), the shockwave (one fast-growing
// ring) and the dust (a wide, slowly rising grey cloud). Reset restores a
// kind's own defaults and takes fresh materials from the composer.
#include "Scripts/Game/Effects/ParticleBurst.h"

namespace TarvoGame
{
    // Three layers, each with its own object, burst and material, that share the part's size,
    // duration and colour settings.
    class BlastFireball : public BlastPart
    {
        TARVO_CLASS_NAMED(BlastFireball, BlastPart, "BlastFireball", GameTexts::kGameNamespace, KitTexts::kGameImage)
    public:
        void Init() override;
        void Explode() override;
        void Reset();
        void FillMaterials(bool wipe);

        float defaultSize = 1.0f;
        // Flame A's burst lasts half of the part's duration: 1.5 s for these 3 s.
        float defaultDuration = 3.0f;
        TarvoEngine::Color defaultColor = TarvoEngine::Color(1.0f, 0.423f, 0.0f, 0.5f);
        TarvoEngine::Vector3 defaultVelocity = TarvoEngine::Vector3(60, 60, 60);
        Ref<TarvoEngine::GameObject> flameA;
        Ref<ParticleBurst> flameABurst;
        Ref<TarvoEngine::Material> flameAMaterial;
        Ref<TarvoEngine::GameObject> flameB;
        Ref<ParticleBurst> flameBBurst;
        Ref<TarvoEngine::Material> flameBMaterial;
        Ref<TarvoEngine::GameObject> shadow;
        Ref<ParticleBurst> shadowBurst;
        Ref<TarvoEngine::Material> shadowMaterial;
        // A flag turned off keeps its layer from emitting; the shadow, for one, is still placed.
        bool drawFlameA = true;
        bool drawFlameB = true;
        bool drawShadow = true;
    };

    // Two clouds with the same duration and velocity but different time scales: smoke A follows
    // the part's, smoke B keeps its burst's own.
    class BlastSmoke : public BlastPart
    {
        TARVO_CLASS_NAMED(BlastSmoke, BlastPart, "BlastSmoke", GameTexts::kGameNamespace, KitTexts::kGameImage)
    public:
        void Init() override;
        void Explode() override;
        void Reset();
        // Passes wipe on to BlastBursts::TakeMaterial for each cloud; Init calls it with false.
        // Without a composer on the same object the materials stay as they are.
        void FillMaterials(bool wipe);

        float defaultSize = 1.0f;
        // Each cloud is given half of this, 4 s, before its time scale is applied.
        float defaultDuration = 8.0f;
        TarvoEngine::Color defaultColor = TarvoEngine::Color(0.5f, 0.5f, 0.5f, 0.5f);
        TarvoEngine::Vector3 defaultVelocity = TarvoEngine::Vector3(3, 3, 3);
        Ref<TarvoEngine::GameObject> smokeA;
        Ref<ParticleBurst> smokeABurst;
        Ref<TarvoEngine::Material> smokeAMaterial;
        Ref<TarvoEngine::GameObject> smokeB;
        Ref<ParticleBurst> smokeBBurst;
        Ref<TarvoEngine::Material> smokeBMaterial;
        // These decide only whether a cloud fires; Explode places, refreshes and animates both
        // clouds in any case.
        bool drawSmokeA = true;
        bool drawSmokeB = true;
    };

    // The number of sparks grows with the detail, 25 at 0.5, and doesn't fall to zero at a very
    // low detail.
    class BlastSparks : public BlastPart
    {
        TARVO_CLASS_NAMED(BlastSparks, BlastPart, "BlastSparks", GameTexts::kGameNamespace, KitTexts::kGameImage)
    public:
        // The physics gravity, read when the part wakes.
        void Awake();
        void Init() override;
        void Explode() override;
        void Reset();
        void FillMaterials(bool wipe);

        float defaultSize = 1.0f;
        float defaultDuration = 4.0f;
        TarvoEngine::Color defaultColor = TarvoEngine::Color(1, 1, 1, 1);
        TarvoEngine::Vector3 defaultVelocity = TarvoEngine::Vector3(400, 400, 400);
        // Has no constant here because it depends on the physics gravity, which is known only at
        // run time.
        TarvoEngine::Vector3 defaultForce;
        Ref<TarvoEngine::GameObject> sparksObject;
        Ref<ParticleBurst> sparksBurst;
        Ref<TarvoEngine::Material> sparksMaterial;
        float scaledDuration = 0.0f;
    };

    // Emits a single particle without velocity, whatever the composer's direction and detail.
    class BlastGlow : public BlastPart
    {
        TARVO_CLASS_NAMED(BlastGlow, BlastPart, "BlastGlow", GameTexts::kGameNamespace, KitTexts::kGameImage)
    public:
        void Init() override;
        void Explode() override;
        void Reset();
        void FillMaterials(bool wipe);

        float defaultSize = 1.0f;
        float defaultDuration = 1.0f;
        TarvoEngine::Color defaultColor = TarvoEngine::Color(0, 0, 0, 1);
        // Left without a value on purpose of the kind: a glow stays where it is.
        TarvoEngine::Vector3 defaultVelocity;
        Ref<TarvoEngine::GameObject> glowObject;
        Ref<ParticleBurst> glowBurst;
        Ref<TarvoEngine::Material> glowMaterial;
    };

    // With a default of 0.25 s this is the shortest of the six kinds.
    class BlastShockwave : public BlastPart
    {
        TARVO_CLASS_NAMED(BlastShockwave, BlastPart, "BlastShockwave", GameTexts::kGameNamespace, KitTexts::kGameImage)
    public:
        void Init() override;
        void Explode() override;
        void Reset();
        void FillMaterials(bool wipe);

        float defaultSize = 1.0f;
        float defaultDuration = 0.25f;
        TarvoEngine::Color defaultColor = TarvoEngine::Color(1, 1, 1, 1);
        TarvoEngine::Vector3 defaultVelocity;
        Ref<TarvoEngine::GameObject> ringObject;
        Ref<ParticleBurst> ringBurst;
        Ref<TarvoEngine::Material> ringMaterial;
        // A billboard ring turns to face the camera.
        TarvoEngine::ParticleRenderMode renderMode = TarvoEngine::ParticleRenderMode::Billboard;
    };

    // Takes its material from the composer's second smoke material, the one smoke B uses too.
    // Unlike the smoke's Explode, its Explode doesn't compare detail with minDetail.
    class BlastDust : public BlastPart
    {
        TARVO_CLASS_NAMED(BlastDust, BlastPart, "BlastDust", GameTexts::kGameNamespace, KitTexts::kGameImage)
    public:
        void Init() override;
        void Explode() override;
        void Reset();
        void FillMaterials(bool wipe);

        float defaultSize = 1.0f;
        float defaultDuration = 5.0f;
        TarvoEngine::Color defaultColor = TarvoEngine::Color(1, 1, 1, 1);
        // Far larger sideways than upward, so the cloud spreads out flat.
        TarvoEngine::Vector3 defaultVelocity = TarvoEngine::Vector3(155, 5, 155);
        // Mostly upward with a slight sideways drift. Reset copies it into force, and Explode
        // hands that to the burst.
        TarvoEngine::Vector3 defaultForce = TarvoEngine::Vector3(0.162f, 2.56f, 0.0f);
        Ref<TarvoEngine::GameObject> cloudObject;
        Ref<ParticleBurst> cloudBurst;
        Ref<TarvoEngine::Material> cloudMaterial;
    };
}
