#pragma once
// Test support for render loops on a recording pass device: passes whose
// program code names the vertex channel mask the device answers, so the
// channels a draw gets tell which pass drew it.
#include <string>
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Shaders/Build/ShaderBuildTestSupport.h"
#include "Runtime/Shaders/Passes/PassTestSupport.h"

// A pass (lightMode may be null) whose programs answer channels.
inline SerializedPass ChannelPass(const char* name, uint32_t channels, const char* lightMode = nullptr)
{
    SerializedPass pass = MakeSerializedPass(name, lightMode);
    pass.m_Programs[1].m_SubPrograms[0] = MakeVariant(4, ("channels" + std::to_string(channels)).c_str());
    return pass;
}

// The caps take GLSL ES 3 programs; the device answers each program with
// the channel mask its code names (1 for other code).
inline void AnswerChannelsByCode(PassTestDevice& device, GraphicsCaps& caps)
{
    caps.gles.gpuProgramKinds[0] = 4;
    caps.gles.gpuProgramKindCount = 1;
    device.answer = [](const std::string& code) {
        ProgramAnswer answer;
        answer.vertexChannels = code.rfind("channels", 0) == 0 ? std::stoi(code.substr(8)) : 1;
        return answer;
    };
}
