/*
 * Resolves the builtin shader names that the render loops write to into table indices and keeps
 * the result for the whole process. Lookups repeat under a lock until the vector table answers;
 * after that, callers get the cached struct without locking.
 */
#include "Runtime/Rendering/RenderLoops/RenderLoopBuiltins.h"

#include <atomic>
#include <mutex>
#include "Runtime/GfxDevice/BuiltinShaderParamNames.h"

namespace
{
// Starts at -1, unlike the matrix and texture lookups, because the readiness test in
// GetRenderLoopBuiltins takes a negative vector index as not found.
int32_t RenderLoopVectorIndex(const char* name)
{
    int32_t index = -1;
    FindBuiltinVectorParam(name, &index);
    return index;
}

int32_t RenderLoopMatrixIndex(const char* name)
{
    int32_t index = 0;
    FindBuiltinMatrixParam(name, &index);
    return index;
}

int32_t RenderLoopTextureIndex(const char* name)
{
    int32_t index = 0;
    FindBuiltinTextureParam(name, &index);
    return index;
}

RenderLoopBuiltins LookUpRenderLoopBuiltins()
{
    // The struct has no default initialisers, so a field added to it is indeterminate until a line
    // here sets it.
    RenderLoopBuiltins builtins;
    builtins.worldTransformParams = RenderLoopVectorIndex("tarvo_WorldTransformParams");
    builtins.lodFade = RenderLoopVectorIndex("tarvo_LODFade");
    builtins.lightmapST = RenderLoopVectorIndex("tarvo_LightmapST");
    builtins.dynamicLightmapST = RenderLoopVectorIndex("tarvo_DynamicLightmapST");
    builtins.shFirst = RenderLoopVectorIndex("tarvo_SHAr");
    builtins.probeVolumeMin = RenderLoopVectorIndex("tarvo_ProbeVolumeMin");
    builtins.probeVolumeSizeInv = RenderLoopVectorIndex("tarvo_ProbeVolumeSizeInv");
    builtins.probeVolumeParams = RenderLoopVectorIndex("tarvo_ProbeVolumeParams");
    builtins.probesOcclusion = RenderLoopVectorIndex("tarvo_ProbesOcclusion");
    builtins.lightPositionRange = RenderLoopVectorIndex("_LightPositionRange");
    builtins.lightShadowData = RenderLoopVectorIndex("_LightShadowData");
    builtins.lightmapFade = RenderLoopVectorIndex("tarvo_LightmapFade");
    builtins.shadowOffsetsFirst = RenderLoopVectorIndex("_ShadowOffsets0");
    builtins.specCubeFirst = RenderLoopVectorIndex("tarvo_SpecCube0_HDR");
    builtins.probeVolumeWorldToObject = RenderLoopMatrixIndex("tarvo_ProbeVolumeWorldToObject");
    builtins.lightmapMatrix = RenderLoopMatrixIndex("tarvo_LightmapMatrix");
    builtins.specCube0Texture = RenderLoopTextureIndex("tarvo_SpecCube0");
    builtins.specCube1Texture = RenderLoopTextureIndex("tarvo_SpecCube1");
    builtins.probeVolumeSHTexture = RenderLoopTextureIndex("tarvo_ProbeVolumeSH");
    builtins.ambient = RenderLoopVectorIndex("tarvo_Ambient");
    builtins.shadowFadeCenterAndType = RenderLoopVectorIndex("tarvo_ShadowFadeCenterAndType");
    builtins.worldToLight = RenderLoopMatrixIndex("tarvo_WorldToLight");
    return builtins;
}
}

const RenderLoopBuiltins& GetRenderLoopBuiltins()
{
    // Looked up again until the name tables answer, so a call before the
    // shader start-up is not remembered.
    static RenderLoopBuiltins s_Builtins;
    static std::atomic<bool> s_Ready{ false };
    static std::mutex s_Mutex;
    // The acquire load pairs with the release store below: a thread that sees true also sees the
    // filled struct.
    if (!s_Ready.load(std::memory_order_acquire))
    {
        std::lock_guard<std::mutex> lock(s_Mutex);
        // Another thread may have finished the lookup while this one waited. Relaxed order is
        // enough, since the mutex already orders the two.
        if (!s_Ready.load(std::memory_order_relaxed))
        {
            s_Builtins = LookUpRenderLoopBuiltins();
            // This one index stands for the whole set. While it is negative the struct goes back
            // to zeros and the next call looks everything up again.
            if (s_Builtins.worldTransformParams >= 0)
                s_Ready.store(true, std::memory_order_release);
            else
                s_Builtins = RenderLoopBuiltins{};
        }
    }
    return s_Builtins;
}
