/*
 * Composes an explosion from the parts on one game object: Awake finds or creates them,
 * UpdateComponents passes the composer's settings on to them, and Explode sets them off. The
 * settings are applied to each part's base values, so repeated calls do not add up. Both later
 * steps walk the list gathered in Awake, so a part added afterwards is not included.
 */
#include "Scripts/Game/Effects/Blast.h"

#include "Scripts/Engine/Application/SystemInfo.h"
#include "Scripts/Engine/Objects/ObjectGenerics.h"
#include "Scripts/Engine/Time/Time.h"
#include "Scripts/Game/Effects/BlastActionParts.h"
#include "Scripts/Game/Effects/BlastParticleParts.h"

namespace TarvoGame
{
    using namespace TarvoEngine;

    namespace
    {
        // The part of kind T among the listed parts: a later one replaces
        // an earlier one.
        template<class T>
        void BindKind(Ref<T>& field, const Ref<BlastPart>& part)
        {
            // The cast yields null for a part of another kind, which leaves the field as it was.
            if (Ref<T> found = As<T>(part))
                field = found;
        }

        // A missing part of kind T the composer is to create: added, then
        // given its own defaults (and fresh materials from the composer).
        template<class T>
        void CreateKind(Blast& blast, Ref<T>& field, bool create)
        {
            // A part that was already found is kept, so the create flag never leads to a second
            // one.
            if (field || !create)
                return;
            field = blast.get_gameObject()->AddComponent<T>();
            field->Reset();
        }
    }

    void Blast::Awake()
    {
        // The order matters. Materials come first, because new parts take theirs from the
        // composer; existing parts are bound before missing ones are created, to avoid duplicates;
        // the list is gathered last, so it includes the created parts.
        FillDefaultMaterials();
        BindParts();
        CreateMissingParts();
        parts = GetComponents<BlastPart>();
    }

    void Blast::BindParts()
    {
        for (Ref<BlastPart> part : GetComponents<BlastPart>())
        {
            BindKind(fireball, part);
            BindKind(sparks, part);
            BindKind(shockwave, part);
            BindKind(smoke, part);
            BindKind(glow, part);
            BindKind(light, part);
            BindKind(force, part);
            BindKind(heatwave, part);
        }
    }

    void Blast::CreateMissingParts()
    {
        CreateKind(*this, fireball, createFireball);
        CreateKind(*this, smoke, createSmoke);
        CreateKind(*this, sparks, createSparks);
        CreateKind(*this, shockwave, createShockwave);
        CreateKind(*this, glow, createGlow);
        CreateKind(*this, light, createLight);
        CreateKind(*this, force, createForce);
        // Heatwave is created only where the system supports image effects, whatever its flag
        // says.
        CreateKind(*this, heatwave, createHeatwave && SystemInfo::get_supportsImageEffects());
    }

    void Blast::Start()
    {
        if (!playOnStart)
            return;
        UpdateComponents();
        Explode();
    }

    void Blast::Update()
    {
        // A delay of zero or less keeps the object. With a delay of 2 and an explosion at time 5,
        // it goes at the first update at or after 7.
        if (destroyDelay > 0.0f && Time::get_time() >= lastExplosionTime + destroyDelay)
            Object::Destroy(get_gameObject());
    }

    // With a scale of 2, a baseSize of 3 becomes 6. The direction term is added after scaling and
    // is itself already scaled. The composer's alpha is the tint strength: 0 keeps the part's own
    // colour, 1 replaces it.
    void Blast::ScalePart(BlastPart& part, float scale, Vector3 directionTerm, float timeFactor)
    {
        part.size = part.baseSize * scale;
        part.timeScale = timeFactor;
        part.detail = part.baseDetail * detail;
        part.force = part.baseForce * scale + directionTerm;
        part.velocity = part.baseVelocity * scale + directionTerm;
        part.color = Color::Lerp(part.baseColor, color, color.a);
    }

    void Blast::UpdateComponents()
    {
        // Runs once, before the first scaling, so every part is initialised by then, including
        // those that do not follow the composer.
        if (needsInit)
        {
            for (Ref<BlastPart> part : parts)
            {
                part->Init();
                part->SetStartValues();
            }
            needsInit = false;
        }
        const float scale = size / defaultSize;
        const Vector3 directionTerm = direction * scale;
        const float timeFactor = duration / defaultDuration;
        for (Ref<BlastPart> part : parts)
            if (part->followsComposer)
                ScalePart(*part, scale, directionTerm, timeFactor);
    }

    void Blast::Explode()
    {
        lastExplosionTime = Time::get_time();
        for (Ref<BlastPart> part : parts)
        {
            // Refreshes the values first, so settings changed since the last explosion take effect
            // in this one.
            UpdateComponents();
            part->Explode();
        }
    }

    void Blast::Reset()
    {
        size = 10.0f;
        color = defaultColor;
        duration = defaultDuration;
        // Fills only empty material fields, so materials already assigned survive a reset.
        FillDefaultMaterials();
    }

    void Blast::FillDefaultMaterials()
    {
        // The two arrays are paired by index, so a new material needs an entry at the same place
        // in both.
        Ref<Material>* const fields[] = { &fireballMaterialA, &fireballMaterialB, &smokeMaterialA, &smokeMaterialB, &shockwaveMaterial, &sparksMaterial,
            &glowMaterial, &heatwaveMaterial };
        Ref<Material> (*const builders[])() = { &DefaultFireballMaterialA, &DefaultFireballMaterialB, &DefaultSmokeMaterialA, &DefaultSmokeMaterialB,
            &DefaultShockwaveMaterial, &DefaultSparksMaterial, &DefaultGlowMaterial, &DefaultHeatwaveMaterial };
        for (size_t i = 0; i < sizeof(fields) / sizeof(fields[0]); ++i)
            if (!*fields[i])
                *fields[i] = builders[i]();
    }
}
