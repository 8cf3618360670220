/*
 * Describes the explosion composer, its parts and the effects' scene components to the script
 * runtime: for each class a namespace and name, its fields with access flags, and selected
 * methods. RegisterGameEffectClasses is the way in; it hands one registry and one namespace to
 * five local helpers, then calls the scene scripts' own registration. Part kinds go through
 * PartClass, which adds the requirement for a composer, while the other classes use the registry
 * directly. Nothing here creates or runs an effect, and a new member of one of these classes has
 * to be added to its list as well.
 */
#include "Scripts/Game/Effects/EffectsRegistration.h"

#include "Platform/ScriptRuntime/Metadata/ScriptRegistration.h"
#include "Scripts/Engine/Audio/AudioSource.h"
#include "Scripts/Engine/Helpers/ComponentAttributes.h"
#include "Scripts/Engine/Physics/PhysicsClasses.h"
#include "Scripts/Engine/Rendering/Light.h"
#include "Scripts/Game/Effects/Blast.h"
#include "Scripts/Game/Effects/BlastActionParts.h"
#include "Scripts/Game/Effects/BlastParticleParts.h"
#include "Scripts/Game/Effects/ExplosionBench.h"
#include "Scripts/Game/Effects/RandomTimedEmitter.h"
#include "Scripts/Game/Effects/Scene/SceneScriptsRegistration.h"

namespace TarvoGame
{
    namespace
    {
        namespace TE = TarvoEngine;
        // Public and without the not-serialized flag. Values that change while an effect runs,
        // such as delayRemaining or lastExplosionTime, carry it as well as authored ones, so it
        // doesn't tell whether a field is meant for editing.
        constexpr uint32_t kEffectSetting = kFieldPublic;
        // For working values. They are private and left out of serialization, so code must not
        // count on finding them filled in after an object is loaded. Only ParticleBurst and
        // RandomTimedEmitter list fields of this kind.
        constexpr uint32_t kEffectCache = kFieldPrivate | kFieldNotSerialized;

        // Adding a part adds a composer. The requirement sits on each kind
        // rather than the base, which the burst shares and which needs none.
        template<class T>
        ScriptClassBuilder<T> PartClass(ScriptRegistration& r, const char* ns, const char* name, const char* menu)
        {
            // Kept in a named builder because the attributes depend on the branch below, and
            // returned so that the caller can go on chaining fields and methods. The type and the
            // name string are given separately, and nothing here checks that they agree.
            ScriptClassBuilder<T> builder = r.Class<T>(ns, name);
            // A null menu means the kind gets only the requirement and no menu attribute;
            // BlastDust and BlastHeatwave use this. With a menu path both attributes go into a
            // single call, so the requirement is written out in each branch and a change to it
            // must be made in both.
            if (menu != nullptr)
                builder.Attributes(TE::AttributeArguments<TE::RequiredComponentsAttribute>(TypeOf<Blast>()), TE::AttributeArguments<TE::ComponentMenuAttribute>(menu));
            else
                builder.Attributes(TE::AttributeArguments<TE::RequiredComponentsAttribute>(TypeOf<Blast>()));
            return builder;
        }

