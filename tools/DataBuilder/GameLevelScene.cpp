/*
 * Puts the whole playable level together as one ScriptedLevel. GameLevel calls the Add functions
 * in turn, each appending its objects, components and behaviours, and hands over the script class
 * orders and FillLevel as the level's fill. FillLevel then works on the level's contents: it finds
 * objects and behaviours by the names used when they were added, sets their fields and connects
 * them, and gives up at the first step that fails. GameFollowUpScene makes a much smaller scene,
 * with one plain object and the same UI event system.
 */
#include "tools/DataBuilder/GameLevelScene.h"

#include "Platform/ScriptRuntime/ScriptAllocation.h"
#include "Platform/ScriptRuntime/ScriptThreads.h"
#include "Runtime/Rendering/Camera/Camera.h"
#include "Runtime/Objects/Types/ClassTable.h"
#include "Runtime/Physics/Colliders/BoxCollider.h"
#include "Runtime/Physics/Colliders/SphereCollider.h"
#include "Runtime/Physics/PhysicsRecords.h"
#include "Runtime/UI/Canvas.h"
#include "Scripts/Engine/Rendering/Texture.h"
#include "Scripts/Game/Actors/GameCamera.h"
#include "Scripts/Game/Actors/HealthMeter.h"
#include "Scripts/Game/Actors/PlayerSpawnPoint.h"
#include "Scripts/Game/Actors/PowerUps/PowerUps.h"
#include "Scripts/Game/GameTexts.h"
#include "Scripts/Game/Level/CollectedItems.h"
#include "Scripts/Game/Level/ItemPickup.h"
#include "Scripts/Game/Level/LevelGoal.h"
#include "Scripts/Game/Level/LevelManager.h"
#include "Scripts/Game/Pooling/PrefabPool.h"
#include "Scripts/Game/Pooling/SpawnPool.h"
#include "Scripts/Game/Spawning/TimedSpawners.h"
#include "Scripts/Kits/TileMap/TileSystem.h"
#include "Scripts/UI/Graphics/Text.h"
#include "Scripts/UI/Layout/CanvasScaler.h"
#include "tools/DataBuilder/GameLevelHudImages.h"
#include "tools/DataBuilder/GameBuildAudio.h"
#include "tools/DataBuilder/GameLevelAudio.h"
#include "tools/DataBuilder/GameLevelContents.h"
#include "tools/DataBuilder/GameLevelBanner.h"
#include "tools/DataBuilder/GameLevelData.h"
#include "tools/DataBuilder/GameLevelEffectPlacements.h"
#include "tools/DataBuilder/GameLevelLights.h"
#include "tools/DataBuilder/GameLevelHazards.h"
#include "tools/DataBuilder/GameLevelHearts.h"
#include "tools/DataBuilder/GameLevelMap.h"
#include "tools/DataBuilder/GameLevelMinimap.h"
#include "tools/DataBuilder/GameLevelParticles.h"
#include "tools/DataBuilder/GameLevelPrefabs.h"
#include "tools/DataBuilder/GameLevelSceneScripts.h"
#include "tools/DataBuilder/GameLevelXpPopup.h"
#include "tools/DataBuilder/GameLevelTouchRig.h"
#include "tools/DataBuilder/GameLevelVisuals.h"

// The objects are added and later found by these names, so each must be used for one object of the
// level alone. The records hold the pointers, which is why the names are static arrays.
const char kGameCameraName[] = "Camera";
const char kGamePlayerSpawnName[] = "PlayerSpawnPoint";
const char kGameWalledEnemyName[] = "WalledEnemy";
const char kGameWalledEnemyMuzzleName[] = "WalledEnemyMuzzle";
const char kGameLookoutName[] = "Lookout";
const char kGameSpawnerName[] = "AlarmSpawner";
const char kGamePickupName[] = "Pickup";
const char kGamePickupBodyName[] = "PickupBody";
const char kGameGoalPivotName[] = "GoalPivot";
const char kGamePowerUpName[] = "WeaponPowerUp";
const char kGameGoalName[] = "Goal";
const char kGameHudName[] = "Hud";
const char kGameHeartsName[] = "Hearts";
const char kGameItemsName[] = "Items";
const char kGameItemIconName[] = "ItemIcon1";
const char kGameHudCanvasName[] = "HudCanvas";
const char kGameHudPanelName[] = "HudPanel";
const char kGameFollowUpObjectName[] = "FollowUp";
const char kGameGraphicRaycasterClass[] = "TarvoUI.GraphicRaycaster";

