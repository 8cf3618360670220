#pragma once
// What the particle parts share: building a burst child, taking materials
// from the composer, shaping a burst from the part's effective values
// before an explosion, and the parts' common reset.
#include "Scripts/Engine/Math/Color.h"
#include "Scripts/Game/Effects/Blast.h"
#include "Scripts/Game/Effects/ParticleBurst.h"

namespace TarvoGame
{
    namespace BlastBursts
    {
        // A new child of the part named name, carrying a burst that draws
        // with material; with identityRotation its local rotation is reset.
        Ref<ParticleBurst> Build(BlastPart& part, const char* name, Ref<TarvoEngine::GameObject>& child, const Ref<TarvoEngine::Material>& material,
            bool identityRotation);
        // The burst follows the composer's world-space setting (and with
        // upwardBias its upward bias too).
        void FollowComposer(BlastPart& part, ParticleBurst& burst, bool upwardBias);
        // An empty field, or any with wipe, takes the composer's material.
        void TakeMaterial(Ref<TarvoEngine::Material>& field, const Ref<TarvoEngine::Material>& from, bool wipe);

        // A burst's values for one explosion ("own" values pass the burst's
        // current ones).
        struct Shape
        {
            float duration;
            float durationVariation;
            float timeScale;
            float detail;
            float count;
            float minSize;
            float sizeVariation;
            TarvoEngine::Vector3 velocity;
            float startRadius;
        };
        // The part's colour, size and delays, then the shape.
        void Refresh(const BlastPart& part, ParticleBurst& burst, const Shape& shape);
        // The child's local position: the part's offset scaled by its size.
        void PlaceScaled(const BlastPart& part, const Ref<TarvoEngine::GameObject>& child);
        // The child at the local position, turned to the main camera.
        void FaceCamera(const Ref<TarvoEngine::GameObject>& child, TarvoEngine::Vector3 localPosition);
        // An explicit colour animation of five keys.
        void Animate(ParticleBurst& burst, const TarvoEngine::Color (&keys)[ParticleBurst::kColorKeyCount]);
        // The burst builds its own alpha fade from its colour.
        void PlainFade(ParticleBurst& burst);

        // x truncated toward zero (a count of the parts' tables).
        float WholePart(float x);

        // The particle parts' reset: fresh materials, active, no delay, and
        // their own defaults.
        template<class P>
        void ResetPart(P& part)
        {
            part.FillMaterials(true);
            part.active = true;
            part.delayMin = part.delayMax = 0.0f;
            part.size = part.defaultSize;
            part.duration = part.defaultDuration;
            part.color = part.defaultColor;
            part.velocity = part.defaultVelocity;
        }
    }
}