        // The composer carries eight create flags and eight matching part references, for
        // fireball, sparks, shockwave, smoke, glow, light, force and heatwave. Dust, sound and
        // spray have neither, though they too require a composer. A new kind that the composer
        // should create by itself needs a flag and a reference in this list as well as a PartClass
        // entry.
        void RegisterComposer(ScriptRegistration& r, const char* ns)
        {
            // Eight material fields pair with eight default material methods, fireball and smoke
            // having an A and a B each. Those methods are called on the class, not on an instance,
            // yet use the same macro as UpdateComponents and Explode. The composer doesn't go
            // through PartClass, as it would then require itself.
            r.Class<Blast>(ns, "Blast")
                .Attributes(TE::AttributeArguments<TE::ComponentMenuAttribute>("Blast/Blast"))
                .TARVO_FIELD(Blast, size, kEffectSetting)
                .TARVO_FIELD(Blast, color, kEffectSetting)
                .TARVO_FIELD(Blast, playOnStart, kEffectSetting)
                .TARVO_FIELD(Blast, duration, kEffectSetting)
                .TARVO_FIELD(Blast, detail, kEffectSetting)
                .TARVO_FIELD(Blast, upwardBias, kEffectSetting)
                .TARVO_FIELD(Blast, destroyDelay, kEffectSetting)
                .TARVO_FIELD(Blast, worldSpaceParticles, kEffectSetting)
                .TARVO_FIELD(Blast, direction, kEffectSetting)
                .TARVO_FIELD(Blast, fireballMaterialA, kEffectSetting)
                .TARVO_FIELD(Blast, fireballMaterialB, kEffectSetting)
                .TARVO_FIELD(Blast, smokeMaterialA, kEffectSetting)
                .TARVO_FIELD(Blast, smokeMaterialB, kEffectSetting)
                .TARVO_FIELD(Blast, shockwaveMaterial, kEffectSetting)
                .TARVO_FIELD(Blast, sparksMaterial, kEffectSetting)
                .TARVO_FIELD(Blast, glowMaterial, kEffectSetting)
                .TARVO_FIELD(Blast, heatwaveMaterial, kEffectSetting)
                .TARVO_FIELD(Blast, parts, kEffectSetting)
                .TARVO_FIELD(Blast, fireball, kEffectSetting)
                .TARVO_FIELD(Blast, sparks, kEffectSetting)
                .TARVO_FIELD(Blast, shockwave, kEffectSetting)
                .TARVO_FIELD(Blast, smoke, kEffectSetting)
                .TARVO_FIELD(Blast, glow, kEffectSetting)
                .TARVO_FIELD(Blast, light, kEffectSetting)
                .TARVO_FIELD(Blast, force, kEffectSetting)
                .TARVO_FIELD(Blast, heatwave, kEffectSetting)
                .TARVO_FIELD(Blast, createFireball, kEffectSetting)
                .TARVO_FIELD(Blast, createSparks, kEffectSetting)
                .TARVO_FIELD(Blast, createShockwave, kEffectSetting)
                .TARVO_FIELD(Blast, createSmoke, kEffectSetting)
                .TARVO_FIELD(Blast, createGlow, kEffectSetting)
                .TARVO_FIELD(Blast, createLight, kEffectSetting)
                .TARVO_FIELD(Blast, createForce, kEffectSetting)
                .TARVO_FIELD(Blast, createHeatwave, kEffectSetting)
                .TARVO_FIELD(Blast, lastExplosionTime, kEffectSetting)
                .TARVO_FIELD(Blast, needsInit, kEffectSetting)
                .MessageMethods()
                .TARVO_METHOD(Blast, UpdateComponents)
                .TARVO_METHOD(Blast, Explode)
                .TARVO_METHOD(Blast, FillDefaultMaterials)
                .TARVO_METHOD(Blast, DefaultFireballMaterialA)
                .TARVO_METHOD(Blast, DefaultFireballMaterialB)
                .TARVO_METHOD(Blast, DefaultSmokeMaterialA)
                .TARVO_METHOD(Blast, DefaultSmokeMaterialB)
                .TARVO_METHOD(Blast, DefaultShockwaveMaterial)
                .TARVO_METHOD(Blast, DefaultSparksMaterial)
                .TARVO_METHOD(Blast, DefaultGlowMaterial)
                .TARVO_METHOD(Blast, DefaultHeatwaveMaterial);
        }

