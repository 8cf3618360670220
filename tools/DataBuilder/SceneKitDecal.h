#pragma once
// The scene kit's sprite-sheet decal: a quad of its own whose corners come
// in the decal's corner order, drawing the scorch sheet with the scene's
// own tinted-texture shader (ScorchDecalAssets.h), showing one random tile
// of it, turned at random, fading over its lifetime, on a pale patch of
// ground of its own. Tools and tests only.
#include "Runtime/Core/Math/Vector3.h"
#include "tools/DataBuilder/ScriptedData.h"

class Material;
class Mesh;
class SampleObjects;

extern const char kKitDecalName[];

// Adds the decal's object and its patch at the bottom right of the scene.
void AddKitDecal(ScriptedLevel& scene);

// A quad of the four corners (bottom-left, top-left, bottom-right,
// top-right: texture corners (0, 0), (0, 1), (1, 0), (1, 1)) kept by the
// objects; null, logged, when it cannot be made.
Mesh* MakeStageQuad(SampleObjects& objects, const char* name, const Vector3f (&corners)[4]);
// A mesh filter of the mesh, and a renderer of the type drawing with the
// material, on the object; both fail the build without one.
ScriptedLevelComponent StageMeshFilter(const char* object, Mesh* mesh);
ScriptedLevelComponent StageRenderer(const char* object, const TypeRecord* type, Material* material);
