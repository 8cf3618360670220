/*
 * Describes the scene classes to the script runtime: the namespace and name of each, its fields
 * with their flags, and the methods listed by name. RegisterGameSceneClasses is the entry point
 * and hands the same ScriptRegistration and namespace to six helpers in turn, each covering one
 * group of classes. Every entry is a single chained expression that starts with Class and adds to
 * that class. The component headers are included because the entries refer to the real types and
 * members.
 */
#include "Scripts/Game/Scene/SceneRegistration.h"

#include "Platform/ScriptRuntime/Metadata/ScriptRegistration.h"
#include "Scripts/Engine/Animation/Animator.h"
#include "Scripts/Engine/Physics/PhysicsClasses.h"
#include "Scripts/Engine/Rendering/Light.h"
#include "Scripts/Engine/Rendering/Renderer.h"
#include "Scripts/Game/Scene/LevelComponents.h"
#include "Scripts/Game/Scene/LevelEntryMenu.h"
#include "Scripts/Game/Scene/LightFades.h"
#include "Scripts/Game/Scene/RandomPlacers.h"
#include "Scripts/Game/Scene/SceneMotion.h"
#include "Scripts/Game/Scene/SceneSpawners.h"
#include "Scripts/Game/Scene/SceneStartups.h"
#include "Scripts/Game/Scene/StickMenu.h"
#include "Scripts/Kits/Input/TwoAxisControl.h"
#include "Scripts/UI/Graphics/Text.h"

namespace TarvoGame
{
    namespace
    {
        // For members that scene data may set. The flag leaves out kFieldNotSerialized, so the
        // field takes part in serialization and its name is tied to the scenes already saved.
        constexpr uint32_t kSceneSetting = kFieldPublic;
        // Run-time state with no serialized form.
        constexpr uint32_t kSceneState = kFieldPrivate | kFieldNotSerialized;

        // The class names and the namespace repeat the strings given to TARVO_CLASS_NAMED in the
        // spawners' header, so a rename has to be made in both places.
        void RegisterSpawners(ScriptRegistration& r, const char* ns)
        {
            // Engine messages such as Start and OnTriggerEnter are not listed by name;
            // MessageMethods() stands for them. SpawnAfterDelay is a coroutine that Start
            // launches, not a message, so it has a TARVO_METHOD line of its own.
            r.Class<DelayedSpawner>(ns, "DelayedSpawner")
                .TARVO_FIELD(DelayedSpawner, usePool, kSceneSetting)
                .TARVO_FIELD(DelayedSpawner, prefab, kSceneSetting)
                .TARVO_FIELD(DelayedSpawner, delay, kSceneSetting)
                .MessageMethods()
                .TARVO_METHOD(DelayedSpawner, SpawnAfterDelay);
            r.Class<TriggerSpawner>(ns, "TriggerSpawner").TARVO_FIELD(TriggerSpawner, prefab, kSceneSetting).MessageMethods();
            r.Class<ParentedSpawner>(ns, "ParentedSpawner").TARVO_FIELD(ParentedSpawner, prefab, kSceneSetting).MessageMethods();
        }

        void RegisterStickMenu(ScriptRegistration& r, const char* ns)
        {
            // selected is a setting because the menu never picks a first entry itself: its Update
            // reads selected->up and the other links, so the scene has to supply the starting
            // entry. directionControl is state, since Start builds a new one.
            r.Class<StickMenu>(ns, "StickMenu")
                .TARVO_FIELD(StickMenu, selected, kSceneSetting)
                .TARVO_FIELD(StickMenu, directionControl, kSceneState)
                .MessageMethods()
                .TARVO_METHOD(StickMenu, Select);
            // itemRenderer is fetched again in Awake and so is not stored. The four neighbours are
            // links laid out in the scene, and one left empty means that a push that way keeps the
            // selection.
            r.Class<StickMenuItem>(ns, "StickMenuItem")
                .TARVO_FIELD(StickMenuItem, itemRenderer, kSceneState)
                .TARVO_FIELD(StickMenuItem, up, kSceneSetting)
                .TARVO_FIELD(StickMenuItem, down, kSceneSetting)
                .TARVO_FIELD(StickMenuItem, left, kSceneSetting)
                .TARVO_FIELD(StickMenuItem, right, kSceneSetting)
                .MessageMethods();
            // Has no fields to list: the cursor reads the current selection from the menu on its
            // parent in every Update.
            r.Class<StickMenuCursor>(ns, "StickMenuCursor").MessageMethods();
        }

