/*
 * Draws the ball of fire with three bursts: two flame layers and a dark layer made from a smoke
 * material. Init takes the materials and builds the three children, so it has to run before
 * Explode. Each Explode that passes the detail and active tests reshapes all three bursts from the
 * part's current values, then fires those whose draw flag is set.
 */
#include "Scripts/Game/Effects/BlastBursts.h"
#include "Scripts/Game/Effects/BlastParticleParts.h"

#include "Scripts/Engine/Random/Random.h"

namespace TarvoGame
{
    using namespace TarvoEngine;

    namespace
    {
        // The flames' colours: from near white through the part's colour to
        // a faint blue.
        void AnimateFlame(const BlastPart& part, ParticleBurst& burst)
        {
            // With a part colour of (1, 0.423, 0, 0.5) the first key is about (1, 0.885, 0.8, 0.5)
            // and the fourth about (0.86, 0.232, 0.105, 0.36). The last key does not depend on the
            // part's colour and has alpha 0, so the flame ends transparent.
            const Color white(1.0f, 1.0f, 1.0f, 0.5f);
            const Color keys[ParticleBurst::kColorKeyCount] = { Color::Lerp(part.color, white, 0.8f), Color::Lerp(part.color, white, 0.5f), part.color,
                Color::Lerp(part.color, Color(0.8f, 0.15f, 0.15f, 0.3f), 0.7f), Color(0.1f, 0.2f, 0.45f, 0.0f) };
            BlastBursts::Animate(burst, keys);
        }

        // The duration is split in two, base and variation: 3 passes 1.5 and 1.5. The two flames
        // differ here only in child, burst and size numbers.
        void RefreshFlame(const BlastPart& part, const Ref<GameObject>& child, ParticleBurst& burst, float minSize, float sizeVariation)
        {
            BlastBursts::PlaceScaled(part, child);
            BlastBursts::Refresh(part, burst,
                { part.duration * 0.5f, part.duration * 0.5f, part.timeScale, part.detail, 2.0f, minSize, sizeVariation, part.velocity, 4.0f });
            AnimateFlame(part, burst);
        }
    }

    // Without a composer the fields stay as they are, even with wipe. The random draw for the
    // shadow is made on each call that finds a composer, but has no effect when the field is
    // already filled and wipe is off.
    void BlastFireball::FillMaterials(bool wipe)
    {
        Ref<Blast> blast = GetBlast();
        if (!blast)
            return;
        BlastBursts::TakeMaterial(flameAMaterial, blast->fireballMaterialA, wipe);
        BlastBursts::TakeMaterial(flameBMaterial, blast->fireballMaterialB, wipe);
        // Drawn here, so it changes only when the materials are filled again.
        BlastBursts::TakeMaterial(shadowMaterial, Random::get_value() > 0.5f ? blast->smokeMaterialA : blast->smokeMaterialB, wipe);
    }

    void BlastFireball::Init()
    {
        // Must come first: the materials array below copies the fields as they are at that moment.
        FillMaterials(false);
        // The four arrays run in parallel, so an index has to mean the same layer in each.
        Ref<ParticleBurst>* const bursts[] = { &flameABurst, &flameBBurst, &shadowBurst };
        Ref<GameObject>* const children[] = { &flameA, &flameB, &shadow };
        const char* const names[] = { GameTexts::kBlastFlameAName, GameTexts::kBlastFlameBName, GameTexts::kBlastShadowName };
        const Ref<Material> materials[] = { flameAMaterial, flameBMaterial, shadowMaterial };
        for (int32_t i = 0; i < 3; ++i)
        {
            *bursts[i] = BlastBursts::Build(*this, names[i], *children[i], materials[i], true);
            BlastBursts::FollowComposer(*this, **bursts[i], true);
        }
    }

    void BlastFireball::Explode()
    {
        if (minDetail > detail || !active)
            return;
        RefreshFlame(*this, flameA, *flameABurst, 14.0f, 3.0f);
        RefreshFlame(*this, flameB, *flameBBurst, 10.0f, 6.0f);
        // The shadow sits at a fixed local position, so unlike the flames it follows neither the
        // part's offset nor its size.
        BlastBursts::FaceCamera(shadow, Vector3(0.0f, 0.0f, -1.0f));
        BlastBursts::Refresh(*this, *shadowBurst, { duration * 0.5f, duration * 0.5f, timeScale, 1.0f, 4.0f, 13.0f, 1.0f, velocity, 6.0f });
        shadowBurst->color = Color(0.1f, 0.1f, 0.1f, 0.8f);
        BlastBursts::PlainFade(*shadowBurst);
        if (drawFlameA)
            flameABurst->Explode();
        if (drawFlameB)
            flameBBurst->Explode();
        if (drawShadow)
            shadowBurst->Explode();
    }

    void BlastFireball::Reset() { BlastBursts::ResetPart(*this); }
}
