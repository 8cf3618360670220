/*
 * Manages the temporary memory of one camera's cull: index lists sized from the scene parts, and a
 * render snapshot built on first request. The part counts in sceneCullParameters must be set
 * before AllocateVisibleLists runs. Culling jobs write into those lists, so the destructor waits
 * on both fences before it frees anything.
 */
#include "Runtime/Rendering/Culling/CullResults.h"
#include <new>
#include "Runtime/Rendering/Culling/SharedRendererScene.h"
#include "Runtime/Core/Jobs/JobSystem.h"
#include "Runtime/Core/Memory/Memory.h"
#include "Runtime/Objects/Modules/LightModule.h"

CullResults::CullResults()
    : willRenderObjectRenderers(kMemTempJobAlloc), lodDataSets(kMemTempJobAlloc)
{
}

static void FreeCullingIndexList(CullingIndexList& list)
{
    if (list.indices != nullptr)
        FreeWithLabel(list.indices, kMemTempJobAlloc);
    // Clearing the pointer along with the count means a second call on the same list frees
    // nothing.
    list = CullingIndexList();
}

CullResults::~CullResults()
{
    if (!sceneCullingFence.IsEmpty())
        WaitForJobFence(sceneCullingFence);
    if (!visibleListFence.IsEmpty())
        WaitForJobFence(visibleListFence);
    if (m_SharedScene != nullptr)
        m_SharedScene->Release(kMemTempJobAlloc);
    for (CullingIndexList& list : output.visible)
        FreeCullingIndexList(list);
    if (lights != nullptr && releaseLights != nullptr)
        releaseLights(lights);
}

bool CullResults::AllocateVisibleLists()
{
    bool complete = true;
    for (int32_t p = 0; p < kScenePartCount; ++p)
    {
        CullingIndexList& list = output.visible[p];
        // A repeated call replaces the old lists instead of leaking them, and a part that has
        // become empty ends without a list.
        FreeCullingIndexList(list);
        const int32_t count = sceneCullParameters.parts[p].count;
        if (count <= 0)
            continue;
        // Every node of the part may turn out visible, so the list has room for all of them: 600
        // nodes take 2400 bytes.
        list.indices = static_cast<int32_t*>(MallocWithLabel(sizeof(int32_t) * static_cast<size_t>(count), 16, kMemTempJobAlloc, kAllocateOptionNone, __FILE__, __LINE__));
        // The loop carries on after a failure, so the other parts still get lists;
        // ScheduleSceneCullingJobs skips a part whose indices are null.
        complete = complete && list.indices != nullptr;
    }
    return complete;
}

SharedRendererScene* CullResults::GetSharedRendererScene()
{
    if (m_SharedScene != nullptr)
        return m_SharedScene;
    void* memory = MallocWithLabel(sizeof(SharedRendererScene), 16, kMemTempJobAlloc, kAllocateOptionNone, __FILE__, __LINE__);
    if (memory == nullptr)
        return nullptr;
    m_SharedScene = new (memory) SharedRendererScene(kMemTempJobAlloc);
    // A replacement-shader render draws no projectors.
    const uint32_t projectors = replacementShader == nullptr ? kPrepareAppendProjectors : 0u;
    PrepareRenderNodeQueue(*this, kPrepareFillProbeData | projectors, m_SharedScene->nodeQueue);
    m_SharedScene->lightProbeContext.Init();
    // The snapshot's own copy of the visible lights, and the per-node light
    // lists behind its light-list fence.
    if (ILightModule* lights = GetLightModule())
    {
        lights->PrepareSceneLights(*this, *m_SharedScene);
        lights->CopyReflectionProbeData(m_SharedScene->reflectionProbes);
        lights->CopyProxyVolumeRecords(m_SharedScene->proxyVolumes);
    }
    return m_SharedScene;
}
