/*
 * Describes the prop components to the script runtime: class names, fields with access and
 * serialization flags, and callable methods. RegisterProps is the entry point and hands one
 * registration object and one namespace text to four helpers. Each helper chains field entries
 * onto a class entry and follows them with the message methods; other methods are named one by one
 * after those. A field added to a component needs flags here that fit how it gets its value.
 */
#include "Scripts/Game/Actors/Props/PropRegistration.h"

#include "Platform/ScriptRuntime/Corlib/Collections/CollectionInterfaces.h"
#include "Platform/ScriptRuntime/Metadata/ScriptRegistration.h"
#include "Scripts/Engine/Audio/AudioSource.h"
#include "Scripts/Engine/Particles/ParticleSystem.h"
#include "Scripts/Engine/Physics/PhysicsClasses.h"
#include "Scripts/Game/Actors/Props/CombatSupport.h"
#include "Scripts/Game/Actors/Props/EffectComponents.h"
#include "Scripts/Game/Actors/Props/Movers.h"
#include "Scripts/Game/Actors/Props/Pickups.h"
#include "Scripts/Game/Actors/Props/Utilities.h"
#include "Scripts/Game/Pooling/SpawnPool.h"

namespace TarvoGame
{
    namespace
    {
        // For values set on the prefab or in the level, such as speeds, ranges and prefab
        // references.
        constexpr uint32_t kPropSetting = kFieldPublic;
        // For values the component works out while running. They are marked private here even
        // though the C++ members are public, and the second flag keeps them out of saved prefab
        // and level data, so an old angle or origin is not loaded back.
        constexpr uint32_t kPropRunTime = kFieldPrivate | kFieldNotSerialized;

        // Registers the components of EffectComponents.h. The name given to each class repeats the
        // text in its class macro, so a rename has to change both.
        void RegisterEffects(ScriptRegistration& r, const char* ns)
        {
            // The lifetimes of the parts, the instance and the effect are compile-time constants
            // and have no entry, so they cannot be tuned per prefab.
            r.Class<ShatterOnCollision>(ns, "ShatterOnCollision")
                .TARVO_FIELD(ShatterOnCollision, breakEffectPrefab, kPropSetting)
                .TARVO_FIELD(ShatterOnCollision, attachedPrefab, kPropSetting)
                .TARVO_FIELD(ShatterOnCollision, parts, kPropSetting)
                .TARVO_FIELD(ShatterOnCollision, breakDirection, kPropSetting)
                .MessageMethods();
            // This one derives from StateMachineBehaviour, so its message is OnStateEnter and not
            // Start.
            r.Class<RandomAnimatorFloat>(ns, "RandomAnimatorFloat")
                .TARVO_FIELD(RandomAnimatorFloat, minValue, kPropSetting)
                .TARVO_FIELD(RandomAnimatorFloat, maxValue, kPropSetting)
                .MessageMethods();
            r.Class<RandomDepth>(ns, "RandomDepth").TARVO_FIELD(RandomDepth, minDepth, kPropSetting).TARVO_FIELD(RandomDepth, maxDepth, kPropSetting).MessageMethods();
            // depth is run-time state: its initial 999 lies outside the default range of 1 to 100,
            // and only the two bounds are settings.
            r.Class<KeepRandomDepth>(ns, "KeepRandomDepth")
                .TARVO_FIELD(KeepRandomDepth, minDepth, kPropSetting)
                .TARVO_FIELD(KeepRandomDepth, maxDepth, kPropSetting)
                .TARVO_FIELD(KeepRandomDepth, depth, kPropRunTime)
                .MessageMethods();
            r.Class<RandomRoll>(ns, "RandomRoll").TARVO_FIELD(RandomRoll, minAngle, kPropSetting).TARVO_FIELD(RandomRoll, maxAngle, kPropSetting).MessageMethods();
            r.Class<RandomScale>(ns, "RandomScale")
                .TARVO_FIELD(RandomScale, minScale, kPropSetting)
                .TARVO_FIELD(RandomScale, maxScale, kPropSetting)
                .TARVO_FIELD(RandomScale, scale, kPropRunTime)
                .MessageMethods();
            r.Class<RandomPitchSound>(ns, "RandomPitchSound")
                .TARVO_FIELD(RandomPitchSound, source, kPropSetting)
                .TARVO_FIELD(RandomPitchSound, clips, kPropSetting)
                .TARVO_FIELD(RandomPitchSound, minPitch, kPropSetting)
                .TARVO_FIELD(RandomPitchSound, maxPitch, kPropSetting)
                .MessageMethods();
            r.Class<RandomPitchSoundVariant>(ns, "RandomPitchSoundVariant").TARVO_FIELD(RandomPitchSoundVariant, pitch, kPropRunTime).MessageMethods();
            // pool is run-time state because it comes from the loop's own object, while
            // PooledParticleLoop below finds its pool by a name that is a setting.
            r.Class<PooledSoundLoop>(ns, "PooledSoundLoop")
                .TARVO_FIELD(PooledSoundLoop, soundPrefab, kPropSetting)
                .TARVO_FIELD(PooledSoundLoop, interval, kPropSetting)
                .TARVO_FIELD(PooledSoundLoop, pool, kPropRunTime)
                .MessageMethods()
                .TARVO_METHOD(PooledSoundLoop, Loop);
            // Loop is a coroutine and not an engine message, so it is named separately after the
            // message methods, as in the class above.
            r.Class<PooledParticleLoop>(ns, "PooledParticleLoop")
                .TARVO_FIELD(PooledParticleLoop, poolName, kPropSetting)
                .TARVO_FIELD(PooledParticleLoop, particlePrefab, kPropSetting)
                .TARVO_FIELD(PooledParticleLoop, interval, kPropSetting)
                .MessageMethods()
                .TARVO_METHOD(PooledParticleLoop, Loop);
        }

