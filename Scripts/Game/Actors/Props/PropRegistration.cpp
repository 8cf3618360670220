#include "Scripts/Game/Actors/Props/PropRegistration.h"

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
        constexpr uint32_t kSetting = kFieldPublic;
        constexpr uint32_t kRunTime = kFieldPrivate | kFieldNotSerialized;

        void RegisterEffects(ScriptRegistration& r, const char* ns)
        {
            r.Class<ShatterOnCollision>(ns, "ShatterOnCollision")
                .TARVO_FIELD(ShatterOnCollision, breakEffectPrefab, kSetting)
                .TARVO_FIELD(ShatterOnCollision, attachedPrefab, kSetting)
                .TARVO_FIELD(ShatterOnCollision, parts, kSetting)
                .TARVO_FIELD(ShatterOnCollision, breakDirection, kSetting)
                .MessageMethods();
            r.Class<RandomAnimatorFloat>(ns, "RandomAnimatorFloat")
                .TARVO_FIELD(RandomAnimatorFloat, minValue, kSetting)
                .TARVO_FIELD(RandomAnimatorFloat, maxValue, kSetting)
                .MessageMethods();
            r.Class<RandomDepth>(ns, "RandomDepth").TARVO_FIELD(RandomDepth, minDepth, kSetting).TARVO_FIELD(RandomDepth, maxDepth, kSetting).MessageMethods();
            r.Class<KeepRandomDepth>(ns, "KeepRandomDepth")
                .TARVO_FIELD(KeepRandomDepth, minDepth, kSetting)
                .TARVO_FIELD(KeepRandomDepth, maxDepth, kSetting)
                .TARVO_FIELD(KeepRandomDepth, depth, kRunTime)
                .MessageMethods();
            r.Class<RandomRoll>(ns, "RandomRoll").TARVO_FIELD(RandomRoll, minAngle, kSetting).TARVO_FIELD(RandomRoll, maxAngle, kSetting).MessageMethods();
            r.Class<RandomScale>(ns, "RandomScale")
                .TARVO_FIELD(RandomScale, minScale, kSetting)
                .TARVO_FIELD(RandomScale, maxScale, kSetting)
                .TARVO_FIELD(RandomScale, scale, kRunTime)
                .MessageMethods();
            r.Class<RandomPitchSound>(ns, "RandomPitchSound")
                .TARVO_FIELD(RandomPitchSound, source, kSetting)
                .TARVO_FIELD(RandomPitchSound, clips, kSetting)
                .TARVO_FIELD(RandomPitchSound, minPitch, kSetting)
                .TARVO_FIELD(RandomPitchSound, maxPitch, kSetting)
                .MessageMethods();
            r.Class<RandomPitchSoundVariant>(ns, "RandomPitchSoundVariant")
                .TARVO_FIELD(RandomPitchSoundVariant, source, kSetting)
                .TARVO_FIELD(RandomPitchSoundVariant, clips, kSetting)
                .TARVO_FIELD(RandomPitchSoundVariant, minPitch, kSetting)
                .TARVO_FIELD(RandomPitchSoundVariant, maxPitch, kSetting)
                .TARVO_FIELD(RandomPitchSoundVariant, pitch, kRunTime)
                .MessageMethods();
            r.Class<PooledSoundLoop>(ns, "PooledSoundLoop")
                .TARVO_FIELD(PooledSoundLoop, soundPrefab, kSetting)
                .TARVO_FIELD(PooledSoundLoop, interval, kSetting)
                .TARVO_FIELD(PooledSoundLoop, pool, kRunTime)
                .MessageMethods()
                .TARVO_METHOD(PooledSoundLoop, Loop);
            r.Class<PooledParticleLoop>(ns, "PooledParticleLoop")
                .TARVO_FIELD(PooledParticleLoop, poolName, kSetting)
                .TARVO_FIELD(PooledParticleLoop, particlePrefab, kSetting)
                .TARVO_FIELD(PooledParticleLoop, interval, kSetting)
                .MessageMethods()
                .TARVO_METHOD(PooledParticleLoop, Loop);
        }

        void RegisterMovers(ScriptRegistration& r, const char* ns)
        {
            r.Class<CircleMover>(ns, "CircleMover")
                .TARVO_FIELD(CircleMover, speed, kSetting)
                .TARVO_FIELD(CircleMover, radius, kSetting)
                .TARVO_FIELD(CircleMover, origin, kRunTime)
                .TARVO_FIELD(CircleMover, angle, kRunTime)
                .MessageMethods();
            r.Class<SwayMover>(ns, "SwayMover")
                .TARVO_FIELD(SwayMover, minSpeed, kSetting)
                .TARVO_FIELD(SwayMover, maxSpeed, kSetting)
                .TARVO_FIELD(SwayMover, minAmplitude, kSetting)
                .TARVO_FIELD(SwayMover, maxAmplitude, kSetting)
                .TARVO_FIELD(SwayMover, speed, kRunTime)
                .TARVO_FIELD(SwayMover, amplitude, kRunTime)
                .TARVO_FIELD(SwayMover, origin, kRunTime)
                .TARVO_FIELD(SwayMover, angle, kRunTime)
                .MessageMethods();
            r.Class<SwayX>(ns, "SwayX").MessageMethods();
            r.Class<SwayZ>(ns, "SwayZ").MessageMethods();
            r.Class<BobY>(ns, "BobY").TARVO_FIELD(BobY, offset, kRunTime).MessageMethods();
            r.Class<FigureMoverBase>(ns, "FigureMoverBase")
                .TARVO_FIELD(FigureMoverBase, xScale, kSetting)
                .TARVO_FIELD(FigureMoverBase, minSpeed, kSetting)
                .TARVO_FIELD(FigureMoverBase, maxSpeed, kSetting)
                .TARVO_FIELD(FigureMoverBase, minAmplitude, kSetting)
                .TARVO_FIELD(FigureMoverBase, maxAmplitude, kSetting)
                .TARVO_FIELD(FigureMoverBase, minVerticalSpeed, kSetting)
                .TARVO_FIELD(FigureMoverBase, maxVerticalSpeed, kSetting)
                .TARVO_FIELD(FigureMoverBase, minVerticalAmplitude, kSetting)
                .TARVO_FIELD(FigureMoverBase, maxVerticalAmplitude, kSetting)
                .TARVO_FIELD(FigureMoverBase, verticalFrequency, kSetting)
                .TARVO_FIELD(FigureMoverBase, speed, kRunTime)
                .TARVO_FIELD(FigureMoverBase, amplitude, kRunTime)
                .TARVO_FIELD(FigureMoverBase, verticalSpeed, kRunTime)
                .TARVO_FIELD(FigureMoverBase, verticalAmplitude, kRunTime)
                .TARVO_FIELD(FigureMoverBase, origin, kRunTime)
                .TARVO_FIELD(FigureMoverBase, angle, kRunTime)
                .MessageMethods();
            r.Class<FigureMover>(ns, "FigureMover").TARVO_FIELD(FigureMover, depthOffset, kSetting).MessageMethods();
            r.Class<OrbitFigureMover>(ns, "OrbitFigureMover").MessageMethods();
            r.Class<SidekickLeash>(ns, "SidekickLeash").TARVO_FIELD(SidekickLeash, maxDistance, kSetting).TARVO_FIELD(SidekickLeash, divisor, kSetting).MessageMethods();
        }
    }

    namespace
    {
        void RegisterCombatSupport(ScriptRegistration& r, const char* ns)
        {
            r.Class<FollowDamager>(ns, "FollowDamager")
                .TARVO_FIELD(FollowDamager, damage, kSetting)
                .TARVO_FIELD(FollowDamager, playerObject, kRunTime)
                .MessageMethods();
            r.Class<BurstFollowDamager>(ns, "BurstFollowDamager")
                .TARVO_FIELD(BurstFollowDamager, speed, kSetting)
                .TARVO_FIELD(BurstFollowDamager, damage, kSetting)
                .TARVO_FIELD(BurstFollowDamager, burstPivot, kSetting)
                .TARVO_FIELD(BurstFollowDamager, projectilePrefab, kSetting)
                .TARVO_FIELD(BurstFollowDamager, playerObject, kRunTime)
                .MessageMethods()
                .TARVO_METHOD(BurstFollowDamager, Burst)
                .TARVO_METHOD(BurstFollowDamager, get_Speed)
                .TARVO_METHOD(BurstFollowDamager, set_Speed);
            r.Class<InertiaZone>(ns, "InertiaZone")
                .TARVO_FIELD(InertiaZone, acceleration, kSetting)
                .TARVO_FIELD(InertiaZone, deceleration, kSetting)
                .MessageMethods();
            r.Class<ScaleGrower>(ns, "ScaleGrower").TARVO_FIELD(ScaleGrower, growthFactor, kSetting).MessageMethods();
            r.Class<ShakeOnStart>(ns, "ShakeOnStart")
                .TARVO_FIELD(ShakeOnStart, shakeDuration, kSetting)
                .TARVO_FIELD(ShakeOnStart, shakeMagnitude, kSetting)
                .MessageMethods();
            r.Class<FixedRotation>(ns, "FixedRotation").MessageMethods();
            r.Class<CameraBoundsSetter>(ns, "CameraBoundsSetter").MessageMethods();
            r.Class<RigidbodyMagnet>(ns, "RigidbodyMagnet")
                .TARVO_FIELD(RigidbodyMagnet, strength, kSetting)
                .TARVO_FIELD(RigidbodyMagnet, range, kSetting)
                .TARVO_FIELD(RigidbodyMagnet, polarity, kSetting)
                .TARVO_FIELD(RigidbodyMagnet, releaseOnExit, kSetting)
                .TARVO_FIELD(RigidbodyMagnet, ownTransform, kRunTime)
                .TARVO_FIELD(RigidbodyMagnet, body, kRunTime)
                .TARVO_FIELD(RigidbodyMagnet, target, kRunTime)
                .TARVO_FIELD(RigidbodyMagnet, attracting, kRunTime)
                .MessageMethods();
            r.Class<TouchEffectPickup>(ns, "TouchEffectPickup")
                .TARVO_FIELD(TouchEffectPickup, destroyAfterDelay, kSetting)
                .TARVO_FIELD(TouchEffectPickup, destroyDelay, kSetting)
                .TARVO_FIELD(TouchEffectPickup, effectPrefab, kSetting)
                .MessageMethods();
        }

        void RegisterUtilities(ScriptRegistration& r, const char* ns)
        {
            r.Class<EnemyRegenerator>(ns, "EnemyRegenerator")
                .TARVO_FIELD(EnemyRegenerator, active, kSetting)
                .TARVO_FIELD(EnemyRegenerator, healInterval, kSetting)
                .TARVO_FIELD(EnemyRegenerator, healAmount, kSetting)
                .TARVO_FIELD(EnemyRegenerator, healTimer, kRunTime)
                .TARVO_FIELD(EnemyRegenerator, enemyObject, kSetting)
                .MessageMethods();
            r.Class<DestroyAfterDelay>(ns, "DestroyAfterDelay").TARVO_FIELD(DestroyAfterDelay, delay, kSetting).TARVO_FIELD(DestroyAfterDelay, target, kSetting).MessageMethods();
            r.Class<HideIfRatingDeclined>(ns, "HideIfRatingDeclined").TARVO_FIELD(HideIfRatingDeclined, target, kSetting).MessageMethods();
            r.Class<RandomActivator>(ns, "RandomActivator").TARVO_FIELD(RandomActivator, target, kSetting).TARVO_FIELD(RandomActivator, oneIn, kSetting).MessageMethods();
            r.Class<HideUnlessCharacterFlag>(ns, "HideUnlessCharacterFlag")
                .TARVO_FIELD(HideUnlessCharacterFlag, characterIndex, kSetting)
                .TARVO_FIELD(HideUnlessCharacterFlag, target, kSetting)
                .MessageMethods();
            r.Class<JoystickNameLogger>(ns, "JoystickNameLogger").MessageMethods();
            r.Class<PrefsTestPanel>(ns, "PrefsTestPanel")
                .TARVO_FIELD(PrefsTestPanel, floatValue, kSetting)
                .TARVO_FIELD(PrefsTestPanel, boolValue, kSetting)
                .TARVO_FIELD(PrefsTestPanel, intValue, kSetting)
                .TARVO_FIELD(PrefsTestPanel, textValue, kSetting)
                .MessageMethods()
                .TARVO_METHOD(PrefsTestPanel, Save)
                .TARVO_METHOD(PrefsTestPanel, Load);
        }
    }

    void RegisterProps(ScriptRegistration& r)
    {
        const char* ns = GameTexts::kGameNamespace;
        RegisterEffects(r, ns);
        RegisterMovers(r, ns);
        RegisterCombatSupport(r, ns);
        RegisterUtilities(r, ns);
    }
}
