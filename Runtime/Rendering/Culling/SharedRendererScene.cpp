/*
 * Creates the snapshot's containers under one memory label and, on destruction, gives back the
 * lightmap and light references it holds.
 */
#include "Runtime/Rendering/Culling/SharedRendererScene.h"
#include <cstring>
#include "Runtime/Core/Jobs/JobSystem.h"

SharedRendererScene::SharedRendererScene(MemoryLabel label)
    : nodeQueue(label), commandBufferNodeQueue(label), perNodeLightEntries(label), perNodeLightOffsets(label), sortingGroups(label), reflectionProbes(label), proxyVolumes(label)
{
    std::memset(&lightProbeContext, 0, sizeof(lightProbeContext));
}

SharedRendererScene::~SharedRendererScene()
{
    // The job fills this object's light lists, so it must end before they are destroyed.
    if (!lightListFence.IsEmpty())
        WaitForJobFence(lightListFence);
    if (lightmapData != nullptr)
        lightmapData->Release(kMemDefault);
    if (lights != nullptr && releaseLights != nullptr)
        releaseLights(lights);
}
