/*
 * Lays out a demo scene that puts a range of small script components side by side. The work has
 * two stages: AddKitObjects lists objects, components and behaviours by name, and later FillKit,
 * with FillMotion at its end, looks behaviours up by object and class name and sets their fields
 * and references. A name or class must therefore be spelled alike in both stages, or the lookup
 * cannot match. SceneKitDemoScene joins the two through scene.fill, which also keeps the shared
 * visuals alive, and adds the decal, the event system and the entry panel.
 */
#include "tools/DataBuilder/SceneKitDemoScene.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include "Platform/ScriptRuntime/ScriptThreads.h"
#include "Runtime/Objects/Types/ClassTable.h"
#include "Scripts/Game/GameTexts.h"
#include "Scripts/Game/Scene/RandomPlacers.h"
#include "Scripts/Game/Scene/SceneMotion.h"
#include "Scripts/Game/Scene/SceneSpawners.h"
#include "Scripts/Game/Scene/StickMenu.h"
#include "Scripts/Game/Showcase/InstancePool.h"
#include "Scripts/Game/Showcase/LifetimeComponents.h"
#include "Scripts/Game/Showcase/MotionComponents.h"
#include "tools/DataBuilder/DemoSceneParts.h"
#include "tools/DataBuilder/GameLevelContents.h"
#include "tools/DataBuilder/GameLevelVisuals.h"
#include "tools/DataBuilder/SceneKitDecal.h"
#include "tools/DataBuilder/GameLevelScene.h"
#include "tools/DataBuilder/LevelEntryPanel.h"

const char kKitPlayerName[] = "KitPlayer";
const char kKitFollowerName[] = "KitFollower";
const char kKitPoseFollowerName[] = "KitPoseFollower";
const char kKitCursorName[] = "KitCursor";
const char kKitRightItemName[] = "KitRightItem";
const char kKitSpinnerName[] = "KitSpinner";
const char kKitBurstName[] = "KitBurst";
const char kKitSparkName[] = "KitSpark";
const char kKitBoxName[] = "KitBox";
const char kKitPulseName[] = "KitPulse";
const char kKitSwingName[] = "KitSwing";
const char kKitPingPongName[] = "KitPingPong";
const char kKitMoverName[] = "KitMover";
const char kKitRandomSpinName[] = "KitRandomSpin";
const char kKitConstantRotationName[] = "KitConstantRotation";
const char kKitRandomMoverName[] = "KitRandomMover";
// Matched by index with kAnchoredClasses: the first object carries TagAnchoredPlacer1, the fifth
// TagAnchoredPlacer5.
const char* const kKitAnchoredNames[5] = { "KitAnchored1", "KitAnchored2", "KitAnchored3", "KitAnchored4", "KitAnchored5" };
const Vector3f kKitPlayerTarget(6.0f, 3.0f, 0.0f);
// Matched by index with kAnchorNames and kAnchorTags, so the three arrays must keep the same
// length and order. KitAnchorA, for example, stands at (-8, 4, 0).
const Vector3f kKitAnchorPositions[4] = { Vector3f(-8.0f, 4.0f, 0.0f), Vector3f(-4.0f, 4.0f, 0.0f), Vector3f(4.0f, 4.0f, 0.0f), Vector3f(8.0f, 4.0f, 0.0f) };
// Used as both the least and the greatest offset, which leaves no random spread. Added to the
// first anchor's position it gives (-7.5, 3, 2).
const Vector3f kKitAnchorOffset(0.5f, -1.0f, 2.0f);

