#pragma once
// One keyword variant of a program stage: its keyword set, its compiled code
// until the GPU program exists, the GPU program made on first use and the
// description of its parameters.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include "Runtime/Core/Containers/DynamicArray.h"
#include "Runtime/Core/Strings/CoreString.h"
#include "Runtime/Shaders/Keywords/ShaderKeywords.h"

class GpuProgram;
class GpuProgramParameters;

namespace Varnith
{
class SubProgram
{
public:
    // Empty parameters, every channel unbound, no GPU program. usedPropertyIds
    // is the owning pass's sorted list, which receives the ids the device
    // reports.
    SubProgram(const core::string& shaderName, int32_t gpuProgramType, const uint8_t* code, size_t codeSize,
        dynamic_array<int32_t>* usedPropertyIds, const ShaderKeywordSet& keywords);
    // Destroys the GPU program on the current device, then the parameters.
    ~SubProgram();
    SubProgram(const SubProgram&) = delete;
    SubProgram& operator=(const SubProgram&) = delete;

    // Sub-programs are made under the Shader label and never deleted
    // directly: a program hands them to the device's DestroySubProgram, which
    // may run later on the rendering thread and ends here.
    static SubProgram* Create(const core::string& shaderName, int32_t gpuProgramType, const uint8_t* code, size_t codeSize,
        dynamic_array<int32_t>* usedPropertyIds, const ShaderKeywordSet& keywords);
    static void Destroy(SubProgram* subProgram);

    // Creates the GPU program when there is none. A program that another
    // thread published first wins (the later one is destroyed); a null answer
    // is tried again next time.
    void CreateGpuProgram();

    GpuProgram* GetGpuProgram() const { return m_GpuProgram.load(std::memory_order_acquire); }
    // Made, and either supported or on the null device.
    bool IsUsable() const;
    GpuProgramParameters& GetParameters() { return *m_Parameters; }
    const GpuProgramParameters& GetParameters() const { return *m_Parameters; }
    const ShaderKeywordSet& GetKeywords() const { return m_Keywords; }
    int32_t GetGpuProgramType() const { return m_GpuProgramType; }
    const core::string& GetShaderName() const { return m_ShaderName; }
    const dynamic_array<uint8_t>& GetCode() const { return m_Code; }

    // Vertex channels the variant reads (the program may replace them).
    int32_t vertexChannels;
    // Shader channel to vertex component, 0xFF = not bound.
    uint8_t channelMap[32];

private:
    GpuProgramParameters* m_Parameters;
    std::atomic<GpuProgram*> m_GpuProgram;
    ShaderKeywordSet m_Keywords;
    int32_t m_GpuProgramType;
    dynamic_array<uint8_t> m_Code;
    core::string m_ShaderName;
    dynamic_array<int32_t>* m_UsedPropertyIds;
};
}
