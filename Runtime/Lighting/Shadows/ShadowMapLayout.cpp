/*
 * Pure calculations that fix a shadow map's shape before it is rendered: its size from the light's
 * extent on screen and the device's limits, the split distances along the view, the tile grid and
 * the depth convention of the projection. Nothing is kept between calls, and only the size depends
 * on the device's caps. The split and atlas functions both fall back to a single cascade for a
 * count out of range, so their results agree.
 */
#include "Runtime/Lighting/Shadows/ShadowMapLayout.h"
#include <algorithm>
#include "Runtime/Core/Math/Vector2.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Lighting/Lights/SharedLightData.h"
#include "Runtime/Rendering/Culling/ShadowCullData.h"

namespace
{
// Devices with less video memory get half the limits.
const float kLargeShadowMapMemoryMB = 480.0f;

// Rounds up: 1000 gives 1024, and 1024 stays. Zero and negative values give 1, and the stop at 1
// << 30 keeps the shift from overflowing.
int32_t NextPowerOfTwo(int32_t value)
{
    int32_t power = 1;
    while (power < value && power < (1 << 30))
        power <<= 1;
    return power;
}
}

int32_t CalculateShadowMapSize(const ShadowCullData& cullData, int32_t lightType, const Vector2f& screenSize, int32_t resolutionShift,
    int32_t customResolution)
{
    const GraphicsCaps& caps = GetGraphicsCaps();
    const bool large = caps.gfxMemoryMB >= kLargeShadowMapMemoryMB;
    const int32_t shift = std::clamp(resolutionShift, 0, 30);
    // A custom resolution is rounded up to a power of two and ignores the shift: 1000 gives 1024
    // at any quality. The limits below still apply to it.
    auto base = [&](int32_t computed) { return customResolution > 0 ? NextPowerOfTwo(customResolution) : computed >> shift; };
    const float screenPixels = std::max(screenSize.x * cullData.viewportWidth, screenSize.y * cullData.viewportHeight);
    switch (lightType)
    {
        case kLightTypeDirectional:
        {
            const int32_t side = int32_t(std::max(cullData.viewportWidth, cullData.viewportHeight));
            // For a 1920 by 1080 viewport, 1920 * 3.8 is 7296 and rounds to 8192. On a large
            // device shift 0 then hits the 4096 limit, while shift 3 gives 1024.
            const int32_t size = base(NextPowerOfTwo(int32_t(float(side) * 3.8f)));
            const int32_t limit = std::min(large ? (shift == 0 ? 4096 : 2048) : (shift == 0 ? 2048 : 1024), caps.maxRenderTextureSize);
            // The minimum is returned without being compared with the device limit.
            return size < 32 ? 32 : std::min(size, limit);
        }
        case kLightTypeSpot:
        {
            const int32_t size = base(NextPowerOfTwo(int32_t(2.0f * screenPixels)));
            return size < 16 ? 16 : std::min(size, std::min(large ? 2048 : 1024, caps.maxRenderTextureSize));
        }
        case kLightTypePoint:
        {
            const int32_t size = base(NextPowerOfTwo(int32_t(screenPixels)));
            // Limited by the cube map size, since this is the side of one cube face.
            return size < 16 ? 16 : std::min(size, std::min(large ? 1024 : 512, caps.maxCubeMapSize));
        }
        default:
            return 128;
    }
}

// Example: two cascades, split2 0.25, near 1 and distance 101 give fractions 0, 0.25, 1 and
// distances 1, 26, 101; the spare entries continue with 102.01 and about 103.03.
void ComputeShadowCascadeSplits(int32_t cascadeCount, float split2, const float (&split4)[3], float nearClip, float shadowDistance,
    ShadowCascadeSplits& out)
{
    out = ShadowCascadeSplits();
    const int32_t count = cascadeCount >= 1 && cascadeCount <= kMaxShadowCascades ? cascadeCount : 1;
    out.cascadeCount = count;
    out.fractions[count] = 1.0f;
    if (count == 2)
        out.fractions[1] = split2;
    else if (count == 4)
        std::copy(split4, split4 + 3, out.fractions + 1);
    out.distances[0] = nearClip;
    out.distances[count] = shadowDistance;
    for (int32_t k = 1; k < count; ++k)
        out.distances[k] = nearClip + (shadowDistance - nearClip) * out.fractions[k];
    // Every entry gets a value, so code that reads all the boundaries at once finds no zeros after
    // the last cascade.
    for (int32_t k = count + 1; k < kShadowSplitCount; ++k)
    {
        out.distances[k] = out.distances[k - 1] * 1.01f;
        out.fractions[k] = out.fractions[k - 1] * 1.01f;
    }
}

// The grid has to match the map's proportions: two cascades take one row because PrepareShadowMap
// halves the height for them.
void GetShadowCascadeAtlas(int32_t cascadeCount, int32_t& columns, int32_t& rows)
{
    static const int32_t kAtlas[kMaxShadowCascades][2] = { { 1, 1 }, { 2, 1 }, { 1, 1 }, { 2, 2 } };
    const int32_t index = cascadeCount >= 1 && cascadeCount <= kMaxShadowCascades ? cascadeCount - 1 : 0;
    columns = kAtlas[index][0];
    rows = kAtlas[index][1];
}

void SetShadowDeviceTransform(bool glClipSpace, bool reversedZ, const Matrix4x4f& projection, Matrix4x4f& out)
{
    if (glClipSpace)
    {
        SetShadowCascadeTransform(reversedZ, projection, out);
        return;
    }
    out = projection;
    ConvertClipDepthToZeroToOne(out, reversedZ);
}

void SetShadowCascadeTransform(bool reversedZ, const Matrix4x4f& projection, Matrix4x4f& out)
{
    out = projection;
    // Elements 2, 6, 10 and 14 form the z row of the column-major matrix. Negating them swaps the
    // ends of the depth range, so clip z of -w becomes +w, and leaves x, y and w alone.
    if (reversedZ)
        for (int32_t element : { 2, 6, 10, 14 })
            out[element] = -out[element];
}
