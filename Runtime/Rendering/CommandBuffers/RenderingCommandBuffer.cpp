/*
 * Manages what a recorded command stream holds: its bytes, counted references on property sheets
 * and material states, and the temporary render textures it took. Sheets are kept until
 * destruction, whereas material states and temporaries gather during a run and are given back
 * together by ReleaseTemporaries. Copying duplicates the bytes but shares the referenced objects,
 * so each pointer in the two reference lists must stand for one reference of this buffer.
 */
#include "Runtime/Rendering/CommandBuffers/RenderingCommandBuffer.h"

#include <cstring>
#include "Runtime/Rendering/Targets/RenderBufferManager.h"
#include "Runtime/Shaders/Materials/SharedMaterialData.h"
#include "Runtime/Shaders/PropertySheets/ShaderPropertySheet.h"

RenderingCommandBuffer::RenderingCommandBuffer(MemoryLabel label)
    : m_Stream(label), m_RenderNodeCount(0), m_BuiltinTargets(), m_ActiveTempRTs(nullptr)
{
}

RenderingCommandBuffer::RenderingCommandBuffer(const RenderingCommandBuffer& source)
    : ThreadSharedObject(), m_Stream(source.m_Stream.get_memory_label()), m_RenderNodeCount(source.m_RenderNodeCount),
      m_SharedObjects(source.m_SharedObjects), m_RetainedMaterialStates(source.m_RetainedMaterialStates),
      m_BuiltinTargets(), m_TempRTs(source.m_TempRTs), m_ActiveTempRTs(source.m_ActiveTempRTs), m_Name(source.m_Name)
{
    // Reserving first gives the copy the same capacity as the source; a failed reservation leaves
    // the stream empty instead of partly filled.
    if (m_Stream.reserve(source.m_Stream.capacity()))
    {
        m_Stream.resize_uninitialized(source.m_Stream.size());
        if (!source.m_Stream.empty())
            std::memcpy(m_Stream.data(), source.m_Stream.data(), source.m_Stream.size());
    }
    else
        m_RenderNodeCount = 0; // no stream, so nothing to reserve nodes for
    // A copy that pointed at the source's own list would keep reading it
    // after the source is gone.
    if (m_ActiveTempRTs == &source.m_TempRTs)
        m_ActiveTempRTs = &m_TempRTs;
    // The lists were copied as bare pointers. Without these references both buffers would release
    // the ones the source holds.
    for (ShaderPropertySheet* sheet : m_SharedObjects)
        sheet->Retain();
    for (SharedMaterialData* state : m_RetainedMaterialStates)
        state->Retain();
}

RenderingCommandBuffer::~RenderingCommandBuffer()
{
    for (ShaderPropertySheet* sheet : m_SharedObjects)
        sheet->Release(sheet->GetMemoryLabel());
    ReleaseMaterialStates();
    m_Stream.clear();
    m_RenderNodeCount = 0;
}

void RenderingCommandBuffer::AddSharedObject(ShaderPropertySheet* sheet)
{
    sheet->Retain();
    m_SharedObjects.push_back(sheet);
}

void RenderingCommandBuffer::RetainMaterialState(SharedMaterialData* state)
{
    // AdoptMaterialState counts no reference itself, so the one added here belongs to the buffer
    // and the caller keeps its own.
    state->Retain();
    AdoptMaterialState(state);
}

void RenderingCommandBuffer::ReleaseMaterialStates()
{
    for (SharedMaterialData* state : m_RetainedMaterialStates)
        state->Release(kMemMaterial);
    m_RetainedMaterialStates.clear();
}

void RenderingCommandBuffer::ReleaseTemporaries()
{
    RenderBufferManager* pool = GetRenderBufferManager();
    // Without a pool nothing is returned, but the lists are reset all the same.
    for (const CommandBufferTempRT& temp : m_TempRTs)
        if (pool != nullptr)
            pool->ReleaseTempBuffer(temp.texture);
    m_TempRTs.clear();
    m_ActiveTempRTs = nullptr;
    ReleaseMaterialStates();
}
