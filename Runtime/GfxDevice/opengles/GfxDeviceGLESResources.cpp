// The device's buffers, vertex declarations, texture deletion, render-target
// reads and memory-barrier tracking, and the answers of the operations whose
// GLES form comes with the program, draw, surface and texture code.
#include "Runtime/Core/Memory/Memory.h"
#include "Runtime/GfxDevice/GfxDeviceGlobals.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/TextureIdRegistry.h"
#include "Runtime/GfxDevice/opengles/BufferGLES.h"
#include "Runtime/GfxDevice/opengles/ContextMapGLES.h"
#include "Runtime/GfxDevice/opengles/GLTranslationTables.h"
#include "Runtime/GfxDevice/opengles/GfxDeviceGLES.h"
#include "Runtime/GfxDevice/opengles/TextureRecordGLES.h"
#include "Runtime/Shaders/Passes/SubProgram.h"

// Buffers and vertex declarations.

GfxBuffer* GfxDeviceGLES::CreateBuffer(const GfxBufferDesc& desc, const void* initialData, uint32_t)
{
    BufferGLES* buffer = NewWithLabel<BufferGLES>(kMemGfxDevice, desc, initialData);
    if (buffer != nullptr)
        RegisterGfxBuffer(*this, buffer);
    return buffer;
}

void GfxDeviceGLES::DeleteBuffer(GfxBuffer* buffer)
{
    if (buffer == nullptr)
        return;
    UnregisterGfxBuffer(*this, buffer);
    DeleteWithLabel(static_cast<BufferGLES*>(buffer), kMemGfxDevice);
}

VertexDeclaration* GfxDeviceGLES::GetVertexDeclaration(const VertexChannelLayout& layout)
{
    return m_VertexDeclarations.GetVertexDeclaration(layout);
}

// Textures.

void GfxDeviceGLES::DeleteTexture(TextureID texture)
{
    TextureRecordGLES* record = FindTextureRecordGLES(texture);
    if (record == nullptr)
        return;
    uint32_t name = record->name;
    m_State.ForgetTexture(name);
    TextureIdMap::Remove(texture);
    if (name != 0)
        m_Table.DeleteTexture(name);
    DeleteWithLabel(record, kMemGfxDevice);
}

// Render surfaces and targets: the pending setup of the current context.

size_t GfxDeviceGLES::GetSurfaceRecordSize(bool) { return sizeof(RenderSurfaceGLES); }

RenderSurfaceBase* GfxDeviceGLES::GetActiveRenderColorSurface(int32_t index)
{
    const RenderTargetSetup& pending = ActiveFramebuffers().GetPendingSetup();
    return index >= 0 && index < pending.colorCount ? pending.color[index] : nullptr;
}

RenderSurfaceBase* GfxDeviceGLES::GetActiveRenderDepthSurface() { return ActiveFramebuffers().GetPendingSetup().depth; }
int32_t GfxDeviceGLES::GetActiveRenderTargetCount() { return ActiveFramebuffers().GetPendingSetup().colorCount; }

int32_t GfxDeviceGLES::GetDefaultRenderTextureFormat() { return static_cast<int32_t>(GetGraphicsCaps().gles.defaultRenderTargetFormat); }

int32_t GfxDeviceGLES::GetDefaultHDRRenderTextureFormat()
{
    return GetGraphicsCaps().supportsRenderTextureFormat[2] != 0 ? 2 : GetDefaultRenderTextureFormat();
}

// Memory barriers.

void GfxDeviceGLES::ResolveBarrierKind(uint64_t writeEpoch, MemoryBarrierKind kind)
{
    if (writeEpoch <= m_LastBarrierEpochs[kind])
        return;
    const uint32_t bit = GLTranslationTables::GetMemoryBarrier(kind);
    if (m_Table.glMemoryBarrier != nullptr)
        m_Table.glMemoryBarrier(bit);
    m_LastBarrierEpochs[kind] = m_EpochCounter++;
    m_PendingBarriers &= ~bit;
}

void GfxDeviceGLES::DeferBarrierKind(uint64_t writeEpoch, MemoryBarrierKind kind)
{
    if (writeEpoch > m_LastBarrierEpochs[kind])
        m_PendingBarriers |= GLTranslationTables::GetMemoryBarrier(kind);
}

void GfxDeviceGLES::FlushPendingBarriers()
{
    if (m_PendingBarriers == 0)
        return;
    const uint32_t issued = m_PendingBarriers & m_RelevantBarriers;
    if (issued != 0 && m_Table.glMemoryBarrier != nullptr)
        m_Table.glMemoryBarrier(issued);
    for (int32_t kind = 0; kind < kMemoryBarrierKindCount; ++kind)
        if (issued & GLTranslationTables::GetMemoryBarrier(kind))
            m_LastBarrierEpochs[kind] = m_EpochCounter;
    m_PendingBarriers &= ~issued;
    ++m_EpochCounter;
    m_RelevantBarriers = kDrawBarrierMask;
}

void GfxDeviceGLES::DestroySubProgram(Varnith::SubProgram* subProgram)
{
    Varnith::SubProgram::Destroy(subProgram);
}

// Operations whose GLES form comes with the upload and read-back code: until
// then they keep the interface's neutral answer.
void GfxDeviceGLES::UpdateBuffer(GfxBuffer*, const void*, uint32_t) {}
void* GfxDeviceGLES::BeginBufferWrite(GfxBuffer*, size_t, size_t) { return nullptr; }
void GfxDeviceGLES::EndBufferWrite(GfxBuffer*, size_t) {}
void GfxDeviceGLES::ResolveColorSurface(RenderSurfaceBase*, RenderSurfaceBase*) {}
bool GfxDeviceGLES::CaptureScreenshot(int32_t, int32_t, int32_t, int32_t, uint8_t*) { return false; }
bool GfxDeviceGLES::ReadTargetIntoImage(const RectInt&, ImageReference&, int32_t, int32_t) { return false; }
void GfxDeviceGLES::CopyTargetToSurface(const RectInt&, RenderSurfaceBase*, int32_t, int32_t) {}
DynamicVBO* GfxDeviceGLES::CreateDynamicVBO() { return nullptr; }
void GfxDeviceGLES::OnDeviceCreated(bool) {}
