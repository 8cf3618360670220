/*
 * Builds the pieces that demo scenes have in common as entries of a ScriptedLevel. A component
 * entry carries a set-up function that is called later with the finished component and returns
 * false when it cannot do its work. The visuals are shared between the caller and the scene's
 * foreign-object callback, so they last as long as either needs them.
 */
#include "tools/DataBuilder/DemoSceneParts.h"

#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Objects/Types/ClassTable.h"
#include "Runtime/Physics/Colliders/BoxCollider.h"
#include "Runtime/Rendering/Camera/Camera.h"
#include "tools/DataBuilder/GameLevelVisuals.h"

ScriptedLevelComponent DemoSolidBox(const char* object, Vector3f size)
{
    // The size is captured by value because the set-up runs after this call has returned.
    return { object, &TypeRecords::BoxCollider, [size](Object& collider) {
                static_cast<BoxCollider&>(collider).SetSize(size);
                return true;
            } };
}

ScriptedLevelComponent DemoCamera(const char* object)
{
    return { object, &TypeRecords::Camera, [](Object& component) {
                Camera* camera = dynamic_cast<Camera*>(&component);
                if (camera == nullptr)
                    return false;
                camera->SetClearFlags(kCameraClearSolidColor);
                // The clear colour is stored as 0-255 channels while ColorRGBAf takes 0-1, so 51
                // becomes 0.2.
                camera->SetBackgroundColor(ColorRGBAf(kGameClearColor[0] / 255.0f, kGameClearColor[1] / 255.0f, kGameClearColor[2] / 255.0f, 1.0f));
                return true;
            } };
}

void AddClearingCamera(ScriptedLevel& scene, const char* object)
{
    scene.objects.push_back({ object, nullptr, true, Vector3f(0.0f, 0.0f, -10.0f) });
    scene.components.push_back(DemoCamera(object));
}

std::shared_ptr<GameLevelVisuals> AddDemoSceneVisuals(ScriptedLevel& scene)
{
    std::shared_ptr<GameLevelVisuals> visuals = std::make_shared<GameLevelVisuals>();
    if (!visuals->Make())
    {
        ErrorString("Sample data: a demo scene's visuals could not be made.");
        return nullptr;
    }
    // The visuals' assets hold the level's tileset and brushes too, and the
    // enemies' animator behaviours.
    for (const char* className : { "TileMapKit.Tileset", "TileMapKit.TilesetBrush", "TarvoGame.RandomAnimatorFloat" })
        scene.orders.push_back({ className, 0 });
    // This replaces the list, so a scene must add its own assets after this call.
    scene.assets = visuals->Assets();
    scene.addForeignObjects = [visuals](SerializedFileWriter& writer) { visuals->AddBuiltinReferences(writer); };
    return visuals;
}

Vector3f DemoVector(TarvoEngine::Vector3 v) { return Vector3f(v.x, v.y, v.z); }