        // Registers the components of Movers.h. Fields shared by several movers are listed once,
        // under the base class that declares them; the subclasses add only what they declare
        // themselves.
        void RegisterMovers(ScriptRegistration& r, const char* ns)
        {
            // speed is a setting here because Start does not draw it, unlike the speed of
            // SwayMover and FigureMoverBase.
            r.Class<CircleMover>(ns, "CircleMover")
                .TARVO_FIELD(CircleMover, speed, kPropSetting)
                .TARVO_FIELD(CircleMover, radius, kPropSetting)
                .TARVO_FIELD(CircleMover, origin, kPropRunTime)
                .TARVO_FIELD(CircleMover, angle, kPropRunTime)
                .MessageMethods();
            // speed and amplitude are overwritten in Start by a draw between the bounds, so their
            // initial value of 2 does not shape the motion once Start has run; the bounds are the
            // settings to tune.
            r.Class<SwayMover>(ns, "SwayMover")
                .TARVO_FIELD(SwayMover, minSpeed, kPropSetting)
                .TARVO_FIELD(SwayMover, maxSpeed, kPropSetting)
                .TARVO_FIELD(SwayMover, minAmplitude, kPropSetting)
                .TARVO_FIELD(SwayMover, maxAmplitude, kPropSetting)
                .TARVO_FIELD(SwayMover, speed, kPropRunTime)
                .TARVO_FIELD(SwayMover, amplitude, kPropRunTime)
                .TARVO_FIELD(SwayMover, origin, kPropRunTime)
                .TARVO_FIELD(SwayMover, angle, kPropRunTime)
                .MessageMethods();
            // The sway axis is fixed in Update, so neither SwayX nor SwayZ has a field to list.
            r.Class<SwayX>(ns, "SwayX").MessageMethods();
            r.Class<SwayZ>(ns, "SwayZ").MessageMethods();
            r.Class<BobY>(ns, "BobY").TARVO_FIELD(BobY, offset, kPropRunTime).MessageMethods();
            // Four min and max pairs feed the four values drawn in Start: with the defaults, speed
            // falls between 2 and 3 and amplitude between 3 and 4. verticalFrequency is used as
            // set.
            r.Class<FigureMoverBase>(ns, "FigureMoverBase")
                .TARVO_FIELD(FigureMoverBase, xScale, kPropSetting)
                .TARVO_FIELD(FigureMoverBase, minSpeed, kPropSetting)
                .TARVO_FIELD(FigureMoverBase, maxSpeed, kPropSetting)
                .TARVO_FIELD(FigureMoverBase, minAmplitude, kPropSetting)
                .TARVO_FIELD(FigureMoverBase, maxAmplitude, kPropSetting)
                .TARVO_FIELD(FigureMoverBase, minVerticalSpeed, kPropSetting)
                .TARVO_FIELD(FigureMoverBase, maxVerticalSpeed, kPropSetting)
                .TARVO_FIELD(FigureMoverBase, minVerticalAmplitude, kPropSetting)
                .TARVO_FIELD(FigureMoverBase, maxVerticalAmplitude, kPropSetting)
                .TARVO_FIELD(FigureMoverBase, verticalFrequency, kPropSetting)
                .TARVO_FIELD(FigureMoverBase, speed, kPropRunTime)
                .TARVO_FIELD(FigureMoverBase, amplitude, kPropRunTime)
                .TARVO_FIELD(FigureMoverBase, verticalSpeed, kPropRunTime)
                .TARVO_FIELD(FigureMoverBase, verticalAmplitude, kPropRunTime)
                .TARVO_FIELD(FigureMoverBase, origin, kPropRunTime)
                .TARVO_FIELD(FigureMoverBase, angle, kPropRunTime)
                .MessageMethods();
            r.Class<FigureMover>(ns, "FigureMover").TARVO_FIELD(FigureMover, depthOffset, kPropSetting).MessageMethods();
            r.Class<OrbitFigureMover>(ns, "OrbitFigureMover").MessageMethods();
            r.Class<SidekickLeash>(ns, "SidekickLeash").TARVO_FIELD(SidekickLeash, maxDistance, kPropSetting).TARVO_FIELD(SidekickLeash, divisor, kPropSetting).MessageMethods();
        }
    }

