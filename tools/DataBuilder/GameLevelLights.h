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
// The dim floor lights: colour, intensity, range, and where the western one
// sits from the map's top-left corner (x right, y down), this far in front
// of the floor; the eastern one lies kGameFloorLightSpacing further right.
extern const ColorRGBAf kGameFloorLightColor;
constexpr float kGameFloorLightIntensity = 0.3f;
constexpr float kGameFloorLightRange = 8.0f;
constexpr float kGameFloorLightColumn = 10.0f;
constexpr float kGameFloorLightRow = 10.0f;
constexpr float kGameFloorLightSpacing = 20.0f;
constexpr float kGameFloorLightDepth = -2.0f;

void AddGameLevelLights(ScriptedLevel& level);
