// The tree-wind module's start and shut-down: the terrain pool first
// (order -1), then the manager with its player-loop step (order 1); at
// shut-down the manager goes before the pool.
#include "Runtime/Core/Callbacks/PlayerLoopCallbacks.h"
#include "Runtime/Core/Memory/Memory.h"
#include "Runtime/Core/Memory/MemoryPool.h"
#include "Runtime/Core/Startup/InitAndCleanup.h"
#include "Runtime/Player/Time/TimeManager.h"
#include "Runtime/Shaders/TreeWind/TerrainShaderNames.h"
#include "Runtime/Shaders/TreeWind/TreeWindManager.h"
#include "Runtime/Shaders/TreeWind/WindZones.h"

namespace
{
enum : uint32_t { kQuadTreeNodeElementSize = 312, kQuadTreeNodeBlockSize = 3600 };

MemoryPool* s_QuadTreeNodeRendererPool = nullptr;
TreeWindManager* s_TreeWindManager = nullptr;

void CreateQuadTreeNodeRendererPool(void*)
{
    // An existing pool is kept, so a repeated start does not leak it.
    if (s_QuadTreeNodeRendererPool == nullptr)
        s_QuadTreeNodeRendererPool = NewWithLabel<MemoryPool>(kMemTerrain, kMemTerrain, 1, "QuadTreeNodeRenderer", uint32_t(kQuadTreeNodeElementSize),
            uint32_t(kQuadTreeNodeBlockSize), 16u);
}

void DestroyQuadTreeNodeRendererPool(void*)
{
    DeleteWithLabel(s_QuadTreeNodeRendererPool, kMemTerrain);
    // Back to null, so the getter reports no pool and a later start makes a new one.
    s_QuadTreeNodeRendererPool = nullptr;
}

void CreateTreeWindManager(void*)
{
    if (s_TreeWindManager == nullptr)
        s_TreeWindManager = NewWithLabel<TreeWindManager>(kMemTerrain);
    // Installed once the manager exists, and written again even when the manager was already
    // there.
    GetPlayerLoopCallbacks().steps[kPlayerLoopSpeedTreeWindUpdateSlot] = &PlayerLoopSpeedTreeWindUpdate;
}

void DestroyTreeWindManager(void*)
{
    // The step leaves the player loop before the manager it uses is deleted.
    GetPlayerLoopCallbacks().steps[kPlayerLoopSpeedTreeWindUpdateSlot] = nullptr;
    DeleteWithLabel(s_TreeWindManager, kMemTerrain);
    s_TreeWindManager = nullptr;
}
}

TreeWindManager* GetTreeWindManager()
{
    return s_TreeWindManager;
}

MemoryPool* GetQuadTreeNodeRendererPool()
{
    return s_QuadTreeNodeRendererPool;
}

void PlayerLoopSpeedTreeWindUpdate()
{
    const TimeManager* timeManager = GetTimeManager();
    // Without a manager or a time manager the step does nothing, and the last step time stays as
    // it was.
    if (s_TreeWindManager != nullptr && timeManager != nullptr)
        s_TreeWindManager->Update(static_cast<float>(timeManager->GetCurTime()));
}

void RegisterTreeWindModule()
{
    // Names are queued at registration, ahead of the start callbacks, because the manager's
    // constructor already looks up their ids to fill its sheets.
    TerrainShaderNames::QueueAll();
    AddInitAndCleanupCallbacks(CreateQuadTreeNodeRendererPool, DestroyQuadTreeNodeRendererPool, -1);
    // Order 1 places the manager after the pool's -1 at start; the zone list registers with 0,
    // between the two.
    AddInitAndCleanupCallbacks(CreateTreeWindManager, DestroyTreeWindManager, 1);
    RegisterWindZoneList();
}
