#pragma once
// The fixed texts of the game's script code (object names, log formats), in
// one place so that what one class writes another can recognise.

namespace GameTexts
{
    // The namespace of the game's own classes; they share the kits' image.
    constexpr const char* kGameNamespace = "TarvoGame";

    // The game mixer's two exposed volumes, in decibels: the music's group
    // and the sound effects' group.
    constexpr const char* kMusicVolumeParameter = "MusicVolume";
    constexpr const char* kEffectsVolumeParameter = "EffectsVolume";
    // The two volumes' preference keys (floats, the parameters' values as
    // they are stored) and the options screen's line of the second.
    constexpr const char* kMusicVolumeKey = "MusicVolume";
    constexpr const char* kEffectsVolumeKey = "EffectsVolume";
    constexpr const char* kEffectsVolumeLogFormat = "Effects volume: {0}";

    // The small utility components' texts: the scene loader's line before
    // the scene's name, the link opener's link and the 2D value logger's
    // format.
    constexpr const char* kClickToLoadLogPrefix = "Loading scene ";
    constexpr const char* kWebLink = "https://www.tarvo.invalid/";
    constexpr const char* kVector2LogFormat = "Vector2: ({0}, {1})";

    // The file-backed preference store: the entry separator (with a space
    // on each side between entries; fields are " : " apart), the five type
    // tags, the two files after the persistent data path, the key's fixed
    // text and its settings asset, the suffix of a file that does not
    // decipher, and the lines it logs.
    constexpr const char* kFilePrefsEntrySeparator = "|";
    constexpr const char* kFilePrefsFieldSeparator = ":";
    constexpr const char* kFilePrefsStringTag = "string";
    constexpr const char* kFilePrefsIntTag = "int";
    constexpr const char* kFilePrefsBoolTag = "bool";
    constexpr const char* kFilePrefsFloatTag = "float";
    constexpr const char* kFilePrefsLongTag = "long";
    constexpr const char* kFilePrefsPlainFileName = "/prefs.txt";
    constexpr const char* kFilePrefsEncryptedFileName = "/prefs.dat";
    constexpr const char* kFilePrefsDefaultKeyText = "Trv5";
    constexpr const char* kFilePrefsSettingsResource = "FilePrefsSettings";
    constexpr const char* kFilePrefsUnreadableSuffix = ".unreadable";
    constexpr const char* kFilePrefsExtraFieldsFormat = "FilePrefs: an entry has {0} fields; the first three are read.";
    constexpr const char* kFilePrefsShortEntryFormat = "FilePrefs: the entry '{0}' has fewer than three fields and is skipped.";
    constexpr const char* kFilePrefsUnknownTagFormat = "FilePrefs: unknown type tag '{0}'; the entry holds no value.";
    constexpr const char* kFilePrefsBadValueFormat = "FilePrefs: '{0}' is no {1} value; the entry is skipped.";
    constexpr const char* kFilePrefsRepeatedKeyFormat = "FilePrefs: the key '{0}' is stored twice; the later value is kept.";
    constexpr const char* kFilePrefsUnreadableFormat = "FilePrefs: {0} does not decipher on this device; it is moved aside and the store starts empty.";
    constexpr const char* kFilePrefsWriteFailedFormat = "FilePrefs: {0} could not be written; the file as it was stays.";

    // The frame-rate displays: the label's missing-text line and read-out
    // format, the window's fixed-point format prefix (the digit count
    // follows it) and its unit suffix.
    constexpr const char* kFrameRateNoTextLog = "FrameRateLabel needs a GUIText on its object; it switches itself off.";
    constexpr const char* kFrameRateLabelFormat = "{0:F2} FPS";
    constexpr const char* kFrameRateDigitsPrefix = "F";
    constexpr const char* kFrameRateUnitSuffix = " FPS";

    // The statistics overlay, its summary and the benchmark components.
    constexpr const char* kStatsOverlayNoCamera = "StatsOverlay needs a Camera on its object; it draws nothing.";
    constexpr const char* kStatsLineShader = "UI/Default";
    constexpr const char* kStatsLineShaderMissing = "StatsOverlay: the line shader is missing; the graph is not drawn.";
    constexpr const char* kStatsToneName = "StatsTone";
    constexpr const char* kStatsWholeFormat = "F0";
    constexpr const char* kStatsOneDecimalFormat = "F1";
    constexpr const char* kStatsLabelStyleName = "label";
    constexpr const char* kStatsButtonStyleName = "button";
    constexpr const char* kStatsTimesTab = "Times";
    constexpr const char* kStatsObjectsTab = "Objects";
    constexpr const char* kStatsTotalHeading = "Total measured time";
    constexpr const char* kStatsMillisecondUnit = " ms";
    constexpr const char* kStatsSummaryTimeHeading = "Game time at summary";
    constexpr const char* kStatsSecondUnit = " s";
    constexpr const char* kStatsLowestRate = "Lowest: ";
    constexpr const char* kStatsHighestRate = "Highest: ";
    constexpr const char* kStatsAverageRate = "Average: ";
    constexpr const char* kStatsRateSuffix = " fps";
    constexpr const char* kStatsBand0Name = "cpu";
    constexpr const char* kStatsBand1Name = "render";
    constexpr const char* kStatsBand2Name = "other";
    constexpr const char* kStatsAllObjects = "Objects: ";
    constexpr const char* kStatsTextures = "Textures: ";
    constexpr const char* kStatsAudioClips = "Audio clips: ";
    constexpr const char* kStatsMeshes = "Meshes: ";
    constexpr const char* kStatsMaterials = "Materials: ";
    constexpr const char* kStatsGameObjects = "Game objects: ";
    constexpr const char* kStatsComponents = "Components: ";
    constexpr const char* kStatsRestartCaption = "Restart";
    constexpr const char* kFrameTimeLabelFormat = "{0:F1} ms {1:F0} fps";
    constexpr const char* kBenchmarkCubePrefix = "BenchCube";

    // Touch messages and points of interest: the message a began touch
    // sends to the object under the pointer (a point of interest answers it
    // by sending the camera there), the child that marks a point and the
    // line logged when the camera is sent to one.
    constexpr const char* kTouchedMessage = "Focus";
    constexpr const char* kPointMarkerName = "PointMarker";
    constexpr const char* kPointFocusLog = "Camera point of interest: moving there.";
    constexpr const char* kPointWithoutMarkerFormat = "Camera point of interest {0}: no child named {1}; nothing to move to.";
    // The pool examples: the pool whose creation is logged, the line before
    // its name, and the spawn and despawn lines (object, then pool).
    constexpr const char* kWatchedPoolName = "Delayed";
    constexpr const char* kPoolCreatedLogPrefix = "Pool created: ";
    constexpr const char* kSpawnedLogFormat = "{0} spawned by pool {1}";
    constexpr const char* kDespawnedLogFormat = "{0} despawned by pool {1}";

    // The name of each of a text outline's copies.
    constexpr const char* kTextOutlineCopyName = "Outline";

