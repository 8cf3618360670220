/*
 * Describes the showcase components to the script runtime: for each class its namespace and name,
 * its fields with their flags, and the methods that can be reached by name. RegisterGameShowcase
 * is the entry point; it hands one ScriptRegistration to the group functions and then registers
 * the remaining classes itself. Small templates serve classes that share the same field names. The
 * flag on a field decides whether it belongs to the serialized setup or is run-time state that the
 * component has to fill in itself.
 */
#include "Scripts/Game/Showcase/ShowcaseRegistration.h"

#include "Platform/ScriptRuntime/Corlib/Collections/CollectionInterfaces.h"
#include "Platform/ScriptRuntime/Metadata/ScriptRegistration.h"
#include "Scripts/Engine/Camera/Camera.h"
#include "Scripts/Engine/Particles/ParticleSystem.h"
#include "Scripts/Engine/Physics/PhysicsClasses.h"
#include "Scripts/Engine/Rendering/Renderer.h"
#include "Scripts/Engine/Transform.h"
#include "Scripts/Game/Showcase/CameraOrbit.h"
#include "Scripts/Game/Showcase/EffectShowcase.h"
#include "Scripts/Game/Showcase/InstancePool.h"
#include "Scripts/Game/Showcase/LifetimeComponents.h"
#include "Scripts/Game/Showcase/MotionComponents.h"
#include "Scripts/Game/Showcase/PrefabBrowser.h"

namespace TarvoGame
{
    namespace
    {
        // Carries no kFieldNotSerialized, unlike kState, so a field marked with it takes part in
        // serialization. Moving a field from one constant to the other changes whether its stored
        // value is used.
        constexpr uint32_t kSetting = kFieldPublic;
        // Run-time state with no serialized form.
        constexpr uint32_t kState = kFieldPrivate | kFieldNotSerialized;

        // For classes with a speed range and a speed held at run time. T must have members with
        // exactly these three names, or the instantiation does not compile.
        template<class T>
        void RegisterSpeedDraw(ScriptRegistration& r, const char* ns, const char* name)
        {
            r.Class<T>(ns, name)
                .TARVO_FIELD(T, minSpeed, kSetting)
                .TARVO_FIELD(T, maxSpeed, kSetting)
                .TARVO_FIELD(T, speed, kState)
                .MessageMethods();
        }

