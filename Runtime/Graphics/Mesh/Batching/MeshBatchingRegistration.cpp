/*
 * Connects mesh batching to the engine's start-up and shut-down. Initialisation caches whether the
 * device can draw instances, installs the hook through which dynamic batches get their vertices
 * transformed, and creates two memory pools for intermediate renderers; cleanup undoes these
 * steps. The getters only read this shared state, so they give false or null before initialisation
 * and after cleanup.
 */
#include "Runtime/Graphics/Mesh/Batching/MeshBatchingRegistration.h"

#include "Runtime/Core/Memory/MemoryPool.h"
#include "Runtime/Core/Startup/InitAndCleanup.h"
#include "Runtime/GfxDevice/DynamicMeshBatch.h"
#include "Runtime/GfxDevice/GfxDeviceHooks.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/InstancingLayout.h"
#include "Runtime/Graphics/Mesh/Batching/MeshBatching.h"
#include "Runtime/Graphics/Renderer/IntermediateRenderer.h"
#include "Runtime/Core/Callbacks/GlobalCallbacks.h"

namespace
{
// The objects of the intermediate renderers that draw a mesh many times or
// with indirect arguments.
const uint32_t kMeshIntermediateRendererBytes = 352;
static_assert(sizeof(IntermediateRenderer) <= kMeshIntermediateRendererBytes, "a mesh intermediate renderer holds the base");
// 0x5800 is 22528 bytes, 64 times the object size of 352.
const uint32_t kMeshIntermediateRendererPoolBlock = 0x5800;

bool s_InstancingAvailable = false;
MemoryPool* s_InstancedMeshRendererPool = nullptr;
MemoryPool* s_IndirectMeshRendererPool = nullptr;

// Runs once at start-up and again after each device creation, because a new device may have other
// capabilities.
void CopyInstancingAvailable()
{
    s_InstancingAvailable = GetGraphicsCaps().hasInstancing;
}

uint32_t TransformBatchItemVertices(void* destination, const DynamicMeshBatchItem& item, uint32_t channelMask)
{
    // The item carries its vertices as an untyped pointer; whoever fills it must point it at a
    // MeshVertexSource that lives until this call returns.
    return TransformMeshVertices(destination, item.matrix, *static_cast<const MeshVertexSource*>(item.vertices), item.firstVertex, item.vertexCount, channelMask);
}

MemoryPool* NewMeshIntermediateRendererPool(const char* name)
{
    return NewWithLabel<MemoryPool>(kMemPoolAlloc, kMemPoolAlloc, 0, name, kMeshIntermediateRendererBytes, kMeshIntermediateRendererPoolBlock, 16u);
}

void InitMeshBatching(void*)
{
    GetInstancingPropertyNames();
    CopyInstancingAvailable();
    GetGlobalCallbacks().afterGfxDeviceCreated.Register(&CopyInstancingAvailable);
    GetGfxDeviceHooks().transformBatchVertices = &TransformBatchItemVertices;
    s_InstancedMeshRendererPool = NewMeshIntermediateRendererPool("InstancedMeshIntermediateRenderer");
    s_IndirectMeshRendererPool = NewMeshIntermediateRendererPool("IndirectMeshIntermediateRenderer");
}

void CleanupMeshBatching(void*)
{
    GetGlobalCallbacks().afterGfxDeviceCreated.Unregister(&CopyInstancingAvailable);
    // Cleared so that the hook table keeps no pointer to this function after cleanup.
    GetGfxDeviceHooks().transformBatchVertices = nullptr;
    DeleteWithLabel(s_InstancedMeshRendererPool, kMemPoolAlloc);
    DeleteWithLabel(s_IndirectMeshRendererPool, kMemPoolAlloc);
    // Nulled after deletion so that the getters do not hand out a dead pool.
    s_InstancedMeshRendererPool = nullptr;
    s_IndirectMeshRendererPool = nullptr;
    s_InstancingAvailable = false;
}
}

void RegisterMeshBatching()
{
    AddInitAndCleanupCallbacks(&InitMeshBatching, &CleanupMeshBatching);
}

bool IsInstancingAvailable()
{
    return s_InstancingAvailable;
}

MemoryPool* GetInstancedMeshIntermediateRendererPool()
{
    return s_InstancedMeshRendererPool;
}

MemoryPool* GetIndirectMeshIntermediateRendererPool()
{
    return s_IndirectMeshRendererPool;
}