    // The path tester looks for the level's tile map under this name and
    // logs the cell it stands on and the cell it was sent to.
    constexpr const char* kTileMapObjectName = "TileMap";
    constexpr const char* kTesterFromFormat = "Path from {0}";
    constexpr const char* kTesterToFormat = "Path to {0}";

    // Pools: a pool's game object is its name followed by the pool suffix;
    // the registry's and the prefab dictionary's text forms are the names
    // joined by the separator inside the list format; a new instance is the
    // engine's copy name followed by its number in the number format.
    constexpr const char* kPoolSuffix = "Pool";
    constexpr const char* kPoolListSeparator = ", ";
    constexpr const char* kPoolListFormat = "[{0}]";
    constexpr const char* kInstanceNameFormat = "{0}{1:D3}";
    constexpr const char* kSpawnedMessage = "OnSpawned";
    constexpr const char* kDespawnedMessage = "OnDespawned";
    constexpr const char* kPoolReadOnlyText = "Pools and their prefab dictionaries are read-only.";
    constexpr const char* kMissingInstanceText = "A parked instance of this pool has been destroyed by other code.";

    // Registry logs and errors.
    constexpr const char* kPoolNameCleanedFormat = "The pool name '{0}' carries the pool suffix; it is used as '{1}'.";
    constexpr const char* kPoolNameTakenFormat = "A pool named '{0}' exists already.";
    constexpr const char* kPoolNotRegisteredFormat = "No pool named '{0}' is registered.";
    constexpr const char* kPoolKeyNotFoundFormat = "No pool named '{0}' is registered. Pools: {1}";
    constexpr const char* kCallbackKeyNotFoundFormat = "No callbacks wait for a pool named '{0}'.";
    constexpr const char* kPrefabKeyNotFoundFormat = "No prefab named '{0}' is in this pool. Prefabs: {1}";

    // Spawn pool logs and errors; {0} is the pool's name.
    constexpr const char* kPoolSetUpFormat = "SpawnPool {0}: setting up.";
    constexpr const char* kPoolDestroyingFormat = "SpawnPool {0}: destroying.";
    constexpr const char* kPresetWithoutPrefabFormat = "SpawnPool {0}: a preset prefab pool has no prefab and is skipped.";
    constexpr const char* kPreloadingFormat = "SpawnPool {0}: preloading {1} {2}.";
    constexpr const char* kDespawnedAlreadyFormat = "SpawnPool {0}: {1} has been despawned already.";
    constexpr const char* kNotInPoolFormat = "SpawnPool {0}: {1} does not belong to this pool.";
    constexpr const char* kPrefabDestroyedFormat = "SpawnPool {0}: the prefab of a prefab pool has been destroyed.";
    constexpr const char* kAddInstanceFormat = "SpawnPool {0}: adding {1}.";
    constexpr const char* kNoPrefabPoolNamedFormat = "SpawnPool {0}: no prefab pool has the prefab '{1}'.";
    constexpr const char* kPreRuntimeNoPoolFormat = "{0}: no pool named '{1}' is registered.";
    constexpr const char* kParticleWaitFormat = "SpawnPool {0}: a particle instance still has particles after {1} seconds.";

    // Prefab pool logs; {0} is the pool's name, {1} the prefab's.
    constexpr const char* kRecycleOldestFormat = "SpawnPool {0} ({1}): the limit recycles the oldest instance, {2}.";
    constexpr const char* kRespawnFormat = "SpawnPool {0} ({1}): respawning {2}.";
    constexpr const char* kLimitRefusedFormat = "SpawnPool {0} ({1}): the limit is reached; nothing is spawned.";
    constexpr const char* kSpawnNewFormat = "SpawnPool {0} ({1}): spawning new {2}.";
    constexpr const char* kDespawnFormat = "SpawnPool {0} ({1}): despawning {2}.";
    constexpr const char* kNoPrefabFormat = "SpawnPool {0} ({1}): a prefab pool without a prefab cannot preload.";
    constexpr const char* kLimitBelowPreloadFormat = "SpawnPool {0} ({1}): the limit is below the preload count; the preload count is lowered to it.";
    constexpr const char* kCullBelowPreloadFormat = "SpawnPool {0} ({1}): the cull threshold is below the preload count; culling will trim the preload.";
    constexpr const char* kFramesAbovePreloadFormat = "SpawnPool {0} ({1}): more preload frames than instances; the frame count is lowered.";
    constexpr const char* kCullStartFormat = "SpawnPool {0} ({1}): culling in {2} s.";
    constexpr const char* kCullDestroyedFormat = "SpawnPool {0} ({1}): culled an instance towards {2}; {3} left.";
    constexpr const char* kCullWaitFormat = "SpawnPool {0} ({1}): nothing parked to cull; waiting {2} s.";
    constexpr const char* kCullDoneFormat = "SpawnPool {0} ({1}): culling done.";

    // The level manager's win conditions, one text per kind in kind order;
    // a level compares its win-condition text with them exactly.
    constexpr const char* kWinConditionTexts[] = { "None", "SurviveWaves", "KillEnemies", "KillEnemiesAndWaves", "ReachGoal",
        "DestroyObject", "DestroyObjectAndReachGoal", "CollectItems", "KillCount" };
    // Objects that count as enemies carry this tag.
    constexpr const char* kEnemyTag = "Enemy";

    // Level texts: the scene loaded after a level, the panel invoker's object,
    // the wave number's format and the game-over messages (one per damage
    // type 0-6, then the default for any other type).
    constexpr const char* kDefaultNextSceneName = "LevelSelect";
    constexpr const char* kPanelInvokerObjectName = "PanelInvoker";
    constexpr const char* kWaveNumberFormat = "{0}";
    constexpr const char* kWinTriggerName = "LevelWon";
    constexpr const char* kDefaultGameOverText = "Game Over";
    constexpr const char* kDefaultGameOverMessages[] = { "You were crushed.", "You were shot.", "You were blown up.", "You were burnt.",
        "You were stabbed.", "You were poisoned.", "You were zapped.", "You died." };

    // Level logs.
    constexpr const char* kHighestLevelLogFormat = "Highest level completed: {0}";
    constexpr const char* kWinConditionLogFormat = "Win condition: {0}";
    constexpr const char* kLevelIndexLogFormat = "Level index: {0}";
    constexpr const char* kNewHighestLevelLogFormat = "Level {0} is the new highest level completed.";
    constexpr const char* kLevelCompletedLogFormat = "Level {0} completed before: {1}";
    constexpr const char* kSendingStatisticsLog = "Sending the level's statistics.";
    constexpr const char* kOutcomeSentLogFormat = "Level {0} statistics sent as {1}.";
    constexpr const char* kLifetimeKillsLogFormat = "Lifetime kills: {0}";

