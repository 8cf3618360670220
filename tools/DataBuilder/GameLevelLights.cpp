/*
 * Queues the level's point lights as pairs: an object entry with a position, and a component entry
 * that names the object and carries a callback. No Light is touched while the pairs are queued;
 * its values are set when the callback is run with the component. The goal's light comes first,
 * then the two floor lights from a small table.
 */
#include "tools/DataBuilder/GameLevelLights.h"
#include "Runtime/Lighting/Lights/Light.h"
#include "Runtime/Objects/Types/ClassTable.h"
#include "tools/DataBuilder/GameLevelScene.h"

const char kGameGoalLightName[] = "GoalLight";
const ColorRGBAf kGameGoalLightColor(1.0f, 0.8f, 0.5f, 1.0f);
const ColorRGBAf kGameFloorLightColor(0.6f, 0.7f, 1.0f, 1.0f);

namespace
{
ScriptedLevelComponent PointLight(const char* object, const ColorRGBAf& color, float intensity, float range, bool halo)
{
    // Captured by value, because the callback is kept in the level after this call has returned.
    return { object, &TypeRecords::Light, [color, intensity, range, halo](Object& component) {
                Light& light = static_cast<Light&>(component);
                light.SetType(kLightTypePoint);
                light.SetColor(color);
                light.SetIntensity(intensity);
                light.SetRange(range);
                light.GetWritableLightData().m_DrawHalo = halo;
                light.RefreshLightData();
                return true;
            } };
}
}

void AddGameLevelLights(ScriptedLevel& level)
{
    // Without a factory for lights nothing is queued, so no empty light objects are left in the
    // level.
    if (TypeRecords::Light.factory == nullptr)
        return;
    const Vector3f goal(kGameGoalPosition.x, kGameGoalPosition.y, kGameGoalLightDepth);
    level.objects.push_back({ kGameGoalLightName, nullptr, true, goal });
    level.components.push_back(PointLight(kGameGoalLightName, kGameGoalLightColor, kGameGoalLightIntensity, kGameGoalLightRange, true));
    // Dim lights over the floor left and right of the inner wall.
    const struct
    {
        // With the map 40 unit tiles wide, the lights stand 10 and 10 + 20 = 30 units from its
        // left edge, 10 either side of the inner wall's column 20.
        const char* name;
        Vector3f position;
    } kFloorLights[] = { { "FloorLightWest",
                             Vector3f(kGameMapPosition.x + kGameFloorLightColumn, kGameMapPosition.y - kGameFloorLightRow, kGameFloorLightDepth) },
        { "FloorLightEast",
            Vector3f(kGameMapPosition.x + kGameFloorLightColumn + kGameFloorLightSpacing, kGameMapPosition.y - kGameFloorLightRow, kGameFloorLightDepth) } };
    for (const auto& floor : kFloorLights)
    {
        level.objects.push_back({ floor.name, nullptr, true, floor.position });
        level.components.push_back(PointLight(floor.name, kGameFloorLightColor, kGameFloorLightIntensity, kGameFloorLightRange, false));
    }
}
