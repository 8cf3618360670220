/*
 * Describes a scene with one object at the origin and a loader behaviour, tied to that object by
 * the shared name constant.
 */
#include "tools/DataBuilder/BootScene.h"

#include "Runtime/Core/Strings/StringUtilities.h"

const char kBootObjectName[] = "Boot";

core::string BootScenePath() { return "Assets/Scenes/Boot.tarvo"; }

ScriptedLevel BootScene()
{
    ScriptedLevel scene;
    scene.objects.push_back({ kBootObjectName, nullptr, true, Vector3f(0.0f, 0.0f, 0.0f) });
    scene.behaviours.push_back({ kBootObjectName, "TarvoGame.BootLoader", true });
    return scene;
}
