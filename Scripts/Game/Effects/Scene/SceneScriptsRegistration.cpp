/*
 * Describes the scene scripts to the script runtime so that each exists there under a namespace
 * and a class name. RegisterGameSceneScriptClasses passes one ScriptRegistration by reference
 * through eight helpers; a helper opens a builder per class with r.Class and chains onto it the
 * fields, the message methods and further methods named one by one. The helpers share no state but
 * that registration and the namespace text, and none reads what another has added. A field's flag
 * decides whether its value has a serialized form, so changing a flag changes what scenes and
 * prefabs can hold.
 */
#include "Scripts/Game/Effects/Scene/SceneScriptsRegistration.h"

#include "Platform/ScriptRuntime/Metadata/ScriptRegistration.h"
#include "Scripts/Game/Effects/Scene/ContactScripts.h"
#include "Scripts/Game/Effects/Scene/DisplayScripts.h"
#include "Scripts/Game/Effects/Scene/FrameTimeSmoother.h"
#include "Scripts/Game/Effects/Scene/MotionScripts.h"
#include "Scripts/Game/Effects/Scene/ProjectileLauncher.h"
#include "Scripts/Game/Effects/Scene/RadialBursts.h"
#include "Scripts/Game/FrontEnd/TestPanels/InputDevicePanels.h"
#include "Scripts/Game/FrontEnd/TestPanels/ProjectileShowcaseGui.h"
#include "Scripts/Engine/Audio/AudioSource.h"
#include "Scripts/Engine/IMGUI/Skin/GUISkin.h"
#include "Scripts/UI/Graphics/Text.h"
#include "Scripts/Game/Effects/Scene/LifetimeScripts.h"
#include "Scripts/Game/Effects/Scene/LockableGate.h"
#include "Scripts/Engine/Animation/Animator.h"
#include "Scripts/Engine/Physics/PhysicsClasses.h"
#include "Scripts/Engine/Rendering/Texture.h"

namespace TarvoGame
{
    namespace
    {
        // Lacks kFieldNotSerialized, so a field with this flag keeps its serialized form. It is
        // used for more than tuning values: sinceTouch of LockableGate and impacted of
        // ShowcaseProjectile carry it too, and moving such a field to kSceneCache would take its
        // value out of the serialized data.
        constexpr uint32_t kSceneSetting = kFieldPublic;
        // Run-time state with no serialized form.
        constexpr uint32_t kSceneCache = kFieldPrivate | kFieldNotSerialized;