        void RegisterMotion(ScriptRegistration& r, const char* ns)
        {
            // The speeds default to 0, so a Rotator with nothing set in the scene stays still.
            r.Class<Rotator>(ns, "Rotator")
                .TARVO_FIELD(Rotator, speedX, kSceneSetting)
                .TARVO_FIELD(Rotator, speedY, kSceneSetting)
                .TARVO_FIELD(Rotator, speedZ, kSceneSetting)
                .MessageMethods();
            // DestroyIfTagged is static and takes its component as an argument, yet it is
            // registered with the same macro as the instance methods.
            r.Class<EaseToTarget>(ns, "EaseToTarget").TARVO_FIELD(EaseToTarget, target, kSceneSetting).MessageMethods().TARVO_METHOD(EaseToTarget, DestroyIfTagged);
            // target counts as a setting, but Start overwrites it both here and in
            // FaceCameraAnchor, so a value from the scene lasts only until then.
            r.Class<FaceMainCamera>(ns, "FaceMainCamera").TARVO_FIELD(FaceMainCamera, target, kSceneSetting).MessageMethods();
            r.Class<FaceCameraAnchor>(ns, "FaceCameraAnchor").TARVO_FIELD(FaceCameraAnchor, target, kSceneSetting).MessageMethods();
            // Derives from FaceCameraAnchor, where target is already registered, so the field is
            // not repeated here.
            r.Class<FaceCameraAnchorFlat>(ns, "FaceCameraAnchorFlat").MessageMethods();
            // Both fields are run-time state, so this entry offers nothing to tune in the scene.
            r.Class<LightBurstFade>(ns, "LightBurstFade")
                .TARVO_FIELD(LightBurstFade, fadingLight, kSceneState)
                .TARVO_FIELD(LightBurstFade, fadeScale, kSceneState)
                .MessageMethods();
            r.Class<LightGlowFade>(ns, "LightGlowFade").MessageMethods();
        }

        void RegisterStartups(ScriptRegistration& r, const char* ns)
        {
            // LoopAnimation and BootLoader list no fields, as the values they apply are fixed in
            // their Start methods.
            r.Class<LoopAnimation>(ns, "LoopAnimation").MessageMethods();
            r.Class<BootLoader>(ns, "BootLoader").MessageMethods();
            // label must be assigned in the scene, because Start already writes to it; killTarget
            // defaults to 0, which shows a count of 0.
            r.Class<KillsRemainingText>(ns, "KillsRemainingText")
                .TARVO_FIELD(KillsRemainingText, killTarget, kSceneSetting)
                .TARVO_FIELD(KillsRemainingText, label, kSceneSetting)
                .MessageMethods();
            r.Class<ErrorOnStart>(ns, "ErrorOnStart").MessageMethods();
            // Start and Update have empty bodies, but the entry still gives the runtime the class
            // under its name.
            r.Class<PlaceholderBehaviour>(ns, "PlaceholderBehaviour").MessageMethods();
        }

