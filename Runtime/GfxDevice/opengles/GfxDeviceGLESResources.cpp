// The device's vertex declarations, texture deletion, render-target
// reads into images and screenshots, memory-barrier tracking, and the answers of the operations whose
// GLES form comes with the program, draw, surface and texture code.
#include <cstdint>
#include "Runtime/Core/Memory/Memory.h"
#include "Runtime/GfxDevice/DynamicVBO/GenericDynamicVBO.h"
#include "Runtime/GfxDevice/GfxDeviceGlobals.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/TextureIdRegistry.h"
#include "Runtime/GfxDevice/opengles/ContextMapGLES.h"
#include "Runtime/GfxDevice/opengles/GLTranslationTables.h"
#include "Runtime/GfxDevice/opengles/GfxDeviceGLES.h"
#include "Runtime/GfxDevice/opengles/ReadTargetGLES.h"
#include "Runtime/GfxDevice/opengles/SparseTexturesGLES.h"
#include "Runtime/GfxDevice/opengles/TextureRecordGLES.h"
#include "Runtime/GfxDevice/Image/ImageReference.h"
#include "Runtime/GfxDevice/Image/TextureFormat.h"
#include "Runtime/Shaders/Passes/SubProgram.h"

// Vertex declarations.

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
    DeleteSparseTextureGLES(texture);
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

// Render-target reads.

bool GfxDeviceGLES::ReadTargetIntoImage(const RectInt& source, ImageReference& image, int32_t destinationX, int32_t destinationY)
{
    ActiveFramebuffers().BindPendingTarget();
    return ReadTargetIntoImageGLES(*this, image, source, destinationX, destinationY);
}

bool GfxDeviceGLES::CaptureScreenshot(int32_t x, int32_t y, int32_t width, int32_t height, uint8_t* rgba32)
{
    // The destination holds width x height RGBA32 pixels: the part of the
    // rectangle inside the target lands where it would in a whole read.
    if (rgba32 == nullptr || width <= 0 || height <= 0 || width > INT32_MAX / 4)
        return false;
    ImageReference destination(width, height, width * 4, kTexFormatRGBA32, rgba32);
    return ReadTargetIntoImage(RectInt{ x, y, width, height }, destination, 0, 0);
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

void GfxDeviceGLES::IssuePendingBarriers()
{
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

void GfxDeviceGLES::FlushPendingBarriersForWrites()
{
    const uint64_t writeEpoch = m_EpochCounter + 1;
    FlushPendingBarriers();
    if (m_EpochCounter < writeEpoch)
        m_EpochCounter = writeEpoch;
}

void GfxDeviceGLES::DestroySubProgram(Varnith::SubProgram* subProgram)
{
    Varnith::SubProgram::Destroy(subProgram);
}

// Operations whose GLES form is not built yet keep the interface's neutral
// answer.
DynamicVBO* GfxDeviceGLES::CreateDynamicVBO()
{
    // Large shared buffers only where the device handles them well.
    if (GetGraphicsCaps().hasLargeDynamicBuffers)
        return NewWithLabel<GenericDynamicVBO>(GetMemoryLabel(), *this, GenericDynamicVBO::kSharedBuffers, 0x100000u, 0x10000u);
    return NewWithLabel<GenericDynamicVBO>(GetMemoryLabel(), *this, GenericDynamicVBO::kBufferPerChunk, 0u, 0u);
}
void GfxDeviceGLES::OnDeviceCreated(bool) {}
