/*
 * Builds a firing range: a launcher with three projectiles, the effects they leave, a wall, a
 * floor, push zones and some device tests. AddShowcaseObjects lists the objects with their
 * components and prefabs; FillShowcase later looks them up by name and sets what the lists don't
 * carry, such as references between objects, rotation, scale and timings. It hands the launcher to
 * FillProjectiles and the ring, shard, puff and blast settings to FillEffects. Sizes are split
 * between the stages: colliders are listed already divided by the scale that the fill applies
 * afterwards, so the two must change together. A missing item makes the fill return false,
 * possibly after some fields were set.
 */
#include "tools/DataBuilder/ProjectileShowcaseScene.h"

#include <memory>
#include "Platform/ScriptRuntime/ScriptThreads.h"
#include "Runtime/Objects/Types/ClassTable.h"
#include "Runtime/Physics/Colliders/SphereCollider.h"
#include "Scripts/Engine/Transform.h"
#include "Scripts/Game/Effects/Blast.h"
#include "Scripts/Game/Effects/Scene/DisplayScripts.h"
#include "Scripts/Game/Effects/Scene/LifetimeScripts.h"
#include "Scripts/Game/Effects/Scene/MotionScripts.h"
#include "Scripts/Game/Effects/Scene/ContactScripts.h"
#include "Scripts/Game/Effects/Scene/ProjectileLauncher.h"
#include "Scripts/Game/Effects/Scene/RadialBursts.h"
#include "Scripts/Game/FrontEnd/TestPanels/InputDevicePanels.h"
#include "Scripts/Game/FrontEnd/TestPanels/ProjectileShowcaseGui.h"
#include "Scripts/Game/GameTexts.h"
#include "tools/DataBuilder/DemoSceneParts.h"
#include "tools/DataBuilder/GameLevelContents.h"
#include "tools/DataBuilder/GameLevelVisuals.h"

// The index is the projectile's identity: 1 gets the thrust and rotation lock, 2 gets the timed
// end, and the launcher's array and the effects table in FillProjectiles follow the same order.
// Reordering the names means changing all of these.
const char* const kShowcaseProjectileNames[3] = { "ShowcaseShell", "ShowcaseRocket", "ShowcaseMine" };
const char kShowcaseShardName[] = "ShowcaseShard";
const char kShowcaseClutterName[] = "ShowcaseClutter";
const char kShowcaseBannerName[] = "ShowcaseBanner";

