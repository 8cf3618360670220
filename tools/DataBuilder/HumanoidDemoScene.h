#pragma once
// The scene "HumanoidDemo": the builder's human figure standing before the
// camera, a small disc on every bone, its Animator playing a controller
// whose one state waves the left arm with its forearm bent, through the
// human avatar's muscles, while the figure's HandReach reaches the right
// hand for a marker in each IK pass; beside it a generic puppet and a
// human twin whose Animators have no transform hierarchy. Tools and tests
// only.
#include <cstdint>
#include <utility>
#include "Runtime/Core/Math/Vector3.h"
#include "tools/DataBuilder/ScriptedData.h"

extern const char kHumanoidDemoSceneName[];
// The figure's root, which carries the Animator.
extern const char kHumanoidDemoFigureName[];
// The left forearm's stretch muscle (by pose index) and the value the clip
// holds.
extern const std::pair<int32_t, float> kHumanoidDemoHeldMuscle;
// Where the right hand reaches for (world space), and the marker there.
extern const Vector3f kHumanoidDemoReachTarget;
extern const char kHumanoidDemoTargetName[];
// The left arm's muscle that waves, from its low value to its high one and
// back over the clip's two looping seconds.
constexpr int32_t kHumanoidDemoWaveMuscle = 39;
constexpr float kHumanoidDemoWaveLow = -0.5f;
constexpr float kHumanoidDemoWaveHigh = 0.8f;

// A second figure beside it, its Animator without a transform hierarchy:
// its generic avatar's one bone lives in the avatar, and the child
// standing for it by name (at kHumanoidDemoPuppetPosition plus its local
// place) bobs from kHumanoidDemoPuppetLow to kHumanoidDemoPuppetHigh (local
// y) and back over two looping seconds.
extern const char kHumanoidDemoPuppetName[];
extern const char kHumanoidDemoPuppetHandName[];
extern const Vector3f kHumanoidDemoPuppetPosition;
constexpr float kHumanoidDemoPuppetHandX = 0.5f;
constexpr float kHumanoidDemoPuppetLow = 1.0f;
constexpr float kHumanoidDemoPuppetHigh = 2.0f;

// A third figure, the human twin of the first, its Animator without a
// transform hierarchy: the twin's avatar names its bones "Twin<bone>", the
// bones live only in that avatar, and the root's children of those names
// (kHumanoidDemoTwinParts) stand where the solved bones are. It plays the
// first figure's controller at kHumanoidDemoTwinPosition, and its HandReach
// puts its right hand on its own marker, as far from it as the first
// figure's marker is from the first figure.
extern const char kHumanoidDemoTwinName[];
extern const Vector3f kHumanoidDemoTwinPosition;
extern const char kHumanoidDemoTwinTargetName[];
// Each part's object name and the human bone it stands for.
extern const std::pair<const char*, int32_t> kHumanoidDemoTwinParts[5];
// The twin's sleeve: a skinned mesh along its left forearm whose root bone
// is the left upper arm, where the sleeve's object stands; it is skinned
// from the twin's skeleton pose.
extern const char kHumanoidDemoTwinSleeveName[];

ScriptedLevel HumanoidDemoScene();