    // Progress keys of the player preferences (the front end reads the same
    // ones). Per-character keys are the prefix, the character's index and a
    // suffix; the completed key and the lifetime counter keys are formats of
    // the level number and the counter's index.
    constexpr const char* kDifficultyKey = "Difficulty";
    constexpr const char* kSelectedCharacterKey = "SelectedCharacter";
    constexpr const char* kCharacterKeyPrefix = "Character";
    constexpr const char* kCharacterKillsSuffix = "Kills";
    constexpr const char* kCharacterFreedPrisonersSuffix = "FreedPrisoners";
    constexpr const char* kCharacterXpSuffix = "Xp";
    constexpr const char* kCharacterLevelSuffix = "Level";
    constexpr const char* kCharacterUnlockSuffix = "Unlocked";
    constexpr const char* kCharacterUnlockedNoticeKey = "CharacterUnlockedNotice";
    constexpr const char* kLastLevelIndexKey = "LastLevelIndex";
    constexpr const char* kLastSceneKey = "LastScene";
    constexpr const char* kLevelWonKey = "LevelWon";
    constexpr const char* kHighestLevelKey = "HighestLevel";
    constexpr const char* kLevelCompletedKeyFormat = "Level{0}Completed";
    constexpr const char* kLifetimeKillsKey = "LifetimeKills";
    constexpr const char* kLifetimeFreedPrisonersKey = "LifetimeFreedPrisoners";
    constexpr const char* kLifetimeCounterKeyFormat = "LifetimeStat{0}";

    // Analytics: the outcome event's names and parameters (the difficulty
    // and character parameters are named by the difficulty key and the
    // character prefix), and the parts of the three named events: prefix,
    // level number, then the outcome's suffix, difficulty part or character
    // part followed by its number.
    constexpr const char* kLevelWonEventName = "LevelWon";
    constexpr const char* kLevelLostEventName = "LevelLost";
    constexpr const char* kLevelNumberParameter = "Level";
    constexpr const char* kCharacterLevelParameter = "CharacterLevel";
    constexpr const char* kKillsParameter = "Kills";
    constexpr const char* kPlayerKillsParameter = "PlayerKills";
    constexpr const char* kFreedPrisonersParameter = "FreedPrisoners";
    constexpr const char* kSidekickDeathsParameter = "SidekickDeaths";
    constexpr const char* kXpParameter = "Xp";
    constexpr const char* kCharacterXpParameter = "CharacterXp";
    constexpr const char* kLevelEventPrefix = "Level";
    constexpr const char* kWonEventSuffix = "Won";
    constexpr const char* kLostEventSuffix = "Lost";
    constexpr const char* kWonDifficultyPart = "WonDifficulty";
    constexpr const char* kLostDifficultyPart = "LostDifficulty";
    constexpr const char* kWonCharacterPart = "WonCharacter";
    constexpr const char* kLostCharacterPart = "LostCharacter";

    // The per-character skill keys: prefix, character index, this infix and
    // the skill number 1-5.
    constexpr const char* kCharacterSkillInfix = "Skill";

    // Actors. The six shared animator parameters, by index: the moving flag,
    // an unused one, the shot trigger, the throw trigger, the game-over
    // trigger and an unused one.
    constexpr const char* kAnimatorParameterNames[] = { "Moving", "Hurt", "Shoot", "Throw", "GameOver", "Dead" };
    // The player's character is created under this name; the camera mover
    // finds it by it.
    constexpr const char* kPlayerObjectName = "Player";
    // The one pool of effects and bullets.
    constexpr const char* kEffectsPoolName = "Effects";
    // Sprites carrying this tag keep their colour in the hurt flash; the
    // damager power-up's object carries the damager tag.
    constexpr const char* kFlashExemptTag = "NoFlash";
    constexpr const char* kDamagerTag = "Damager";
    // The layer of a dead actor's pieces.
    constexpr const char* kDeadPiecesLayerName = "DeadPieces";
    // The names of the layers a captive sidekick is on before and after it
    // is freed.
    constexpr const char* kPrisonerLayerName = "Prisoners";
    constexpr const char* kFreedSidekickLayerName = "FreedSidekicks";
    // The engine input axes of the right stick, read for the aim mode.
    constexpr const char* kAimAxisXName = "RightStickX";
    constexpr const char* kAimAxisYName = "RightStickY";
    // The legacy animation clips of the character.
    constexpr const char* kRunClipName = "Run";
    constexpr const char* kFastRunClipName = "FastRun";
    constexpr const char* kStandingFireClipName = "StandingFire";
    constexpr const char* kIdleClipName = "Idle";

    // Actor logs.
    constexpr const char* kPlayerHealthLogFormat = "Player health: {0}";
    constexpr const char* kSidekickSkillLogFormat = "Sidekick health skill level: {0}";
    constexpr const char* kSidekickFactorLogFormat = "Sidekick health factor: {0}";
    constexpr const char* kStartWeaponLogFormat = "Start weapon: {0}";
    constexpr const char* kCurrentWeaponLogFormat = "Current weapon: {0}";
    constexpr const char* kUnknownWeaponLogFormat = "Unknown weapon type {0}: the fire interval is kept.";
    constexpr const char* kPlayerDiedLog = "The player died.";
    // A fatal hit logs this followed by the attacker's tag.
    constexpr const char* kPlayerKilledByLog = "The player was killed by ";
    constexpr const char* kRepeatedTileValueLogFormat = "TileMovementPresets: tile value {0} is listed twice; no entry is looked up by tile.";
    constexpr const char* kCameraMoverBusyLog = "CameraMover: a move is running; the new one is ignored.";

