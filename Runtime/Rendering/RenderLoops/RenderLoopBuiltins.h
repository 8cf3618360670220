#pragma once
// The builtin shader values the render loops write straight into the
// device's block, by their indices in the builtin name tables.
#include <cstdint>

struct RenderLoopBuiltins
{
    int32_t worldTransformParams;
    int32_t lodFade;
    int32_t lightmapST;
    int32_t dynamicLightmapST;
    // tarvo_SHAr … tarvo_SHC, consecutive.
    int32_t shFirst;
    int32_t probeVolumeMin;
    int32_t probeVolumeSizeInv;
    int32_t probeVolumeParams;
    int32_t probesOcclusion;
    int32_t lightPositionRange;
    int32_t lightShadowData;
    int32_t lightmapFade;
    // _ShadowOffsets0 … _ShadowOffsets3, consecutive.
    int32_t shadowOffsetsFirst;
    // HDR, BoxMax, BoxMin, ProbePosition of probe 0, then of probe 1.
    int32_t specCubeFirst;
    int32_t probeVolumeWorldToObject;
    int32_t lightmapMatrix;
    int32_t specCube0Texture;
    int32_t specCube1Texture;
    int32_t probeVolumeSHTexture;
    int32_t ambient;
    int32_t shadowFadeCenterAndType;
    int32_t worldToLight;
};

// Looked up once, after the builtin name tables exist.
const RenderLoopBuiltins& GetRenderLoopBuiltins();
