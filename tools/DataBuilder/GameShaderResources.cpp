/*
 * Makes the shaders that the game looks up by name and enters them into the serialized files and
 * the script mapper. MakeGameShaderResources has to succeed first, since the other functions use
 * each shader pointer without a check. A shader's place in the table is its index in the resources
 * and its offset from firstLocalID.
 */
#include "tools/DataBuilder/GameShaderResources.h"

#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Strings/StringUtilities.h"
#include "Runtime/Objects/Types/ClassTable.h"
#include "Runtime/Shaders/ScriptMapper/ScriptMapper.h"
#include "Runtime/Shaders/Serialized/Shader.h"
#include "Scripts/Game/GameTexts.h"
#include "tools/DataBuilder/DataBuilderParts.h"
#include "tools/SerializedFileWriter/SerializedFileWriter.h"

namespace
{
struct GameShader
{
    const char* name;
    bool (*write)(const char* name, FixtureBytes& record);
};
// The count fixes the array's size: a missing row would leave a null name and function, which the
// loops below would use.
const GameShader kGameShaders[kGameShaderCount] = {
    { GameTexts::kMinimapFogShader, &WriteMinimapFogShaderRecord },
    { GameTexts::kMinimapBrushShader, &WriteMinimapBrushShaderRecord },
};
}

// Stops at the first failure, leaving the shaders made so far in resources and the later ones
// null.
bool MakeGameShaderResources(SampleObjects& objects, GameShaderResources& resources)
{
    for (int32_t i = 0; i < kGameShaderCount; ++i)
    {
        const bool written = kGameShaders[i].write(kGameShaders[i].name, resources.records[i]);
        resources.shaders[i] = written ? objects.Make<Shader>(TypeRecords::Shader) : nullptr;
        if (resources.shaders[i] == nullptr)
        {
            ErrorString(FormatString("Sample data: the shader %s could not be made.", kGameShaders[i].name).c_str());
            return false;
        }
        resources.shaders[i]->SetName(kGameShaders[i].name);
    }
    return true;
}

// With a firstLocalID of 10 the two shaders get 10 and 11. AddGameShaderObjects must be given the
// same number, or references written through these entries miss their shaders.
void AddGameShaderForeignObjects(SerializedFileWriter& writer, const GameShaderResources& resources, int64_t firstLocalID)
{
    SerializedFileWriterExternal file;
    file.pathName = kResourcesFileName;
    for (int32_t i = 0; i < kGameShaderCount; ++i)
        writer.AddForeignObject(resources.shaders[i]->GetInstanceID(), file, firstLocalID + i);
}

void AddGameShaderObjects(SerializedFileWriter& writer, const GameShaderResources& resources, int64_t firstLocalID)
{
    for (int32_t i = 0; i < kGameShaderCount; ++i)
        AddShaderRecord(writer, firstLocalID + i, resources.shaders[i], resources.records[i]);
}

// Names go by the same instance IDs that AddGameShaderForeignObjects maps to local IDs.
void AddGameShaderNames(ScriptMapper& mapper, const GameShaderResources& resources)
{
    for (int32_t i = 0; i < kGameShaderCount; ++i)
        mapper.m_Shaders.m_ObjectToName.emplace(ShaderReference{ resources.shaders[i]->GetInstanceID() }, core::string(kGameShaders[i].name));
}