    // Damage: the tags of the actors and of who deals damage. The armed
    // enemies carry the level's enemy tag; neutral damage is credited to no
    // one, damage zones have a tag of their own.
    // The engine's input names the character controllers read.
    constexpr const char* kHorizontalAxisName = "Horizontal";
    constexpr const char* kVerticalAxisName = "Vertical";
    constexpr const char* kJumpButtonName = "Jump";
    // The character motor's messages to its object.
    constexpr const char* kMotorFallMessage = "OnFall";
    constexpr const char* kMotorLandMessage = "OnLand";
    constexpr const char* kMotorJumpMessage = "OnJump";
    constexpr const char* kMotorExternalVelocityMessage = "OnExternalVelocity";
    // The third-person walker's messages, tag and complaints, and the key
    // that snaps its follow camera behind it.
    constexpr const char* kWalkerJumpMessage = "DidJump";
    constexpr const char* kWalkerApexMessage = "DidJumpReachApex";
    constexpr const char* kWalkerLandMessage = "DidLand";
    constexpr const char* kWalkerTag = "Player";
    constexpr const char* kWalkerNoAnimationLog = "ThirdPersonWalker: no Animation component; the character plays no clips.";
    constexpr const char* kWalkerMissingClipLogFormat = "ThirdPersonWalker: no {0} clip; the character plays no clips.";
    constexpr const char* kFollowCameraNoCameraLog = "ThirdPersonFollowCamera: no camera to move; the component turns itself off.";
    constexpr const char* kFollowCameraNoWalkerLog = "ThirdPersonFollowCamera: its object has no ThirdPersonWalker; the camera stays put.";
    constexpr const char* kFollowCameraSnapButtonName = "Fire2";
    // The scene where the character controls are tried out.
    constexpr const char* kControlsDemoSceneName = "ControlsDemo";
    // The minimap: the picture's refusals and warnings, the layer and names
    // of the view's children, and the frame's complaint about a shape it
    // does not know.
    constexpr const char* kMinimapNotGenerated = "The minimap picture has not been generated yet.";
    constexpr const char* kMinimapGeneratedTwice = "The minimap picture has already been generated.";
    constexpr const char* kMinimapNoTiles = "The tile system holds no tile to draw a minimap from.";
    constexpr const char* kMinimapTextureGone = "The minimap texture has been destroyed.";
    constexpr const char* kMinimapDestroyedTileSystem = "The tile system has been destroyed.";
    constexpr const char* kMinimapTileSystemParameter = "tileSystem";
    constexpr const char* kMinimapNoViewLog = "MinimapSource: there is no minimap view; no picture is built.";
    constexpr const char* kMinimapNoTilesLog = "MinimapSource: the tile system holds no tile; no picture is built.";
    constexpr const char* kMinimapUiLayerName = "UI";
    constexpr const char* kMinimapBackgroundName = "MinimapBackground";
    constexpr const char* kMinimapMapName = "MinimapMap";
    // Appended to a marked object's name for its icon, so that a search by
    // name still finds the object, not its icon.
    constexpr const char* kMinimapMarkerSuffix = " (minimap)";
    constexpr const char* kMinimapShapeLogFormat = "MinimapFrame: unknown frame shape {0}; the point is not clamped.";
    // The fog over the minimap: the layer only its recording camera sees,
    // the camera's and the brush's objects, and the two shaders.
    constexpr const char* kMinimapRevealLayerName = "MinimapReveal";
    constexpr const char* kMinimapFogCameraName = "MinimapFogCamera";
    constexpr const char* kMinimapFogBrushName = "MinimapFogBrush";
    constexpr const char* kMinimapFogShader = "Tarvo/Minimap/Fog";
    constexpr const char* kMinimapBrushShader = "Tarvo/Minimap/Brush";
    constexpr const char* kMinimapFogInitializeMethodName = "Initialize";
    // The small scene components: the parent of parented spawns, the main
    // camera's child that billboards face, the tag that marks objects the
    // easing mover may remove, the boot scene's first scene, the stick
    // menu's log line while left is held, and the deliberate start-up error.
    constexpr const char* kSpawnParentObjectName = "SpawnParent";
    constexpr const char* kCameraAnchorName = "FaceAnchor";
    constexpr const char* kEaseRemovableTag = "Removable";
    constexpr const char* kBootFirstSceneName = "Menu";
    constexpr const char* kStickMenuLeftLog = "StickMenu: left is held.";
    constexpr const char* kErrorOnStartLog = "ErrorOnStart: this object reports an error when it starts.";
    constexpr const char* kKillsRemainingFormat = "{0}";
    // The level components: the touch hazard's attacker tag and log lines,
    // the level-complete animator trigger and log line, and the mouse axes.
    constexpr const char* kHazardAttackerTag = "Hazard";
    constexpr const char* kHazardPlayerLog = "TouchHazard: the player touched the hazard.";
    constexpr const char* kHazardDamagerLogFormat = "TouchHazard: the player's damager is active: {0}";
    constexpr const char* kHazardSidekickLog = "TouchHazard: a sidekick touched the hazard.";
    constexpr const char* kLevelCompleteTriggerName = "LevelComplete";
    constexpr const char* kLevelCompleteLog = "LevelCompleteTrigger: the level is complete.";
    constexpr const char* kMouseXAxis = "Mouse X";
    constexpr const char* kMouseYAxis = "Mouse Y";
    // The tags the tag-anchored placers stand by.
    constexpr const char* kPlacerAnchorTagA = "AnchorA";
    constexpr const char* kPlacerAnchorTagB = "AnchorB";
    constexpr const char* kPlacerAnchorTagC = "AnchorC";
    constexpr const char* kPlacerAnchorTagD = "AnchorD";
    constexpr const char* kPlayerTag = "Player";
    constexpr const char* kSidekickTag = "Sidekick";
    constexpr const char* kArmedEnemyTag = kEnemyTag;
    constexpr const char* kUnarmedEnemyTag = "UnarmedEnemy";
    constexpr const char* kNeutralAttackerTag = "Neutral";
    constexpr const char* kDamageZoneAttackerTag = "DamageZone";
    constexpr const char* kDestructibleTag = "Destructible";
    constexpr const char* kHitReactorTag = "HitReactor";
    // The unarmed enemy's touch logs (the player; a sidekick or destructible
    // object), the step projectile's hit log, and the destructible object's
    // hit log (the hit points left) and collision log (its name, then the
    // other collider's).
    constexpr const char* kUnarmedTouchPlayerLog = "An unarmed enemy touched the player.";
    constexpr const char* kUnarmedTouchOtherLog = "An unarmed enemy touched a sidekick or a destructible object.";
    constexpr const char* kStepProjectileHitLog = "A step projectile hit its target.";
    constexpr const char* kDestructibleHitLogFormat = "Destructible object hit points left: {0}";
    constexpr const char* kDestructibleCollisionLogFormat = "Destructible object collision: {0} with {1}";
    // An armed enemy in continued contact with a destructible object logs this.
    constexpr const char* kEnemyDestructibleContactLog = "An armed enemy stays in contact with a destructible object.";
    // The XP popup: the amount between the prefix and the suffix, and the
    // animator triggers of its ordinary and alternate displays.
    constexpr const char* kXpPrefix = "+";
    constexpr const char* kXpSuffix = " XP";
    constexpr const char* kXpShowTrigger = "ShowXp";
    constexpr const char* kXpShowAlternateTrigger = "ShowAlternateXp";
    // Exits log this when the player touches them.
    constexpr const char* kExitTouchedLog = "The player reached the exit.";
    // The armed enemy: the trigger tag that alerts it, the tag of sprites
    // whose pieces stay white, its legacy walk and shot clips (idle is the
    // character's), and the line of a shown health bar that is not set.
    constexpr const char* kAlertTriggerTag = "AlertZone";
    constexpr const char* kWhitePiecesTag = "WhitePiece";
    constexpr const char* kWalkClipName = "Walk";
    constexpr const char* kShootClipName = "Shoot";
    constexpr const char* kMissingHealthBarLog = "Enemy: showHealthBar is on but no health bar is set.";

