/*
 * Drives three parts that own one burst each: the sparks, the glow and the shockwave ring. They
 * follow the same path: FillMaterials takes the composer's material, Init builds the burst and
 * sets what stays fixed, and Explode refreshes the rest and fires. Their conditions differ: the
 * glow is held back by minDetail as well as by active, while the sparks and the ring test active
 * alone.
 */
#include "Scripts/Game/Effects/BlastBursts.h"
#include "Scripts/Game/Effects/BlastParticleParts.h"

#include "Scripts/Engine/Physics/PhysicsClasses.h"

namespace TarvoGame
{
    using namespace TarvoEngine;

    void BlastSparks::Awake() { defaultForce = Physics::get_gravity(); }

    void BlastSparks::FillMaterials(bool wipe)
    {
        if (Ref<Blast> blast = GetBlast())
            BlastBursts::TakeMaterial(sparksMaterial, blast->sparksMaterial, wipe);
    }

    void BlastSparks::Init()
    {
        FillMaterials(false);
        sparksBurst = BlastBursts::Build(*this, GameTexts::kBlastSparksName, sparksObject, sparksMaterial, true);
        // A third of gravity, so -9.81 becomes -3.27. Refresh does not touch force, so the value
        // set here lasts through later explosions.
        sparksBurst->force = Physics::get_gravity() / 3.0f;
        BlastBursts::PlainFade(*sparksBurst);
        BlastBursts::FollowComposer(*this, *sparksBurst, true);
    }

    void BlastSparks::Explode()
    {
        if (!active)
            return;
        // The part's time scale is worked in here, and the burst is handed back its own below. A
        // duration of 2 at a time scale of 0.5 gives 1, so the burst gets a duration of 0.25 and a
        // variation of 1.
        scaledDuration = duration * timeScale;
        // The part's detail acts through the count: 0.75 gives 37.5, cut to 37, and 0.01 gives no
        // sparks. The bias used for the bend is the one the burst holds since Init copied it from
        // the composer.
        BlastBursts::Refresh(*this, *sparksBurst,
            { scaledDuration * 0.25f, scaledDuration, sparksBurst->timeScale, sparksBurst->detail, BlastBursts::WholePart(detail * 50.0f), 0.5f, 0.25f,
                BendUpward(velocity, sparksBurst->upwardBias), 0.0f });
        BlastBursts::PlainFade(*sparksBurst);
        sparksBurst->Explode();
    }

    void BlastSparks::Reset()
    {
        BlastBursts::ResetPart(*this);
        force = defaultForce;
    }

    void BlastGlow::FillMaterials(bool wipe)
    {
        if (Ref<Blast> blast = GetBlast())
            BlastBursts::TakeMaterial(glowMaterial, blast->glowMaterial, wipe);
    }

    void BlastGlow::Init()
    {
        FillMaterials(false);
        glowBurst = BlastBursts::Build(*this, GameTexts::kBlastGlowName, glowObject, glowMaterial, false);
        glowBurst->useSizeCurve = false;
        glowBurst->useColorAnimation = true;
        BlastBursts::FollowComposer(*this, *glowBurst, false);
    }

    void BlastGlow::Explode()
    {
        if (minDetail > detail || !active)
            return;
        BlastBursts::PlaceScaled(*this, glowObject);
        // One still flash whatever the composer's direction and detail.
        BlastBursts::Refresh(*this, *glowBurst,
            { duration, glowBurst->durationVariation, timeScale, glowBurst->detail, 1.0f, 65.0f, 0.0f, Vector3::get_zero(), 0.0f });
        glowBurst->randomRotation = false;
        glowBurst->sizeGrow = 0.0f;
        // Each key keeps the red, green and blue of the blend, at its own alpha.
        const Color targets[4] = { Color(0.5f, 0.1f, 0.1f, 1), Color(0.8f, 0.3f, 0.3f, 1), Color(0.7f, 0.3f, 0.3f, 1), Color(0.4f, 0.3f, 0.4f, 1) };
        const float alphas[4] = { 0.9f, 0.8f, 0.5f, 0.2f };
        Color keys[ParticleBurst::kColorKeyCount];
        for (int32_t i = 0; i < 4; ++i)
        {
            // A part colour of (1, 0.423, 0) makes the first key (0.75, 0.2615, 0.05). The blended
            // alpha is replaced on the next line, so the part's own alpha does not reach the keys.
            keys[i] = Color::Lerp(color, targets[i], 0.5f);
            keys[i].a = alphas[i];
        }
        // Alpha 0 lets the glow end transparent whatever the part's colour.
        keys[4] = Color(0.1f, 0.1f, 0.4f, 0.0f);
        BlastBursts::Animate(*glowBurst, keys);
        glowBurst->Explode();
    }

    void BlastGlow::Reset() { BlastBursts::ResetPart(*this); }

    void BlastShockwave::FillMaterials(bool wipe)
    {
        if (Ref<Blast> blast = GetBlast())
            BlastBursts::TakeMaterial(ringMaterial, blast->shockwaveMaterial, wipe);
    }

    void BlastShockwave::Init()
    {
        FillMaterials(false);
        ringBurst = BlastBursts::Build(*this, GameTexts::kBlastShockwaveName, ringObject, ringMaterial, true);
        ringBurst->useSizeCurve = false;
        BlastBursts::FollowComposer(*this, *ringBurst, false);
    }

    void BlastShockwave::Explode()
    {
        if (!active)
            return;
        BlastBursts::PlaceScaled(*this, ringObject);
        // The variation is a tenth of the duration: 2 passes 0.2. The part's velocity and detail
        // are left out, so the ring stays a single particle without a push.
        BlastBursts::Refresh(*this, *ringBurst, { duration, duration * 0.1f, ringBurst->timeScale, 1.0f, 1.0f, 25.0f, 0.0f, Vector3::get_zero(), 0.0f });
        // Growth and render mode are not part of a Shape, so they are set separately. Reading
        // renderMode here lets a change take effect at the next explosion.
        ringBurst->sizeGrow = 202.0f;
        ringBurst->renderMode = renderMode;
        BlastBursts::PlainFade(*ringBurst);
        ringBurst->Explode();
    }

    void BlastShockwave::Reset() { BlastBursts::ResetPart(*this); }
}