        // The class name is passed as text beside the C++ type, so renaming a type leaves its
        // registered name as it was until the text is changed too. Members behave differently:
        // TARVO_FIELD takes the member itself, so after a rename the old line no longer compiles.
        void RegisterLifetimeScripts(ScriptRegistration& r, const char* ns)
        {
            r.Class<DestroyAfterRandomDelay>(ns, "DestroyAfterRandomDelay")
                .TARVO_FIELD(DestroyAfterRandomDelay, minDelay, kSceneSetting)
                .TARVO_FIELD(DestroyAfterRandomDelay, maxDelay, kSceneSetting)
                .MessageMethods();
            // Goes under the effects namespace, not the ns that the rest of this helper uses, in
            // line with its C++ home in Effects. With ns here it would be registered under the
            // game namespace instead.
            r.Class<Effects::DestroyAfterDelay>(GameTexts::kEffectsNamespace, "DestroyAfterDelay")
                .TARVO_FIELD(Effects::DestroyAfterDelay, delay, kSceneSetting)
                .MessageMethods();
            r.Class<DestroyWithinFiveSeconds>(ns, "DestroyWithinFiveSeconds").TARVO_FIELD(DestroyWithinFiveSeconds, lifetime, kSceneSetting).MessageMethods();
            r.Class<DestroyWhenChildless>(ns, "DestroyWhenChildless").MessageMethods();
            // lastCheck has the same public flag as checkInterval, so its value is serialized with
            // the component and is not treated as a cache.
            r.Class<DestroyWhenBlocked>(ns, "DestroyWhenBlocked")
                .TARVO_FIELD(DestroyWhenBlocked, lastCheck, kSceneSetting)
                .TARVO_FIELD(DestroyWhenBlocked, checkInterval, kSceneSetting)
                .MessageMethods();
            r.Class<DestroyTaggedOnStart>(ns, "DestroyTaggedOnStart").MessageMethods();
            // Lists its own minDelay and maxDelay. The like-named pair of DestroyAfterRandomDelay
            // belongs to another builder, so editing one chain leaves the other as it is.
            r.Class<DestroyTargetAfterRandomDelay>(ns, "DestroyTargetAfterRandomDelay")
                .TARVO_FIELD(DestroyTargetAfterRandomDelay, minDelay, kSceneSetting)
                .TARVO_FIELD(DestroyTargetAfterRandomDelay, maxDelay, kSceneSetting)
                .TARVO_FIELD(DestroyTargetAfterRandomDelay, target, kSceneSetting)
                .MessageMethods();
            r.Class<RandomSurvival>(ns, "RandomSurvival").TARVO_FIELD(RandomSurvival, odds, kSceneSetting).MessageMethods();
            r.Class<TimedSelfDestruct>(ns, "TimedSelfDestruct")
                .TARVO_FIELD(TimedSelfDestruct, lifetime, kSceneSetting)
                .TARVO_FIELD(TimedSelfDestruct, effect, kSceneSetting)
                .MessageMethods();
            r.Class<PersistAcrossScenes>(ns, "PersistAcrossScenes").MessageMethods();
            r.Class<HideSpriteOnStart>(ns, "HideSpriteOnStart").MessageMethods();
            // The chain ends at Class, with no field and no MessageMethods, so the registration
            // holds the type and its name alone. DestroyWhenChildless lists no field either but
            // still calls MessageMethods.
            r.Class<EmptyMarker>(ns, "EmptyMarker");
            r.Class<TileGatedSpawner>(ns, "TileGatedSpawner")
                .TARVO_FIELD(TileGatedSpawner, nextBase, kSceneSetting)
                .TARVO_FIELD(TileGatedSpawner, extraDelay, kSceneSetting)
                .TARVO_FIELD(TileGatedSpawner, minInterval, kSceneSetting)
                .TARVO_FIELD(TileGatedSpawner, maxExtraDelay, kSceneSetting)
                .TARVO_FIELD(TileGatedSpawner, prefab, kSceneSetting)
                .TARVO_FIELD(TileGatedSpawner, spawnLife, kSceneSetting)
                .MessageMethods();
        }

        void RegisterGate(ScriptRegistration& r, const char* ns)
        {
            // MessageMethods takes no names and can work only from the builder's class, while the
            // six methods after it are given one by one. Another gate method that the runtime
            // should know by name needs its own TARVO_METHOD line.
            r.Class<LockableGate>(ns, "LockableGate")
                .TARVO_FIELD(LockableGate, breakEffect, kSceneSetting)
                .TARVO_FIELD(LockableGate, keepObject, kSceneSetting)
                .TARVO_FIELD(LockableGate, locked, kSceneSetting)
                .TARVO_FIELD(LockableGate, unlocked, kSceneSetting)
                .TARVO_FIELD(LockableGate, keyIndex, kSceneSetting)
                .TARVO_FIELD(LockableGate, keySlot, kSceneSetting)
                .TARVO_FIELD(LockableGate, touchCooldown, kSceneSetting)
                .TARVO_FIELD(LockableGate, sinceTouch, kSceneSetting)
                .TARVO_FIELD(LockableGate, shootable, kSceneSetting)
                .TARVO_FIELD(LockableGate, breakByPlayerShot, kSceneSetting)
                .TARVO_FIELD(LockableGate, breakByEnemyShot, kSceneSetting)
                .TARVO_FIELD(LockableGate, showLockedFeedback, kSceneSetting)
                .TARVO_FIELD(LockableGate, lockedEffect, kSceneSetting)
                .TARVO_FIELD(LockableGate, lockedSprite, kSceneSetting)
                .TARVO_FIELD(LockableGate, feedbackRearm, kSceneSetting)
                .TARVO_FIELD(LockableGate, feedbackReady, kSceneSetting)
                .TARVO_FIELD(LockableGate, animator, kSceneSetting)
                .MessageMethods()
                .TARVO_METHOD(LockableGate, OnShot)
                .TARVO_METHOD(LockableGate, Break)
                .TARVO_METHOD(LockableGate, RefreshUnlock)
                .TARVO_METHOD(LockableGate, ShowLocked)
                .TARVO_METHOD(LockableGate, OpenInTwoSteps)
                .TARVO_METHOD(LockableGate, RearmFeedback);
        }

