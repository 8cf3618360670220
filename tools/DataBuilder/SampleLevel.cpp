// "level0" and "sharedassets0.assets".
#include <cstring>
#include "Runtime/Objects/GameObject/GameObject.h"
#include "Runtime/Objects/GameObject/GameObjectCreation.h"
#include "Runtime/Objects/Transform/Transform.h"
#include "Runtime/Objects/Types/ClassTable.h"
#include "tools/DataBuilder/DataBuilderParts.h"
#include "tools/SerializedFileWriter/SerializedFileWriter.h"

const char kSharedAssetsFileName[] = "sharedassets0.assets";

// A parent must stand above its children, because WriteLevel0 looks only among the objects made so
// far and fails if the name is not found. A null parent makes a root.
const SampleLevelObject kSampleLevelObjects[] = {
    { "World", nullptr },
    { "Ground", "World" },
    { "Player", "World" },
    { "Camera Target", "Player" },
    { "Light", nullptr },
};
const size_t kSampleLevelObjectCount = sizeof(kSampleLevelObjects) / sizeof(kSampleLevelObjects[0]);

// Relies on made[i] belonging to row i of the table, which holds as WriteLevel0 appends one object
// per row. The first match wins, so a name used as a parent should be unique.
static GameObject* FindMade(const std::vector<GameObject*>& made, const char* name)
{
    for (size_t i = 0; i < made.size(); ++i)
        if (strcmp(kSampleLevelObjects[i].name, name) == 0)
            return made[i];
    return nullptr;
}

bool WriteLevel0(dynamic_array<uint8_t>& bytes)
{
    SampleObjects objects;
    std::vector<GameObject*> made;
    for (size_t i = 0; i < kSampleLevelObjectCount; ++i)
    {
        const SampleLevelObject& entry = kSampleLevelObjects[i];
        GameObject* gameObject = static_cast<GameObject*>(objects.Keep(CreateGameObject(entry.name, { "Transform" })));
        if (gameObject == nullptr || gameObject->FindTransform() == nullptr)
            return false;
        made.push_back(gameObject);
        Transform& transform = *gameObject->FindTransform();
        // Each one a step along x from its parent, so positions tell them apart.
        transform.SetLocalPosition(Vector3f(float(i), 0.0f, 0.0f));
        if (entry.parent != nullptr)
        {
            GameObject* parent = FindMade(made, entry.parent);
            // The local position set above is kept, not recomputed, so offsets add up along the
            // chain: Camera Target has local x 3 under Player at 2 under World at 0, and ends up
            // at x 5.
            if (parent == nullptr || !transform.SetParent(parent->FindTransform(), kLocalValuesStay))
                return false;
        }
    }
    // GameObject i at local ID 2i + 1, its Transform at 2i + 2.
    SerializedFileWriter writer;
    // Runs after the whole hierarchy is linked, so each Transform is added with its final parent
    // and children. Player, at index 2, gets IDs 5 and 6.
    for (size_t i = 0; i < made.size(); ++i)
    {
        writer.AddObject(*made[i], int64_t(2 * i + 1));
        writer.AddObject(*made[i]->FindTransform(), int64_t(2 * i + 2));
    }
    return WriteSampleFile(writer, bytes);
}

// The file holds a single PreloadData at local ID 1, left as it was made with nothing listed in
// it.
bool WriteSharedAssets0(dynamic_array<uint8_t>& bytes)
{
    SampleObjects objects;
    Object* preload = objects.Make<Object>(TypeRecords::PreloadData);
    if (preload == nullptr)
        return false;
    SerializedFileWriter writer;
    writer.AddObject(*preload, 1);
    return WriteSampleFile(writer, bytes);
}
