// Textures the device did not make (registered by their GL names), the GL
// names handed out for native use, and debug labels on textures, surfaces
// and programs.
#include <cstdint>
#include "Runtime/Core/Memory/Memory.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/TextureIdRegistry.h"
#include "Runtime/GfxDevice/opengles/GLTranslationTables.h"
#include "Runtime/GfxDevice/opengles/GfxDeviceGLES.h"
#include "Runtime/GfxDevice/opengles/GlslGpuProgramGLES.h"
#include "Runtime/GfxDevice/opengles/RenderSurfaceGLES.h"
#include "Runtime/GfxDevice/opengles/TextureRecordGLES.h"

namespace
{
// The interface names no dimension: a native texture is taken as 2D, and
// its GL target is whatever 2D-kind target the name answers to.
const int32_t kNativeTextureDimension = 2;
}

void GfxDeviceGLES::RegisterNativeTexture(TextureID texture, void* nativeTexture)
{
    TextureRecordGLES* record = GetOrCreateTextureRecordGLES(texture);
    if (record == nullptr)
        return;
    record->name = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(nativeTexture));
    const uint32_t target = m_Table.QueryTextureTarget(kNativeTextureDimension, record->name);
    if (target != 0)
        record->target = target;
}

void GfxDeviceGLES::UnregisterNativeTexture(TextureID texture)
{
    TextureRecordGLES* record = FindTextureRecordGLES(texture);
    if (record != nullptr && TextureIdMap::Remove(texture))
        DeleteWithLabel(record, kMemGfxDevice);
}

void* GfxDeviceGLES::GetNativeTexturePointer(TextureID texture)
{
    const TextureRecordGLES* record = FindTextureRecordGLES(texture);
    return record != nullptr ? reinterpret_cast<void*>(uintptr_t(record->name)) : nullptr;
}

void GfxDeviceGLES::SetTextureName(TextureID texture, const char* name)
{
    const TextureRecordGLES* record = FindTextureRecordGLES(texture);
    if (record != nullptr && record->name != 0 && name != nullptr)
        m_Table.SetObjectLabel(kGLObjectTexture, record->name, name);
}

void GfxDeviceGLES::SetRenderSurfaceName(RenderSurfaceBase* surface, const char* name)
{
    if (!GetGraphicsCaps().gles.hasDebugLabels || IsNoneSurface(surface) || name == nullptr)
        return;
    const RenderSurfaceGLES& gles = *static_cast<const RenderSurfaceGLES*>(surface);
    if (gles.textureID == 0)
        m_Table.SetObjectLabel(kGLObjectRenderbuffer, gles.renderbuffer, name);
    else
        SetTextureName(gles.textureID, name);
}

void GfxDeviceGLES::SetGpuProgramName(GpuProgram* program, const char* name)
{
    if (program == nullptr || program->m_Implementation != kGlslProgramImplementation || name == nullptr)
        return;
    const uint32_t programName = static_cast<const GlslGpuProgramGLES*>(program)->GetProgramName();
    if (programName != 0)
        m_Table.SetObjectLabel(kGLObjectProgram, programName, name);
}