        // The three chains end at MessageMethods and name no further method. The two push zones
        // each register a strength of their own, so the flag of one can change without the other.
        void RegisterContactScripts(ScriptRegistration& r, const char* ns)
        {
            r.Class<EnemyContactPenalty>(ns, "EnemyContactPenalty")
                .TARVO_FIELD(EnemyContactPenalty, effect, kSceneSetting)
                .TARVO_FIELD(EnemyContactPenalty, cooldown, kSceneSetting)
                .TARVO_FIELD(EnemyContactPenalty, sinceHit, kSceneSetting)
                .MessageMethods();
            r.Class<UpwardPushZone>(ns, "UpwardPushZone").TARVO_FIELD(UpwardPushZone, strength, kSceneSetting).MessageMethods();
            r.Class<ForwardPushZone>(ns, "ForwardPushZone").TARVO_FIELD(ForwardPushZone, strength, kSceneSetting).MessageMethods();
        }

        void RegisterMotionScripts(ScriptRegistration& r, const char* ns)
        {
            r.Class<FollowTaggedObject>(ns, "FollowTaggedObject").TARVO_FIELD(FollowTaggedObject, target, kSceneSetting).MessageMethods();
            r.Class<ForwardThrust>(ns, "ForwardThrust")
                .TARVO_FIELD(ForwardThrust, thrust, kSceneSetting)
                .TARVO_FIELD(ForwardThrust, body, kSceneSetting)
                .MessageMethods();
            // Each axis takes two entries, an angle and a lock, which makes six fields for three
            // axes. Leaving one out still compiles, but the runtime would then not know that
            // member, so the pairs have to be kept complete by hand.
            r.Class<LockLocalEuler>(ns, "LockLocalEuler")
                .TARVO_FIELD(LockLocalEuler, angleX, kSceneSetting)
                .TARVO_FIELD(LockLocalEuler, angleY, kSceneSetting)
                .TARVO_FIELD(LockLocalEuler, angleZ, kSceneSetting)
                .TARVO_FIELD(LockLocalEuler, lockX, kSceneSetting)
                .TARVO_FIELD(LockLocalEuler, lockY, kSceneSetting)
                .TARVO_FIELD(LockLocalEuler, lockZ, kSceneSetting)
                .MessageMethods();
            r.Class<KeepInitialRotation>(ns, "KeepInitialRotation").TARVO_FIELD(KeepInitialRotation, initialRotation, kSceneSetting).MessageMethods();
        }