    // Level objects: a pickup's line when collected, a damage zone's for each
    // hit (the object's name and the damage) and the damager's after a hit
    // on an object with the unarmed-enemy tag.
    constexpr const char* kItemPickedUpLog = "Item picked up.";
    constexpr const char* kDamageZoneHitLogFormat = "Damage zone: {0} takes {1}.";
    constexpr const char* kDamagerHitLog = "Damager: an unarmed enemy was hit.";
    // The level goal: its lines, the trigger of its completion animation and
    // the name of the touch effect's children whose sprite it replaces.
    constexpr const char* kGoalPlayerLog = "Goal: the player reached it.";
    constexpr const char* kGoalSidekickLog = "Goal: a sidekick reached it.";
    constexpr const char* kGoalObjectLogFormat = "Goal: {0} reached it.";
    constexpr const char* kGoalDeliveredLogFormat = "Goal: sidekicks delivered: {0}";
    constexpr const char* kGoalToRescueLogFormat = "Goal: sidekicks still to rescue: {0}";
    constexpr const char* kGoalRescuedLog = "Goal: every sidekick to rescue is here.";
    constexpr const char* kGoalCompleteTrigger = "Complete";
    constexpr const char* kTouchEffectSpriteName = "Sprite";

    // The level's spawners (their spawn attempt is kSpawnOperationName): the
    // pool the timed pool spawner takes from (the effects pool, which holds
    // the spawned actors too), and the interval spawner's two lines.
    constexpr const char* kSpawnerPoolName = kEffectsPoolName;
    constexpr const char* kSpawnerIndexLogFormat = "Spawner: prefab {0} drawn.";
    constexpr const char* kSpawnerSpawnedLogFormat = "Spawner: {0} spawned.";

    // The controller join demo: the player count against the most players,
    // the join prompts, and the names of its action set's actions.
    constexpr const char* kDemoPlayerCountFormat = "{0}/{1} players";
    constexpr const char* kDemoDeviceJoinPrompt = "Press a button on a controller to join";
    constexpr const char* kDemoActionsJoinPrompt = "Press a button on a controller, or A, S, D or F, to join";
    constexpr const char* kDemoGreenAction = "Green";
    constexpr const char* kDemoRedAction = "Red";
    constexpr const char* kDemoBlueAction = "Blue";
    constexpr const char* kDemoYellowAction = "Yellow";
    constexpr const char* kDemoLeftAction = "Left";
    constexpr const char* kDemoRightAction = "Right";
    constexpr const char* kDemoUpAction = "Up";
    constexpr const char* kDemoDownAction = "Down";
    // The front end's progression keys. The grade key is the character
    // prefix + index + kCharacterLevelSuffix and the level-progress key is
    // kLevelCompletedKeyFormat: the level flow writes them under the same
    // texts. Each skill suffix is the skill infix followed by its number,
    // so both forms of a skill key are one text.
    constexpr const char* kCharacterInitialisedSuffix = "Initialised";
    constexpr const char* kCharacterSeenSuffix = "Seen";
    constexpr const char* kCharacterEarnedSuffix = "PointsEarned";
    constexpr const char* kCharacterSpentSuffix = "PointsSpent";
    constexpr const char* kCharacterSkillSuffixes[] = { "Skill1", "Skill2", "Skill3", "Skill4", "Skill5" };
    constexpr const char* kLevelNumberKey = "LevelNumber";
    constexpr const char* kBonusCharacterKey = "BonusCharacter";
    constexpr const char* kBonusCharacterSeenKey = "BonusCharacterSeen";

    // Front-end objects found by name, and their texts.
    constexpr const char* kRosterObjectName = "CharacterRoster";
    constexpr const char* kGradeUpPanelObjectName = "GradeUpPanel";
    constexpr const char* kSkillScreenObjectName = "SkillScreen";
    constexpr const char* kGradeLadderObjectName = "GradeLadder";
    constexpr const char* kLevelManagerObjectName = "LevelManager";
    constexpr const char* kEventSystemObjectName = "EventSystem";
    constexpr const char* kLevelScenePrefix = "Level";
    // The pause and grade-up panels' animator triggers.
    constexpr const char* kPanelOpenTrigger = "Open";
    constexpr const char* kPanelCloseTrigger = "Close";
    // What the panel invoker calls by name on each target, and the panel
    // the level entry menu opens.
    constexpr const char* kPanelOpenMethodName = "Open";
    constexpr const char* kLevelEntryPanelName = "LevelEntryPanel";
    // The object that keeps the last screenshot across scene loads.
    constexpr const char* kScreenshotObjectName = "ScreenshotHolder";
    // The screenshot panel: the PNG file kept under the persistent data
    // path (a name with a path separator or ".." is refused for the
    // default), its log lines, the editor's two share warnings, the share
    // text of the capture starters, the controls' log lines and the mode
    // label's prefix and mode names.
    constexpr const char* kScreenshotFileName = "Screenshot.png";
    constexpr const char* kScreenshotFileNameRefusedFormat = "PanelManager: the screenshot file name \"{0}\" is refused (a plain file name is needed); \"{1}\" is used.";
    constexpr const char* kScreenshotFileDeletedFormat = "PanelManager: deleting the old screenshot {0}";
    constexpr const char* kShareWithoutScreenshotError = "PanelManager: there is no screenshot to share.";
    constexpr const char* kShareEditorNotice = "PanelManager: sharing needs the device; nothing is shared in the editor.";
    constexpr const char* kShareEditorTextPrefix = "PanelManager: would share \"";
    constexpr const char* kShareEditorTextSuffix = "\" with the screenshot.";
    constexpr const char* kCaptureShareText = "I just finished a level!";
    constexpr const char* kScreenshotAnnouncedLog = "TakeScreenshotButton: the screenshot is ready.";
    constexpr const char* kPreviewExpandedLog = "TakeScreenshotButton: the preview is expanded.";
    constexpr const char* kPreviewOpenedLog = "PreviewButton: the screenshot preview is shown.";
    constexpr const char* kPreviewMissingWarning = "PreviewButton: there is no screenshot to preview.";
    constexpr const char* kPanelModePrefix = "Preview: ";
    constexpr const char* kPanelModeNames[] = { "hidden", "shown", "expanded" };
    // The flickering light's coroutine, started by name, and the texture
    // the scroller moves.
    constexpr const char* kLightFlickerRoutineName = "Flicker";
    constexpr const char* kMainTextureProperty = "_MainTex";
    constexpr const char* kDecalFadeRoutineName = "Fade";
    constexpr const char* kParticleAliveRoutineName = "CheckIfAlive";
    constexpr const char* kDelayedPlayRoutineName = "PlayNextFrame";
    constexpr const char* kInstancePoolSecondWarning = "InstancePool: a second pool takes over from the first.";
    constexpr const char* kInstancePoolNotPreloadedFormat = "InstancePool: the prefab \"{0}\" (id {1}) was not preloaded.";
    constexpr const char* kInstancePoolNoCountFormat = "InstancePool: the prefab \"{0}\" (id {1}) has no count to preload.";
    constexpr const char* kCharacterUnlockedLogFormat = "Character {0} unlocked.";
    constexpr const char* kCharacterInitialisedLogFormat = "Character {0} initialised.";
    constexpr const char* kResetLevelLogFormat = "Highest level reset to {0}";
    constexpr const char* kGradePointsMessageFormat = "You earned {0} skill points!";

