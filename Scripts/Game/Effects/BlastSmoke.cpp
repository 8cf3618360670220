/*
 * Builds and fires the smoke's two clouds and the dust's one. Init takes the composer's materials
 * and builds the bursts; each Explode then places them, copies in the part's current values, sets
 * the colour keys and fires last, so that the particles start with the new settings. The shared
 * grey differs between keys only in its alpha.
 */
#include "Scripts/Game/Effects/BlastBursts.h"
#include "Scripts/Game/Effects/BlastParticleParts.h"

namespace TarvoGame
{
    using namespace TarvoEngine;

    namespace
    {
        const Color kSmokeGrey(0.2f, 0.2f, 0.2f, 1.0f);

        Color Grey(float alpha) { return Color(kSmokeGrey.r, kSmokeGrey.g, kSmokeGrey.b, alpha); }

        void AnimateSmoke(ParticleBurst& burst)
        {
            // The alpha rises from 0.4 to 0.7, holds and falls to 0, so the smoke thins out
            // instead of vanishing at once.
            const Color keys[ParticleBurst::kColorKeyCount] = { Grey(0.4f), Grey(0.7f), Grey(0.7f), Grey(0.4f), Grey(0.0f) };
            BlastBursts::Animate(burst, keys);
        }

        // A smoke cloud grows at a fixed slow rate.
        void SlowGrowth(ParticleBurst& burst)
        {
            burst.useSizeCurve = false;
            burst.sizeGrow = 0.095f;
        }
    }

    void BlastSmoke::FillMaterials(bool wipe)
    {
        Ref<Blast> blast = GetBlast();
        if (!blast)
            return;
        BlastBursts::TakeMaterial(smokeAMaterial, blast->smokeMaterialA, wipe);
        BlastBursts::TakeMaterial(smokeBMaterial, blast->smokeMaterialB, wipe);
    }

    void BlastSmoke::Init()
    {
        FillMaterials(false);
        smokeABurst = BlastBursts::Build(*this, GameTexts::kBlastSmokeAName, smokeA, smokeAMaterial, true);
        smokeBBurst = BlastBursts::Build(*this, GameTexts::kBlastSmokeBName, smokeB, smokeBMaterial, true);
        // The list copies the references and not the bursts, so the changes reach both members.
        for (Ref<ParticleBurst> burst : { smokeABurst, smokeBBurst })
        {
            SlowGrowth(*burst);
            BlastBursts::FollowComposer(*this, *burst, true);
        }
    }

    void BlastSmoke::Explode()
    {
        // A detail equal to minDetail still explodes.
        if (minDetail > detail || !active)
            return;
        // The clouds get different offsets, 1.5 here and 1 for smoke B, so they don't share one
        // place.
        BlastBursts::FaceCamera(smokeA, Vector3(0.0f, 0.0f, 1.5f));
        // The settings are matched by position. The default duration of 8 s gives 4 s here.
        BlastBursts::Refresh(*this, *smokeABurst, { duration * 0.5f, 0.0f, timeScale, smokeABurst->detail, 4.0f, 25.0f, 3.0f, velocity, 10.0f });
        AnimateSmoke(*smokeABurst);
        // Smoke B keeps its own time scale: it lingers however long the
        // composer's explosion is.
        BlastBursts::FaceCamera(smokeB, Vector3(0.0f, 0.0f, 1.0f));
        BlastBursts::Refresh(*this, *smokeBBurst, { duration * 0.5f, 0.0f, smokeBBurst->timeScale, smokeBBurst->detail, 2.0f, 25.0f, 3.0f, velocity, 10.0f });
        AnimateSmoke(*smokeBBurst);
        if (drawSmokeA)
            smokeABurst->Explode();
        if (drawSmokeB)
            smokeBBurst->Explode();
    }

    void BlastSmoke::Reset() { BlastBursts::ResetPart(*this); }

    void BlastDust::FillMaterials(bool wipe)
    {
        if (Ref<Blast> blast = GetBlast())
            BlastBursts::TakeMaterial(cloudMaterial, blast->smokeMaterialB, wipe);
    }

    void BlastDust::Init()
    {
        FillMaterials(false);
        cloudBurst = BlastBursts::Build(*this, GameTexts::kBlastDustName, cloudObject, cloudMaterial, false);
        cloudBurst->useColorAnimation = true;
    }

    void BlastDust::Explode()
    {
        if (!active)
            return;
        BlastBursts::PlaceScaled(*this, cloudObject);
        // The fifth value, fixed for smoke, follows the detail here: 0.5 gives 25.
        BlastBursts::Refresh(*this, *cloudBurst,
            { duration, duration * 0.25f, cloudBurst->timeScale, cloudBurst->detail, BlastBursts::WholePart(detail * 50.0f), 10.0f, 2.0f, velocity, 3.0f });
        // The settings above carry the velocity but not the force, so it is passed on separately.
        cloudBurst->force = force;
        // The first key lies half way between the part's colour and grey: opaque white gives (0.6,
        // 0.6, 0.6, 0.8).
        const Color keys[ParticleBurst::kColorKeyCount] = { Color::Lerp(color, Grey(0.6f), 0.5f), Grey(0.5f), Grey(0.5f), Grey(0.3f), Grey(0.0f) };
        BlastBursts::Animate(*cloudBurst, keys);
        cloudBurst->Explode();
    }

    void BlastDust::Reset()
    {
        // The dust's own force is set after the shared reset, so the default is what remains.
        BlastBursts::ResetPart(*this);
        force = defaultForce;
    }
}