        // The showcase's panel comes with the launcher it steps.
        void RegisterLauncher(ScriptRegistration& r, const char* ns)
        {
            // hit is the only field in this helper flagged kSceneCache: a loaded scene brings no
            // value for it, and it starts from whatever the class itself sets. The other four
            // launcher fields are serialized.
            r.Class<ProjectileLauncher>(ns, "ProjectileLauncher")
                .TARVO_FIELD(ProjectileLauncher, hit, kSceneCache)
                .TARVO_FIELD(ProjectileLauncher, projectiles, kSceneSetting)
                .TARVO_FIELD(ProjectileLauncher, muzzle, kSceneSetting)
                .TARVO_FIELD(ProjectileLauncher, selected, kSceneSetting)
                .TARVO_FIELD(ProjectileLauncher, panel, kSceneSetting)
                .MessageMethods()
                .TARVO_METHOD(ProjectileLauncher, Next)
                .TARVO_METHOD(ProjectileLauncher, Previous)
                .TARVO_METHOD(ProjectileLauncher, Fire)
                .TARVO_METHOD(ProjectileLauncher, SelectedPrefab);
            r.Class<ShowcaseProjectile>(ns, "ShowcaseProjectile")
                .TARVO_FIELD(ShowcaseProjectile, impactEffect, kSceneSetting)
                .TARVO_FIELD(ShowcaseProjectile, trailEffect, kSceneSetting)
                .TARVO_FIELD(ShowcaseProjectile, impactNormal, kSceneSetting)
                .TARVO_FIELD(ShowcaseProjectile, impacted, kSceneSetting)
                .MessageMethods();
            r.Class<ProjectileShowcaseGui>(ns, "ProjectileShowcaseGui")
                .TARVO_FIELD(ProjectileShowcaseGui, guiSkin, kSceneSetting)
                .TARVO_FIELD(ProjectileShowcaseGui, buttonRect, kSceneSetting)
                .TARVO_FIELD(ProjectileShowcaseGui, buttonSpacing, kSceneSetting)
                .TARVO_FIELD(ProjectileShowcaseGui, labelRect, kSceneSetting)
                .TARVO_FIELD(ProjectileShowcaseGui, firstEffectName, kSceneSetting)
                .TARVO_FIELD(ProjectileShowcaseGui, secondEffectName, kSceneSetting)
                .TARVO_FIELD(ProjectileShowcaseGui, shooter, kSceneSetting)
                .TARVO_FIELD(ProjectileShowcaseGui, referenceWidth, kSceneSetting)
                .TARVO_FIELD(ProjectileShowcaseGui, referenceHeight, kSceneSetting)
                .TARVO_FIELD(ProjectileShowcaseGui, guiScale, kSceneSetting)
                .MessageMethods()
                .TARVO_METHOD(ProjectileShowcaseGui, RefreshNames)
                .TARVO_METHOD(ProjectileShowcaseGui, RefreshShownNames)
                .TARVO_METHOD(ProjectileShowcaseGui, IsPointerOverButtons);
        }

        void RegisterDeviceTestPanels(ScriptRegistration& r, const char* ns)
        {
            // There is no MessageMethods call here, unlike in the other chains that list methods,
            // so the five TARVO_METHOD lines are all that is registered of its methods,
            // Internal_Update included. The four fields are cache fields, so the device has no
            // serialized state.
            r.Class<KeyboardMouseDevice>(ns, "KeyboardMouseDevice")
                .TARVO_FIELD(KeyboardMouseDevice, keyX, kSceneCache)
                .TARVO_FIELD(KeyboardMouseDevice, keyY, kSceneCache)
                .TARVO_FIELD(KeyboardMouseDevice, mouseX, kSceneCache)
                .TARVO_FIELD(KeyboardMouseDevice, mouseY, kSceneCache)
                .TARVO_METHOD(KeyboardMouseDevice, Attach)
                .TARVO_METHOD(KeyboardMouseDevice, Detach)
                .TARVO_METHOD(KeyboardMouseDevice, UpdateDevice)
                .TARVO_METHOD(KeyboardMouseDevice, SmoothAxis)
                .TARVO_METHOD(KeyboardMouseDevice, Internal_Update);
            r.Class<ControllerTest>(ns, "ControllerTest").TARVO_FIELD(ControllerTest, cachedRenderer, kSceneCache).MessageMethods();
            // The two stick objects are serialized and can be assigned in a scene, while device is
            // not and has to be filled at run time.
            r.Class<VirtualDeviceTest>(ns, "VirtualDeviceTest")
                .TARVO_FIELD(VirtualDeviceTest, leftStickObject, kSceneSetting)
                .TARVO_FIELD(VirtualDeviceTest, rightStickObject, kSceneSetting)
                .TARVO_FIELD(VirtualDeviceTest, device, kSceneCache)
                .MessageMethods()
                .TARVO_METHOD(VirtualDeviceTest, AttachDevice);
        }