// The scene's own names and steps, in a namespace of their own: the
// builder's sources are compiled in batches.
namespace SceneKitDemoParts
{
const char kCameraName[] = "Main Camera";
const char kMenuName[] = "KitMenu";
const char kLeftItemName[] = "KitLeftItem";
const char kGlowName[] = "KitGlow";
const char kBillboardName[] = "KitBillboard";
const char kAnchorFaceName[] = "KitAnchorFace";
const char kFlatFaceName[] = "KitFlatFace";
const char kCircleParentName[] = "KitCircleParent";
const char kCircleName[] = "KitCircle";
const char kParentOffsetName[] = "KitParentOffset";
const char kOffsetName[] = "KitOffset";
const char* const kAnchorNames[4] = { "KitAnchorA", "KitAnchorB", "KitAnchorC", "KitAnchorD" };
const char* const kAnchorTags[4] = { GameTexts::kPlacerAnchorTagA, GameTexts::kPlacerAnchorTagB, GameTexts::kPlacerAnchorTagC, GameTexts::kPlacerAnchorTagD };
const char* const kAnchoredClasses[5] = { "TarvoGame.TagAnchoredPlacer1", "TarvoGame.TagAnchoredPlacer2", "TarvoGame.TagAnchoredPlacer3",
    "TarvoGame.TagAnchoredPlacer4", "TarvoGame.TagAnchoredPlacer5" };
const char kDelayedName[] = "KitDelayed";
const char kTriggerName[] = "KitTrigger";
const char kParentedName[] = "KitParented";
const char kLoopName[] = "KitLoop";
const char kPlaceholderName[] = "KitPlaceholder";
const char kErrorName[] = "KitError";

const char kLampName[] = "KitLamp";
const struct
{
    // Each row gives an object's name, the class of its behaviour and its x; the loop in
    // AddKitObjects supplies the common y of -5.
    const char* name;
    const char* className;
    float x;
} kMotionObjects[] = {
    { kKitPulseName, "TarvoGame.ScalePulse", -8.0f },
    { kKitSwingName, "TarvoGame.SwingZ", -6.0f },
    { "KitSwingX", "TarvoGame.SwingX", -4.0f },
    { "KitSwingY", "TarvoGame.SwingY", -2.0f },
    { kKitPingPongName, "TarvoGame.SwingPingPongZ", 0.0f },
    { "KitRandomSwing", "TarvoGame.RandomSwingZ", 2.0f },
    { kKitMoverName, "TarvoGame.MoveTowardsTarget", 4.0f },
};

// The effect lifetime and spin components, one row lower; the mover's
// object also stops after its delay, the check and the delayed play find
// no particle system and leave their objects be.
const struct
{
    // A name may come twice in this table, to put a second behaviour on the same object. The later
    // row's x is then ignored, as the first row has already placed the object.
    const char* name;
    const char* className;
    float x;
} kLifetimeObjects[] = {
    { kKitRandomSpinName, "TarvoGame.RandomSpinZ", -8.0f },
    { kKitConstantRotationName, "TarvoGame.ConstantRotation", -6.0f },
    { "KitSpinZ", "TarvoGame.SpinZ", -4.0f },
    { "KitJitterSpin", "TarvoGame.JitterSpinZ", -2.0f },
    { "KitJitterSpinWorld", "TarvoGame.JitterSpinZWorld", 0.0f },
    { kKitRandomMoverName, "TarvoGame.RandomDirectionMover", 2.0f },
    { kKitRandomMoverName, "TarvoGame.DelayedParticleStop", 2.0f },
    { "KitAutoDestroy", "TarvoGame.ParticleAutoDestroy", 4.0f },
    { "KitDelayedPlay", "TarvoGame.DelayedParticlePlay", 6.0f },
    { "KitRandomSpinY", "TarvoGame.RandomSpinY", 8.0f },
};

const char kEaseClass[] = "TarvoGame.EaseToTarget";
const char kMenuClass[] = "TarvoGame.StickMenu";
const char kItemClass[] = "TarvoGame.StickMenuItem";
const char kBoxClass[] = "TarvoGame.BoxPlacer";
const char kDelayedClass[] = "TarvoGame.DelayedSpawner";
const char kTriggerClass[] = "TarvoGame.TriggerSpawner";
const char kParentedClass[] = "TarvoGame.ParentedSpawner";

const Vector3f kOrigin(0.0f, 0.0f, 0.0f);

// Lists an object and, when className is given, a behaviour tied to it by the same name. Other
// components are pushed separately by the caller.
void AddKitObject(ScriptedLevel& scene, const char* name, const char* parent, Vector3f position, const char* className)
{
    scene.objects.push_back({ name, parent, true, position });
    if (className != nullptr)
        scene.behaviours.push_back({ name, className, true });
}

// This only describes the scene, so references between its objects wait for FillKit. Parents are
// listed before their children.
void AddKitObjects(ScriptedLevel& scene, const GameLevelVisuals& visuals)
{
    AddKitObject(scene, kCameraName, nullptr, Vector3f(0.0f, 0.0f, -12.0f), nullptr);
    scene.components.push_back(DemoCamera(kCameraName));
    AddKitObject(scene, GameTexts::kCameraAnchorName, kCameraName, Vector3f(0.0f, 3.0f, 0.0f), nullptr);
    // The followed marker eases to the right; the followers stand on it.
    AddKitObject(scene, kKitPlayerName, nullptr, kOrigin, kEaseClass);
    scene.components.push_back({ kKitPlayerName, &TypeRecords::SpriteRenderer, visuals.SpriteRendererSetUp(kGameSpritePlayer) });
    // Both followers start at (0, -6, 0), away from the marker at the origin, so their following
    // shows as a move.
    AddKitObject(scene, kKitFollowerName, nullptr, Vector3f(0.0f, -6.0f, 0.0f), "TarvoGame.FollowTaggedPosition");
    AddKitObject(scene, kKitPoseFollowerName, nullptr, Vector3f(0.0f, -6.0f, 0.0f), "TarvoGame.FollowTaggedPose");
    // The stick menu: two items in a row and the cursor gliding between them.
    AddKitObject(scene, kMenuName, nullptr, kOrigin, kMenuClass);
    // The menu stands at the origin, so the items' positions read the same whether taken from the
    // menu or from the world.
    for (const auto& [name, x] : { std::pair<const char*, float>{ kLeftItemName, -3.0f }, { kKitRightItemName, 3.0f } })
    {
        AddKitObject(scene, name, kMenuName, Vector3f(x, -3.0f, 0.0f), kItemClass);
        scene.components.push_back({ name, &TypeRecords::SpriteRenderer, visuals.SpriteRendererSetUp(kGameSpriteItemPickup) });
    }
    // The cursor starts exactly on the left item, the one FillKit makes the menu's selection.
    AddKitObject(scene, kKitCursorName, kMenuName, Vector3f(-3.0f, -3.0f, 0.0f), "TarvoGame.StickMenuCursor");
    AddKitObject(scene, kKitSpinnerName, nullptr, Vector3f(-6.0f, -3.0f, 0.0f), "TarvoGame.Rotator");
    scene.components.push_back({ kKitSpinnerName, &TypeRecords::SpriteRenderer, visuals.SpriteRendererSetUp(kGameSpriteWeaponPowerUp) });
    // The lights stand 2 units off the z = 0 plane, on the side of the camera at z = -12. They get
    // no set-up function, and neither FillKit nor FillMotion touches them.
    for (const auto& [name, className] : { std::pair<const char*, const char*>{ kKitBurstName, "TarvoGame.LightBurstFade" }, { kGlowName, "TarvoGame.LightGlowFade" } })
    {
        scene.objects.push_back({ name, nullptr, true, Vector3f(0.0f, 0.0f, -2.0f) });
        scene.components.push_back({ name, &TypeRecords::Light, nullptr });
        scene.behaviours.push_back({ name, className, true });
    }
    AddKitObject(scene, kBillboardName, nullptr, Vector3f(-2.0f, 2.0f, 0.0f), "TarvoGame.FaceMainCamera");
    AddKitObject(scene, kAnchorFaceName, nullptr, Vector3f(0.0f, 2.0f, 0.0f), "TarvoGame.FaceCameraAnchor");
    AddKitObject(scene, kFlatFaceName, nullptr, Vector3f(2.0f, 2.0f, 0.0f), "TarvoGame.FaceCameraAnchorFlat");
    // The placers.
    AddKitObject(scene, kKitBoxName, nullptr, kOrigin, kBoxClass);
    // Gives the two placers below a parent away from the origin, so a position taken from the
    // parent differs from one taken from the world.
    AddKitObject(scene, kCircleParentName, nullptr, Vector3f(-6.0f, 0.0f, 0.0f), nullptr);
    AddKitObject(scene, kCircleName, kCircleParentName, kOrigin, "TarvoGame.CircleScatter");
    AddKitObject(scene, kParentOffsetName, kCircleParentName, kOrigin, "TarvoGame.ParentOffsetPlacer");
    AddKitObject(scene, kOffsetName, nullptr, Vector3f(5.0f, 5.0f, 5.0f), "TarvoGame.OffsetScatter");
    for (int32_t i = 0; i < 4; ++i)
        AddKitObject(scene, kAnchorNames[i], nullptr, kKitAnchorPositions[i], nullptr);
    // All five start at the origin, where no anchor stands, so a placer that has moved can be told
    // from one that has not.
    for (int32_t i = 0; i < 5; ++i)
        AddKitObject(scene, kKitAnchoredNames[i], nullptr, kOrigin, kAnchoredClasses[i]);
    // The spawners and their prefab.
    scene.objects.push_back({ kKitSparkName, nullptr, true, kOrigin });
    scene.components.push_back({ kKitSparkName, &TypeRecords::SpriteRenderer, visuals.SpriteRendererSetUp(kGameSpritePlayerBullet) });
    // Listed as a prefab by name; FillKit and FillMotion later look up this same object for the
    // three spawners and the pool.
    scene.prefabs.push_back(kKitSparkName);
    AddKitObject(scene, kDelayedName, nullptr, Vector3f(3.0f, 0.0f, 0.0f), kDelayedClass);
    AddKitObject(scene, kTriggerName, nullptr, Vector3f(4.0f, 2.0f, 0.0f), kTriggerClass);
    scene.components.push_back({ kTriggerName, &TypeRecords::SphereCollider, nullptr });
    AddKitObject(scene, GameTexts::kSpawnParentObjectName, nullptr, Vector3f(0.0f, -8.0f, 0.0f), nullptr);
    AddKitObject(scene, kParentedName, nullptr, Vector3f(-3.0f, -8.0f, 0.0f), kParentedClass);
    scene.objects.push_back({ kLoopName, nullptr, true, kOrigin });
    scene.components.push_back({ kLoopName, &TypeRecords::Animation, nullptr });
    scene.behaviours.push_back({ kLoopName, "TarvoGame.LoopAnimation", true });
    AddKitObject(scene, kPlaceholderName, nullptr, kOrigin, "TarvoGame.PlaceholderBehaviour");
    AddKitObject(scene, "KitLook", nullptr, kOrigin, "TarvoGame.MouseLook");
    AddKitObject(scene, kErrorName, nullptr, kOrigin, "TarvoGame.ErrorOnStart");
    // The motion components along the bottom, each on a sprite; the mover
    // follows the easing marker, the flickering light stands by them.
    for (const auto& [name, className, x] : kMotionObjects)
    {
        AddKitObject(scene, name, nullptr, Vector3f(x, -5.0f, 0.0f), className);
        scene.components.push_back({ name, &TypeRecords::SpriteRenderer, visuals.SpriteRendererSetUp(kGameSpriteUnarmedEnemy) });
    }
    for (const auto& [name, className, x] : kLifetimeObjects)
    {
        // Compares the text of the names, not their pointers, against every object listed so far.
        // For KitRandomMover the first row adds the object and its sprite, and the second finds it
        // known and adds only DelayedParticleStop. Without the check the scene would list two
        // objects of one name, and a lookup by name would be ambiguous.
        const bool known = std::any_of(scene.objects.begin(), scene.objects.end(), [name](const ScriptedLevelObject& o) { return std::strcmp(o.name, name) == 0; });
        if (!known)
        {
            scene.objects.push_back({ name, nullptr, true, Vector3f(x, -6.5f, 0.0f) });
            scene.components.push_back({ name, &TypeRecords::SpriteRenderer, visuals.SpriteRendererSetUp(kGameSpriteItemPickup) });
        }
        scene.behaviours.push_back({ name, className, true });
    }
    // A pool preloading three inactive copies of the spawners' prefab.
    AddKitObject(scene, "KitPool", nullptr, kOrigin, "TarvoGame.InstancePool");
    scene.objects.push_back({ "KitFadeLight", nullptr, true, Vector3f(-8.0f, -6.5f, -2.0f) });
    scene.components.push_back({ "KitFadeLight", &TypeRecords::Light, nullptr });
    scene.behaviours.push_back({ "KitFadeLight", "TarvoGame.LightFade", true });
    scene.behaviours.push_back({ "KitFadeLight", "TarvoGame.ResetFlag", true });
    scene.objects.push_back({ kLampName, nullptr, true, Vector3f(8.0f, -5.0f, -2.0f) });
    scene.components.push_back({ kLampName, &TypeRecords::Light, nullptr });
    scene.behaviours.push_back({ kLampName, "TarvoGame.LightFlicker", true });
    // Nothing of a render-to-texture view to clean up here: its references
    // stay empty.
    scene.behaviours.push_back({ kLampName, "TarvoGame.RenderTargetCleanup", true });
}

// Sets the fields of the motion, lifetime and pool behaviours. It opens no ScriptFrameScope of its
// own but runs inside the one FillKit holds, so a call from elsewhere would lack it.
bool FillMotion(const ScriptedLevelContents& contents)
{
    Ref<TarvoGame::ScalePulse> pulse = BehaviourOf<TarvoGame::ScalePulse>(contents, kKitPulseName, "TarvoGame.ScalePulse");
    Ref<TarvoGame::SwingZ> swing = BehaviourOf<TarvoGame::SwingZ>(contents, kKitSwingName, "TarvoGame.SwingZ");
    Ref<TarvoGame::SwingX> swingX = BehaviourOf<TarvoGame::SwingX>(contents, "KitSwingX", "TarvoGame.SwingX");
    Ref<TarvoGame::SwingY> swingY = BehaviourOf<TarvoGame::SwingY>(contents, "KitSwingY", "TarvoGame.SwingY");
    Ref<TarvoGame::MoveTowardsTarget> mover = BehaviourOf<TarvoGame::MoveTowardsTarget>(contents, kKitMoverName, "TarvoGame.MoveTowardsTarget");
    Ref<TarvoGame::LightFlicker> flicker = BehaviourOf<TarvoGame::LightFlicker>(contents, kLampName, "TarvoGame.LightFlicker");
    Ref<TarvoEngine::GameObject> marker = GameObjectOf(contents, kKitPlayerName);
    // Checked as a group before the first write, since the lines below dereference them all.
    if (pulse == nullptr || swing == nullptr || swingX == nullptr || swingY == nullptr || mover == nullptr || flicker == nullptr || marker == nullptr)
        return false;
    pulse->amplitude = 0.01f, pulse->period = 0.2f;
    swing->amplitude = 30.0f, swing->period = 0.3f;
    swingX->amplitude = swingY->amplitude = 40.0f;
    swingX->period = swingY->period = 0.4f;
    // The mover is given the marker's transform, not a fixed position, so its target moves along
    // as the marker eases from the origin to (6, 3, 0).
    mover->target = marker->get_transform();
    mover->speed = kKitMoverSpeed;
    flicker->interval = 0.25f;
    Ref<TarvoGame::RandomSpinZ> spin = BehaviourOf<TarvoGame::RandomSpinZ>(contents, kKitRandomSpinName, "TarvoGame.RandomSpinZ");
    Ref<TarvoGame::RandomDirectionMover> randomMover = BehaviourOf<TarvoGame::RandomDirectionMover>(contents, kKitRandomMoverName, "TarvoGame.RandomDirectionMover");
    Ref<TarvoGame::LightFade> fade = BehaviourOf<TarvoGame::LightFade>(contents, "KitFadeLight", "TarvoGame.LightFade");
    // This second group is checked after the first has been written, so returning false here
    // leaves some fields already set. FillKit passes the false on, and the whole fill counts as
    // failed.
    if (spin == nullptr || randomMover == nullptr || fade == nullptr)
        return false;
    // Equal ends turn the random speed into a fixed one, 90 here.
    spin->minSpeed = spin->maxSpeed = 90.0f;
    // Across the screen's plane, slowly, stopping after half a second.
    randomMover->speed = 1.0f;
    randomMover->moveDirection = TarvoEngine::Vector3(1, 0, 0);
    BehaviourOf<TarvoGame::DelayedParticleStop>(contents, kKitRandomMoverName, "TarvoGame.DelayedParticleStop")->delay = 0.5f;
    fade->delay = 0.2f;
    Ref<TarvoGame::InstancePool> pool = BehaviourOf<TarvoGame::InstancePool>(contents, "KitPool", "TarvoGame.InstancePool");
    if (pool == nullptr)
        return false;
    // The two arrays are matched by index: entry 0 of prefabs is the spark and entry 0 of counts
    // is its 3 copies. A further prefab needs an entry in both.
    pool->prefabs = Array<Ref<TarvoEngine::GameObject>>::New(1);
    pool->prefabs->Set(0, GameObjectOf(contents, kKitSparkName));
    pool->counts = Array<int32_t>::New(1);
    (*pool->counts)[0] = 3;
    return true;
}

// Fetches the behaviours, then tags the objects, then sets the fields. The frame scope stays open
// to the end and so covers FillMotion too.
bool FillKit(const ScriptedLevelContents& contents)
{
    ScriptFrameScope frame;
    Ref<TarvoGame::EaseToTarget> ease = BehaviourOf<TarvoGame::EaseToTarget>(contents, kKitPlayerName, kEaseClass);
    Ref<TarvoGame::StickMenu> menu = BehaviourOf<TarvoGame::StickMenu>(contents, kMenuName, kMenuClass);
    Ref<TarvoGame::StickMenuItem> left = BehaviourOf<TarvoGame::StickMenuItem>(contents, kLeftItemName, kItemClass);
    Ref<TarvoGame::StickMenuItem> right = BehaviourOf<TarvoGame::StickMenuItem>(contents, kKitRightItemName, kItemClass);
    Ref<TarvoGame::BoxPlacer> box = BehaviourOf<TarvoGame::BoxPlacer>(contents, kKitBoxName, kBoxClass);
    Ref<TarvoGame::DelayedSpawner> delayed = BehaviourOf<TarvoGame::DelayedSpawner>(contents, kDelayedName, kDelayedClass);
    Ref<TarvoGame::TriggerSpawner> trigger = BehaviourOf<TarvoGame::TriggerSpawner>(contents, kTriggerName, kTriggerClass);
    Ref<TarvoGame::ParentedSpawner> parented = BehaviourOf<TarvoGame::ParentedSpawner>(contents, kParentedName, kParentedClass);
    Ref<TarvoGame::CircleScatter> circle = BehaviourOf<TarvoGame::CircleScatter>(contents, kCircleName, "TarvoGame.CircleScatter");
    Ref<TarvoGame::Rotator> spinner = BehaviourOf<TarvoGame::Rotator>(contents, kKitSpinnerName, "TarvoGame.Rotator");
    // The tag calls stand last in the chain, so they run only when every behaviour above was
    // found; the first true condition ends the evaluation.
    if (ease == nullptr || menu == nullptr || left == nullptr || right == nullptr || box == nullptr || delayed == nullptr || trigger == nullptr ||
        parented == nullptr || circle == nullptr || spinner == nullptr || !SetGameTag(contents, kCameraName, GameTexts::kMainCameraTag) ||
        !SetGameTag(contents, kKitPlayerName, GameTexts::kPlayerTag))
        return false;
    // Each anchor gets the tag at its own index, so KitAnchorA is given kPlacerAnchorTagA, and so
    // on to D.
    for (int32_t i = 0; i < 4; ++i)
        if (!SetGameTag(contents, kAnchorNames[i], kAnchorTags[i]))
            return false;
    for (int32_t i = 0; i < 5; ++i)
    {
        // The five objects carry different classes, yet each is fetched as the common
        // TagAnchoredPlacer, through which the offsets are set.
        Ref<TarvoGame::TagAnchoredPlacer> placer = BehaviourOf<TarvoGame::TagAnchoredPlacer>(contents, kKitAnchoredNames[i], kAnchoredClasses[i]);
        if (placer == nullptr)
            return false;
        placer->offsetMin = placer->offsetMax = TarvoEngine::Vector3(kKitAnchorOffset.x, kKitAnchorOffset.y, kKitAnchorOffset.z);
    }
    ease->target = TarvoEngine::Vector3(kKitPlayerTarget.x, kKitPlayerTarget.y, kKitPlayerTarget.z);
    menu->selected = left;
    // The items are linked both ways, so the menu can go from the left one to the right one and
    // back. Their outer sides are not set here, which makes these two the ends of the row.
    left->right = right;
    right->left = left;
    // Inside the view, with a strip in the middle the first draws may miss.
    box->xMin = -8.0f, box->xMax = 8.0f, box->xExcludeMin = -1.0f, box->xExcludeMax = 1.0f;
    // The y exclusion of -5.5 to 5.5 covers the whole y range of -5 to 5, so no y in range lies
    // outside it and x alone tells the strip apart: 0.5 is within its -1 to 1, while 3 is not.
    box->yMin = -5.0f, box->yMax = 5.0f, box->yExcludeMin = -5.5f, box->yExcludeMax = 5.5f;
    // Equal bounds keep the box flat in the z = 0 plane.
    box->zMin = 0.0f, box->zMax = 0.0f;
    circle->minRadius = 0.5f, circle->maxRadius = 1.5f;
    spinner->speedZ = 90.0f;
    // One lookup serves all three spawners, which is why testing delayed->prefab below is enough
    // for them all.
    delayed->prefab = parented->prefab = trigger->prefab = GameObjectOf(contents, kKitSparkName);
    delayed->delay = 0.5f;
    return delayed->prefab != nullptr && FillMotion(contents);
}
}


ScriptedLevel SceneKitDemoScene()
{
    using namespace SceneKitDemoParts;
    ScriptedLevel scene;
    // A null result does not stop the function: the kit's objects are left out and the fill step
    // below returns false, so the failure shows when the scene is filled.
    std::shared_ptr<GameLevelVisuals> visuals = AddDemoSceneVisuals(scene);
    if (visuals)
        AddKitObjects(scene, *visuals);
    // The capture by value keeps the visuals alive for as long as the scene, or a copy of it,
    // holds this step; the sprite set-ups in AddKitObjects came from them.
    scene.fill = [visuals](const ScriptedLevelContents& contents) { return visuals && FillKit(contents); };
    // Must come after the fill step above is assigned, because AddKitDecal wraps the step it
    // finds, and a later assignment would discard the decal's. When the scene is filled, the kit
    // therefore goes first and the decal second.
    if (visuals)
        AddKitDecal(scene);
    AddGameEventSystem(scene);
    AddLevelEntryPanel(scene, kGameKitEntryPanelLayout);
    return scene;
}