        // Registers the base of the parts and the burst, neither of which takes a composer
        // requirement. The fields common to the parts are listed once here, so the kinds further
        // down list only what they add.
        void RegisterPartBase(ScriptRegistration& r, const char* ns)
        {
            // Seven values come as a pair, a base one and a working one: size, duration, detail,
            // colour, offset, force and velocity. The working one receives the composer's scaling:
            // with baseSize 1 and a composer of size 15 instead of 30, size becomes 0.5 and
            // baseSize stays 1. A new value scaled in this way needs both of its fields listed.
            r.Class<BlastPart>(ns, "BlastPart")
                .TARVO_FIELD(BlastPart, active, kEffectSetting)
                .TARVO_FIELD(BlastPart, followsComposer, kEffectSetting)
                .TARVO_FIELD(BlastPart, baseSize, kEffectSetting)
                .TARVO_FIELD(BlastPart, size, kEffectSetting)
                .TARVO_FIELD(BlastPart, delayMin, kEffectSetting)
                .TARVO_FIELD(BlastPart, delayMax, kEffectSetting)
                .TARVO_FIELD(BlastPart, baseDuration, kEffectSetting)
                .TARVO_FIELD(BlastPart, duration, kEffectSetting)
                .TARVO_FIELD(BlastPart, timeScale, kEffectSetting)
                .TARVO_FIELD(BlastPart, baseDetail, kEffectSetting)
                .TARVO_FIELD(BlastPart, detail, kEffectSetting)
                .TARVO_FIELD(BlastPart, baseColor, kEffectSetting)
                .TARVO_FIELD(BlastPart, color, kEffectSetting)
                .TARVO_FIELD(BlastPart, baseOffset, kEffectSetting)
                .TARVO_FIELD(BlastPart, offset, kEffectSetting)
                .TARVO_FIELD(BlastPart, baseForce, kEffectSetting)
                .TARVO_FIELD(BlastPart, force, kEffectSetting)
                .TARVO_FIELD(BlastPart, baseVelocity, kEffectSetting)
                .TARVO_FIELD(BlastPart, velocity, kEffectSetting)
                .TARVO_FIELD(BlastPart, minDetail, kEffectSetting)
                .TARVO_METHOD(BlastPart, Explode)
                .TARVO_METHOD(BlastPart, Init)
                .TARVO_METHOD(BlastPart, SetStartValues)
                .TARVO_METHOD(BlastPart, GetBlast);
            // Bursts sit on child objects of the parts, so a composer requirement here would put a
            // Blast on each of those children. The field list runs from settings to caches: the
            // particle values, origin, lifetime and scaled results at its end are not serialized.
            r.Class<ParticleBurst>(ns, "ParticleBurst")
                .TARVO_FIELD(ParticleBurst, emitter, kEffectSetting)
                .TARVO_FIELD(ParticleBurst, particleRenderer, kEffectSetting)
                .TARVO_FIELD(ParticleBurst, particleAnimator, kEffectSetting)
                .TARVO_FIELD(ParticleBurst, defaultDamping, kEffectSetting)
                .TARVO_FIELD(ParticleBurst, defaultSize, kEffectSetting)
                .TARVO_FIELD(ParticleBurst, defaultColor, kEffectSetting)
                .TARVO_FIELD(ParticleBurst, startRadius, kEffectSetting)
                .TARVO_FIELD(ParticleBurst, maxParticleSize, kEffectSetting)
                .TARVO_FIELD(ParticleBurst, explodeOnAwake, kEffectSetting)
                .TARVO_FIELD(ParticleBurst, sizeVariation, kEffectSetting)
                .TARVO_FIELD(ParticleBurst, minSize, kEffectSetting)
                .TARVO_FIELD(ParticleBurst, count, kEffectSetting)
                .TARVO_FIELD(ParticleBurst, sizeGrow, kEffectSetting)
                .TARVO_FIELD(ParticleBurst, useSizeCurve, kEffectSetting)
                .TARVO_FIELD(ParticleBurst, durationVariation, kEffectSetting)
                .TARVO_FIELD(ParticleBurst, worldSpace, kEffectSetting)
                .TARVO_FIELD(ParticleBurst, upwardBias, kEffectSetting)
                .TARVO_FIELD(ParticleBurst, angularVelocity, kEffectSetting)
                .TARVO_FIELD(ParticleBurst, randomRotation, kEffectSetting)
                .TARVO_FIELD(ParticleBurst, renderMode, kEffectSetting)
                .TARVO_FIELD(ParticleBurst, useColorAnimation, kEffectSetting)
                .TARVO_FIELD(ParticleBurst, colorAnimation, kEffectSetting)
                .TARVO_FIELD(ParticleBurst, delayPending, kEffectSetting)
                .TARVO_FIELD(ParticleBurst, delayRemaining, kEffectSetting)
                .TARVO_FIELD(ParticleBurst, material, kEffectSetting)
                .TARVO_FIELD(ParticleBurst, emitTime, kEffectSetting)
                .TARVO_FIELD(ParticleBurst, sizeCurveRate, kEffectSetting)
                .TARVO_FIELD(ParticleBurst, sizeCurveStart, kEffectSetting)
                .TARVO_FIELD(ParticleBurst, particleSize, kEffectCache)
                .TARVO_FIELD(ParticleBurst, particlePosition, kEffectCache)
                .TARVO_FIELD(ParticleBurst, particleVelocity, kEffectCache)
                .TARVO_FIELD(ParticleBurst, origin, kEffectCache)
                .TARVO_FIELD(ParticleBurst, lifetime, kEffectCache)
                .TARVO_FIELD(ParticleBurst, particleCount, kEffectCache)
                .TARVO_FIELD(ParticleBurst, scaledDuration, kEffectCache)
                .TARVO_FIELD(ParticleBurst, scaledDurationVariation, kEffectCache)
                .TARVO_FIELD(ParticleBurst, scaledRadius, kEffectCache)
                .TARVO_FIELD(ParticleBurst, particleRotation, kEffectCache)
                .TARVO_FIELD(ParticleBurst, particleSpin, kEffectCache)
                .MessageMethods()
                .TARVO_METHOD(ParticleBurst, SizeAt);
        }