const Vector3f kGameMapPosition(0.0f, float(kGameMapRows), 0.0f);
// Camera and player spawn share x = 5 and y = 10, so the view starts centred on the player; the
// camera stands 10 units back along z from the plane of play.
const Vector3f kGameCameraPosition(5.0f, 10.0f, -10.0f);
const Vector3f kGamePlayerSpawnPosition(5.0f, 10.0f, 0.0f);
// On the spawn's own row and 3 units to its right, so the player can reach it by moving straight
// along x.
const Vector3f kGamePowerUpPosition(8.0f, 10.0f, 0.0f);
// Lookout, pickup and goal share the column x = 10 at heights 6.5, 4.5 and 2, so they are met in
// that order on the way down.
const Vector3f kGameLookoutPosition(10.0f, 6.5f, 0.0f);
const Vector3f kGamePickupPosition(10.0f, 4.5f, 0.0f);
const Vector3f kGameGoalPosition(10.0f, 2.0f, 0.0f);
// Around the goal's centre (10, 2) this covers x from 8 to 12 and y from 1.5 to 2.5.
const Vector3f kGameGoalSize(4.0f, 1.0f, 1.0f);
const Vector3f kGameWalledEnemyPosition(30.5f, 15.5f, 0.0f);
const Vector3f kGameSpawnerPosition(36.5f, 16.5f, 0.0f);

