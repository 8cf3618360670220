/*
 * Holds one compiled variant of a shader and turns its code into a GPU program on demand. Creation
 * copies the inputs under a lock, calls the device unlocked and publishes the result under the
 * lock again. Threads may race through it: the first to publish wins and the others destroy their
 * program. Once a program is published, the code and the shader name are freed.
 */
#include "Runtime/Shaders/Passes/SubProgram.h"
#include <cstring>
#include "Runtime/Core/Memory/Memory.h"
#include "Runtime/Core/Threads/Mutex.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceGlobals.h"
#include "Runtime/GfxDevice/GpuProgram.h"
#include "Runtime/GfxDevice/GpuProgramCreationRecord.h"
#include "Runtime/GfxDevice/GpuProgramParameters.h"

namespace Varnith
{
namespace
{
// Guards what creating a GPU program reads and writes of a variant, never
// the device call itself.
Mutex s_CreationMutex;
}

SubProgram::SubProgram(const core::string& shaderName, int32_t gpuProgramType, const uint8_t* code, size_t codeSize,
    dynamic_array<int32_t>* usedPropertyIds, const ShaderKeywordSet& keywords)
    : vertexChannels(0), m_Parameters(NewWithLabel<GpuProgramParameters>(kMemShader)), m_GpuProgram(nullptr), m_Keywords(keywords),
      m_GpuProgramType(gpuProgramType), m_Code(kMemShader), m_ShaderName(shaderName), m_UsedPropertyIds(usedPropertyIds)
{
    // Sets every byte to 0xFF, which marks all channels as unmapped until they are filled in.
    std::memset(channelMap, 0xFF, sizeof(channelMap));
    if (codeSize != 0)
    {
        m_Code.resize_uninitialized(codeSize, true);
        // The copy runs only if the buffer really reached the full size; otherwise it would write
        // past the end.
        if (m_Code.size() == codeSize)
            std::memcpy(m_Code.data(), code, codeSize);
    }
}

SubProgram::~SubProgram()
{
    // On the back end's thread (the render worker runs a device's
    // DestroySubProgram) the program goes straight to the back end that made
    // it, never through the client and the stream the main thread writes.
    GpuProgram* program = m_GpuProgram.load(std::memory_order_acquire);
    if (program != nullptr)
        (IsOnBackendGfxDeviceThread() ? GetBackendGfxDevice() : GetGfxDevice()).DestroyGpuProgram(program);
    DeleteWithLabel(m_Parameters, kMemShader);
}

SubProgram* SubProgram::Create(const core::string& shaderName, int32_t gpuProgramType, const uint8_t* code, size_t codeSize,
    dynamic_array<int32_t>* usedPropertyIds, const ShaderKeywordSet& keywords)
{
    return NewWithLabel<SubProgram>(kMemShader, shaderName, gpuProgramType, code, codeSize, usedPropertyIds, keywords);
}

void SubProgram::Destroy(SubProgram* subProgram)
{
    if (subProgram != nullptr)
        DeleteWithLabel(subProgram, kMemShader);
}

bool SubProgram::IsUsable() const
{
    const GpuProgram* program = GetGpuProgram();
    // With the null renderer every variant counts as usable, even one without a program.
    return (program != nullptr && program->IsSupported()) || GetGfxDevice().GetRenderer() == kGfxRendererNull;
}

void SubProgram::CreateGpuProgram()
{
    if (GetGpuProgram() != nullptr)
        return;
    GpuProgramCreationRecord record;
    dynamic_array<uint8_t> code(kMemTempAlloc);
    {
        ScopedMutexLock lock(s_CreationMutex);
        // Checked again because another thread may have published since the first look. It would
        // have freed m_Code and the name, and the copies below would be empty.
        if (GetGpuProgram() != nullptr)
            return;
        record.shaderName = m_ShaderName;
        record.parameters = *m_Parameters;
        std::memcpy(record.channelMap, channelMap, sizeof(channelMap));
        code = m_Code;
    }

    // The device call runs unlocked: threads racing here each make a program.
    GfxDevice& device = GetGfxDevice();
    GpuProgram* program = device.CreateGpuProgram(m_GpuProgramType, code.data(), code.size(), &record);
    if (program != nullptr)
    {
        if (program->IsSupported())
            device.SetGpuProgramName(program, record.shaderName.c_str());
        std::memcpy(program->m_ChannelMap, channelMap, sizeof(channelMap));
    }
    {
        ScopedMutexLock lock(s_CreationMutex);
        // Only the first thread to get here writes the results back; later ones skip the block and
        // drop their program at the end.
        if (GetGpuProgram() == nullptr)
        {
            m_ShaderName = record.shaderName;
            // The set belongs to the caller and may be null; the ids the device reported are
            // merged into it.
            if (m_UsedPropertyIds != nullptr)
            {
                for (int32_t id : record.reportedPropertyIds)
                    SortedIntSetInsert(*m_UsedPropertyIds, id);
            }
            if (record.parametersReplaced)
                *m_Parameters = record.parameters;
            // -1 means the device reported no channels, so the earlier value stays.
            if (record.vertexChannels != -1)
                vertexChannels = record.vertexChannels;
            // Without a program the code and name are kept, so a later call can try again. An
            // unsupported program is published like any other and is not retried.
            if (program == nullptr)
                return;
            m_Code.clear_dealloc();
            m_ShaderName.clear();
            // Published last: whoever sees the program sees what came with it.
            m_GpuProgram.store(program, std::memory_order_release);
            return;
        }
    }
    // Reached only by a thread that lost the race; its program was never visible to others.
    if (program != nullptr)
        device.DestroyGpuProgram(program);
}
}