        // The six kinds share one shape: default size, duration, colour and velocity, then for
        // each burst an object, the burst itself and its material. Each also exposes
        // FillMaterials. Inherited fields such as size and velocity aren't repeated, because
        // BlastPart has them.
        void RegisterParticleParts(ScriptRegistration& r, const char* ns)
        {
            // Two flames and a shadow, each with its own object, burst, material and draw switch.
            // The flames match the composer's fireballMaterialA and fireballMaterialB, one for
            // each half of the sheet; the composer lists no material for the shadow.
            PartClass<BlastFireball>(r, ns, "BlastFireball", "Blast/Fireball")
                .TARVO_FIELD(BlastFireball, defaultSize, kEffectSetting)
                .TARVO_FIELD(BlastFireball, defaultDuration, kEffectSetting)
                .TARVO_FIELD(BlastFireball, defaultColor, kEffectSetting)
                .TARVO_FIELD(BlastFireball, defaultVelocity, kEffectSetting)
                .TARVO_FIELD(BlastFireball, flameA, kEffectSetting)
                .TARVO_FIELD(BlastFireball, flameABurst, kEffectSetting)
                .TARVO_FIELD(BlastFireball, flameAMaterial, kEffectSetting)
                .TARVO_FIELD(BlastFireball, flameB, kEffectSetting)
                .TARVO_FIELD(BlastFireball, flameBBurst, kEffectSetting)
                .TARVO_FIELD(BlastFireball, flameBMaterial, kEffectSetting)
                .TARVO_FIELD(BlastFireball, shadow, kEffectSetting)
                .TARVO_FIELD(BlastFireball, shadowBurst, kEffectSetting)
                .TARVO_FIELD(BlastFireball, shadowMaterial, kEffectSetting)
                .TARVO_FIELD(BlastFireball, drawFlameA, kEffectSetting)
                .TARVO_FIELD(BlastFireball, drawFlameB, kEffectSetting)
                .TARVO_FIELD(BlastFireball, drawShadow, kEffectSetting)
                .TARVO_METHOD(BlastFireball, FillMaterials);
            // Built like the fireball, with two layers and a draw switch for each, but without a
            // shadow. Both materials have a counterpart on the composer.
            PartClass<BlastSmoke>(r, ns, "BlastSmoke", "Blast/Smoke")
                .TARVO_FIELD(BlastSmoke, defaultSize, kEffectSetting)
                .TARVO_FIELD(BlastSmoke, defaultDuration, kEffectSetting)
                .TARVO_FIELD(BlastSmoke, defaultColor, kEffectSetting)
                .TARVO_FIELD(BlastSmoke, defaultVelocity, kEffectSetting)
                .TARVO_FIELD(BlastSmoke, smokeA, kEffectSetting)
                .TARVO_FIELD(BlastSmoke, smokeABurst, kEffectSetting)
                .TARVO_FIELD(BlastSmoke, smokeAMaterial, kEffectSetting)
                .TARVO_FIELD(BlastSmoke, smokeB, kEffectSetting)
                .TARVO_FIELD(BlastSmoke, smokeBBurst, kEffectSetting)
                .TARVO_FIELD(BlastSmoke, smokeBMaterial, kEffectSetting)
                .TARVO_FIELD(BlastSmoke, drawSmokeA, kEffectSetting)
                .TARVO_FIELD(BlastSmoke, drawSmokeB, kEffectSetting)
                .TARVO_METHOD(BlastSmoke, FillMaterials);
            // The only particle kind here that registers engine messages of its own. Its
            // scaledDuration is a setting, unlike the field of the same name in ParticleBurst,
            // which is a cache and isn't serialized.
            PartClass<BlastSparks>(r, ns, "BlastSparks", "Blast/Sparks")
                .TARVO_FIELD(BlastSparks, defaultSize, kEffectSetting)
                .TARVO_FIELD(BlastSparks, defaultDuration, kEffectSetting)
                .TARVO_FIELD(BlastSparks, defaultColor, kEffectSetting)
                .TARVO_FIELD(BlastSparks, defaultVelocity, kEffectSetting)
                .TARVO_FIELD(BlastSparks, defaultForce, kEffectSetting)
                .TARVO_FIELD(BlastSparks, sparksObject, kEffectSetting)
                .TARVO_FIELD(BlastSparks, sparksBurst, kEffectSetting)
                .TARVO_FIELD(BlastSparks, sparksMaterial, kEffectSetting)
                .TARVO_FIELD(BlastSparks, scaledDuration, kEffectSetting)
                .MessageMethods()
                .TARVO_METHOD(BlastSparks, FillMaterials);
            PartClass<BlastGlow>(r, ns, "BlastGlow", "Blast/Glow")
                .TARVO_FIELD(BlastGlow, defaultSize, kEffectSetting)
                .TARVO_FIELD(BlastGlow, defaultDuration, kEffectSetting)
                .TARVO_FIELD(BlastGlow, defaultColor, kEffectSetting)
                .TARVO_FIELD(BlastGlow, defaultVelocity, kEffectSetting)
                .TARVO_FIELD(BlastGlow, glowObject, kEffectSetting)
                .TARVO_FIELD(BlastGlow, glowBurst, kEffectSetting)
                .TARVO_FIELD(BlastGlow, glowMaterial, kEffectSetting)
                .TARVO_METHOD(BlastGlow, FillMaterials);
            // renderMode is listed here and in ParticleBurst under the same name. They are
            // separate fields of separate classes, so setting one through the runtime doesn't by
            // itself change the other.
            PartClass<BlastShockwave>(r, ns, "BlastShockwave", "Blast/Shockwave")
                .TARVO_FIELD(BlastShockwave, defaultSize, kEffectSetting)
                .TARVO_FIELD(BlastShockwave, defaultDuration, kEffectSetting)
                .TARVO_FIELD(BlastShockwave, defaultColor, kEffectSetting)
                .TARVO_FIELD(BlastShockwave, defaultVelocity, kEffectSetting)
                .TARVO_FIELD(BlastShockwave, ringObject, kEffectSetting)
                .TARVO_FIELD(BlastShockwave, ringBurst, kEffectSetting)
                .TARVO_FIELD(BlastShockwave, ringMaterial, kEffectSetting)
                .TARVO_FIELD(BlastShockwave, renderMode, kEffectSetting)
                .TARVO_METHOD(BlastShockwave, FillMaterials);
            // The null takes the branch without a menu attribute. Like sparks, this kind lists a
            // defaultForce, which the other particle kinds don't have. The composer has no
            // material field for dust, so cloudMaterial has no counterpart there.
            PartClass<BlastDust>(r, ns, "BlastDust", nullptr)
                .TARVO_FIELD(BlastDust, defaultSize, kEffectSetting)
                .TARVO_FIELD(BlastDust, defaultDuration, kEffectSetting)
                .TARVO_FIELD(BlastDust, defaultColor, kEffectSetting)
                .TARVO_FIELD(BlastDust, defaultVelocity, kEffectSetting)
                .TARVO_FIELD(BlastDust, defaultForce, kEffectSetting)
                .TARVO_FIELD(BlastDust, cloudObject, kEffectSetting)
                .TARVO_FIELD(BlastDust, cloudBurst, kEffectSetting)
                .TARVO_FIELD(BlastDust, cloudMaterial, kEffectSetting)
                .TARVO_METHOD(BlastDust, FillMaterials);
        }

