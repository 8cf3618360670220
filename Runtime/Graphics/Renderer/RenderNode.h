#pragma once
// The records a renderer hands to the render loops: its cached transform
// data, the packed draw data that every node copies byte for byte, and the
// render node itself, one per visible renderer per camera.
#include <cstdint>
#include "Runtime/Core/Geometry/AABB.h"
#include "Runtime/Core/Math/Matrix4x4.h"
#include "Runtime/Core/Math/Vector4.h"
#include "Runtime/Objects/Modules/LightModule.h"

class BaseRenderer;
class RenderNodeQueue;
class ShaderPropertySheet;
class SharedMaterialData;
class SharedMeshData;

// Bits of the 24-bit renderer type and flag word.
enum RendererFlagBits : uint32_t
{
    kRendererTypeMask = 0x3Fu,
    kRendererCastShadowsShift = 6,
    kRendererCastShadowsMask = 3u << 6,
    kRendererReceiveShadowsBit = 1u << 8,
    kRendererMotionVectorsShift = 10,
    kRendererMotionVectorsMask = 3u << 10,
    kRendererVisibleBit = 1u << 12,
    kRendererSingleProbeBit = 1u << 13,
    kRendererReflectionProbeUsageShift = 14,
    kRendererReflectionProbeUsageMask = 3u << 14,
    kRendererLightProbeUsageShift = 16,
    kRendererLightProbeUsageMask = 3u << 16,
    // Cast shadows 1, receive shadows 1, motion vectors 1.
    kRendererBaseDefaultFlags = 0x540u
};

// Renderer types of the component renderers; above 8 renderers that are
// no components.
enum RendererType : uint32_t
{
    kRendererTypeMesh = 1,
    kRendererTypeSkinnedMesh = 2,
    kRendererTypeSprite = 3,
    kRendererTypeParticle = 4,
    kRendererTypeTrail = 5,
    kRendererTypeLine = 6,
    kRendererTypeParticleSystem = 7,
    kRendererTypeLastComponent = 8,
    kRendererTypeCanvasBatch = 9,
    // Entries of the per-type tables of render-node preparation.
    kRendererTypeTableSize = 16
};

// Light-probe usage values of flags bits 16-17.
enum LightProbeUsage : uint32_t
{
    kLightProbeUsageOff = 0,
    kLightProbeUsageBlendProbes = 1,
    kLightProbeUsageProxyVolume = 2
};

struct RendererTransformInfo
{
    Matrix4x4f worldMatrix;
    Matrix4x4f previousWorldMatrix;
    AABB worldBounds;
    AABB localBounds;
    // Bit set of uniform scale, non-uniform scale and odd negative scale.
    int32_t transformType;
};

// The draw data a renderer keeps and each of its nodes copies whole.
struct RendererPackedData
{
    uint16_t staticBatchFirstSubMesh;
    // 0: not statically batched.
    uint16_t staticBatchSubMeshCount;
    // ((sorting layer value + 0x8000) << 16) + (sorting order + 0x8000).
    uint32_t sortingKey;
    // Bits 12-31 the sorting group index (0xFFFFF none).
    uint32_t sortingGroupSlot;
    // Per-renderer property overrides, reference counted; null when none.
    ShaderPropertySheet* customProperties;
    Vector4f lightmapScaleOffset;
    Vector4f dynamicLightmapScaleOffset;
    uint16_t lightmapIndex;
    uint16_t dynamicLightmapIndex;
    // The last light-probe tetrahedron found; the probe index with the
    // single-probe bit.
    int32_t tetrahedronHint;
    // The 24-bit type and flag word: a 16-bit half and a byte.
    uint16_t flagsLow;
    uint8_t flagsHigh;

    uint32_t GetFlags() const { return flagsLow | (static_cast<uint32_t>(flagsHigh) << 16); }
    void SetFlags(uint32_t flags)
    {
        flagsLow = static_cast<uint16_t>(flags);
        flagsHigh = static_cast<uint8_t>(flags >> 16);
    }
    uint32_t GetRendererType() const { return flagsLow & kRendererTypeMask; }
    uint32_t GetFlagField(uint32_t shift, uint32_t mask) const { return (GetFlags() & mask) >> shift; }
    void SetFlagField(uint32_t shift, uint32_t mask, uint32_t value) { SetFlags((GetFlags() & ~mask) | ((value << shift) & mask)); }
};

enum : uint32_t
{
    kSortingGroupNone = 0xFFFFF000u,
    kDefaultSortingKey = 0x80008000u
};

// One entry of a node's material list.
struct RenderNodeMaterial
{
    SharedMaterialData* sharedMaterialData;
    int32_t customRenderQueue;
};

typedef void (*RenderNodeDrawCallback)(const RenderNodeQueue& queue, uint32_t nodeIndex, void* extra);
typedef void (*RenderNodeCleanupCallback)(RenderNodeQueue& queue, uint32_t nodeIndex);

// Node kinds.
enum RenderNodeKind : int32_t
{
    kRenderNodeRenderer = 0,
    kRenderNodeQueueCallback = 1
};

struct RenderNode
{
    RendererTransformInfo transform;
    RendererPackedData data;
    int32_t nodeKind;
    int32_t layer;
    int32_t materialCount;
    int32_t meshBatchValue;
    float lodFade;
    float sortBias;
    uint32_t propertySheetHash;
    uint32_t propertySheetLayoutHash;
    // 0xFFFF none.
    uint16_t proxyVolumeIndex;
    uint16_t canvasBatchIndex;
    uint16_t reflectionProbeIndices[2];
    ReflectionProbeBlendInfo reflectionProbeBlend;
    LightProbePositionRecord probePosition;
    // materialCount entries in the queue's pages; null for none.
    RenderNodeMaterial* materials;
    // Mesh data a renderer draws, one reference held; null when none.
    SharedMeshData* sharedMeshData;
    // Renderer-specific data in the queue's pages.
    void* customData;
    // The three callback pairs: draw, batched draw, clean-up.
    RenderNodeDrawCallback drawCallback;
    void* drawUserData;
    RenderNodeDrawCallback batchedDrawCallback;
    void* batchedDrawUserData;
    RenderNodeCleanupCallback cleanupCallback;
    void* cleanupUserData;
    // The Renderer's instance id for component renderers, else 0.
    int32_t rendererInstanceID;
    BaseRenderer* renderer;
};
