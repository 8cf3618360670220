#include "Scripts/Game/Showcase/ShowcaseRegistration.h"

#include "Platform/ScriptRuntime/Corlib/Collections/CollectionInterfaces.h"
#include "Platform/ScriptRuntime/Metadata/ScriptRegistration.h"
#include "Scripts/Engine/Particles/ParticleSystem.h"
#include "Scripts/Engine/Rendering/Renderer.h"
#include "Scripts/Engine/Transform.h"
#include "Scripts/Game/Showcase/InstancePool.h"
#include "Scripts/Game/Showcase/LifetimeComponents.h"
#include "Scripts/Game/Showcase/MotionComponents.h"

namespace TarvoGame
{
    namespace
    {
        constexpr uint32_t kSetting = kFieldPublic;
        // Run-time state with no serialized form.
        constexpr uint32_t kState = kFieldPrivate | kFieldNotSerialized;

        template<class T>
        void RegisterSpeedDraw(ScriptRegistration& r, const char* ns, const char* name)
        {
            r.Class<T>(ns, name)
                .TARVO_FIELD(T, minSpeed, kSetting)
                .TARVO_FIELD(T, maxSpeed, kSetting)
                .TARVO_FIELD(T, speed, kState)
                .MessageMethods();
        }

        template<class T>
        void RegisterJitter(ScriptRegistration& r, const char* ns, const char* name)
        {
            r.Class<T>(ns, name)
                .TARVO_FIELD(T, minSpeed, kSetting)
                .TARVO_FIELD(T, maxSpeed, kSetting)
                .TARVO_FIELD(T, multiplier, kSetting)
                .TARVO_FIELD(T, speed, kState)
                .MessageMethods();
        }

        void RegisterLifetime(ScriptRegistration& r, const char* ns)
        {
            r.Class<ParticleAutoDestroy>(ns, "ParticleAutoDestroy")
                .TARVO_FIELD(ParticleAutoDestroy, deactivateInstead, kSetting)
                .TARVO_FIELD(ParticleAutoDestroy, system, kState)
                .MessageMethods()
                .TARVO_METHOD(ParticleAutoDestroy, CheckIfAlive);
            r.Class<DelayedParticleStop>(ns, "DelayedParticleStop")
                .TARVO_FIELD(DelayedParticleStop, delay, kSetting)
                .TARVO_FIELD(DelayedParticleStop, timer, kState)
                .MessageMethods();
            r.Class<LightFade>(ns, "LightFade")
                .TARVO_FIELD(LightFade, duration, kSetting)
                .TARVO_FIELD(LightFade, delay, kSetting)
                .TARVO_FIELD(LightFade, targetIntensity, kSetting)
                .TARVO_FIELD(LightFade, destroyWhenDone, kSetting)
                .TARVO_FIELD(LightFade, startIntensity, kState)
                .TARVO_FIELD(LightFade, elapsed, kState)
                .TARVO_FIELD(LightFade, delayTimer, kState)
                .MessageMethods();
            r.Class<DelayedParticlePlay>(ns, "DelayedParticlePlay")
                .TARVO_FIELD(DelayedParticlePlay, systems, kState)
                .MessageMethods()
                .TARVO_METHOD(DelayedParticlePlay, PlayNextFrame);
            r.Class<RandomDirectionMover>(ns, "RandomDirectionMover")
                .TARVO_FIELD(RandomDirectionMover, speed, kSetting)
                .TARVO_FIELD(RandomDirectionMover, rotationMask, kSetting)
                .TARVO_FIELD(RandomDirectionMover, moveDirection, kSetting)
                .TARVO_FIELD(RandomDirectionMover, startAngles, kState)
                .MessageMethods();
            r.Class<ConstantRotation>(ns, "ConstantRotation").TARVO_FIELD(ConstantRotation, degreesPerSecond, kSetting).MessageMethods();
            r.Class<SpinZ>(ns, "SpinZ").TARVO_FIELD(SpinZ, speed, kSetting).MessageMethods();
            RegisterSpeedDraw<RandomSpinY>(r, ns, "RandomSpinY");
            RegisterSpeedDraw<RandomSpinZ>(r, ns, "RandomSpinZ");
            RegisterJitter<JitterSpinZ>(r, ns, "JitterSpinZ");
            RegisterJitter<JitterSpinZWorld>(r, ns, "JitterSpinZWorld");
            r.Class<ResetFlag>(ns, "ResetFlag").TARVO_FIELD(ResetFlag, flag, kSetting).MessageMethods();
        }

        template<class T>
        void RegisterSwing(ScriptRegistration& r, const char* ns, const char* name)
        {
            r.Class<T>(ns, name)
                .TARVO_FIELD(T, amplitude, kSetting)
                .TARVO_FIELD(T, period, kSetting)
                .TARVO_FIELD(T, elapsed, kState)
                .MessageMethods();
        }
    }