        void RegisterPlacers(ScriptRegistration& r, const char* ns)
        {
            r.Class<CircleScatter>(ns, "CircleScatter")
                .TARVO_FIELD(CircleScatter, minRadius, kSceneSetting)
                .TARVO_FIELD(CircleScatter, maxRadius, kSceneSetting)
                .MessageMethods();
            // The x and y ranges each have an exclude pair beside their min and max, while z has
            // only zMin and zMax. A new limit needs its own line here as well as its member in the
            // class.
            r.Class<BoxPlacer>(ns, "BoxPlacer")
                .TARVO_FIELD(BoxPlacer, useLocalPosition, kSceneSetting)
                .TARVO_FIELD(BoxPlacer, x, kSceneSetting)
                .TARVO_FIELD(BoxPlacer, y, kSceneSetting)
                .TARVO_FIELD(BoxPlacer, z, kSceneSetting)
                .TARVO_FIELD(BoxPlacer, xMin, kSceneSetting)
                .TARVO_FIELD(BoxPlacer, xMax, kSceneSetting)
                .TARVO_FIELD(BoxPlacer, xExcludeMin, kSceneSetting)
                .TARVO_FIELD(BoxPlacer, xExcludeMax, kSceneSetting)
                .TARVO_FIELD(BoxPlacer, yMin, kSceneSetting)
                .TARVO_FIELD(BoxPlacer, yMax, kSceneSetting)
                .TARVO_FIELD(BoxPlacer, yExcludeMin, kSceneSetting)
                .TARVO_FIELD(BoxPlacer, yExcludeMax, kSceneSetting)
                .TARVO_FIELD(BoxPlacer, zMin, kSceneSetting)
                .TARVO_FIELD(BoxPlacer, zMax, kSceneSetting)
                .MessageMethods();
            r.Class<TagAnchoredPlacer>(ns, "TagAnchoredPlacer")
                .TARVO_FIELD(TagAnchoredPlacer, offsetMin, kSceneSetting)
                .TARVO_FIELD(TagAnchoredPlacer, offsetMax, kSceneSetting)
                .MessageMethods();
            // The five numbered classes list no fields, unlike TagAnchoredPlacer above; a field
            // declared in one of them has to be added to its entry here.
            r.Class<TagAnchoredPlacer1>(ns, "TagAnchoredPlacer1").MessageMethods();
            r.Class<TagAnchoredPlacer2>(ns, "TagAnchoredPlacer2").MessageMethods();
            r.Class<TagAnchoredPlacer3>(ns, "TagAnchoredPlacer3").MessageMethods();
            r.Class<TagAnchoredPlacer4>(ns, "TagAnchoredPlacer4").MessageMethods();
            r.Class<TagAnchoredPlacer5>(ns, "TagAnchoredPlacer5").MessageMethods();
            r.Class<OffsetScatter>(ns, "OffsetScatter")
                .TARVO_FIELD(OffsetScatter, offsetMin, kSceneSetting)
                .TARVO_FIELD(OffsetScatter, offsetMax, kSceneSetting)
                .MessageMethods();
            r.Class<ParentOffsetPlacer>(ns, "ParentOffsetPlacer")
                .TARVO_FIELD(ParentOffsetPlacer, offsetMin, kSceneSetting)
                .TARVO_FIELD(ParentOffsetPlacer, offsetMax, kSceneSetting)
                .MessageMethods();
            r.Class<FollowTaggedPosition>(ns, "FollowTaggedPosition").TARVO_FIELD(FollowTaggedPosition, target, kSceneSetting).MessageMethods();
            r.Class<FollowTaggedPose>(ns, "FollowTaggedPose").MessageMethods();
        }