    // The front end's scenes by name (the level select is the level's
    // default follow-up) and the first-run flag of the menu's bootstrap.
    constexpr const char* kTitleSceneName = "Title";
    constexpr const char* kMenuSceneName = "Menu";
    constexpr const char* kProgressionSceneName = "Progression";
    constexpr const char* kStatisticsSceneName = "Statistics";
    constexpr const char* kLevelSelectSceneName = kDefaultNextSceneName;
    constexpr const char* kFirstRunKey = "FirstRunDone";
    constexpr const char* kBootstrapHighestLevelLogFormat = "Stored highest level: {0}";
    constexpr const char* kBootstrapDifficultyLogFormat = "Stored difficulty: {0}";
    constexpr const char* kBootstrapCharacterLogFormat = "Stored character: {0}";
    // The XP text of the skill screen and the status panel: the prefix, the
    // XP, the separator and the next grade's threshold.
    constexpr const char* kXpTextPrefix = "XP ";
    constexpr const char* kXpTextSeparator = " / ";
    // A skill press's three lines, the refused press's line, the skill
    // event with its parameters (the character parameter is named by the
    // character prefix) and the two named events: prefix + skill + suffix
    // and prefix + skill + level infix + level.
    constexpr const char* kSkillPressCharacterLogFormat = "Skill {0}: character {1}";
    constexpr const char* kSkillPressValueLogFormat = "Skill {0}: level {1}";
    constexpr const char* kSkillPressBusyLogFormat = "Skill {0}: busy {1}";
    constexpr const char* kSkillRefusedLogFormat = "Skill {0}: no upgrade.";
    constexpr const char* kSkillEventName = "SkillUpgrade";
    constexpr const char* kSkillGradeParameter = "Grade";
    constexpr const char* kSkillParameter = "Skill";
    constexpr const char* kSkillLevelParameter = "Level";
    constexpr const char* kSkillEventPrefix = "Skill";
    constexpr const char* kSkillEventSuffix = "Upgrade";
    constexpr const char* kSkillLevelEventInfix = "Level";
    // The statistics: the numbers' format, a percentage's prefix and
    // suffix, the survival figure's suffix, the causes of death (the names
    // of the cause enumeration's values, in the order of the level flow's
    // death counters) with their default display texts, and the lines.
    constexpr const char* kStatisticsNumberFormat = "{0:D}";
    constexpr const char* kPercentPrefix = "";
    constexpr const char* kPercentSuffix = "%";
    constexpr const char* kSurvivalSuffix = "%";
    constexpr const char* kCauseOfDeathNames[] = { "Shot", "Blast", "Blade", "Fire", "Poison", "Shock", "Other", "Contact" };
    constexpr const char* kCauseOfDeathTexts[] = { "Shot", "Blown up", "Stabbed", "Burnt", "Poisoned", "Zapped", "Other", "Crushed" };
    constexpr const char* kCauseOfDeathLogFormat = "Most frequent cause of death: {0} ({1})";
    constexpr const char* kStatisticsShownLog = "Lifetime statistics shown.";
    // The rate prompt: its shown-before key (the declined key is
    // kRatingDeclinedKey), its lines, the feedback link's head and joiners,
    // the toggle's two labels, the store links (on hosts that resolve
    // nowhere) with their identifiers and the share text around link A, and
    // the feedback texts.
    constexpr const char* kRatingShownKey = "RatingShown";
    constexpr const char* kRatePromptVisibleLogFormat = "Rate prompt visible: {0}";
    constexpr const char* kFeedbackLinkLogPrefix = "Feedback link: ";
    constexpr const char* kFeedbackLinkHead = "mailto:feedback@tarvo.invalid?subject=";
    constexpr const char* kFeedbackFirstJoiner = "&body=";
    constexpr const char* kFeedbackSecondJoiner = "%0A%0A";
    constexpr const char* kRatePromptShownLabel = "Hide rating";
    constexpr const char* kRatePromptHiddenLabel = "Rate the game";
    constexpr const char* kStoreIdentifierA = "tarvo-game";
    constexpr const char* kStoreIdentifierC = "tarvo-game-c";
    constexpr const char* kStoreIdentifierB = "tarvo-game-b";
    constexpr const char* kStoreDefaultLinkA = "https://store-a.tarvo.invalid/";
    constexpr const char* kStoreDefaultLinkB = "https://store-b.tarvo.invalid/";
    constexpr const char* kStoreDefaultLinkC = "https://store-c.tarvo.invalid/";
    constexpr const char* kStoreLinkPrefixA = "https://store-a.tarvo.invalid/app/";
    constexpr const char* kStoreLinkPrefixB = "https://store-b.tarvo.invalid/app/";
    constexpr const char* kStoreLinkPrefixC = "https://store-c.tarvo.invalid/app/";
    constexpr const char* kSharePrefix = "Playing now: ";
    constexpr const char* kShareSuffix = " - come along!";
    constexpr const char* kFeedbackFirstText = "Game feedback";
    constexpr const char* kFeedbackSecondText = "What could be better:";
    constexpr const char* kFeedbackThirdText = "Sent from the game";

    // Grade-up analytics: the grade-up event and its parameters (the
    // character parameter is named by the character prefix), the suffix of
    // the character's event, the grade event's prefix and the grade infix.
    constexpr const char* kGradeUpEventName = "GradeUp";
    constexpr const char* kNewGradeParameter = "Grade";
    constexpr const char* kPointsParameter = "Points";
    constexpr const char* kGradeUpEventSuffix = "GradeUp";
    constexpr const char* kGradeEventPrefix = "Grade";
    constexpr const char* kGradeEventInfix = "Grade";

    // The HUD: the counters' text before their first change, the
    // difficulty names of difficulties 1-4 and the maximum-health log.
    constexpr const char* kHudCounterInitialText = "0";
    constexpr const char* kDifficultyNames[] = { "Easy", "Normal", "Hard", "Insane" };
    constexpr const char* kHudMaxHealthLogFormat = "HUD maximum health: {0}";
    // The weapon indicator's line for a type outside 0-9.
    constexpr const char* kInvalidWeaponLogFormat = "Invalid weapon type {0}.";

    // Spawners: the repeating spawn call names this method (every spawner's
    // spawn operation), the warning spawner's second call the warning
    // method; the burst spawner logs the prefab index it chose.
    constexpr const char* kSpawnOperationName = "Spawn";
    constexpr const char* kWarnOperationName = "Warn";
    constexpr const char* kBurstLogFormat = "Spawning a burst of prefab {0}";
    // The enemy-count event destroys every object with the clear tag and
    // the first with the remove tag, and logs each step.
    constexpr const char* kClearTag = "Clearable";
    constexpr const char* kRemoveTag = "Removable";
    constexpr const char* kClearingLog = "Few enemies left: clearing the tagged objects.";
    constexpr const char* kRemovedLog = "Few enemies left: the blocking object is removed.";
    constexpr const char* kRevealLog = "Few enemies left: the reveal appears.";
    // The pool demo: its own pool's default name, and the other pool, the
    // prefab registered there and the name its instance is given.
    constexpr const char* kPoolDemoPoolName = "Shapes";
    constexpr const char* kPoolDemoOtherPoolName = "Demo";
    constexpr const char* kPoolDemoOtherPrefabName = "Marker";
    constexpr const char* kPoolDemoOtherInstanceName = "DemoMarker";

