#pragma once
// The effect stages' scenes. Tools and tests only.
//   EffectShowcaseScene()  "EffectShowcase": the showcase on its ground
//                          (four surfaces of ground and prop materials),
//                          two walls, a wall parent, a pedestal and a crate,
//                          six effect prefabs (the explosion composer's
//                          blasts, particle systems, a scorch decal and an
//                          attached glow) that an instance pool preloads;
//                          beside it an effect browser with its labels, its
//                          own floor and a wall that places its effect along
//                          the clicked surface
//   PrefabBrowserScene()   "PrefabBrowser": the prefab browser over its
//                          ground with its two labels and three prefabs
//                          (its children), the prefab panel on a floor of
//                          its own, and a camera orbiting the pivot
// Both cameras look down at their pivot from (0, 6, -10) away.
#include "Runtime/Core/Math/Vector3.h"
#include "tools/DataBuilder/ScriptedData.h"

extern const char kStageCameraName[];
extern const char kShowcaseObjectName[];
extern const char kPrefabBrowserObjectName[];
extern const char kPrefabPivotName[];
// The showcase's effects in list order, and the prefab browser's.
constexpr int32_t kShowcaseEffectCount = 6;
extern const char* const kShowcaseEffectNames[kShowcaseEffectCount];
constexpr int32_t kBrowserPrefabCount = 3;
extern const char* const kBrowserPrefabNames[kBrowserPrefabCount];
// Where the stages' cameras stand from what they look at.
constexpr float kStageCameraRise = 6.0f;
constexpr float kStageCameraBack = 10.0f;

ScriptedLevel EffectShowcaseScene();
ScriptedLevel PrefabBrowserScene();
