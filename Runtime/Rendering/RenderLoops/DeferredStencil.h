#pragma once
// The stencil bits the deferred loops write into the G-buffer pass and the
// light passes test: bit 7 marks pixels of deferred objects, bit 6 objects
// lit without a static lightmap or probes, bit 5 objects beyond the shadow
// distance, bit 4 the light-volume marking, bits 0-3 up to four layers that
// some light leaves out (the light-layer table).
#include <cstdint>
#include "Runtime/GfxDevice/GfxRenderStates.h"

struct LightProbeContext;
struct RenderNode;

enum DeferredStencilBits : uint32_t
{
    kDeferredStencilObject = 0x80,
    kDeferredStencilUnlightmapped = 0x40,
    kDeferredStencilBeyondShadows = 0x20,
    kDeferredStencilVolume = 0x10,
    kDeferredStencilLayerBits = 0x0F
};

enum { kLightLayerCount = 32, kLightLayerStencilBits = 4 };

// Device state codes of the deferred passes.
enum DeferredStateCode : uint8_t
{
    kDeferredCompareEqual = 3,
    kDeferredCompareLessEqual = 4,
    kDeferredCompareGreater = 5,
    kDeferredCompareNotEqual = 6,
    kDeferredCompareAlways = 8,
    kDeferredStencilOpKeep = 0,
    kDeferredStencilOpZero = 1,
    kDeferredStencilOpReplace = 2,
    kDeferredStencilOpInvert = 5,
    kDeferredCullFront = 1,
    kDeferredCullBack = 2
};
enum DeferredBlendCode : int32_t
{
    kDeferredBlendZero = 0,
    kDeferredBlendOne = 1,
    kDeferredBlendDestinationColor = 2,
    kDeferredBlendSourceAlpha = 5,
    kDeferredBlendOneMinusSourceAlpha = 10
};
// Lightmap bake modes of lights.
enum DeferredLightBakeMode : int32_t
{
    kDeferredBakeRealtime = 0,
    kDeferredBakeShadowmask = 1
};

// The layer mask (layers some light excludes), each layer's stencil bit (-1
// none) and how many layers are masked.
struct LightLayerStencilTable
{
    uint32_t layerMask;
    int32_t layerBits[kLightLayerCount];
    int32_t maskedLayerCount;
};

// From the culling masks of the visible lights: the mask is the complement
// of the AND of every non-zero mask (0 without lights); the first four
// masked layers from layer 0 get bits 3, 2, 1 and 0.
void BuildLightLayerStencilTable(const int32_t* cullingMasks, int32_t lightCount, LightLayerStencilTable& table);
// The layer's stencil bit as a value (0 for none or a layer outside 0..31).
uint32_t GetLayerStencilValue(const LightLayerStencilTable& table, int32_t layer);
// The stencil bits of the layers a light with this culling mask leaves out.
uint32_t GetExcludedLayerStencilBits(const LightLayerStencilTable& table, int32_t cullingMask);

// A node without static or dynamic lightmap whose light-probe usage (or
// single probe) the context's probes serve.
bool IsProbeLitNode(const RenderNode& node, const LightProbeContext& probes);
// The node draws with a static lightmap.
bool HasStaticLightmap(const RenderNode& node);
// The reference a deferred object writes in the G-buffer (and legacy
// normals) pass: bit 7, bit 6 when neither lightmapped nor probe-lit, bit 5
// beyond the shadow distance, its layer bit.
uint32_t GetObjectStencilReference(bool staticLightmap, bool probeLit, bool withinShadowDistance, uint32_t layerBit);

// The G-buffer pass's state: replace on pass, write mask 0xEF.
GfxStencilState MakeGBufferStencilState();
// Disabled, masks 0xFF, always, keep.
GfxStencilState MakeStencilOffState();

// A light's stencil test: read mask and references of its passes (one, or
// two for bake modes other than 0 and 1).
struct LightStencilTest
{
    uint32_t readMask;
    uint32_t references[2];
    int32_t passCount;
};
LightStencilTest GetLightStencilTest(uint32_t excludedLayerBits, int32_t bakeMode);
// Compare equal on both faces; with volume marking it also tests bit 4 and
// zeroes what it passes, so one pixel is lit once.
GfxStencilState MakeLightStencilState(uint32_t readMask, bool volumeMarked);
// The marking pass: inverts bit 4 where the volume's faces fail depth.
GfxStencilState MakeVolumeMarkingStencilState(bool hasExcludedLayers);
