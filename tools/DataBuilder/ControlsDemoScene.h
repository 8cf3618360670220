#pragma once
// The scene "ControlsDemo", where the character controls are tried out: a
// floor, a slope too steep to climb, a platform swaying along x, a capsule
// character driven by the character motor through the platform input
// controller, and a walker with clips of its own (idle, walk, run, jump
// pose) that the main camera follows and a ring follows; a selection bar, a
// spinner, and a
// touch rig whose track area feeds the right stick and taps control 19.
// The arrow keys, shift and space drive both characters. Tools and tests
// only.
#include "tools/DataBuilder/ScriptedData.h"

// The objects' names, which the player's probes find them by.
inline constexpr char kDemoMotorCharacterName[] = "MotorCharacter";
inline constexpr char kDemoWalkerName[] = "Walker";
inline constexpr char kDemoPlatformName[] = "SwayingPlatform";
inline constexpr char kDemoSpinnerName[] = "Spinner";
inline constexpr char kDemoSelectionBarName[] = "SelectionBar";
inline constexpr char kDemoTrackAreaName[] = "LookTrackArea";
// A ring that stands wherever the walker (the player-tagged object) is.
inline constexpr char kDemoWalkerRingName[] = "WalkerRing";
extern const char* const kDemoSelectionTexts[4];
// The walker's clips, in the walker's order: idle, walk, run, jump pose.
extern const char* const kDemoWalkerClipNames[4];
// The track area, in percent of the view from the bottom left.
extern const float kDemoTrackArea[4];
constexpr int32_t kDemoTrackTapControl = 19;

ScriptedLevel ControlsDemoScene();
