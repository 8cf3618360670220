/*
 * Turns layers, lightmapping and light modes into the stencil values that tie the G-buffer pass to
 * the light passes. The table built from all culling masks gives a layer its bit, which goes into
 * an object's reference and, for a light that excludes the layer, into that light's read mask.
 * Objects and lights must therefore use the same table within a render. The state makers are plain
 * functions without shared state.
 */
#include "Runtime/Rendering/RenderLoops/DeferredStencil.h"

#include "Runtime/Rendering/Renderers/LightProbeContext.h"
#include "Runtime/Graphics/RenderNode.h"

namespace
{
// Both 0xFFFE and 0xFFFF count as "no lightmap", so valid indices end at 0xFFFD.
enum : uint16_t { kFirstNoLightmapIndex = 0xFFFE };

GfxStencilState BothFaces(uint8_t readMask, uint8_t writeMask, uint8_t function, uint8_t pass, uint8_t fail, uint8_t depthFail)
{
    GfxStencilState state = {};
    state.enabled = 1;
    state.readMask = readMask;
    state.writeMask = writeMask;
    state.frontFunction = state.backFunction = function;
    state.frontPass = state.backPass = pass;
    state.frontFail = state.backFail = fail;
    state.frontDepthFail = state.backDepthFail = depthFail;
    return state;
}
}

void BuildLightLayerStencilTable(const int32_t* cullingMasks, int32_t lightCount, LightLayerStencilTable& table)
{
    // Starts with all bits set, so a layer's bit survives only if every non-zero mask contains it.
    uint32_t shared = ~0u;
    bool any = false;
    for (int32_t i = 0; i < lightCount; ++i)
    {
        // One zero mask would clear the whole AND and mark all 32 layers as excluded.
        if (cullingMasks[i] == 0)
            continue;
        shared &= static_cast<uint32_t>(cullingMasks[i]);
        any = true;
    }
    table.layerMask = any ? ~shared : 0u;
    table.maskedLayerCount = 0;
    for (int32_t layer = 0; layer < kLightLayerCount; ++layer)
    {
        table.layerBits[layer] = -1;
        if ((table.layerMask & (1u << layer)) == 0)
            continue;
        // With layers 0, 3, 8, 9 and 10 masked, the first four get bits 3, 2, 1 and 0, and layer
        // 10 keeps -1.
        if (table.maskedLayerCount < kLightLayerStencilBits)
            table.layerBits[layer] = kLightLayerStencilBits - 1 - table.maskedLayerCount;
        // Counts on past four, so the total can exceed the number of bits handed out.
        ++table.maskedLayerCount;
    }
}

uint32_t GetLayerStencilValue(const LightLayerStencilTable& table, int32_t layer)
{
    // The range checks come first because they guard the array index.
    if (layer < 0 || layer >= kLightLayerCount || table.layerBits[layer] < 0)
        return 0;
    return 1u << table.layerBits[layer];
}

uint32_t GetExcludedLayerStencilBits(const LightLayerStencilTable& table, int32_t cullingMask)
{
    uint32_t bits = 0;
    for (int32_t layer = 0; layer < kLightLayerCount; ++layer)
        if ((static_cast<uint32_t>(cullingMask) & (1u << layer)) == 0)
            bits |= GetLayerStencilValue(table, layer);
    return bits;
}

bool HasStaticLightmap(const RenderNode& node)
{
    return node.data.lightmapIndex < kFirstNoLightmapIndex;
}

bool IsProbeLitNode(const RenderNode& node, const LightProbeContext& probes)
{
    return UsesLightProbes(node, (probes.flags & LightProbeContext::kHasTetrahedra) != 0, (probes.flags & LightProbeContext::kHasLightProbes) != 0);
}

uint32_t GetObjectStencilReference(bool staticLightmap, bool probeLit, bool withinShadowDistance, uint32_t layerBit)
{
    // Masking layerBit keeps it out of bits 4 to 7. Unlightmapped, beyond the shadows and with
    // layer bit 0x4, the result is 0x80 + 0x04 + 0x40 + 0x20 = 0xE4.
    uint32_t reference = kDeferredStencilObject | (layerBit & kDeferredStencilLayerBits);
    if (!staticLightmap && !probeLit)
        reference |= kDeferredStencilUnlightmapped;
    if (!withinShadowDistance)
        reference |= kDeferredStencilBeyondShadows;
    return reference;
}

GfxStencilState MakeGBufferStencilState()
{
    // 0xEF leaves out bit 4, so replacing the value can't disturb the volume marking.
    return BothFaces(0xFF, 0xEF, kDeferredCompareAlways, kDeferredStencilOpReplace, kDeferredStencilOpKeep, kDeferredStencilOpKeep);
}

GfxStencilState MakeStencilOffState()
{
    GfxStencilState state = BothFaces(0xFF, 0xFF, kDeferredCompareAlways, kDeferredStencilOpKeep, kDeferredStencilOpKeep, kDeferredStencilOpKeep);
    state.enabled = 0;
    return state;
}

LightStencilTest GetLightStencilTest(uint32_t excludedLayerBits, int32_t bakeMode)
{
    LightStencilTest test = {};
    // The references hold no layer bits, so an equal compare rejects pixels with an excluded
    // layer's bit.
    test.readMask = kDeferredStencilObject | excludedLayerBits | (bakeMode == kDeferredBakeShadowmask ? uint32_t(kDeferredStencilUnlightmapped) : 0u);
    test.passCount = 1;
    if (bakeMode == kDeferredBakeRealtime)
        test.references[0] = 128;
    else if (bakeMode == kDeferredBakeShadowmask)
        test.references[0] = 192;
    else
    {
        test.references[0] = 192;
        test.references[1] = 128;
        test.passCount = 2;
    }
    return test;
}

GfxStencilState MakeLightStencilState(uint32_t readMask, bool volumeMarked)
{
    if (!volumeMarked)
        return BothFaces(static_cast<uint8_t>(readMask), 0xFF, kDeferredCompareEqual, kDeferredStencilOpKeep, kDeferredStencilOpKeep, kDeferredStencilOpKeep);
    // A marked pixel passes only against a reference that also carries bit 4, which 128 and 192
    // don't. The write mask limits the zeroing to that bit, so object and layer bits survive for
    // later lights.
    return BothFaces(static_cast<uint8_t>(readMask | kDeferredStencilVolume), kDeferredStencilVolume, kDeferredCompareEqual, kDeferredStencilOpZero, kDeferredStencilOpZero,
        kDeferredStencilOpZero);
}

GfxStencilState MakeVolumeMarkingStencilState(bool hasExcludedLayers)
{
    // With less-equal depth and both faces of a convex volume drawn, a surface inside fails one
    // face and is inverted once, while a surface in front fails both and ends unchanged.
    return BothFaces(0xFF, kDeferredStencilVolume, hasExcludedLayers ? kDeferredCompareNotEqual : kDeferredCompareAlways, kDeferredStencilOpKeep, kDeferredStencilOpKeep, kDeferredStencilOpInvert);
}
