#pragma once
// What a shader variant hands to CreateGpuProgram beside its code, and what
// the device hands back through it.
#include <cstdint>
#include "Runtime/Core/Containers/DynamicArray.h"
#include "Runtime/Core/Strings/CoreString.h"
#include "Runtime/GfxDevice/GpuProgramParameters.h"

struct GpuProgramCreationRecord
{
    // The name messages and labels use; the device may rename it.
    core::string shaderName;
    // Property ids the program reads, as the device discovers them.
    GpuProgramParameters::UsedNameSet reportedPropertyIds{ kMemShader };
    // A copy of the variant's parameters. A device that discovers its own
    // fills them and sets parametersReplaced.
    GpuProgramParameters parameters;
    bool parametersReplaced = false;
    // Shader channel to vertex component, 0xFF = not bound.
    uint8_t channelMap[32];
    // The vertex channels the program reads; -1 leaves the variant's.
    int32_t vertexChannels = -1;
};
