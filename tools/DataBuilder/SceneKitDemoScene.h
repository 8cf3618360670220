#pragma once
// The scene "SceneKitDemo", where the small scene components stand side by
// side: a player-tagged marker easing to the right with two followers on
// it, a two-item stick menu with its cursor, a spinner, two fading lights,
// billboards facing the main camera and its anchor child, random placers
// about four tagged anchors, delayed, triggered and parented spawners, a
// looping legacy animation, a mouse look, a placeholder, an object that
// reports an error when it starts, the level entry menu
// (LevelEntryPanel.h), and along the bottom a pulsing, swinging,
// ping-ponging, randomly swinging and following sprite each beside a flickering light with an idle render-target clean-up,
// a row of the effect lifetime and spin components, and a sprite-sheet
// decal (SceneKitDecal.h), with an instance pool preloading the spawners' prefab.
// Tools and tests only.
#include "Runtime/Core/Math/Vector3.h"
#include "tools/DataBuilder/ScriptedData.h"

extern const char kKitPlayerName[];
extern const char kKitFollowerName[];
extern const char kKitPoseFollowerName[];
extern const char kKitCursorName[];
extern const char kKitRightItemName[];
extern const char kKitSpinnerName[];
extern const char kKitBurstName[];
extern const char kKitSparkName[];
extern const char kKitBoxName[];
extern const char kKitPulseName[];
extern const char kKitSwingName[];
extern const char kKitPingPongName[];
extern const char kKitMoverName[];
extern const char kKitRandomSpinName[];
extern const char kKitConstantRotationName[];
extern const char kKitRandomMoverName[];
// The mover's speed towards the easing marker, units a second.
constexpr float kKitMoverSpeed = 2.0f;
extern const char* const kKitAnchoredNames[5];
extern const Vector3f kKitPlayerTarget;
extern const Vector3f kKitAnchorPositions[4];
// The placers' fixed offsets from their anchors (z absolute).
extern const Vector3f kKitAnchorOffset;

ScriptedLevel SceneKitDemoScene();
