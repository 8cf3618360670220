#pragma once
// BaseRenderer: the render-side base of everything a camera can draw, the
// Renderer components and the renderers that live one frame. It holds what
// the render loops need without touching a component: the cached transform
// data, the packed draw data and the type and flag word; and it packs them
// into render nodes.
#include <cstdint>
#include "Runtime/Graphics/RenderNode.h"
#include "Runtime/Objects/BaseClasses/PPtr.h"

class GameObject;
class PageAllocationCursor;
class Transform;
struct LightProbeContext;

// What a preparation hands to BaseRenderer::AppendRenderNode.
struct RenderNodePrepareRecord
{
    BaseRenderer* renderer;
    float lodFade;
    uint32_t nodeIndex;
    PageAllocationCursor* cursor;
};

class BaseRenderer
{
public:
    // type: the 6-bit renderer type. The word becomes type | 0x540.
    explicit BaseRenderer(uint32_t type);
    virtual ~BaseRenderer() = default;
    BaseRenderer(const BaseRenderer&) = delete;
    BaseRenderer& operator=(const BaseRenderer&) = delete;

    // Fills nodes[record.nodeIndex] with the three packing steps; the index,
    // or -1 when no node was written.
    virtual int32_t AppendRenderNode(RenderNode* nodes, const RenderNodePrepareRecord& record);
    // Runs the visible-renderer callbacks of this renderer's type for this
    // renderer alone, as if culling had found it: the render manager's
    // current camera (or none) with its world-to-camera matrix (identity
    // without a camera), and no culling parameters.
    virtual void InvokeVisibleCallbacks();
    virtual void RendererBecameVisible() { SetFlagBits(kRendererVisibleBit, true); }
    virtual void RendererBecameInvisible() { SetFlagBits(kRendererVisibleBit, false); }
    virtual int32_t GetLayer() const = 0;
    virtual int32_t GetMaterialCount() const = 0;
    // The material's instance id at index.
    virtual int32_t GetMaterial(int32_t index) const = 0;
    virtual int32_t GetSubsetIndex(int32_t materialIndex) const { return materialIndex; }
    // A query every renderer of this engine answers 0.
    virtual int32_t GetReservedQueryValue() const { return 0; }
    // Copies the world matrix into the previous world matrix.
    virtual void StorePreviousFrameData() { m_TransformInfo.previousWorldMatrix = m_TransformInfo.worldMatrix; }
    // The component's instance id for types up to 8, else 0.
    virtual int32_t GetRendererInstanceID() const { return 0; }

    uint32_t GetRendererType() const { return m_Data.GetRendererType(); }
    uint32_t GetFlags() const { return m_Data.GetFlags(); }
    void SetFlagBits(uint32_t bits, bool set) { m_Data.SetFlags(set ? (m_Data.GetFlags() | bits) : (m_Data.GetFlags() & ~bits)); }
    bool IsVisibleFlagSet() const { return (GetFlags() & kRendererVisibleBit) != 0; }
    uint32_t GetShadowCastingMode() const { return m_Data.GetFlagField(kRendererCastShadowsShift, kRendererCastShadowsMask); }
    uint32_t GetLightProbeUsage() const { return m_Data.GetFlagField(kRendererLightProbeUsageShift, kRendererLightProbeUsageMask); }
    uint32_t GetReflectionProbeUsage() const { return m_Data.GetFlagField(kRendererReflectionProbeUsageShift, kRendererReflectionProbeUsageMask); }

    const RendererTransformInfo& GetTransformInfoRaw() const { return m_TransformInfo; }
    RendererTransformInfo& GetWritableTransformInfo() { return m_TransformInfo; }
    const RendererPackedData& GetPackedData() const { return m_Data; }
    RendererPackedData& GetWritablePackedData() { return m_Data; }
    PPtr<Transform> GetProbeAnchor() const { return m_ProbeAnchor; }
    void SetProbeAnchor(PPtr<Transform> anchor) { m_ProbeAnchor = anchor; }
    PPtr<GameObject> GetLightProbeVolumeOverride() const { return m_LightProbeVolumeOverride; }
    // The motion-vector frame in which the transform data was last
    // recomputed; -1 when joining the scene.
    int32_t GetLastMovedFrame() const { return m_LastMovedFrame; }
    void SetLastMovedFrame(int32_t frame) { m_LastMovedFrame = frame; }

    // The packing steps of a node.
    static void PackBasicData(const BaseRenderer& renderer, const RenderNodePrepareRecord& record, RenderNode& node, float lodFade);
    static void PackProbeData(BaseRenderer& renderer, const RendererTransformInfo& transform, const LightProbeContext& context, RenderNode& node);
    // False when the page allocator refused the material list.
    static bool PackSharedMaterialData(const BaseRenderer& renderer, PageAllocationCursor& cursor, RenderNode& node);
    // Job form: only loaded materials with current shared data; false (all
    // references taken for the node released) when one is not ready or the
    // page allocator refused the list.
    static bool PackSharedMaterialDataNoLoad(const BaseRenderer& renderer, PageAllocationCursor& cursor, RenderNode& node);
    // Sprite nodes: no probe usage, no probe indices.
    static void ClearProbeUsage(RenderNode& node);

protected:
    RendererTransformInfo m_TransformInfo;
    RendererPackedData m_Data;
    PPtr<Transform> m_ProbeAnchor;
    PPtr<GameObject> m_LightProbeVolumeOverride;
    int32_t m_LastMovedFrame;
};