    // Sidekicks: the pool-name suffix of the bullets of weapons 0-3, the
    // tag of the camera whose mover holds their damage off, the death log
    // (the attacker tag follows it) and the unknown weapon's error.
    constexpr const char* kSidekickBulletSuffix = "Sidekick";
    constexpr const char* kMainCameraTag = "MainCamera";
    constexpr const char* kSidekickKilledLogFormat = "A sidekick was killed by {0}.";
    constexpr const char* kSidekickUnknownWeaponLogFormat = "Sidekick: unknown weapon type {0}; the fire interval is kept.";
    // The captive companions' operations called by name: both loops share
    // one name; the bubble hides by the other.
    constexpr const char* kCaptiveLoopMethodName = "Loop";
    constexpr const char* kCaptiveHideMethodName = "Hide";

    // Power-ups, effects, activation and utilities: the timer bar's line
    // when it cannot scale, the weapon indicator's line for a type without
    // an icon, the shatter tag, the random animator float's parameter, the
    // path separator between the attached instance and its parts, the
    // magnet tag, the touch pickup's line, the camera-bounds warning, the
    // rate prompt's declined key, the character-flag suffix, the test
    // panel's keys, bool texts and default text, and the controller lines.
    constexpr const char* kTimerBarNotScaledLogFormat = "Power-up bar not scaled: remaining {0}";
    constexpr const char* kWeaponIconMissingLogFormat = "No power-up icon for weapon type {0}.";
    constexpr const char* kShatterTag = "Shatter";
    constexpr const char* kRandomFloatParameter = "RandomSpeed";
    constexpr const char* kPathSeparator = "/";
    constexpr const char* kMagnetTag = "Magnetic";
    constexpr const char* kTouchPickupLog = "Pickup touched by the player.";
    constexpr const char* kNoBoxBoundaryLog = "CameraBoundsSetter: no BoxBoundary on this object; the camera stays unconstrained.";
    constexpr const char* kRatingDeclinedKey = "RatingDeclined";
    constexpr const char* kCharacterFlagSuffix = "Flag";
    constexpr const char* kTestPanelFloatKey = "TestPanelFloat";
    constexpr const char* kTestPanelBoolKey = "TestPanelBool";
    constexpr const char* kTestPanelIntKey = "TestPanelInt";
    constexpr const char* kTestPanelTextKey = "TestPanelText";
    constexpr const char* kTestPanelTrueText = "True";
    constexpr const char* kTestPanelFalseText = "False";
    constexpr const char* kTestPanelDefaultText = "Edit me";
    // The test panel's drawing: the heading (its placeholder the line
    // break; the middle part only on platform 0), the labels and captions.
    constexpr const char* kTestPanelHeadingStart = "Preferences test{0}";
    constexpr const char* kTestPanelHeadingMiddle = "(desktop build){0}";
    constexpr const char* kTestPanelHeadingEnd = "Changes are saved at once.";
    constexpr const char* kTestPanelFloatPrefix = "Slider: ";
    constexpr const char* kTestPanelFloatSuffix = " of 100";
    constexpr const char* kTestPanelToggleCaption = "Switch";
    constexpr const char* kTestPanelIntPrefix = "Number: ";
    constexpr const char* kTestPanelTextLabel = "Text:";
    // The movement motor tester's labels and buttons.
    constexpr const char* kTesterMaxSpeedLabel = "Max speed";
    constexpr const char* kTesterAccelerationLabel = "Use acceleration";
    constexpr const char* kTesterDecelerationLabel = "Use deceleration";
    constexpr const char* kTesterTargetSpeedLabel = "Target speed";
    constexpr const char* kTesterSetSpeedButton = "Set speed";
    constexpr const char* kTesterRandomMinLabel = "Random from";
    constexpr const char* kTesterRandomMaxLabel = "Random to";
    constexpr const char* kTesterRandomSpeedButton = "Random speed";
    constexpr const char* kTesterResetButton = "Back to the origin";
    constexpr const char* kTesterStopButton = "Stop";
    constexpr const char* kTesterHaltButton = "Halt";
    constexpr const char* kControllerLogFormat = "Controller: {0}";
    constexpr const char* kControllersListedLog = "Controllers listed.";