// The scene's own names and steps, in a namespace of their own: the
// builder's sources are compiled in batches.
namespace ProjectileShowcaseParts
{
const char kCameraName[] = "Main Camera";
const char kMuzzleName[] = "LauncherMuzzle";
const char kWallName[] = "ShowcaseWall";
const char kFloorName[] = "ShowcaseFloor";
const char kUpdraftName[] = "ShowcaseUpdraft";
const char kShardBurstName[] = "ShardBurst";
const char kShardRingName[] = "TimedShardRing";
const char kShardPivotName[] = "ShardPivot";
const char kShardRingPivotName[] = "ShardRingPivot";
const char kShardBodyName[] = "ShowcaseShardBody";
const char kPuffName[] = "ShowcasePuff";
const char kSmokeClusterName[] = "SmokeCluster";
// The second entry is the one that draws lots; AddEffects and FillShowcase both pick it out by
// index 1.
const char* const kSmokeNames[2] = { "SmokeA", "SmokeB" };
const char kBlastName[] = "ShowcaseBlast";
const char kConveyorName[] = "ShowcaseConveyor";
const char kCleanerName[] = "ShowcaseCleaner";
const char kControllerCubeName[] = "ControllerTestCube";
const char kVirtualDeviceName[] = "VirtualDevice";
const char kBannerRemoverName[] = "BannerRemover";
const char* const kVirtualStickNames[2] = { "VirtualLeftStick", "VirtualRightStick" };

const char kLauncherClass[] = "TarvoGame.ProjectileLauncher";
const char kPanelClass[] = "TarvoGame.ProjectileShowcaseGui";
const char kProjectileClass[] = "TarvoGame.ShowcaseProjectile";
const char kThrustClass[] = "TarvoGame.ForwardThrust";
const char kBurstClass[] = "TarvoGame.RadialBurstSpawner";
const char kTimedBurstClass[] = "TarvoGame.TimedRadialBurstSpawner";
const char kShortLifeClass[] = "TarvoGame.Effects.DestroyAfterDelay";
const char kRandomLifeClass[] = "TarvoGame.DestroyAfterRandomDelay";
const char kBlinkClass[] = "TarvoGame.Effects.SpriteBlink";
const char kChildlessClass[] = "TarvoGame.DestroyWhenChildless";
const char kFiveSecondsClass[] = "TarvoGame.DestroyWithinFiveSeconds";
const char kUpdraftClass[] = "TarvoGame.UpwardPushZone";
const char kBlastClass[] = "TarvoGame.Blast";
const char kConveyorClass[] = "TarvoGame.ForwardPushZone";
const char kMarkerClass[] = "TarvoGame.EmptyMarker";
const char kSelfDestructClass[] = "TarvoGame.TimedSelfDestruct";
const char kEulerLockClass[] = "TarvoGame.LockLocalEuler";
const char kKeepRotationClass[] = "TarvoGame.KeepInitialRotation";
const char kSurvivalClass[] = "TarvoGame.RandomSurvival";
const char kTaggedRemoverClass[] = "TarvoGame.DestroyTaggedOnStart";
const char kControllerTestClass[] = "TarvoGame.ControllerTest";
const char kVirtualDeviceClass[] = "TarvoGame.VirtualDeviceTest";
const char kTargetRemoverClass[] = "TarvoGame.DestroyTargetAfterRandomDelay";

const Vector3f kOrigin(0.0f, 0.0f, 0.0f);
const Vector3f kCameraPosition(0.0f, 2.0f, -12.0f);
const TarvoEngine::Vector3 kCameraAngles(8.0f, 0.0f, 0.0f);
// The muzzle sits below and before the camera; the wall 22 units ahead.
const Vector3f kMuzzlePosition(0.0f, -1.0f, -10.0f);
const Vector3f kWallPosition(0.0f, 2.0f, 10.0f);
// The wall's box in world units. Its x and y are divided by kWallSpriteScale when the box is
// listed, since the wall's transform is scaled later.
const Vector3f kWallSize(30.0f, 14.0f, 1.0f);
// Enlarges the wall's sprite in x and y; z keeps a scale of 1.
const float kWallSpriteScale = 8.0f;
const Vector3f kFloorPosition(0.0f, -3.5f, 0.0f);
const Vector3f kFloorSize(30.0f, 1.0f, 30.0f);
const Vector3f kUpdraftPosition(6.0f, 0.0f, 6.0f);
const Vector3f kUpdraftSize(4.0f, 6.0f, 4.0f);
const float kUpdraftStrength = 15.0f;
const Vector3f kConveyorPosition(-6.0f, -2.5f, 0.0f);
const Vector3f kConveyorSize(4.0f, 1.0f, 8.0f);
const float kConveyorStrength = 10.0f;
// The device tests above the floor, left of the updraft: a cube the active
// device colours and turns, and a pair the keyboard-and-mouse device turns.
const Vector3f kControllerCubePosition(-9.0f, 4.0f, 6.0f);
const Vector3f kVirtualStickPositions[2] = { Vector3f(-5.0f, 5.0f, 6.0f), Vector3f(-2.0f, 5.0f, 6.0f) };
// A banner over the wall that a remover takes away within the first second.
const Vector3f kBannerPosition(4.0f, 7.0f, 8.0f);
const float kBannerMinLife = 0.5f;
const float kBannerMaxLife = 1.0f;
// A mine that hits nothing goes after this long.
const float kMineLifetime = 6.0f;
// One smoke puff of the cluster in two stays.
const int32_t kSmokeSurvivalOdds = 2;
// The radius in world units, after scaling; the collider is given a smaller one.
const float kProjectileRadius = 0.3f;
// Applied to all three axes in FillProjectiles and divided out of the collider's radius in
// AddProjectile.
const float kProjectileScale = 4.0f;
const float kRocketThrust = 20.0f;
// The shards stand a unit out from the ring's centre and live briefly.
const Vector3f kShardOffset(0.0f, 1.0f, 0.0f);
// Twelve times kShardRingDelay, as 0.6 / 0.05 = 12, so a shard's life is long beside the ring's
// copy delay.
const float kShardLife = 0.6f;
const float kShardRingDelay = 0.05f;
const float kPuffMinLife = 0.5f;
const float kPuffMaxLife = 1.0f;
const float kBlastSize = 4.0f;
const float kBlastDestroyDelay = 2.0f;
// The panel in reference units of 1920 × 1080.
const TarvoEngine::Rect kPanelButtons(40.0f, 40.0f, 160.0f, 80.0f);
const float kPanelButtonSpacing = 180.0f;
const TarvoEngine::Rect kPanelLabel(40.0f, 140.0f, 900.0f, 60.0f);

// Lists what the three projectiles have in common. The caller appends the rocket's and the mine's
// extra behaviours under the same name, and FillProjectiles sets the scale and the effects.
void AddProjectile(ScriptedLevel& level, const GameLevelVisuals& visuals, const char* name, GameSprite sprite)
{
    level.objects.push_back({ name, nullptr, true, kOrigin });
    // A null set-up leaves the body with no settings from this scene.
    level.components.push_back({ name, &TypeRecords::Rigidbody, nullptr });
    level.components.push_back({ name, &TypeRecords::SphereCollider, [](Object& collider) {
                                    // The later scale of 4 enlarges the collider too, so the
                                    // radius is divided first: 0.3 / 4 = 0.075, and 0.075 × 4
                                    // gives 0.3 again. Leaving out the division would make a
                                    // sphere of radius 1.2.
                                    static_cast<SphereCollider&>(collider).SetRadius(kProjectileRadius / kProjectileScale);
                                    return true;
                                } });
    level.components.push_back({ name, &TypeRecords::SpriteRenderer, visuals.SpriteRendererSetUp(sprite) });
    level.behaviours.push_back({ name, kProjectileClass, true });
    level.behaviours.push_back({ name, kMarkerClass, true });
    level.prefabs.push_back(name);
}

// A ring spawner and its pivot child; the ring's shards carry their sprite
// on a child a unit out.
void AddRing(ScriptedLevel& level, const char* name, const char* pivot, const char* spawnerClass)
{
    level.objects.push_back({ name, nullptr, true, kOrigin });
    // The pivot is a child at the ring's own centre, and FillRing hands its transform to the
    // spawner. Each ring needs a pivot name of its own, because the lookup goes by name.
    level.objects.push_back({ pivot, name, true, kOrigin });
    level.behaviours.push_back({ name, spawnerClass, true });
    // Only the ring itself is listed as a prefab; the pivot belongs to it as a child.
    level.prefabs.push_back(name);
}

// Lists the effects that FillProjectiles and FillRing later refer to by name: two shard rings, the
// shard, the puff, the smoke cluster and the blast.
void AddEffects(ScriptedLevel& level, const GameLevelVisuals& visuals)
{
    // The two rings differ only in their names and spawner class; both spawn the same shard.
    AddRing(level, kShardBurstName, kShardPivotName, kBurstClass);
    AddRing(level, kShardRingName, kShardRingPivotName, kTimedBurstClass);
    level.objects.push_back({ kShowcaseShardName, nullptr, true, kOrigin });
    // With the sprite on a child at (0, 1, 0), turning the shard's root about z carries the sprite
    // round a circle of radius 1, so shards made at one point with different angles form a ring.
    level.objects.push_back({ kShardBodyName, kShowcaseShardName, true, kShardOffset });
    level.components.push_back({ kShardBodyName, &TypeRecords::SpriteRenderer, visuals.SpriteRendererSetUp(kGameSpriteItemPickup) });
    // The short life sits on the root, so the sprite's child goes with it.
    level.behaviours.push_back({ kShowcaseShardName, kShortLifeClass, true });
    level.prefabs.push_back(kShowcaseShardName);

    level.objects.push_back({ kPuffName, nullptr, true, kOrigin });
    level.components.push_back({ kPuffName, &TypeRecords::SpriteRenderer, visuals.SpriteRendererSetUp(kGameSpriteWeaponPowerUp) });
    level.behaviours.push_back({ kPuffName, kBlinkClass, true });
    level.behaviours.push_back({ kPuffName, kRandomLifeClass, true });
    level.prefabs.push_back(kPuffName);

    level.objects.push_back({ kSmokeClusterName, nullptr, true, kOrigin });
    // This behaviour belongs on the parent, as it depends on the cluster's children, the two puffs
    // listed below.
    level.behaviours.push_back({ kSmokeClusterName, kChildlessClass, true });
    for (int32_t i = 0; i < 2; ++i)
    {
        // Sets the puffs half a unit to either side: i = 0 gives -1 × 0.5 = -0.5, and i = 1 gives
        // 0.5.
        level.objects.push_back({ kSmokeNames[i], kSmokeClusterName, true, Vector3f(float(2 * i - 1) * 0.5f, 0.0f, 0.0f) });
        level.components.push_back({ kSmokeNames[i], &TypeRecords::SpriteRenderer, visuals.SpriteRendererSetUp(kGameSpriteEnemyBullet) });
        level.behaviours.push_back({ kSmokeNames[i], kFiveSecondsClass, true });
    }
    // Only the second puff gets this behaviour, outside the loop; the first has the five-second
    // one alone, so the cluster doesn't start empty.
    level.behaviours.push_back({ kSmokeNames[1], kSurvivalClass, true });
    level.prefabs.push_back(kSmokeClusterName);

    level.objects.push_back({ kBlastName, nullptr, true, kOrigin });
    level.behaviours.push_back({ kBlastName, kBlastClass, true });
    level.prefabs.push_back(kBlastName);
}

void AddShowcaseObjects(ScriptedLevel& level, const GameLevelVisuals& visuals)
{
    level.objects.push_back({ kCameraName, nullptr, true, kCameraPosition });
    level.components.push_back(DemoCamera(kCameraName));
    level.objects.push_back({ kWallName, nullptr, true, kWallPosition });
    // The collider is scaled with the wall, so x is 30 / 8 = 3.75 and y is 14 / 8 = 1.75, which
    // come back to 30 and 14. The depth isn't divided, because the wall's z scale stays 1.
    level.components.push_back(DemoSolidBox(kWallName, Vector3f(kWallSize.x / kWallSpriteScale, kWallSize.y / kWallSpriteScale, kWallSize.z)));
    level.components.push_back({ kWallName, &TypeRecords::SpriteRenderer, visuals.SpriteRendererSetUp(kGameSpriteFireButton) });
    level.objects.push_back({ kFloorName, nullptr, true, kFloorPosition });
    // Listed at full size, as the fill doesn't scale the floor; the same holds for the two push
    // zones.
    level.components.push_back(DemoSolidBox(kFloorName, kFloorSize));
    level.objects.push_back({ kUpdraftName, nullptr, true, kUpdraftPosition });
    level.components.push_back(DemoSolidBox(kUpdraftName, kUpdraftSize));
    level.behaviours.push_back({ kUpdraftName, kUpdraftClass, true });
    level.objects.push_back({ kConveyorName, nullptr, true, kConveyorPosition });
    level.components.push_back(DemoSolidBox(kConveyorName, kConveyorSize));
    level.behaviours.push_back({ kConveyorName, kConveyorClass, true });
    // Clears what the scene carries under the remove tag when it starts.
    level.objects.push_back({ kCleanerName, nullptr, true, kOrigin });
    level.behaviours.push_back({ kCleanerName, kTaggedRemoverClass, true });
    // A bare object with nothing to show. FillShowcase gives it the remove tag, so that the
    // cleaner has something to find.
    level.objects.push_back({ kShowcaseClutterName, nullptr, true, kOrigin });

    level.objects.push_back({ GameTexts::kLauncherObjectName, nullptr, true, kOrigin });
    // A child of the launcher, which stands at the origin without rotation, so this local position
    // is also the muzzle's place in the world at the start.
    level.objects.push_back({ kMuzzleName, GameTexts::kLauncherObjectName, true, kMuzzlePosition });
    level.behaviours.push_back({ GameTexts::kLauncherObjectName, kLauncherClass, true });
    level.behaviours.push_back({ kMuzzleName, kKeepRotationClass, true });
    level.objects.push_back({ GameTexts::kLauncherPanelObjectName, nullptr, true, kOrigin });
    level.behaviours.push_back({ GameTexts::kLauncherPanelObjectName, kPanelClass, true });

    level.objects.push_back({ kControllerCubeName, nullptr, true, kControllerCubePosition });
    level.components.push_back({ kControllerCubeName, &TypeRecords::SpriteRenderer, visuals.SpriteRendererSetUp(kGameSpriteItemPickup) });
    level.behaviours.push_back({ kControllerCubeName, kControllerTestClass, true });
    for (int32_t i = 0; i < 2; ++i)
    {
        // The sticks are plain sprites without behaviours; the separate device object below
        // receives both in FillShowcase and does the work.
        level.objects.push_back({ kVirtualStickNames[i], nullptr, true, kVirtualStickPositions[i] });
        level.components.push_back({ kVirtualStickNames[i], &TypeRecords::SpriteRenderer, visuals.SpriteRendererSetUp(kGameSpriteStickKnob) });
    }
    level.objects.push_back({ kVirtualDeviceName, nullptr, true, kOrigin });
    level.behaviours.push_back({ kVirtualDeviceName, kVirtualDeviceClass, true });
    level.objects.push_back({ kShowcaseBannerName, nullptr, true, kBannerPosition });
    level.components.push_back({ kShowcaseBannerName, &TypeRecords::SpriteRenderer, visuals.SpriteRendererSetUp(kGameSpriteFireButton) });
    // The remover is an object apart from the banner it takes away; the link between them is set
    // in the fill.
    level.objects.push_back({ kBannerRemoverName, nullptr, true, kOrigin });
    level.behaviours.push_back({ kBannerRemoverName, kTargetRemoverClass, true });

    AddProjectile(level, visuals, kShowcaseProjectileNames[0], kGameSpritePlayerBullet);
    AddProjectile(level, visuals, kShowcaseProjectileNames[1], kGameSpriteEnemyBullet);
    // Added after AddProjectile, which has already listed the rocket. FillProjectiles expects to
    // find both extras under index 1 and fails without them.
    level.behaviours.push_back({ kShowcaseProjectileNames[1], kThrustClass, true });
    level.behaviours.push_back({ kShowcaseProjectileNames[1], kEulerLockClass, true });
    AddProjectile(level, visuals, kShowcaseProjectileNames[2], kGameSpriteWeaponPowerUp);
    // The timed end is the mine's alone; the fill sets its lifetime and the effect it refers to.
    level.behaviours.push_back({ kShowcaseProjectileNames[2], kSelfDestructClass, true });
    AddEffects(level, visuals);
}

// Sets up either kind of ring spawner. It is a template because it needs only three fields by
// name, pivot, ringPrefab and spreadAngle, so a Spawner type without one of them won't compile.
// The class name must be the one that belongs to Spawner, as the caller passes the two separately.
template<class Spawner>
bool FillRing(const ScriptedLevelContents& contents, const char* name, const char* className, const char* pivot)
{
    Ref<Spawner> spawner = BehaviourOf<Spawner>(contents, name, className);
    if (spawner == nullptr)
        return false;
    spawner->pivot = TransformOf(contents, pivot);
    spawner->ringPrefab = GameObjectOf(contents, kShowcaseShardName);
    // The full circle, for both rings.
    spawner->spreadAngle = 360.0f;
    // The lookups are tested after being stored, so a failed ring may be left half filled.
    return spawner->pivot != nullptr && spawner->ringPrefab != nullptr;
}

// Fills the two rings through FillRing and then the timings. The tests come first in one
// condition, so no life or delay is written unless all the behaviours were found and both rings
// were filled.
bool FillEffects(const ScriptedLevelContents& contents)
{
    Ref<TarvoGame::Effects::DestroyAfterDelay> shardLife = BehaviourOf<TarvoGame::Effects::DestroyAfterDelay>(contents, kShowcaseShardName, kShortLifeClass);
    Ref<TarvoGame::DestroyAfterRandomDelay> puffLife = BehaviourOf<TarvoGame::DestroyAfterRandomDelay>(contents, kPuffName, kRandomLifeClass);
    Ref<TarvoGame::TimedRadialBurstSpawner> timedRing = BehaviourOf<TarvoGame::TimedRadialBurstSpawner>(contents, kShardRingName, kTimedBurstClass);
    Ref<TarvoGame::Blast> blast = BehaviourOf<TarvoGame::Blast>(contents, kBlastName, kBlastClass);
    if (shardLife == nullptr || puffLife == nullptr || timedRing == nullptr || blast == nullptr ||
        !FillRing<TarvoGame::RadialBurstSpawner>(contents, kShardBurstName, kBurstClass, kShardPivotName) ||
        !FillRing<TarvoGame::TimedRadialBurstSpawner>(contents, kShardRingName, kTimedBurstClass, kShardRingPivotName))
        return false;
    shardLife->delay = kShardLife;
    puffLife->minDelay = kPuffMinLife;
    puffLife->maxDelay = kPuffMaxLife;
    // Only the timed ring has this field, so it is set here and not in FillRing, which serves both
    // kinds.
    timedRing->copyDelay = kShardRingDelay;
    blast->size = kBlastSize;
    blast->destroyDelay = kBlastDestroyDelay;
    return true;
}

// Needs a launcher that isn't null, as it is used without a test; FillShowcase checks it earlier
// in the same condition.
bool FillProjectiles(const ScriptedLevelContents& contents, const Ref<TarvoGame::ProjectileLauncher>& launcher)
{
    // Each projectile's impact and trail effects, in the launcher's order.
    const char* const effects[3][2] = { { kShardBurstName, kPuffName }, { kShardRingName, kPuffName }, { kBlastName, kSmokeClusterName } };
    // The length matches the name list and the effects table; the loop below fills the slots in
    // that order.
    launcher->projectiles = Array<Ref<TarvoEngine::GameObject>>::New(3);
    for (int32_t i = 0; i < 3; ++i)
    {
        Ref<TarvoGame::ShowcaseProjectile> projectile = BehaviourOf<TarvoGame::ShowcaseProjectile>(contents, kShowcaseProjectileNames[i], kProjectileClass);
        Ref<TarvoEngine::Transform> transform = TransformOf(contents, kShowcaseProjectileNames[i]);
        if (projectile == nullptr || transform == nullptr)
            return false;
        // For the rocket, i = 1, this gives "TimedShardRing" on impact, and the next line
        // "ShowcasePuff" as the trail.
        projectile->impactEffect = GameObjectOf(contents, effects[i][0]);
        projectile->trailEffect = GameObjectOf(contents, effects[i][1]);
        // Must be the scale that AddProjectile divided the collider's radius by, or the sphere no
        // longer has kProjectileRadius in the world.
        transform->set_localScale(TarvoEngine::Vector3(kProjectileScale, kProjectileScale, kProjectileScale));
        // Stored without a test of its own: the projectile's behaviour and transform were found
        // under the same name just above.
        launcher->projectiles->Set(i, GameObjectOf(contents, kShowcaseProjectileNames[i]));
        if (projectile->impactEffect == nullptr || projectile->trailEffect == nullptr)
            return false;
    }
    Ref<TarvoGame::ForwardThrust> thrust = BehaviourOf<TarvoGame::ForwardThrust>(contents, kShowcaseProjectileNames[1], kThrustClass);
    // The rocket never rolls about its flight's z axis.
    Ref<TarvoGame::LockLocalEuler> upright = BehaviourOf<TarvoGame::LockLocalEuler>(contents, kShowcaseProjectileNames[1], kEulerLockClass);
    Ref<TarvoGame::TimedSelfDestruct> mineLife = BehaviourOf<TarvoGame::TimedSelfDestruct>(contents, kShowcaseProjectileNames[2], kSelfDestructClass);
    // Tested together before any of the three is written, so the rocket's and the mine's settings
    // are made as a group or not at all.
    if (thrust == nullptr || upright == nullptr || mineLife == nullptr)
        return false;
    thrust->thrust = kRocketThrust;
    upright->lockZ = true;
    mineLife->lifetime = kMineLifetime;
    // The mine ends in the same puff that the shell and the rocket use as their trail.
    mineLife->effect = GameObjectOf(contents, kPuffName);
    return mineLife->effect != nullptr;
}

// Runs the whole fill. It looks up the main behaviours, tags the camera and the clutter, lets
// FillProjectiles and FillEffects do their parts, and then sets the remaining fields. The caller
// should take false as a failure of the whole scene, since earlier steps aren't undone.
bool FillShowcase(const ScriptedLevelContents& contents)
{
    ScriptFrameScope frame;
    Ref<TarvoGame::ProjectileLauncher> launcher = BehaviourOf<TarvoGame::ProjectileLauncher>(contents, GameTexts::kLauncherObjectName, kLauncherClass);
    Ref<TarvoGame::ProjectileShowcaseGui> panel = BehaviourOf<TarvoGame::ProjectileShowcaseGui>(contents, GameTexts::kLauncherPanelObjectName, kPanelClass);
    Ref<TarvoGame::UpwardPushZone> updraft = BehaviourOf<TarvoGame::UpwardPushZone>(contents, kUpdraftName, kUpdraftClass);
    Ref<TarvoGame::ForwardPushZone> conveyor = BehaviourOf<TarvoGame::ForwardPushZone>(contents, kConveyorName, kConveyorClass);
    Ref<TarvoGame::RandomSurvival> survival = BehaviourOf<TarvoGame::RandomSurvival>(contents, kSmokeNames[1], kSurvivalClass);
    Ref<TarvoEngine::Transform> camera = TransformOf(contents, kCameraName);
    Ref<TarvoEngine::Transform> wall = TransformOf(contents, kWallName);
    // The order matters: || stops at the first failure, so the null tests protect the launcher
    // that FillProjectiles uses without checking. The helpers do their work inside this condition,
    // so it isn't a mere test.
    if (launcher == nullptr || panel == nullptr || updraft == nullptr || conveyor == nullptr || survival == nullptr || camera == nullptr || wall == nullptr ||
        !SetGameTag(contents, kCameraName, GameTexts::kMainCameraTag) || !SetGameTag(contents, kShowcaseClutterName, GameTexts::kRemoveTag) ||
        !FillProjectiles(contents, launcher) || !FillEffects(contents))
        return false;
    conveyor->strength = kConveyorStrength;
    survival->odds = kSmokeSurvivalOdds;
    // The object list carries a position but no rotation or scale, so the camera's angles and the
    // wall's scale are set here.
    camera->set_localEulerAngles(kCameraAngles);
    // Restores the wall's collider to its full 30 by 14 units while enlarging the sprite. A z
    // scale other than 1 would change the collider's depth as well.
    wall->set_localScale(TarvoEngine::Vector3(kWallSpriteScale, kWallSpriteScale, 1.0f));
    // The muzzle isn't tested until the final return.
    launcher->muzzle = TransformOf(contents, kMuzzleName);
    panel->buttonRect = kPanelButtons;
    panel->buttonSpacing = kPanelButtonSpacing;
    panel->labelRect = kPanelLabel;
    updraft->strength = kUpdraftStrength;
    Ref<TarvoGame::VirtualDeviceTest> devices = BehaviourOf<TarvoGame::VirtualDeviceTest>(contents, kVirtualDeviceName, kVirtualDeviceClass);
    Ref<TarvoGame::DestroyTargetAfterRandomDelay> remover = BehaviourOf<TarvoGame::DestroyTargetAfterRandomDelay>(contents, kBannerRemoverName, kTargetRemoverClass);
    // A second round of lookups, after many fields are already set; a miss here still fails the
    // whole fill.
    if (devices == nullptr || remover == nullptr)
        return false;
    remover->target = GameObjectOf(contents, kShowcaseBannerName);
    remover->minDelay = kBannerMinLife;
    remover->maxDelay = kBannerMaxLife;
    devices->leftStickObject = GameObjectOf(contents, kVirtualStickNames[0]);
    devices->rightStickObject = GameObjectOf(contents, kVirtualStickNames[1]);
    // Checks the object references stored since the long condition above, so that none of them is
    // left null in a scene reported as filled.
    return launcher->muzzle != nullptr && devices->leftStickObject != nullptr && devices->rightStickObject != nullptr && remover->target != nullptr;
}
}


ScriptedLevel ProjectileShowcaseScene()
{
    using namespace ProjectileShowcaseParts;
    ScriptedLevel scene;
    std::shared_ptr<GameLevelVisuals> visuals = AddDemoSceneVisuals(scene);
    if (visuals)
        AddShowcaseObjects(scene, *visuals);
    // Holds the visuals for as long as the fill is kept. If they are null, nothing was listed, and
    // the fill returns false before it looks anything up.
    scene.fill = [visuals](const ScriptedLevelContents& contents) { return visuals && FillShowcase(contents); };
    return scene;
}