        // The same set as RegisterSpeedDraw plus a serialized multiplier. It is a template of its
        // own because the classes registered there are not described with that member.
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
            // AddLoopEndings adds this component and DelayedParticleStop to copies at run time and
            // sets none of their fields, so on those copies the settings keep the values the
            // classes start with.
            r.Class<ParticleAutoDestroy>(ns, "ParticleAutoDestroy")
                .TARVO_FIELD(ParticleAutoDestroy, deactivateInstead, kSetting)
                .TARVO_FIELD(ParticleAutoDestroy, system, kState)
                .MessageMethods()
                .TARVO_METHOD(ParticleAutoDestroy, CheckIfAlive);
            // The delay is serialized while the timer is not, so a stored object never carries a
            // partly run timer.
            r.Class<DelayedParticleStop>(ns, "DelayedParticleStop")
                .TARVO_FIELD(DelayedParticleStop, delay, kSetting)
                .TARVO_FIELD(DelayedParticleStop, timer, kState)
                .MessageMethods();
            // The settings describe the fade; startIntensity, elapsed and delayTimer belong to one
            // run of it and are kept out of the stored data.
            r.Class<LightFade>(ns, "LightFade")
                .TARVO_FIELD(LightFade, duration, kSetting)
                .TARVO_FIELD(LightFade, delay, kSetting)
                .TARVO_FIELD(LightFade, targetIntensity, kSetting)
                .TARVO_FIELD(LightFade, destroyWhenDone, kSetting)
                .TARVO_FIELD(LightFade, startIntensity, kState)
                .TARVO_FIELD(LightFade, elapsed, kState)
                .TARVO_FIELD(LightFade, delayTimer, kState)
                .MessageMethods();
            // Has no settings at all: systems is run-time state, so nothing about this component
            // is stored from its own fields. PlayNextFrame is listed by name beside the message
            // methods.
            r.Class<DelayedParticlePlay>(ns, "DelayedParticlePlay")
                .TARVO_FIELD(DelayedParticlePlay, systems, kState)
                .MessageMethods()
                .TARVO_METHOD(DelayedParticlePlay, PlayNextFrame);
            // moveDirection is a setting here, so its value is serialized, whereas startAngles
            // exists only while the component runs.
            r.Class<RandomDirectionMover>(ns, "RandomDirectionMover")
                .TARVO_FIELD(RandomDirectionMover, speed, kSetting)
                .TARVO_FIELD(RandomDirectionMover, rotationMask, kSetting)
                .TARVO_FIELD(RandomDirectionMover, moveDirection, kSetting)
                .TARVO_FIELD(RandomDirectionMover, startAngles, kState)
                .MessageMethods();
            // This class and SpinZ have a single setting and no registered run-time state, so one
            // line holds the whole entry.
            r.Class<ConstantRotation>(ns, "ConstantRotation").TARVO_FIELD(ConstantRotation, degreesPerSecond, kSetting).MessageMethods();
            r.Class<SpinZ>(ns, "SpinZ").TARVO_FIELD(SpinZ, speed, kSetting).MessageMethods();
            RegisterSpeedDraw<RandomSpinY>(r, ns, "RandomSpinY");
            RegisterSpeedDraw<RandomSpinZ>(r, ns, "RandomSpinZ");
            // The two jitter classes are registered under separate names although their fields
            // match, since each is its own type to the runtime.
            RegisterJitter<JitterSpinZ>(r, ns, "JitterSpinZ");
            RegisterJitter<JitterSpinZWorld>(r, ns, "JitterSpinZWorld");
            r.Class<ResetFlag>(ns, "ResetFlag").TARVO_FIELD(ResetFlag, flag, kSetting).MessageMethods();
        }

        // For classes described by a serialized amplitude and period and a clock that is not
        // stored. A swing whose amplitude or period is not a setting needs its own entry, as
        // RandomSwingZ has below.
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