        void RegisterLevelComponents(ScriptRegistration& r, const char* ns)
        {
            // All six fields are settings, so every value listed for the hazard can differ from
            // one placed object to the next.
            r.Class<TouchHazard>(ns, "TouchHazard")
                .TARVO_FIELD(TouchHazard, damage, kSceneSetting)
                .TARVO_FIELD(TouchHazard, selfDestruct, kSceneSetting)
                .TARVO_FIELD(TouchHazard, selfDestructDelay, kSceneSetting)
                .TARVO_FIELD(TouchHazard, effectLifetime, kSceneSetting)
                .TARVO_FIELD(TouchHazard, contactEffect, kSceneSetting)
                .TARVO_FIELD(TouchHazard, destroyOnTouch, kSceneSetting)
                .MessageMethods();
            // These two fields use Field directly in order to pass FormerlySerializedAs: data
            // saved under the older name, such as speedRateMultiplier, still loads into
            // speedMultiplier. Dropping the old names would leave such data unread and the fields
            // at their defaults. This is also the one entry without MessageMethods(); its methods
            // are all listed by name.
            r.Class<SpeedPowerUp>(ns, "SpeedPowerUp")
                .Field("speedMultiplier", &SpeedPowerUp::speedMultiplier, kSceneSetting, FormerlySerializedAs{ "speedRateMultiplier" })
                .Field("duration", &SpeedPowerUp::duration, kSceneSetting, FormerlySerializedAs{ "LengthOfPowerupInSeconds" })
                .TARVO_METHOD(SpeedPowerUp, Apply)
                .TARVO_METHOD(SpeedPowerUp, get_SpeedMultiplier)
                .TARVO_METHOD(SpeedPowerUp, set_SpeedMultiplier)
                .TARVO_METHOD(SpeedPowerUp, get_Duration)
                .TARVO_METHOD(SpeedPowerUp, set_Duration);
            // fired is registered as a setting and not as run-time state, so its value is part of
            // the scene data along with animator.
            r.Class<LevelCompleteTrigger>(ns, "LevelCompleteTrigger")
                .TARVO_FIELD(LevelCompleteTrigger, animator, kSceneSetting)
                .TARVO_FIELD(LevelCompleteTrigger, fired, kSceneSetting)
                .MessageMethods();
            // The first three fields are run-time state and are left out of the scene data; the
            // groups, the text components and the finished and unfinished wordings are set in the
            // scene. The five methods at the end are not engine messages, so each needs its own
            // line to be found by name.
            r.Class<LevelEntryMenu>(ns, "LevelEntryMenu")
                .TARVO_FIELD(LevelEntryMenu, savedLevel, kSceneState)
                .TARVO_FIELD(LevelEntryMenu, levelFinished, kSceneState)
                .TARVO_FIELD(LevelEntryMenu, menuPanel, kSceneState)
                .TARVO_FIELD(LevelEntryMenu, finishedGroup, kSceneSetting)
                .TARVO_FIELD(LevelEntryMenu, unfinishedGroup, kSceneSetting)
                .TARVO_FIELD(LevelEntryMenu, titleText, kSceneSetting)
                .TARVO_FIELD(LevelEntryMenu, buttonText, kSceneSetting)
                .TARVO_FIELD(LevelEntryMenu, finishedTitle, kSceneSetting)
                .TARVO_FIELD(LevelEntryMenu, finishedButton, kSceneSetting)
                .TARVO_FIELD(LevelEntryMenu, unfinishedTitle, kSceneSetting)
                .TARVO_FIELD(LevelEntryMenu, unfinishedButton, kSceneSetting)
                .MessageMethods()
                .TARVO_METHOD(LevelEntryMenu, Continue)
                .TARVO_METHOD(LevelEntryMenu, NewGame)
                .TARVO_METHOD(LevelEntryMenu, ChooseLevel)
                .TARVO_METHOD(LevelEntryMenu, BackToMenu)
                .TARVO_METHOD(LevelEntryMenu, Close);
            // rotationY is listed like the tuning values, without kFieldNotSerialized, so a
            // starting value for it can come from the scene.
            r.Class<MouseLook>(ns, "MouseLook")
                .TARVO_FIELD(MouseLook, axes, kSceneSetting)
                .TARVO_FIELD(MouseLook, sensitivityX, kSceneSetting)
                .TARVO_FIELD(MouseLook, sensitivityY, kSceneSetting)
                .TARVO_FIELD(MouseLook, minimumY, kSceneSetting)
                .TARVO_FIELD(MouseLook, maximumY, kSceneSetting)
                .TARVO_FIELD(MouseLook, rotationY, kSceneSetting)
                .MessageMethods();
        }
    }

    void RegisterGameSceneClasses(ScriptRegistration& r)
    {
        // One pointer serves all the helpers, so every class registered here lands in the same
        // namespace; a class of another namespace would need a different argument.
        const char* ns = GameTexts::kGameNamespace;
        RegisterSpawners(r, ns);
        RegisterStickMenu(r, ns);
        RegisterMotion(r, ns);
        RegisterStartups(r, ns);
        RegisterPlacers(r, ns);
        RegisterLevelComponents(r, ns);
    }
}