namespace
{
// A class name here must match in the behaviour record and in the BehaviourOf lookup; the
// constants are shared by both for that reason.
const char kTileSystemClass[] = "TileMapKit.TileSystem";
const char kGridClass[] = "TarvoGame.JumpPointGrid";
const char kPathServiceClass[] = "TarvoGame.TilePathService";
const char kPixelCameraClass[] = "Camera2DKit.PixelCamera";
const char kGameCameraClass[] = "TarvoGame.GameCamera";
const char kCameraMoverClass[] = "TarvoGame.CameraMover";
const char kSpawnPointClass[] = "TarvoGame.PlayerSpawnPoint";
const char kSpawnPoolClass[] = "TarvoGame.SpawnPool";
const char kHealthMeterClass[] = "TarvoGame.HealthMeter";
const char kLevelManagerClass[] = "TarvoGame.LevelManager";
const char kLevelGoalClass[] = "TarvoGame.LevelGoal";
const char kItemPickupClass[] = "TarvoGame.ItemPickup";
const char kCollectedItemsClass[] = "TarvoGame.CollectedItems";
const char kPowerUpClass[] = "TarvoGame.WeaponPowerUp";
const char kSpawnerClass[] = "TarvoGame.TimedPoolSpawner";
const char kEventSystemClass[] = "TarvoUI.EventSystem";
const char kInputModuleClass[] = "TarvoUI.StandaloneInputModule";
const char kInputSourceClass[] = "TarvoUI.InputSource";
const char kCanvasScalerClass[] = "TarvoUI.CanvasScaler";

// The prefabs the effects pool holds; the pool registers each under its
// prefab's name. Only the armed enemy is not preloaded: a preloaded copy
// of an active prefab would wake in the pool.
const struct
{
    // A prefab that some script takes from the pool has to be listed here: the armed enemy for the
    // spawner, the enemy bullet and the hit effect for the actors. Each entry must also exist in
    // the level, or FillEffectsPool fails.
    const char* prefab;
    // The number of copies made ahead of use; 0 registers the prefab without making one.
    int32_t preload;
} kPooledPrefabs[] = { { kGamePlayerBulletName, 1 }, { kGameEnemyBulletName, 1 }, { kGameHitEffectName, 1 }, { kGameDeathEffectName, 1 },
    { kGameArmedEnemyName, 0 }, { kGameXpPopupName, 1 }, { kGamePuffName, 1 }, { kGameRingSparkName, 1 } };

// Returns the record without adding it, so the caller chooses the object and pushes it.
ScriptedLevelComponent Sphere(const char* object, float radius, bool trigger)
{
    // Radius and trigger are captured by value because the setup function is stored in the record
    // and runs after this call has returned, when references to the parameters would dangle.
    return { object, &TypeRecords::SphereCollider, [radius, trigger](Object& component) {
                SphereCollider& collider = static_cast<SphereCollider&>(component);
                collider.SetRadius(radius);
                collider.SetIsTrigger(trigger);
                return true;
            } };
}

// The scene's UI event system, with its default settings (drag threshold
// 5, navigation on): current from the first frame, the pause control's
// selection goes through it. Its standalone module reads touches, the mouse
// and the navigation axes and buttons through the input source.
void AddEventSystem(ScriptedLevel& level)
{
    // All three behaviours sit on one object. Nothing here checks for an event system already
    // present, so calling this twice for a level would append a second one.
    level.objects.push_back({ GameTexts::kEventSystemObjectName, nullptr, true, Vector3f(0.0f, 0.0f, 0.0f) });
    level.behaviours.push_back({ GameTexts::kEventSystemObjectName, kEventSystemClass, true });
    level.behaviours.push_back({ GameTexts::kEventSystemObjectName, kInputModuleClass, true });
    level.behaviours.push_back({ GameTexts::kEventSystemObjectName, kInputSourceClass, true });
}

// Adds the scene's own objects, as opposed to the prefabs. What a record cannot express, such as
// references between scripts, is left to the Fill functions below.
void AddObjects(ScriptedLevel& level)
{
    const Vector3f origin(0.0f, 0.0f, 0.0f);
    // The tile system, the grid and the path service live on one object; FillMap later finds the
    // tile system there to paint it.
    level.objects.push_back({ GameTexts::kTileMapObjectName, nullptr, true, kGameMapPosition });
    level.behaviours.push_back({ GameTexts::kTileMapObjectName, kTileSystemClass, true });
    level.behaviours.push_back({ GameTexts::kTileMapObjectName, kGridClass, true });
    level.behaviours.push_back({ GameTexts::kTileMapObjectName, kPathServiceClass, true });

    // The pixel camera, the game camera and its mover share the camera.
    level.objects.push_back({ kGameCameraName, nullptr, true, kGameCameraPosition });
    // The mask starts from all layers and clears two bits. The shifts bind tighter than the |, so
    // layers 3 and 4, for example, would give ~0x18: everything but those two.
    level.components.push_back({ kGameCameraName, &TypeRecords::Camera, [](Object& camera) {
                                    static_cast<Camera&>(camera).SetOrthographic(true);
                                    // The touch controls are their own camera's, the
                                    // minimap fog's brush its recording camera's.
                                    static_cast<Camera&>(camera).SetCullingMask(~(1u << kGameTouchLayer | 1u << kGameMinimapRevealLayer));
                                    return true;
                                } });
    for (const char* className : { kPixelCameraClass, kGameCameraClass, kCameraMoverClass })
        level.behaviours.push_back({ kGameCameraName, className, true });

    // The spawn point hides its renderer when the character enters.
    level.objects.push_back({ kGamePlayerSpawnName, nullptr, true, kGamePlayerSpawnPosition });
    // Added without a setup function, so it keeps its default settings at this point; it is here
    // because the spawn point has a renderer to hide.
    level.components.push_back({ kGamePlayerSpawnName, &TypeRecords::SpriteRenderer, nullptr });
    level.behaviours.push_back({ kGamePlayerSpawnName, kSpawnPointClass, true });

    // The object's name doubles as the pool's name in FillEffectsPool.
    level.objects.push_back({ GameTexts::kEffectsPoolName, nullptr, true, origin });
    level.behaviours.push_back({ GameTexts::kEffectsPoolName, kSpawnPoolClass, true });

    // The HUD's hearts (GameLevelHearts.h) are the touch camera's.
    level.objects.push_back({ kGameHudName, nullptr, true, kGameHeartsRowPosition });
    // Hearts and items are separate children of the HUD, so hiding the hearts at the level's end
    // leaves the items column alone.
    level.objects.push_back({ kGameHeartsName, kGameHudName, true, origin });
    level.behaviours.push_back({ kGameHudName, kHealthMeterClass, true });
    // The collected items' column, with the icon of the level's one item.
    level.objects.push_back({ kGameItemsName, kGameHudName, true, origin });
    level.objects.push_back({ kGameItemIconName, kGameItemsName, true, origin });
    level.behaviours.push_back({ kGameItemsName, kCollectedItemsClass, true });

    // The user interface's root: an Overlay canvas (sorting order 0) over
    // the screen, and a panel whose group fades what joins it.
    level.objects.push_back({ kGameHudCanvasName, nullptr, true, origin, true, kGameUILayer });
    level.components.push_back({ kGameHudCanvasName, &TypeRecords::Canvas, [](Object& canvas) {
                                    static_cast<UI::Canvas&>(canvas).SetStoredRenderMode(UI::kCanvasOverlay);
                                    return true;
                                } });
    // Its graphics answer pointers; no colliders block them. The scaler
    // fits the layout made for 1136 x 640 to the screen.
    level.behaviours.push_back({ kGameHudCanvasName, kGameGraphicRaycasterClass, true });
    level.behaviours.push_back({ kGameHudCanvasName, kCanvasScalerClass, true });
    // The panel is a child of the canvas, so it is drawn and scaled with it. Its group has no
    // setup function and keeps its defaults.
    level.objects.push_back({ kGameHudPanelName, kGameHudCanvasName, true, origin, true, kGameUILayer });
    level.components.push_back({ kGameHudPanelName, &TypeRecords::CanvasGroup, nullptr });

    level.objects.push_back({ GameTexts::kLevelManagerObjectName, nullptr, true, origin });
    level.behaviours.push_back({ GameTexts::kLevelManagerObjectName, kLevelManagerClass, true });

    // The goal and the pickup are solid, the power-up a trigger.
    level.objects.push_back({ kGameGoalName, nullptr, true, kGameGoalPosition });
    level.components.push_back({ kGameGoalName, &TypeRecords::BoxCollider, [](Object& collider) {
                                    // A lambda without captures can use the size because it is a
                                    // constant at namespace scope, alive for the whole process.
                                    static_cast<BoxCollider&>(collider).SetSize(kGameGoalSize);
                                    return true;
                                } });
    level.behaviours.push_back({ kGameGoalName, kLevelGoalClass, true });
    level.objects.push_back({ kGameGoalPivotName, kGameGoalName, true, origin });
    level.objects.push_back({ kGamePickupName, nullptr, true, kGamePickupPosition });
    level.objects.push_back({ kGamePickupBodyName, kGamePickupName, true, origin });
    // Pickup and power-up share one radius and differ in the last argument: false makes a solid
    // sphere, true a trigger.
    level.components.push_back(Sphere(kGamePickupName, kGamePickupRadius, false));
    level.behaviours.push_back({ kGamePickupName, kItemPickupClass, true });
    level.objects.push_back({ kGamePowerUpName, nullptr, true, kGamePowerUpPosition });
    level.components.push_back(Sphere(kGamePowerUpName, kGamePickupRadius, true));
    level.behaviours.push_back({ kGamePowerUpName, kPowerUpClass, true });

    // Passing false places this enemy in the scene instead of naming it a prefab. It has its own
    // muzzle name so that its fill does not find the prefab's muzzle.
    AddArmedEnemy(level, kGameWalledEnemyName, kGameWalledEnemyMuzzleName, false, kGameWalledEnemyPosition);
    // The spawner waits for this enemy's alarm, so FillSpawner looks it up by the same name.
    AddUnarmedEnemy(level, kGameLookoutName, false, kGameLookoutPosition);
    level.objects.push_back({ kGameSpawnerName, nullptr, true, kGameSpawnerPosition });
    level.behaviours.push_back({ kGameSpawnerName, kSpawnerClass, true });
}

// Painting needs the tile system itself and not just its record, so it happens in the fill step.
bool FillMap(const ScriptedLevelContents& contents)
{
    Ref<TileMapKit::TileSystem> system = BehaviourOf<TileMapKit::TileSystem>(contents, GameTexts::kTileMapObjectName, kTileSystemClass);
    if (system == nullptr)
        return false;
    PaintGameLevelMap(system);
    return true;
}

bool FillCamera(const ScriptedLevelContents& contents)
{
    Ref<TarvoGame::GameCamera> camera = BehaviourOf<TarvoGame::GameCamera>(contents, kGameCameraName, kGameCameraClass);
    // The tag goes on the camera object, and a failure to set it fails the whole fill just as a
    // missing script does.
    if (camera == nullptr || !SetGameTag(contents, kGameCameraName, GameTexts::kMainCameraTag))
        return false;
    camera->followPlayer = true;
    return true;
}

// Character 0, the only one, is the player character prefab; it has no
// name or portrait to show.
bool FillSpawnPoint(const ScriptedLevelContents& contents)
{
    Ref<TarvoGame::PlayerSpawnPoint> spawnPoint = BehaviourOf<TarvoGame::PlayerSpawnPoint>(contents, kGamePlayerSpawnName, kSpawnPointClass);
    Ref<TarvoEngine::GameObject> character = GameObjectOf(contents, kGamePlayerCharacterName);
    if (spawnPoint == nullptr || character == nullptr)
        return false;
    // The same constant is set on the player prefab in FillPlayer, so spawn point and character
    // agree on the first weapon.
    spawnPoint->startWeapon = kGamePlayerStartWeapon;
    spawnPoint->characterPrefabs = Array<Ref<TarvoEngine::GameObject>>::New(1);
    spawnPoint->characterPrefabs->Set(0, character);
    // One slot to match the one character prefab. The slot is left unset, so index 0 is within
    // range but holds no name.
    spawnPoint->characterNames = Array<Ref<String>>::New(1);
    return true;
}

// Turns the table of pooled prefabs into PrefabPool objects. The list is built in the table's
// order, and the first missing prefab ends the fill with false.
bool FillEffectsPool(const ScriptedLevelContents& contents)
{
    Ref<TarvoGame::SpawnPool> pool = BehaviourOf<TarvoGame::SpawnPool>(contents, GameTexts::kEffectsPoolName, kSpawnPoolClass);
    if (pool == nullptr)
        return false;
    pool->poolName = String::NewFromUTF8(GameTexts::kEffectsPoolName);
    pool->presetPrefabPools = New<List<Ref<TarvoGame::PrefabPool>>>();
    for (const auto& pooled : kPooledPrefabs)
    {
        // A new object for each entry: sharing one would leave the list with several references to
        // the last prefab.
        Ref<TarvoGame::PrefabPool> prefabPool = New<TarvoGame::PrefabPool>();
        prefabPool->prefab = TransformOf(contents, pooled.prefab);
        prefabPool->preloadCount = pooled.preload;
        // Stricter than the enemies' own fill for the XP popup: an enemy does without it, but as a
        // pool entry it has to exist.
        if (prefabPool->prefab == nullptr)
            return false;
        pool->presetPrefabPools->Add(prefabPool);
    }
    return true;
}

// Hearts, not a bar (their renderers join with the visuals); the hearts
// hide when the level ends, and the mirrored text (a label the UI would
// show) reads the HUD.
bool FillHud(const ScriptedLevelContents& contents)
{
    Ref<TarvoGame::HealthMeter> meter = BehaviourOf<TarvoGame::HealthMeter>(contents, kGameHudName, kHealthMeterClass);
    if (meter == nullptr)
        return false;
    meter->useBar = false;
    // An array of length 0 says that there are no labels while still giving the script an array to
    // walk.
    meter->messageLabels = Array<Ref<TarvoUI::Text>>::New(0);
    // Names the hearts' row and not the HUD object, which also carries the health meter and the
    // items.
    meter->hideOnLevelEnd = GameObjectOf(contents, kGameHeartsName);
    meter->mirrorSource = GameObjectOf(contents, kGameHudName);
    // One slot each, left empty, as the single character has no portrait to show.
    meter->portraitSprites = Array<Ref<TarvoEngine::Sprite>>::New(1);
    meter->badgeSprites = Array<Ref<TarvoEngine::Sprite>>::New(1);
    return meter->hideOnLevelEnd != nullptr;
}

// Scaled with the screen against the layout's own size, width and height
// weighed alike.
bool FillHudCanvas(const ScriptedLevelContents& contents)
{
    Ref<TarvoUI::CanvasScaler> scaler = BehaviourOf<TarvoUI::CanvasScaler>(contents, kGameHudCanvasName, kCanvasScalerClass);
    if (scaler == nullptr)
        return false;
    scaler->m_UiScaleMode = TarvoUI::ScaleMode::ScaleWithScreenSize;
    // The scale compares the screen with this size. On a screen of 2272 x 1280, twice the layout's
    // 1136 x 640 both ways, width and height agree on a factor of 2.
    scaler->m_ReferenceResolution = TarvoEngine::Vector2(float(kGameHudReferenceWidth), float(kGameHudReferenceHeight));
    // Halfway between following the width (0) and following the height (1), which matters once the
    // screen's shape differs from the layout's.
    scaler->m_MatchWidthOrHeight = 0.5f;
    return true;
}

// Connects the two scripts that decide how the level ends: the manager waits for the goal to be
// reached, and the goal completes when the player gets there.
bool FillLevelFlow(const ScriptedLevelContents& contents)
{
    Ref<TarvoGame::LevelManager> manager = BehaviourOf<TarvoGame::LevelManager>(contents, GameTexts::kLevelManagerObjectName, kLevelManagerClass);
    Ref<TarvoGame::LevelGoal> goal = BehaviourOf<TarvoGame::LevelGoal>(contents, kGameGoalName, kLevelGoalClass);
    if (manager == nullptr || goal == nullptr)
        return false;
    manager->winConditionKind = TarvoGame::WinConditionKind::ReachGoal;
    manager->levelNumber = kGameLevelNumber;
    manager->nextSceneName = String::NewFromUTF8(GameTexts::kProgressionSceneName);
    // Not checked here: FillSpawnPoint runs earlier in FillLevel and has already failed if that
    // object is missing.
    manager->spawnPoint = TransformOf(contents, kGamePlayerSpawnName);
    // An empty array, since this level is won at its goal and has no waves.
    manager->waves = Array<Ref<TarvoGame::LevelWave>>::New(0);
    goal->completeOnPlayer = true;
    return true;
}

bool FillPickups(const ScriptedLevelContents& contents)
{
    Ref<TarvoGame::ItemPickup> pickup = BehaviourOf<TarvoGame::ItemPickup>(contents, kGamePickupName, kItemPickupClass);
    Ref<TarvoGame::WeaponPowerUp> powerUp = BehaviourOf<TarvoGame::WeaponPowerUp>(contents, kGamePowerUpName, kPowerUpClass);
    Ref<TarvoGame::CollectedItems> items = BehaviourOf<TarvoGame::CollectedItems>(contents, kGameItemsName, kCollectedItemsClass);
    Ref<TarvoEngine::GameObject> icon = GameObjectOf(contents, kGameItemIconName);
    // All four lookups are checked before anything is written, so a missing one leaves the other
    // scripts unchanged.
    if (pickup == nullptr || powerUp == nullptr || items == nullptr || icon == nullptr)
        return false;
    // One icon for the level's one item, stored at index 0; the pickup's kind is 0 as well.
    items->icons = Array<Ref<TarvoEngine::GameObject>>::New(1);
    items->icons->Set(0, icon);
    pickup->kind = 0;
    // The player's weapon 1 is set aside for this power-up in FillPlayer and already holds a
    // bullet there.
    powerUp->weaponType = kGamePowerUpWeapon;
    powerUp->LengthOfPowerupInSeconds = kGamePowerUpSeconds;
    return true;
}

// Once the lookout has raised its alarm, one armed enemy from the effects
// pool, facing as the prefab does.
bool FillSpawner(const ScriptedLevelContents& contents)
{
    Ref<TarvoGame::TimedPoolSpawner> spawner = BehaviourOf<TarvoGame::TimedPoolSpawner>(contents, kGameSpawnerName, kSpawnerClass);
    Ref<TarvoEngine::Transform> enemy = TransformOf(contents, kGameArmedEnemyName);
    if (spawner == nullptr || enemy == nullptr)
        return false;
    // Minimum and maximum are equal for both the start delay and the interval, which leaves no
    // random spread and keeps the timing predictable.
    spawner->startDelayMin = kGameSpawnerDelay;
    spawner->startDelayMax = kGameSpawnerDelay;
    spawner->intervalMin = kGameSpawnerInterval;
    spawner->intervalMax = kGameSpawnerInterval;
    // The two limits do different work: this one bounds how many are alive at once, the total
    // limit how many are ever spawned. With a total of 1, a killed enemy is not replaced.
    spawner->aliveLimit = 1;
    spawner->totalLimitEnabled = true;
    spawner->totalLimit = 1;
    spawner->usePointPicker = false;
    spawner->randomRotation = false;
    // This depends on the armed enemy being listed among the pooled prefabs. Both places take the
    // Transform of the same named object, so the pool is asked for the prefab it was given.
    spawner->usePool = true;
    spawner->prefabs = Array<Ref<TarvoEngine::Transform>>::New(1);
    spawner->prefabs->Set(0, enemy);
    spawner->waitForAlarm = true;
    // The lookout raises the alarm because FillUnarmedEnemy sets soundAlarm on it. Without this
    // object the spawner would have nothing to wait for, so the fill fails.
    spawner->alarmSource = GameObjectOf(contents, kGameLookoutName);
    return spawner->alarmSource != nullptr;
}

// The level's single fill, stored in GameLevel. A step that returns false stops the && chain, and
// the steps after it do not run.
bool FillLevel(const ScriptedLevelContents& contents)
{
    // Covers the whole chain. The fills in this file that open no script frame of their own depend
    // on this one.
    ScriptFrameScope frame;
    // The placed enemies use the same fills as their prefabs, with their own names: a placed enemy
    // is built separately and inherits nothing from the prefab.
    return FillGameBulletsAndEffects(contents) && FillGameActors(contents) && FillArmedEnemy(contents, kGameWalledEnemyName, kGameWalledEnemyMuzzleName) &&
        FillUnarmedEnemy(contents, kGameLookoutName) && FillMap(contents) && FillCamera(contents) && FillSpawnPoint(contents) &&
        FillEffectsPool(contents) && FillHud(contents) && FillHudCanvas(contents) && FillLevelFlow(contents) && FillPickups(contents) && FillSpawner(contents) && FillGameTouchRig(contents) &&
        FillGamePuffLoop(contents);
}
}

