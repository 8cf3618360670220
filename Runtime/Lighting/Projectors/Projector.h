#pragma once
// What the projector nodes read of a projector: its frustum, the layers it
// ignores, its material, and its game object (layer and transform). The
// render manager's map holds projectors by key; no component class adds one
// in the player.
#include <cstdint>
#include "Runtime/Objects/BaseClasses/PPtr.h"

class GameObject;
class Material;

class Projector
{
public:
    float nearClip = 0.1f;
    float farClip = 100.0f;
    // Degrees.
    float fieldOfView = 60.0f;
    float aspectRatio = 1.0f;
    bool orthographic = false;
    float orthographicSize = 10.0f;
    // Layer mask of the renderers never projected onto.
    int32_t ignoreLayers = 0;
    PPtr<Material> material;
    GameObject* gameObject = nullptr;
};