        // None of these five kinds lists a ParticleBurst, and none exposes a method by name; they
        // register engine messages instead. All but BlastLight hold delayPending and
        // delayRemaining, which keep a wait as a flag and a remaining time. The two belong
        // together, so a new delayed kind should list both.
        void RegisterActionParts(ScriptRegistration& r, const char* ns)
        {
            PartClass<BlastForce>(r, ns, "BlastForce", "Blast/Force")
                .TARVO_FIELD(BlastForce, defaultRadius, kEffectSetting)
                .TARVO_FIELD(BlastForce, defaultPower, kEffectSetting)
                .TARVO_FIELD(BlastForce, delayPending, kEffectSetting)
                .TARVO_FIELD(BlastForce, delayRemaining, kEffectSetting)
                .TARVO_FIELD(BlastForce, radius, kEffectSetting)
                .TARVO_FIELD(BlastForce, power, kEffectSetting)
                .TARVO_FIELD(BlastForce, fireObject, kEffectSetting)
                .TARVO_FIELD(BlastForce, fireObjectLife, kEffectSetting)
                .TARVO_FIELD(BlastForce, hitColliders, kEffectSetting)
                .TARVO_FIELD(BlastForce, lastFireObject, kEffectSetting)
                .TARVO_FIELD(BlastForce, explosionPosition, kEffectSetting)
                .MessageMethods();
            PartClass<BlastLight>(r, ns, "BlastLight", "Blast/Light")
                .TARVO_FIELD(BlastLight, defaultIntensity, kEffectSetting)
                .TARVO_FIELD(BlastLight, defaultColor, kEffectSetting)
                .TARVO_FIELD(BlastLight, fadeTime, kEffectSetting)
                .TARVO_FIELD(BlastLight, explodeTime, kEffectSetting)
                .TARVO_FIELD(BlastLight, lightObject, kEffectSetting)
                .TARVO_FIELD(BlastLight, pointLight, kEffectSetting)
                .TARVO_FIELD(BlastLight, intensity, kEffectSetting)
                .TARVO_FIELD(BlastLight, fadeStep, kEffectSetting)
                .MessageMethods();
            // The composer makes this part only where image effects are supported, so its heatwave
            // reference can be null even with createHeatwave on. Code that reaches this class
            // through the composer has to allow for that.
            PartClass<BlastHeatwave>(r, ns, "BlastHeatwave", nullptr)
                .TARVO_FIELD(BlastHeatwave, plane, kEffectSetting)
                .TARVO_FIELD(BlastHeatwave, currentSize, kEffectSetting)
                .TARVO_FIELD(BlastHeatwave, startSize, kEffectSetting)
                .TARVO_FIELD(BlastHeatwave, endSize, kEffectSetting)
                .TARVO_FIELD(BlastHeatwave, defaultDuration, kEffectSetting)
                .TARVO_FIELD(BlastHeatwave, delayPending, kEffectSetting)
                .TARVO_FIELD(BlastHeatwave, delayRemaining, kEffectSetting)
                .TARVO_FIELD(BlastHeatwave, zOffset, kEffectSetting)
                .TARVO_FIELD(BlastHeatwave, distortion, kEffectSetting)
                .TARVO_FIELD(BlastHeatwave, elapsed, kEffectSetting)
                .TARVO_FIELD(BlastHeatwave, progress, kEffectSetting)
                .TARVO_FIELD(BlastHeatwave, sourceMaterial, kEffectSetting)
                .TARVO_FIELD(BlastHeatwave, planeMaterial, kEffectSetting)
                .MessageMethods();
            // The composer has no create flag or named reference for this kind, so it has to be
            // added to the object separately. Doing so on a bare object brings in a Blast through
            // the requirement.
            PartClass<BlastSound>(r, ns, "BlastSound", "Blast/Sound")
                .TARVO_FIELD(BlastSound, nearClips, kEffectSetting)
                .TARVO_FIELD(BlastSound, farClips, kEffectSetting)
                .TARVO_FIELD(BlastSound, nearDistance, kEffectSetting)
                .TARVO_FIELD(BlastSound, audioSource, kEffectSetting)
                .TARVO_FIELD(BlastSound, delayPending, kEffectSetting)
                .TARVO_FIELD(BlastSound, delayRemaining, kEffectSetting)
                .TARVO_FIELD(BlastSound, clipIndex, kEffectSetting)
                .MessageMethods();
            // The menu path and the class name are independent: the menu says Object Spray, while
            // the runtime knows the class as BlastSpray. Its count and startRadius are its own
            // fields, not those of ParticleBurst.
            PartClass<BlastSpray>(r, ns, "BlastSpray", "Blast/Object Spray")
                .TARVO_FIELD(BlastSpray, sprayObject, kEffectSetting)
                .TARVO_FIELD(BlastSpray, count, kEffectSetting)
                .TARVO_FIELD(BlastSpray, startRadius, kEffectSetting)
                .TARVO_FIELD(BlastSpray, minScale, kEffectSetting)
                .TARVO_FIELD(BlastSpray, maxScale, kEffectSetting)
                .TARVO_FIELD(BlastSpray, delayPending, kEffectSetting)
                .TARVO_FIELD(BlastSpray, delayRemaining, kEffectSetting)
                .MessageMethods();
        }