// The level is returned by value, but its records point to the name strings, so those must outlive
// it. Of the audio, just the mixer is used here.
ScriptedLevel GameLevel(const GameBuildAudio& audio)
{
    ScriptedLevel level;
    // Bullets and effects go in before the actors, as the header asks, because the actors refer to
    // them.
    AddGameBulletsAndEffects(level);
    AddGameActors(level);
    AddObjects(level);
    AddGameLevelLights(level);
    AddGameTouchRig(level);
    AddEventSystem(level);
    // Copies the class table into the level, so the level owns its list of script orders.
    level.orders.assign(kGameLevelClasses, kGameLevelClasses + kGameLevelClassCount);
    level.fill = &FillLevel;
    AddGameLevelSceneScripts(level);
    AddGameLevelHazards(level);
    // Has to come before the HUD images, which need the font id it returns.
    const int32_t builtinFont = AddGameLevelVisuals(level);
    AddGameLevelHudImages(level, builtinFont);
    AddGameLevelMinimap(level);
    AddGameLevelBanner(level);
    AddGameLevelAudio(level, audio.mixer);
    AddGameEffectPlacements(level);
    return level;
}

// No fill, prefabs or orders are set, so those members stay as a new ScriptedLevel has them. The
// object carries neither components nor behaviours.
ScriptedLevel GameFollowUpScene()
{
    ScriptedLevel scene;
    scene.objects.push_back({ kGameFollowUpObjectName, nullptr, true, Vector3f(0.0f, 0.0f, 0.0f) });
    AddEventSystem(scene);
    return scene;
}

// Gives other builders access to the helper, which is local to this file. Levels from GameLevel
// and GameFollowUpScene already have an event system and must not be passed in again.
void AddGameEventSystem(ScriptedLevel& level) { AddEventSystem(level); }