    namespace
    {
        // Registers the effect stages and the small helpers used with them. Within a chain the
        // calls after Class add to the class named at its start, so a field or method line belongs
        // to the nearest Class above it.
        void RegisterEffectStages(ScriptRegistration& r, const char* ns)
        {
            // Has no MessageMethods call, unlike the other classes in this group; its methods are
            // listed one by one. PreviousSurface, NextSurface, PreviousEffect and NextEffect are
            // listed, while StepSurface and StepEffect, which take a step argument, are not.
            r.Class<EffectStage>(ns, "EffectStage")
                .TARVO_FIELD(EffectStage, wallGroup, kSetting)
                .TARVO_FIELD(EffectStage, wallParent, kSetting)
                .TARVO_FIELD(EffectStage, effectPrefabs, kSetting)
                .TARVO_FIELD(EffectStage, currentIndex, kSetting)
                .TARVO_FIELD(EffectStage, slowMotion, kSetting)
                .TARVO_FIELD(EffectStage, groundMaterial2, kSetting)
                .TARVO_FIELD(EffectStage, groundMaterial1, kSetting)
                .TARVO_FIELD(EffectStage, groundMaterial3, kSetting)
                .TARVO_FIELD(EffectStage, groundMaterial4, kSetting)
                .TARVO_FIELD(EffectStage, propMaterial2, kSetting)
                .TARVO_FIELD(EffectStage, propMaterial1, kSetting)
                .TARVO_FIELD(EffectStage, propMaterial3, kSetting)
                .TARVO_FIELD(EffectStage, propMaterial4, kSetting)
                .TARVO_FIELD(EffectStage, currentSurface, kSetting)
                .TARVO_FIELD(EffectStage, surfaceNames, kSetting)
                .TARVO_FIELD(EffectStage, rotatingProp, kSetting)
                .TARVO_FIELD(EffectStage, secondProp, kSetting)
                .TARVO_METHOD(EffectStage, ApplyEffectMarkers)
                .TARVO_METHOD(EffectStage, ApplySurface)
                .TARVO_METHOD(EffectStage, PreviousSurface)
                .TARVO_METHOD(EffectStage, NextSurface)
                .TARVO_METHOD(EffectStage, PreviousEffect)
                .TARVO_METHOD(EffectStage, NextEffect);
            // The sweep settings and the interval text bear the same names as those of
            // ShowcasePanel, but the two classes hold separate values, so each has to be set on
            // its own.
            r.Class<EffectShowcase>(ns, "EffectShowcase")
                .TARVO_FIELD(EffectShowcase, orbitSpeed, kSetting)
                .TARVO_FIELD(EffectShowcase, sweepSpawning, kSetting)
                .TARVO_FIELD(EffectShowcase, sweepStep, kSetting)
                .TARVO_FIELD(EffectShowcase, spawnRange, kSetting)
                .TARVO_FIELD(EffectShowcase, sweepOffset, kSetting)
                .TARVO_FIELD(EffectShowcase, spawnIntervalText, kSetting)
                .TARVO_FIELD(EffectShowcase, orbitCamera, kSetting)
                .TARVO_FIELD(EffectShowcase, autoRotate, kSetting)
                .MessageMethods()
                .TARVO_METHOD(EffectShowcase, OnMouseDown)
                .TARVO_METHOD(EffectShowcase, PlaceAtClick)
                .TARVO_METHOD(EffectShowcase, SpawnCurrent)
                .TARVO_METHOD(EffectShowcase, SetActiveWithChildren);
            // Labels, renderer, collider and prefabs are references to be set up beforehand; the
            // saved camera pose and the list of spawned effects make sense only during a run and
            // are marked as state.
            r.Class<EffectBrowser>(ns, "EffectBrowser")
                .TARVO_FIELD(EffectBrowser, effectNameLabel, kSetting)
                .TARVO_FIELD(EffectBrowser, effectCounterLabel, kSetting)
                .TARVO_FIELD(EffectBrowser, toggledRenderer, kSetting)
                .TARVO_FIELD(EffectBrowser, groundCollider, kSetting)
                .TARVO_FIELD(EffectBrowser, extraPrefabs, kSetting)
                .TARVO_FIELD(EffectBrowser, groundObject, kSetting)
                .TARVO_FIELD(EffectBrowser, savedCameraPosition, kState)
                .TARVO_FIELD(EffectBrowser, savedCameraRotation, kState)
                .TARVO_FIELD(EffectBrowser, spawnedEffects, kState)
                .MessageMethods()
                .TARVO_METHOD(EffectBrowser, UpdateLabels)
                .TARVO_METHOD(EffectBrowser, ClearSpawned)
                .TARVO_METHOD(EffectBrowser, SpawnCurrent)
                .TARVO_METHOD(EffectBrowser, ToggleRenderer)
                .TARVO_METHOD(EffectBrowser, ToggleOrbit)
                .TARVO_METHOD(EffectBrowser, ToggleSlowMotion)
                .TARVO_METHOD(EffectBrowser, PreviousButton)
                .TARVO_METHOD(EffectBrowser, NextButton)
                .TARVO_METHOD(EffectBrowser, ForgetRemoved);
            // browser is a setting, so the link to the other component comes from the serialized
            // setup.
            r.Class<SurfaceClickSpawner>(ns, "SurfaceClickSpawner")
                .TARVO_FIELD(SurfaceClickSpawner, browser, kSetting)
                .MessageMethods()
                .TARVO_METHOD(SurfaceClickSpawner, OnMouseDown)
                .TARVO_METHOD(SurfaceClickSpawner, PlaceAtClick);
            r.Class<TimedDestroy>(ns, "TimedDestroy").TARVO_FIELD(TimedDestroy, lifetime, kSetting).MessageMethods();
            r.Class<RandomStartRotation>(ns, "RandomStartRotation")
                .TARVO_FIELD(RandomStartRotation, minEuler, kSetting)
                .TARVO_FIELD(RandomStartRotation, maxEuler, kSetting)
                .MessageMethods();
        }

