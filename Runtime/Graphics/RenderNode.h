#pragma once
// The records a renderer hands to the render loops: its cached transform
// data, the packed draw data that every node copies byte for byte, and the
// render node itself, one per visible renderer per camera.
#include <cstddef>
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
    // The renderer keeps last-position data of its own (deformed meshes).
    kRendererHasLastPositionBit = 1u << 9,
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

struct InstancingBuffer;
struct ShaderPassContext;

// One draw of a batch: the node and the sub-mesh to draw of it.
struct RenderNodeBatchItem
{
    uint32_t nodeIndex;
    uint32_t subMeshIndex;
};

// What a node's batched draw gets: consecutive nodes with equal callbacks
// and batch key, whether they may be merged into dynamic batches, whether
// the batch is drawn outside render jobs, and the instancing buffer when
// the pass draws instanced (null otherwise).
struct RenderNodeBatch
{
    const RenderNodeBatchItem* items;
    uint32_t count;
    bool dynamicBatching;
    bool directDraw;
    bool batcherFlag;
    InstancingBuffer* instancing;
};

// A node's own draw with the channels the applied pass reads and the
// sub-mesh to draw (renderers with one mesh part ignore it); the device's
// world matrix is already the node's.
typedef void (*RenderNodeDrawCallback)(const RenderNodeQueue& queue, uint32_t nodeIndex, uint32_t channels, int32_t subMesh);
typedef void (*RenderNodeBatchedDrawCallback)(const RenderNodeQueue& queue, const RenderNodeBatch& batch, uint32_t channels);
typedef void (*RenderNodeCleanupCallback)(RenderNodeQueue& queue, uint32_t nodeIndex);
// What a render-queue callback node (kind 1) runs when the forward loop
// reaches its queue.
typedef void (*RenderQueueNodeCallback)(const RenderNodeQueue& queue, uint32_t nodeIndex, ShaderPassContext& context);

// Bits of the first word of a node's batch key.
enum RenderNodeBatchKeyBits : uint32_t
{
    // The node may be drawn together with neighbours of the same key.
    kBatchKeyBatchable = 1u << 0,
    // The node may be merged into dynamic batches (cleared by loops that
    // draw lightmapped or probe-lit objects).
    kBatchKeyDynamicBatchable = 1u << 1
};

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
    // The Renderer's instance id for component renderers, else 0.
    int32_t rendererInstanceID;
    uint32_t propertySheetLayoutHash;
    // 0xFFFF none.
    uint16_t proxyVolumeIndex;
    uint16_t canvasBatchIndex;
    // Low 16 bits the data index of a probe used explicitly (0xFFFF none),
    // high 16 bits its importance.
    int32_t explicitProbe;
    // Where the node samples reflection probes.
    AABB probeSamplingBounds;
    LightProbePositionRecord probePosition;
    // Nodes of an instanced run share an instance-data range only when
    // their keys (and custom sheets) are equal: a renderer whose nodes take
    // per-instance values from elsewhere than the fields here tells them
    // apart by it; 0 otherwise.
    uint64_t instanceDataKey;
    // materialCount entries in the queue's pages; null for none.
    RenderNodeMaterial* materials;
    // Mesh data a renderer draws, one reference held; null when none.
    SharedMeshData* sharedMeshData;
    // Renderer-specific data in the queue's pages.
    void* customData;
    // The three callback pairs: draw, batched draw, clean-up.
    void* drawUserData;
    // What the batcher compares for every node it adds, kept together at a
    // 16-byte offset so that they mostly share one cache line: the draw and
    // batched-draw callbacks, the batch key and the property sheet hash.
    RenderNodeDrawCallback drawCallback;
    RenderNodeBatchedDrawCallback batchedDrawCallback;
    // Consecutive nodes with equal callbacks and key may be drawn by one
    // batched draw (word 0: RenderNodeBatchKeyBits, word 1: the renderer's
    // own batch kind).
    uint32_t batchKey[2];
    uint32_t propertySheetHash;
    void* batchedDrawUserData;
    RenderNodeCleanupCallback cleanupCallback;
    void* cleanupUserData;
    // The draw of the motion-vector pass, for nodes whose vertices move
    // apart from their matrix (skinned meshes); null draws with drawCallback.
    RenderNodeDrawCallback motionVectorDrawCallback;
    // Kind 1 nodes: the function to run; their queue is the layer field.
    RenderQueueNodeCallback queueCallback;
    BaseRenderer* renderer;
};
static_assert(offsetof(RenderNode, drawCallback) % 16 == 0 && offsetof(RenderNode, propertySheetHash) - offsetof(RenderNode, drawCallback) < 32,
    "the batcher's fields of a node stay together");
