/*
 * Decides which program types the running back end can take, and passes creation on to the hook of
 * the matching back end. The support query and the factory sort types by the same ranges and must
 * be changed together. They differ on purpose for unrecognised types, which the query lets through
 * so that the factory can warn about them.
 */
#include "Runtime/GfxDevice/GpuProgram.h"
#include <cstring>
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Memory/Memory.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceGlobals.h"
#include "Runtime/GfxDevice/GfxDeviceHooks.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"

namespace
{
bool IsGLRenderer(int32_t renderer)
{
    return renderer == kGfxRendererOpenGLES20 || renderer == kGfxRendererOpenGLES3x || renderer == kGfxRendererOpenGLCore;
}

bool IsGLSLType(int32_t programType)
{
    return programType >= kGpuProgramFirstGLSL && programType <= kGpuProgramLastGLSL;
}

bool IsMetalType(int32_t programType)
{
    return programType == kGpuProgramMetalVertex || programType == kGpuProgramMetalFragment;
}

// A missing device counts as the null renderer, so callers need no separate check.
int32_t BackendRenderer()
{
    const GfxDevice* backend = GetBackendGfxDeviceUnchecked();
    return backend != nullptr ? backend->GetRenderer() : kGfxRendererNull;
}
}

GpuProgram::GpuProgram()
    : m_Stage(-1), m_NotSupported(false), m_Reserved(false), m_Implementation(1),
      m_BackendSlots{ -1, -1, -1, -1, -1, -1, -1, -1 }
{
    std::memset(m_ChannelMap, 0xFF, sizeof(m_ChannelMap));
}

void GpuProgram::Destroy(GpuProgram* program)
{
    if (program == nullptr)
        return;
    // The cast yields the start of the most derived object, which is the address to free even if
    // the base sits at an offset inside it. It needs the live virtual table, so it must precede
    // the destructor call.
    void* memory = dynamic_cast<void*>(program);
    program->~GpuProgram();
    FreeWithLabel(memory, kMemGfxDevice);
}

bool IsGpuProgramTypeUnsupported(int32_t programType)
{
    const int32_t renderer = BackendRenderer();
    // On the null renderer no type is reported as unsupported, yet the factory still returns null
    // there for GLSL and Metal types.
    if (renderer == kGfxRendererNull)
        return false;
    if (programType == kGpuProgramNone || programType == kGpuProgramReserved)
        return true;
    if (IsGLSLType(programType))
        return !(IsGLRenderer(renderer) && GetGraphicsCaps().gles.HasGpuProgramKind(programType));
    if (programType >= kGpuProgramFirstOtherPlatform && programType <= kGpuProgramLastOtherPlatform)
        return true;
    if (IsMetalType(programType))
        return renderer != kGfxRendererMetal;
    return false;
}

GpuProgram* GfxDevice::CreateGpuProgram(int32_t programType, const void* code, size_t codeSize, GpuProgramCreationRecord* record)
{
    if (programType == kGpuProgramNone)
        return nullptr;
    const int32_t renderer = BackendRenderer();
    const GfxDeviceHooks& hooks = GetGfxDeviceHooks();
    if (IsGLSLType(programType))
    {
        // The type must be listed in the capabilities and the hook installed; otherwise the result
        // is null without a message, so callers must handle null.
        if (IsGLRenderer(renderer) && GetGraphicsCaps().gles.HasGpuProgramKind(programType) && hooks.createGlslProgram != nullptr)
            return hooks.createGlslProgram(programType, code, codeSize, record);
        return nullptr;
    }
    if ((programType >= kGpuProgramFirstOtherPlatform && programType <= kGpuProgramLastOtherPlatform) || programType == kGpuProgramReserved)
        return nullptr;
    if (IsMetalType(programType))
    {
        if (renderer == kGfxRendererMetal && hooks.createMetalProgram != nullptr)
            return hooks.createMetalProgram(programType, code, codeSize, record);
        return nullptr;
    }
    // Types 1 to 25 have all returned by now, so only values outside that range, such as 0 or 26,
    // are reported.
    WarningString("GpuProgram creation error: shader program type is unrecognised. You might have a precompiled shader asset from an old Tarvo version.");
    return nullptr;
}

void GfxDevice::DestroyGpuProgram(GpuProgram* program)
{
    GpuProgram::Destroy(program);
}