        void RegisterPrefabStages(ScriptRegistration& r, const char* ns)
        {
            // prefabs is state because Start rebuilds it from the children, and the saved pose
            // because Start reads it from the camera. Start also starts a coroutine by a name
            // string, so the coroutine ForgetRemoved has to be listed to be found by name. The
            // class name and namespace match those in the TARVO_CLASS_NAMED line of the header;
            // keep them in step.
            r.Class<PrefabBrowser>(ns, "PrefabBrowser")
                .TARVO_FIELD(PrefabBrowser, nameLabel, kSetting)
                .TARVO_FIELD(PrefabBrowser, counterLabel, kSetting)
                .TARVO_FIELD(PrefabBrowser, toggledRenderer, kSetting)
                .TARVO_FIELD(PrefabBrowser, groundCollider, kSetting)
                .TARVO_FIELD(PrefabBrowser, prefabs, kState)
                .TARVO_FIELD(PrefabBrowser, currentIndex, kState)
                .TARVO_FIELD(PrefabBrowser, slowMotion, kState)
                .TARVO_FIELD(PrefabBrowser, savedCameraPosition, kState)
                .TARVO_FIELD(PrefabBrowser, savedCameraRotation, kState)
                .TARVO_FIELD(PrefabBrowser, placed, kState)
                .MessageMethods()
                .TARVO_METHOD(PrefabBrowser, UpdateLabels)
                .TARVO_METHOD(PrefabBrowser, PreviousPrefab)
                .TARVO_METHOD(PrefabBrowser, NextPrefab)
                .TARVO_METHOD(PrefabBrowser, ClearPlaced)
                .TARVO_METHOD(PrefabBrowser, SpawnCurrent)
                .TARVO_METHOD(PrefabBrowser, ToggleRenderer)
                .TARVO_METHOD(PrefabBrowser, ToggleOrbit)
                .TARVO_METHOD(PrefabBrowser, ToggleSlowMotion)
                .TARVO_METHOD(PrefabBrowser, PreviousButton)
                .TARVO_METHOD(PrefabBrowser, NextButton)
                .TARVO_METHOD(PrefabBrowser, ForgetRemoved);
            // Here prefabs is a setting, the opposite of PrefabBrowser: the class only reads the
            // list and never builds it, so it must come from the serialized setup. currentIndex,
            // spawnLoopOn and slowMotion are settings too. SpawnLoop is listed because
            // SwitchSpawnLoop starts and stops its coroutine by name.
            r.Class<ShowcasePanel>(ns, "ShowcasePanel")
                .TARVO_FIELD(ShowcasePanel, sweepSpawning, kSetting)
                .TARVO_FIELD(ShowcasePanel, sweepStep, kSetting)
                .TARVO_FIELD(ShowcasePanel, spawnRange, kSetting)
                .TARVO_FIELD(ShowcasePanel, sweepOffset, kSetting)
                .TARVO_FIELD(ShowcasePanel, groundMaterialA, kSetting)
                .TARVO_FIELD(ShowcasePanel, groundMaterialB, kSetting)
                .TARVO_FIELD(ShowcasePanel, prefabs, kSetting)
                .TARVO_FIELD(ShowcasePanel, currentIndex, kSetting)
                .TARVO_FIELD(ShowcasePanel, spawnIntervalText, kSetting)
                .TARVO_FIELD(ShowcasePanel, spawnLoopOn, kSetting)
                .TARVO_FIELD(ShowcasePanel, slowMotion, kSetting)
                .MessageMethods()
                .TARVO_METHOD(ShowcasePanel, OnMouseDown)
                .TARVO_METHOD(ShowcasePanel, PlaceAtClick)
                .TARVO_METHOD(ShowcasePanel, SpawnCurrent)
                .TARVO_METHOD(ShowcasePanel, PreviousPrefab)
                .TARVO_METHOD(ShowcasePanel, NextPrefab)
                .TARVO_METHOD(ShowcasePanel, SpawnLoop);
            // Only speed and pivot are registered; OrbitOn, the switch that the browser and the
            // panel flip, is static and so belongs to no single component.
            r.Class<CameraOrbit>(ns, "CameraOrbit")
                .TARVO_FIELD(CameraOrbit, speed, kSetting)
                .TARVO_FIELD(CameraOrbit, pivot, kSetting)
                .MessageMethods();
        }
    }

