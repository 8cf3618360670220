/*
 * Keeps the instancing flag and two memory pools alive between a start-up and a shut-down
 * callback. RegisterMeshBatching only queues that pair; the statics are filled when
 * InitMeshBatching runs, and the getters just return them. From then on each device creation
 * refreshes the flag through the global callback.
 */
#include "Runtime/Graphics/Mesh/MeshBatchingRegistration.h"

#include "Runtime/Core/Memory/MemoryPool.h"
#include "Runtime/Core/Startup/InitAndCleanup.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/InstancingLayout.h"
#include "Runtime/Core/Callbacks/GlobalCallbacks.h"

namespace
{
// 0x5800 is 22528, exactly 64 times the 352 of kMeshIntermediateRendererBytes; changing either
// number alone breaks that ratio.
const uint32_t kMeshIntermediateRendererPoolBlock = 0x5800;

bool s_InstancingAvailable = false;
MemoryPool* s_InstancedMeshRendererPool = nullptr;
MemoryPool* s_IndirectMeshRendererPool = nullptr;

void CopyInstancingAvailable()
{
    s_InstancingAvailable = GetGraphicsCaps().hasInstancing;
}

MemoryPool* NewMeshIntermediateRendererPool(const char* name)
{
    return NewWithLabel<MemoryPool>(kMemPoolAlloc, kMemPoolAlloc, 0, name, kMeshIntermediateRendererBytes, kMeshIntermediateRendererPoolBlock, 16u);
}

void InitMeshBatching(void*)
{
    GetInstancingPropertyNames();
    // Read once directly as well, so the flag matches the current caps without waiting for the
    // next device creation.
    CopyInstancingAvailable();
    GetGlobalCallbacks().afterGfxDeviceCreated.Register(&CopyInstancingAvailable);
    s_InstancedMeshRendererPool = NewMeshIntermediateRendererPool("InstancedMeshIntermediateRenderer");
    s_IndirectMeshRendererPool = NewMeshIntermediateRendererPool("IndirectMeshIntermediateRenderer");
}

void CleanupMeshBatching(void*)
{
    // Must name the same function that was registered. Once it is gone, a later device creation
    // can't set the flag again after the reset below.
    GetGlobalCallbacks().afterGfxDeviceCreated.Unregister(&CopyInstancingAvailable);
    DeleteWithLabel(s_InstancedMeshRendererPool, kMemPoolAlloc);
    DeleteWithLabel(s_IndirectMeshRendererPool, kMemPoolAlloc);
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