    void RegisterGameShowcase(ScriptRegistration& r)
    {
        const char* ns = GameTexts::kGameNamespace;
        RegisterLifetime(r, ns);
        r.Class<InstancePool>(ns, "InstancePool")
            .TARVO_FIELD(InstancePool, prefabs, kSetting)
            .TARVO_FIELD(InstancePool, counts, kSetting)
            .TARVO_FIELD(InstancePool, hideInHierarchy, kSetting)
            .TARVO_FIELD(InstancePool, ready, kState)
            .TARVO_FIELD(InstancePool, pools, kState)
            .TARVO_FIELD(InstancePool, nextIndex, kState)
            .MessageMethods()
            .TARVO_METHOD(InstancePool, get_Instance)
            .TARVO_METHOD(InstancePool, IsReady)
            .TARVO_METHOD(InstancePool, Preload)
            .TARVO_METHOD(InstancePool, Spawn)
            .TARVO_METHOD(InstancePool, Remove);
        RegisterSwing<ScalePulse>(r, ns, "ScalePulse");
        RegisterSwing<SwingX>(r, ns, "SwingX");
        RegisterSwing<SwingY>(r, ns, "SwingY");
        RegisterSwing<SwingZ>(r, ns, "SwingZ");
        r.Class<SwingPingPongZ>(ns, "SwingPingPongZ")
            .TARVO_FIELD(SwingPingPongZ, fromAngle, kSetting)
            .TARVO_FIELD(SwingPingPongZ, toAngle, kSetting)
            .TARVO_FIELD(SwingPingPongZ, halfPeriod, kSetting)
            .MessageMethods();
        r.Class<RandomSwingZ>(ns, "RandomSwingZ")
            .TARVO_FIELD(RandomSwingZ, minAmplitudeAndPeriod, kSetting)
            .TARVO_FIELD(RandomSwingZ, maxAmplitudeAndPeriod, kSetting)
            .TARVO_FIELD(RandomSwingZ, amplitude, kState)
            .TARVO_FIELD(RandomSwingZ, period, kState)
            .TARVO_FIELD(RandomSwingZ, elapsed, kState)
            .MessageMethods();
        r.Class<MoveTowardsTarget>(ns, "MoveTowardsTarget")
            .TARVO_FIELD(MoveTowardsTarget, target, kSetting)
            .TARVO_FIELD(MoveTowardsTarget, speed, kSetting)
            .MessageMethods();
        r.Class<LightFlicker>(ns, "LightFlicker")
            .TARVO_FIELD(LightFlicker, interval, kSetting)
            .TARVO_FIELD(LightFlicker, timer, kState)
            .MessageMethods()
            .TARVO_METHOD(LightFlicker, Flicker);
        r.Class<UVScroller>(ns, "UVScroller")
            .TARVO_FIELD(UVScroller, scrollSpeed, kSetting)
            .TARVO_FIELD(UVScroller, offset, kState)
            .TARVO_FIELD(UVScroller, scrolledMaterial, kState)
            .MessageMethods()
            .TARVO_METHOD(UVScroller, get_Offset)
            .TARVO_METHOD(UVScroller, set_Offset)
            .TARVO_METHOD(UVScroller, SetOffset);
        r.Class<SpriteSheetDecal>(ns, "SpriteSheetDecal")
            .TARVO_FIELD(SpriteSheetDecal, lifetime, kSetting)
            .TARVO_FIELD(SpriteSheetDecal, fadePercent, kSetting)
            .TARVO_FIELD(SpriteSheetDecal, columns, kSetting)
            .TARVO_FIELD(SpriteSheetDecal, rows, kSetting)
            .TARVO_FIELD(SpriteSheetDecal, randomRotation, kSetting)
            .TARVO_FIELD(SpriteSheetDecal, remaining, kState)
            .TARVO_FIELD(SpriteSheetDecal, fadeTime, kState)
            .TARVO_FIELD(SpriteSheetDecal, tint, kState)
            .TARVO_FIELD(SpriteSheetDecal, initialAlpha, kState)
            .MessageMethods()
            .TARVO_METHOD(SpriteSheetDecal, Fade);
        r.Class<RenderTargetCleanup>(ns, "RenderTargetCleanup")
            .TARVO_FIELD(RenderTargetCleanup, renderTarget, kSetting)
            .TARVO_FIELD(RenderTargetCleanup, targetCamera, kSetting)
            .TARVO_FIELD(RenderTargetCleanup, displayObject, kSetting)
            .TARVO_FIELD(RenderTargetCleanup, targetWidth, kSetting)
            .TARVO_FIELD(RenderTargetCleanup, targetHeight, kSetting)
            .TARVO_FIELD(RenderTargetCleanup, targetAspect, kSetting)
            .MessageMethods();
    }
}