        void RegisterSceneTools(ScriptRegistration& r, const char* ns)
        {
            // The emitter is the one cache in this list, whereas ParticleBurst registers its
            // emitter as a setting. It is therefore not restored with the delays and materials,
            // and the component has to obtain it at run time.
            r.Class<RandomTimedEmitter>(ns, "RandomTimedEmitter")
                .TARVO_FIELD(RandomTimedEmitter, startDelayMin, kEffectSetting)
                .TARVO_FIELD(RandomTimedEmitter, startDelayMax, kEffectSetting)
                .TARVO_FIELD(RandomTimedEmitter, stopDelayMin, kEffectSetting)
                .TARVO_FIELD(RandomTimedEmitter, stopDelayMax, kEffectSetting)
                .TARVO_FIELD(RandomTimedEmitter, materialA, kEffectSetting)
                .TARVO_FIELD(RandomTimedEmitter, materialB, kEffectSetting)
                .TARVO_FIELD(RandomTimedEmitter, startTime, kEffectSetting)
                .TARVO_FIELD(RandomTimedEmitter, stopTime, kEffectSetting)
                .TARVO_FIELD(RandomTimedEmitter, emitWhenStarted, kEffectSetting)
                .TARVO_FIELD(RandomTimedEmitter, emitter, kEffectCache)
                .MessageMethods();
            // Start, Update and OnGUI aren't listed by name; the three TARVO_METHOD entries are
            // the bench's other methods. timeScale and detail hold what the panel's sliders last
            // returned, so they can also be set beforehand as starting values. guiArea is computed
            // afresh in each OnGUI, so a value written to that field doesn't last.
            r.Class<ExplosionTestBench>(ns, "ExplosionTestBench")
                .TARVO_FIELD(ExplosionTestBench, currentExplosion, kEffectSetting)
                .TARVO_FIELD(ExplosionTestBench, explosionIndex, kEffectSetting)
                .TARVO_FIELD(ExplosionTestBench, explosions, kEffectSetting)
                .TARVO_FIELD(ExplosionTestBench, explosionLife, kEffectSetting)
                .TARVO_FIELD(ExplosionTestBench, timeScale, kEffectSetting)
                .TARVO_FIELD(ExplosionTestBench, detail, kEffectSetting)
                .TARVO_FIELD(ExplosionTestBench, wallPrefab, kEffectSetting)
                .TARVO_FIELD(ExplosionTestBench, currentWall, kEffectSetting)
                .TARVO_FIELD(ExplosionTestBench, lastWallTime, kEffectSetting)
                .TARVO_FIELD(ExplosionTestBench, guiArea, kEffectSetting)
                .TARVO_FIELD(ExplosionTestBench, clickBlockArea, kEffectSetting)
                .MessageMethods()
                .TARVO_METHOD(ExplosionTestBench, RebuildWall)
                .TARVO_METHOD(ExplosionTestBench, NextExplosion)
                .TARVO_METHOD(ExplosionTestBench, SpawnExplosion);
        }
    }

    void RegisterGameEffectClasses(ScriptRegistration& r)
    {
        // The same string goes to the five helpers, so the classes they register share one
        // namespace. The scene scripts' registration receives only the registry.
        const char* ns = GameTexts::kGameNamespace;
        // The base goes first: BlastPart is registered before the kinds built on it, and Blast
        // before the parts whose attributes name its type. Keep to that order when adding a
        // helper, since the registry is filled in the order of these calls.
        RegisterPartBase(r, ns);
        RegisterComposer(r, ns);
        RegisterParticleParts(r, ns);
        RegisterActionParts(r, ns);
        RegisterSceneTools(r, ns);
        RegisterGameSceneScriptClasses(r);
    }
}
