#include "Scripts/Game/Actors/Props/PropRegistration.h"

#include "Platform/ScriptRuntime/Metadata/ScriptRegistration.h"
#include "Scripts/Engine/Audio/AudioSource.h"
#include "Scripts/Engine/Particles/ParticleSystem.h"
#include "Scripts/Engine/Physics/PhysicsClasses.h"
#include "Scripts/Game/Actors/Props/EffectComponents.h"
#include "Scripts/Game/Actors/Props/Movers.h"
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

    void RegisterProps(ScriptRegistration& r)
    {
        const char* ns = GameTexts::kGameNamespace;
        RegisterEffects(r, ns);
        RegisterMovers(r, ns);
    }
}