    namespace
    {
        // Also covers the two classes of Pickups.h, the magnet and the touch pickup, which have no
        // helper of their own.
        void RegisterCombatSupport(ScriptRegistration& r, const char* ns)
        {
            r.Class<FollowDamager>(ns, "FollowDamager")
                .TARVO_FIELD(FollowDamager, damage, kPropSetting)
                .TARVO_FIELD(FollowDamager, playerObject, kPropRunTime)
                .MessageMethods();
            r.Class<BurstFollowDamager>(ns, "BurstFollowDamager")
                .TARVO_FIELD(BurstFollowDamager, speed, kPropSetting)
                .TARVO_FIELD(BurstFollowDamager, damage, kPropSetting)
                .TARVO_FIELD(BurstFollowDamager, burstPivot, kPropSetting)
                .TARVO_FIELD(BurstFollowDamager, projectilePrefab, kPropSetting)
                .TARVO_FIELD(BurstFollowDamager, playerObject, kPropRunTime)
                .MessageMethods()
                .TARVO_METHOD(BurstFollowDamager, Burst)
                .TARVO_METHOD(BurstFollowDamager, get_Speed)
                .TARVO_METHOD(BurstFollowDamager, set_Speed);
            r.Class<InertiaZone>(ns, "InertiaZone")
                .TARVO_FIELD(InertiaZone, acceleration, kPropSetting)
                .TARVO_FIELD(InertiaZone, deceleration, kPropSetting)
                .MessageMethods();
            r.Class<ScaleGrower>(ns, "ScaleGrower").TARVO_FIELD(ScaleGrower, growthFactor, kPropSetting).MessageMethods();
            r.Class<ShakeOnStart>(ns, "ShakeOnStart")
                .TARVO_FIELD(ShakeOnStart, shakeDuration, kPropSetting)
                .TARVO_FIELD(ShakeOnStart, shakeMagnitude, kPropSetting)
                .MessageMethods();
            r.Class<FixedRotation>(ns, "FixedRotation").MessageMethods();
            r.Class<CameraBoundsSetter>(ns, "CameraBoundsSetter").MessageMethods();
            // The four run-time fields are filled by Awake and the trigger callbacks. polarity is
            // an integer multiplier of the force: 1 pulls, -1 pushes and 0 cancels it.
            r.Class<RigidbodyMagnet>(ns, "RigidbodyMagnet")
                .TARVO_FIELD(RigidbodyMagnet, strength, kPropSetting)
                .TARVO_FIELD(RigidbodyMagnet, range, kPropSetting)
                .TARVO_FIELD(RigidbodyMagnet, polarity, kPropSetting)
                .TARVO_FIELD(RigidbodyMagnet, releaseOnExit, kPropSetting)
                .TARVO_FIELD(RigidbodyMagnet, ownTransform, kPropRunTime)
                .TARVO_FIELD(RigidbodyMagnet, body, kPropRunTime)
                .TARVO_FIELD(RigidbodyMagnet, target, kPropRunTime)
                .TARVO_FIELD(RigidbodyMagnet, attracting, kPropRunTime)
                .MessageMethods();
            // destroyDelay counts only when destroyAfterDelay is set, since Awake schedules the
            // removal under that flag. The effect's lifetime of 1 second is a constant and has no
            // entry.
            r.Class<TouchEffectPickup>(ns, "TouchEffectPickup")
                .TARVO_FIELD(TouchEffectPickup, destroyAfterDelay, kPropSetting)
                .TARVO_FIELD(TouchEffectPickup, destroyDelay, kPropSetting)
                .TARVO_FIELD(TouchEffectPickup, effectPrefab, kPropSetting)
                .MessageMethods();
        }