    // Explosions: the shaders the default materials draw with (an additive
    // and an alpha-blended particle shader, and the heat distortion over a
    // grab of the screen), the materials' names, the textures' resource
    // paths, the particle shaders' tint and the distortion shader's texture
    // and strength properties.
    constexpr const char* kBlastAdditiveShader = "Tarvo/Particles/Additive";
    constexpr const char* kBlastBlendedShader = "Tarvo/Particles/Alpha Blended";
    constexpr const char* kBlastDistortionShader = "Tarvo/Effects/Heat Distortion";
    constexpr const char* kBlastFireballMaterialAName = "BlastFireballA";
    constexpr const char* kBlastFireballMaterialBName = "BlastFireballB";
    constexpr const char* kBlastSmokeMaterialAName = "BlastSmokeA";
    constexpr const char* kBlastSmokeMaterialBName = "BlastSmokeB";
    constexpr const char* kBlastShockwaveMaterialName = "BlastShockwave";
    constexpr const char* kBlastSparksMaterialName = "BlastSparks";
    constexpr const char* kBlastGlowMaterialName = "BlastGlow";
    constexpr const char* kBlastHeatwaveMaterialName = "BlastHeatwave";
    constexpr const char* kBlastFireballSheetPath = "Blast/FireballSheet";
    constexpr const char* kBlastSmokeSheetPath = "Blast/SmokeSheet";
    constexpr const char* kBlastShockwaveTexturePath = "Blast/Shockwave";
    constexpr const char* kBlastSparksTexturePath = "Blast/Sparks";
    constexpr const char* kBlastGlowTexturePath = "Blast/Glow";
    constexpr const char* kBlastHeatwaveNormalsPath = "Blast/HeatwaveNormals";
    constexpr const char* kBlastTintProperty = "_TintColor";
    constexpr const char* kBlastDistortionTextureProperty = "_DistortionMap";
    constexpr const char* kBlastDistortionProperty = "_Distortion";
    // The explosion parts' children, the message the force part sends to
    // what it pushes, the suffix by which it recognises a fire object it
    // attached before (the engine's copy name), and the burst's Init line.
    constexpr const char* kBlastFlameAName = "FlameA";
    constexpr const char* kBlastFlameBName = "FlameB";
    constexpr const char* kBlastShadowName = "Shadow";
    constexpr const char* kBlastSmokeAName = "SmokeA";
    constexpr const char* kBlastSmokeBName = "SmokeB";
    constexpr const char* kBlastSparksName = "Sparks";
    constexpr const char* kBlastGlowName = "Glow";
    constexpr const char* kBlastShockwaveName = "Shockwave";
    constexpr const char* kBlastDustName = "Dust";
    constexpr const char* kBlastLightName = "BlastLight";
    constexpr const char* kBlastHeatwavePlaneName = "HeatwavePlane";
    constexpr const char* kBlastForceMessage = "OnBlastForce";
    constexpr const char* kBlastFireChildSuffix = "(Clone)";
    constexpr const char* kParticleBurstInitLog = "ParticleBurst: ready to emit.";
    constexpr const char* kBenchNoExplosionsLog = "ExplosionTestBench: no explosions to choose from.";
    constexpr const char* kExplosionBenchSceneName = "ExplosionBench";
    constexpr const char* kProjectileShowcaseSceneName = "ProjectileShowcase";
    constexpr const char* kSceneKitDemoSceneName = "SceneKitDemo";
    constexpr const char* kPoolDemoSceneName = "PoolDemo";
    constexpr const char* kInputTestSceneName = "InputTest";
    constexpr const char* kJoinDemoSceneName = "JoinDemo";
    constexpr const char* kStatsBenchmarkSceneName = "StatsBenchmark";
    constexpr const char* kEffectShowcaseSceneName = "EffectShowcase";
    constexpr const char* kPrefabBrowserSceneName = "PrefabBrowser";
    constexpr const char* kTileEffectsDemoSceneName = "TileEffectsDemo";
    // The effects' scene scripts: the namespace that keeps two of them apart
    // from the actors' classes of the same names, and the start-up remover's
    // log line (it removes the first object with the remove tag).
    constexpr const char* kEffectsNamespace = "TarvoGame.Effects";
    constexpr const char* kTaggedRemovedLog = "DestroyTaggedOnStart: the object tagged for removal is destroyed.";
    // The lockable gate: its log line when a locked gate is touched, the
    // two animator bools of its opening, the child sprite its locked
    // reaction changes; the unlock table's refusal of a negative length.
    constexpr const char* kGateLockedLog = "The gate is locked.";
    constexpr const char* kGateOpeningParameter = "Opening";
    constexpr const char* kGateOpenParameter = "Open";
    constexpr const char* kGateLockedSpriteName = "Lock";
    constexpr const char* kUnlockTableLengthLogFormat = "LevelUnlocks.SetUp: the length {0} is negative.";
    // The contact hazard's log lines when an enemy reaches it, and the
    // number format of the preference counters' texts.
    constexpr const char* kContactPenaltyLog = "An enemy reached the hazard: the player loses a health point.";
    constexpr const char* kContactPenaltyPlayerLogFormat = "The player stands at {0}.";
    constexpr const char* kPrefsCounterFormat = "{0}";
    // The projectile showcase: the objects the launcher and its panel find
    // each other by, and the panel's captions and name label.
    constexpr const char* kLauncherObjectName = "Launcher";
    constexpr const char* kLauncherPanelObjectName = "LauncherPanel";
    constexpr const char* kShowcasePreviousCaption = "<";
    constexpr const char* kShowcaseNextCaption = ">";
    constexpr const char* kShowcaseNameSeparator = " + ";
    constexpr const char* kShowcaseNameSuffix = "";
    // The test panels: the keyboard-and-mouse device's name and the mouse
    // axes it reads, and the separator of the touch list's fields.
    constexpr const char* kKeyboardMouseDeviceName = "Keyboard and Mouse";
    constexpr const char* kMouseXAxisName = "Mouse X";
    constexpr const char* kMouseYAxisName = "Mouse Y";
    constexpr const char* kTouchListSeparator = ", ";
    // The explosion bench's panel.
    constexpr const char* kBenchNextSuffix = " (next)";
    constexpr const char* kBenchRebuildWallButton = "Rebuild wall";
    constexpr const char* kBenchNearCameraButton = "Camera: near";
    constexpr const char* kBenchFarCameraButton = "Camera: far";
    constexpr const char* kBenchGameSpeedLabel = "Game speed";
    constexpr const char* kBenchDetailLabel = "Detail";
    constexpr const char* kTimedEmitterMissingLogFormat = "RandomTimedEmitter on {0} has no particle emitter.";
    // The effect stages: the name markers the stages adapt themselves to
    // (prefixes are tested with "starts with", the others with
    // "contains"), the four surfaces (the fourth is the default and also
    // matched by three further words or its exact name), the captions, the
    // counter's format, the scroll axis, the coroutines started by name and
    // the interval a new stage waits between its loop's spawns.
    constexpr const char* kStageAttachedPrefix = "Attached";
    constexpr const char* kStageWallSubstring = "OnWall";
    constexpr const char* kStageProp1Prefix = "Pedestal";
    constexpr const char* kStageProp2Prefix = "Crate";
    constexpr const char* kStageWallPrefix = "Wall";
    constexpr const char* kStageSurfaceNames[4] = { "Concrete", "Metal", "Sand", "Soil" };
    constexpr const char* kStageSurface4Words[3] = { "Dirt", "Mud", "Grass" };
    constexpr const char* kStageSurface4ExactName = "Ground";
    // The prefab panel's ground follows these two words.
    constexpr const char* kPanelGroundMarkers[2] = { "Dust", "Debris" };
    constexpr const char* kStageDefaultInterval = "1.5";
    constexpr const char* kStageCounterFormat = "{0} / {1}";
    constexpr const char* kStageCounterNumberFormat = "D";
    constexpr const char* kStageScrollAxisName = "Mouse ScrollWheel";
    constexpr const char* kStageSpawnLoopRoutineName = "SpawnLoop";
    constexpr const char* kStageCleanupRoutineName = "ForgetRemoved";
    constexpr const char* kStageEffectCaption = "Effect: ";
    constexpr const char* kStageSurfaceCaption = "Surface: ";
    constexpr const char* kStageFixedLabel = "Click the ground to place the effect";
    constexpr const char* kStageOrbitOnCaption = "Orbit: on";
    constexpr const char* kStageOrbitOffCaption = "Orbit: off";
    constexpr const char* kStageGroundOnCaption = "Ground: on";
    constexpr const char* kStageGroundOffCaption = "Ground: off";
    constexpr const char* kStageSlowOnCaption = "Slow motion: on";
    constexpr const char* kStageSlowOffCaption = "Slow motion: off";
    constexpr const char* kStageAutoRotateCaption = "Turn the pedestal by itself";
    constexpr const char* kStagePropAngleLogFormat = "Pedestal angle x: {0}";
    constexpr const char* kPanelCaption = "Prefab:";
    constexpr const char* kPanelHint = "Arrows step, click places";
    constexpr const char* kPanelLoopOnCaption = "Spawn loop: on";
    constexpr const char* kPanelLoopOffCaption = "Spawn loop: off";
    constexpr const char* kPanelRendererOnCaption = "Floor: on";
    constexpr const char* kPanelRendererOffCaption = "Floor: off";
    // What the interval field keeps: digits and the decimal point.
    constexpr const char* kPanelIntervalCharacters = "0123456789.";
}