    // Registers the whole set in one call. A new showcase component needs an entry here or in one
    // of the group functions.
    void RegisterGameShowcase(ScriptRegistration& r)
    {
        // One namespace for all the classes below, the same constant that the PrefabBrowser and
        // ShowcasePanel headers use.
        const char* ns = GameTexts::kGameNamespace;
        RegisterLifetime(r, ns);
        RegisterEffectStages(r, ns);
        RegisterPrefabStages(r, ns);
        // prefabs and counts are serialized as the pool's setup, while the pools made from a run
        // are not. get_Instance follows the naming of a property getter and is registered as an
        // ordinary method.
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
        // Described by two angles and a half period instead of amplitude, period and elapsed, so
        // RegisterSwing does not fit it.
        r.Class<SwingPingPongZ>(ns, "SwingPingPongZ")
            .TARVO_FIELD(SwingPingPongZ, fromAngle, kSetting)
            .TARVO_FIELD(SwingPingPongZ, toAngle, kSetting)
            .TARVO_FIELD(SwingPingPongZ, halfPeriod, kSetting)
            .MessageMethods();
        // amplitude and period are state here and the minimum and maximum pairs are the settings.
        // Registering this class through RegisterSwing would turn amplitude and period into
        // serialized settings.
        r.Class<RandomSwingZ>(ns, "RandomSwingZ")
            .TARVO_FIELD(RandomSwingZ, minAmplitudeAndPeriod, kSetting)
            .TARVO_FIELD(RandomSwingZ, maxAmplitudeAndPeriod, kSetting)
            .TARVO_FIELD(RandomSwingZ, amplitude, kState)
            .TARVO_FIELD(RandomSwingZ, period, kState)
            .TARVO_FIELD(RandomSwingZ, elapsed, kState)
            .MessageMethods();
        // Both fields are settings; no run-time state is registered for this class.
        r.Class<MoveTowardsTarget>(ns, "MoveTowardsTarget")
            .TARVO_FIELD(MoveTowardsTarget, target, kSetting)
            .TARVO_FIELD(MoveTowardsTarget, speed, kSetting)
            .MessageMethods();
        r.Class<LightFlicker>(ns, "LightFlicker")
            .TARVO_FIELD(LightFlicker, interval, kSetting)
            .TARVO_FIELD(LightFlicker, timer, kState)
            .MessageMethods()
            .TARVO_METHOD(LightFlicker, Flicker);
        // get_Offset and set_Offset form a property's accessor pair, and SetOffset is a separate
        // method; the names differ only in case and underscore, so take care when editing one.
        r.Class<UVScroller>(ns, "UVScroller")
            .TARVO_FIELD(UVScroller, scrollSpeed, kSetting)
            .TARVO_FIELD(UVScroller, offset, kState)
            .TARVO_FIELD(UVScroller, scrolledMaterial, kState)
            .MessageMethods()
            .TARVO_METHOD(UVScroller, get_Offset)
            .TARVO_METHOD(UVScroller, set_Offset)
            .TARVO_METHOD(UVScroller, SetOffset);
        // The first five fields configure the decal. The remaining time, fade time, tint and
        // initial alpha are values of one run, so a stored decal does not begin half faded.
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
        // All fields are settings, including the target size and aspect, so whatever they hold
        // when the object is stored is stored with it.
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
