#pragma once
// The level's lights: a warm point light over the goal with its halo on,
// so the goal glows, and two dim point lights along the map.
#include "Runtime/Core/Math/Color.h"
#include "tools/DataBuilder/ScriptedData.h"

extern const char kGameGoalLightName[];
// The goal light's colour, intensity and range; it sits this far in front
// of the goal, towards the camera.
extern const ColorRGBAf kGameGoalLightColor;
constexpr float kGameGoalLightIntensity = 1.0f;
constexpr float kGameGoalLightRange = 1.5f;
constexpr float kGameGoalLightDepth = -1.0f;

void AddGameLevelLights(ScriptedLevel& level);
