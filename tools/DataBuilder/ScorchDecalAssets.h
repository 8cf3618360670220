#pragma once
// What the scenes' scorch decals draw with: the tinted-texture shader as a
// scene's own (it applies the material's texture offset and main colour,
// which the sprite shader ignores, so a decal's fade shows), and a sheet
// of scorches of the builder's drawing under a material of that shader.
// Tools and tests only.
#include <cstdint>
#include "tools/DataBuilder/GameLevelVisuals.h"
#include "tools/DataBuilder/ScriptedData.h"

class Material;
class SampleObjects;
class Shader;
class Texture2D;

// The scorch sheet: columns × rows tiles of this side, each a dark ragged
// blotch with a number of lobes of its own. A decal drawing it picks its
// tile among these columns and rows.
enum : int32_t
{
    kGameScorchColumns = 4,
    kGameScorchRows = 2,
    kGameScorchTileSide = 16
};

// The demo scenes' scorches draw after the sprite shader's queue: their
// grounds draw there, and one nearer the camera would cover them.
constexpr int32_t kDemoScorchRenderQueue = kGameSpriteRenderQueue + 1;

// The shader "Tarvo/Effects/Tinted Texture", kept by the objects, its
// record among the scene's own shaders; null, logged, when it cannot be
// made.
Shader* AddTintedTextureShader(ScriptedLevel& scene, SampleObjects& objects);
// A white material of the shader over the texture, the texture repeated
// as given along its width, at the queue; the texture and the material
// join the scene's assets. Null when either is missing.
Material* AddTintedMaterial(ScriptedLevel& scene, SampleObjects& objects, Shader* shader, const char* name, Texture2D* texture, float repeats,
    int32_t queue);
// The scorch sheet under a tinted material of the shader, as above.
Material* AddScorchMaterial(ScriptedLevel& scene, SampleObjects& objects, Shader* shader, const char* name, int32_t queue);
