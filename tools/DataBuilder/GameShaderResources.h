#pragma once
// The shaders the game's scripts find by name and nothing else references
// (the minimap's fog and brush), in "resources.assets" and named by the
// script mapper.
#include "tools/ShaderFixtureWriter/ShaderFixtures.h"

class SampleObjects;
class ScriptMapper;
class SerializedFileWriter;
class Shader;

enum : int32_t
{
    kGameShaderCount = 2
};

struct GameShaderResources
{
    Shader* shaders[kGameShaderCount] = {};
    FixtureBytes records[kGameShaderCount] = { FixtureBytes{ kMemTempAlloc }, FixtureBytes{ kMemTempAlloc } };
};

// False, logged, when a record or an object cannot be made.
bool MakeGameShaderResources(SampleObjects& objects, GameShaderResources& resources);
// Local IDs from firstLocalID on, in both writers' views.
void AddGameShaderForeignObjects(SerializedFileWriter& writer, const GameShaderResources& resources, int64_t firstLocalID);
void AddGameShaderObjects(SerializedFileWriter& writer, const GameShaderResources& resources, int64_t firstLocalID);
void AddGameShaderNames(ScriptMapper& mapper, const GameShaderResources& resources);