        // Registers the remaining components. Their object references are settings, so they are
        // filled in on the prefab or in the level and not looked up by a run-time field.
        void RegisterUtilities(ScriptRegistration& r, const char* ns)
        {
            // healTimer is the one field kept out of saved data; active and enemyObject are
            // settings and can be preset.
            r.Class<EnemyRegenerator>(ns, "EnemyRegenerator")
                .TARVO_FIELD(EnemyRegenerator, active, kPropSetting)
                .TARVO_FIELD(EnemyRegenerator, healInterval, kPropSetting)
                .TARVO_FIELD(EnemyRegenerator, healAmount, kPropSetting)
                .TARVO_FIELD(EnemyRegenerator, healTimer, kPropRunTime)
                .TARVO_FIELD(EnemyRegenerator, enemyObject, kPropSetting)
                .MessageMethods();
            r.Class<DestroyAfterDelay>(ns, "DestroyAfterDelay").TARVO_FIELD(DestroyAfterDelay, delay, kPropSetting).TARVO_FIELD(DestroyAfterDelay, target, kPropSetting).MessageMethods();
            r.Class<HideIfRatingDeclined>(ns, "HideIfRatingDeclined").TARVO_FIELD(HideIfRatingDeclined, target, kPropSetting).MessageMethods();
            r.Class<RandomActivator>(ns, "RandomActivator").TARVO_FIELD(RandomActivator, target, kPropSetting).TARVO_FIELD(RandomActivator, oneIn, kPropSetting).MessageMethods();
            r.Class<HideUnlessCharacterFlag>(ns, "HideUnlessCharacterFlag")
                .TARVO_FIELD(HideUnlessCharacterFlag, characterIndex, kPropSetting)
                .TARVO_FIELD(HideUnlessCharacterFlag, target, kPropSetting)
                .MessageMethods();
            r.Class<InvokeOnObject>(ns, "InvokeOnObject").TARVO_FIELD(InvokeOnObject, invokeOnStart, kPropSetting).TARVO_FIELD(InvokeOnObject, targetObject, kPropSetting).MessageMethods();
            r.Class<JoystickNameLogger>(ns, "JoystickNameLogger").MessageMethods();
            // Save and Load are ordinary methods and not engine messages, so they get their own
            // entries.
            r.Class<PrefsTestPanel>(ns, "PrefsTestPanel")
                .TARVO_FIELD(PrefsTestPanel, floatValue, kPropSetting)
                .TARVO_FIELD(PrefsTestPanel, boolValue, kPropSetting)
                .TARVO_FIELD(PrefsTestPanel, intValue, kPropSetting)
                .TARVO_FIELD(PrefsTestPanel, textValue, kPropSetting)
                .MessageMethods()
                .TARVO_METHOD(PrefsTestPanel, Save)
                .TARVO_METHOD(PrefsTestPanel, Load);
        }
    }

    // The four helpers sit in unnamed namespaces and can be reached from other sources only
    // through this function. A new helper takes effect only when its call is added here.
    void RegisterProps(ScriptRegistration& r)
    {
        const char* ns = GameTexts::kGameNamespace;
        RegisterEffects(r, ns);
        RegisterMovers(r, ns);
        RegisterCombatSupport(r, ns);
        RegisterUtilities(r, ns);
    }
}
