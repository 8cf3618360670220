/*
 * Drives the flag by editing the global caps and invoking the device-created callback by hand,
 * then takes one element from each pool. It relies on the start-up callbacks having run, since
 * they hook the callback and create the pools.
 */
#include <gtest/gtest.h>
#include "Runtime/Core/Callbacks/GlobalCallbacks.h"
#include "Runtime/Core/Memory/MemoryPool.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Graphics/Mesh/MeshBatchingRegistration.h"

TEST(MeshBatchingRegistration, InstancingFollowsTheCapsOfEachDeviceCreation)
{
    GraphicsCaps& caps = GetGraphicsCaps();
    const bool saved = caps.hasInstancing;
    caps.hasInstancing = false;
    GetGlobalCallbacks().afterGfxDeviceCreated.Invoke();
    // The flag is false on entry, so each pass flips it: true first, then false, which is why the
    // old value is always !instancing.
    for (const bool instancing : { true, false })
    {
        caps.hasInstancing = instancing;
        // Unchanged until a device is created.
        EXPECT_EQ(!instancing, IsInstancingAvailable());
        GetGlobalCallbacks().afterGfxDeviceCreated.Invoke();
        EXPECT_EQ(instancing, IsInstancingAvailable());
    }
    caps.hasInstancing = saved;
    // Restoring the caps alone would leave the flag at false, so the callback runs once more for
    // later tests.
    GetGlobalCallbacks().afterGfxDeviceCreated.Invoke();

    // Both pools hand out one intermediate renderer's room.
    for (MemoryPool* pool : { GetInstancedMeshIntermediateRendererPool(), GetIndirectMeshIntermediateRendererPool() })
    {
        ASSERT_NE(nullptr, pool);
        void* element = pool->AllocateOne();
        EXPECT_NE(nullptr, element);
        pool->Deallocate(element);
    }
}
