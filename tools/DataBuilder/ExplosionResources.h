#pragma once
// The explosions' resources in "resources.assets": the composer's textures
// under the resource paths it loads them by (our own drawings, RGBA32,
// filtered: a fireball sheet and a smoke sheet of two halves each, a
// shockwave ring, sparks, a glow and the heatwave's normal map) and its
// three shaders, which the script mapper names: the additive and the
// alpha-blended particle shader and the heat distortion.
#include <vector>
#include "tools/ShaderFixtureWriter/ShaderFixtures.h"

class ResourceManager;
class SampleObjects;
class ScriptMapper;
class SerializedFileWriter;
class Shader;
class Texture2D;

enum : int32_t
{
    kExplosionShaderCount = 3,
    kExplosionTextureCount = 6
};

struct ExplosionResources
{
    Shader* shaders[kExplosionShaderCount] = {};
    FixtureBytes shaderRecords[kExplosionShaderCount] = { FixtureBytes{ kMemTempAlloc }, FixtureBytes{ kMemTempAlloc }, FixtureBytes{ kMemTempAlloc } };
    Texture2D* textures[kExplosionTextureCount] = {};
};

// The texture class is registered as well as the shader's.
bool CanMakeExplosionResources();
// False, logged, when an object or a shader record cannot be made.
bool MakeExplosionResources(SampleObjects& objects, ExplosionResources& resources);
// Local IDs from firstLocalID on, shaders first, in both writers' views.
void AddExplosionForeignObjects(SerializedFileWriter& writer, const ExplosionResources& resources, int64_t firstLocalID);
void AddExplosionObjects(SerializedFileWriter& writer, const ExplosionResources& resources, int64_t firstLocalID);
void AddExplosionResourcePaths(ResourceManager& manager, const ExplosionResources& resources);
void AddExplosionShaders(ScriptMapper& mapper, const ExplosionResources& resources);