        // First part of the field list that both burst spawners share. The builder type carries
        // the class, hence the template: each instantiation registers the members of its own
        // Spawner, and a spawner that lacks one of these names does not compile. Returning the
        // builder lets the caller go on chaining.
        template<class Spawner>
        ScriptClassBuilder<Spawner> BurstFields(ScriptClassBuilder<Spawner> builder)
        {
            return builder.TARVO_FIELD(Spawner, pivot, kSceneSetting)
                .TARVO_FIELD(Spawner, clips, kSceneSetting)
                .TARVO_FIELD(Spawner, ringCount, kSceneSetting)
                .TARVO_FIELD(Spawner, minCount, kSceneSetting)
                .TARVO_FIELD(Spawner, maxCount, kSceneSetting)
                .TARVO_FIELD(Spawner, spreadAngle, kSceneSetting);
        }

        // Second part of the shared list, kept apart from BurstFields so that each spawner's own
        // field can stand between spreadAngle and ringPrefab. It closes with MessageMethods, so
        // the caller must not add that call again.
        template<class Spawner>
        ScriptClassBuilder<Spawner> BurstTailFields(ScriptClassBuilder<Spawner> builder)
        {
            return builder.TARVO_FIELD(Spawner, ringPrefab, kSceneSetting)
                .TARVO_FIELD(Spawner, destroyAfter, kSceneSetting)
                .TARVO_FIELD(Spawner, centerFromPool, kSceneSetting)
                .TARVO_FIELD(Spawner, centerPrefab, kSceneSetting)
                .MessageMethods();
        }

        void RegisterBursts(ScriptRegistration& r, const char* ns)
        {
            // The nested calls run from the inside out: Class opens the builder, BurstFields adds
            // six fields, the spawner's own field comes seventh and BurstTailFields adds four,
            // eleven in all. The seventh is ringFromPool here and copyDelay for the timed spawner.
            BurstTailFields(BurstFields(r.Class<RadialBurstSpawner>(ns, "RadialBurstSpawner")).TARVO_FIELD(RadialBurstSpawner, ringFromPool, kSceneSetting));
            BurstTailFields(BurstFields(r.Class<TimedRadialBurstSpawner>(ns, "TimedRadialBurstSpawner")).TARVO_FIELD(TimedRadialBurstSpawner, copyDelay, kSceneSetting));
        }

        void RegisterDisplayScripts(ScriptRegistration& r, const char* ns)
        {
            // Takes the effects namespace, as DestroyAfterDelay does, although this helper is
            // handed ns; the other two classes here use ns.
            r.Class<Effects::SpriteBlink>(GameTexts::kEffectsNamespace, "SpriteBlink")
                .TARVO_FIELD(Effects::SpriteBlink, colorA, kSceneSetting)
                .TARVO_FIELD(Effects::SpriteBlink, colorB, kSceneSetting)
                .TARVO_FIELD(Effects::SpriteBlink, period, kSceneSetting)
                .TARVO_FIELD(Effects::SpriteBlink, blinkTime, kSceneSetting)
                .TARVO_FIELD(Effects::SpriteBlink, spriteRenderer, kSceneSetting)
                .MessageMethods()
                .TARVO_METHOD(Effects::SpriteBlink, SettleColours);
            r.Class<PrefsCounterText>(ns, "PrefsCounterText")
                .TARVO_FIELD(PrefsCounterText, textA, kSceneSetting)
                .TARVO_FIELD(PrefsCounterText, textB, kSceneSetting)
                .MessageMethods();
            r.Class<FrameTimeSmoother>(ns, "FrameTimeSmoother").TARVO_FIELD(FrameTimeSmoother, smoothedDeltaTime, kSceneSetting).MessageMethods();
        }
    }

    // The helpers sit in an unnamed namespace and can be reached only from here, so a new helper
    // registers nothing until it is called in this list.
    void RegisterGameSceneScriptClasses(ScriptRegistration& r)
    {
        // Changing this moves the classes registered with ns together, but not DestroyAfterDelay
        // and SpriteBlink, which name their namespace in their own chains.
        const char* ns = GameTexts::kGameNamespace;
        RegisterLifetimeScripts(r, ns);
        RegisterGate(r, ns);
        RegisterContactScripts(r, ns);
        RegisterMotionScripts(r, ns);
        RegisterLauncher(r, ns);
        RegisterBursts(r, ns);
        RegisterDisplayScripts(r, ns);
        RegisterDeviceTestPanels(r, ns);
    }
}
