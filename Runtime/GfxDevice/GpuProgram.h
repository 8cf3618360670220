#pragma once
// A GPU program of a back end, created from a program type and compiled code
// by the device's program factory.
#include <cstddef>
#include <cstdint>
#include "Runtime/Core/Containers/DynamicArray.h"
#include "Runtime/GfxDevice/GfxDeviceTypes.h"
#include "Runtime/GfxDevice/GpuProgramCreationRecord.h"
#include "Runtime/GfxDevice/ProgramStages.h"

// Program types as compiled shaders store them.
enum GpuProgramType : int32_t
{
    kGpuProgramNone = 1,
    kGpuProgramFirstGLSL = 2,
    kGpuProgramLastGLSL = 8,
    kGpuProgramFirstOtherPlatform = 9,
    kGpuProgramLastOtherPlatform = 22,
    kGpuProgramMetalVertex = 23,
    kGpuProgramMetalFragment = 24,
    kGpuProgramReserved = 25
};

class GpuProgram
{
public:
    GpuProgram();
    virtual ~GpuProgram() {}
    GpuProgram(const GpuProgram&) = delete;
    GpuProgram& operator=(const GpuProgram&) = delete;

    // True while the program is not marked failed.
    virtual bool IsSupported() const { return !m_NotSupported; }

    // Programs are made under the GfxDevice label; this destroys and frees one.
    static void Destroy(GpuProgram* program);

    int32_t m_Stage;          // -1 until a back end sets it
    bool m_NotSupported;
    bool m_Reserved;
    int32_t m_Implementation; // 1 base, 6 GLSL of the GLES device, 2 Metal
    int32_t m_BackendSlots[8];
    // Shader channel to vertex component, 0xFF = not bound; written by the
    // variant that created the program.
    uint8_t m_ChannelMap[32];
};

// Whether the current back end cannot use the type: never on the null device;
// 1, 9-22 and 25 always; GLSL kinds unless a GL device lists them; Metal
// kinds unless the Metal device runs; unrecognised types are left to
// creation, which reports them.
bool IsGpuProgramTypeUnsupported(int32_t programType);
