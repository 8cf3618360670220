#pragma once
// RenderNodeBatcher: how every render loop draws nodes pass by pass. It
// applies a material pass with the instancing keywords, collects
// consecutive nodes that share callbacks and batch key and hands them to
// their batched draw, or draws a node alone through its own callback; a
// node without a batched draw is always drawn alone, under an instanced
// pass with the pass applied without instancing. Its
// property sheet collects the values loops set between draws; they reach
// the device before the next node.
#include <cstdint>
#include "Runtime/Core/Containers/DynamicArray.h"
#include "Runtime/GfxDevice/InstancingLayout.h"
#include "Runtime/Graphics/Mesh/Batching/InstancedDraws.h"
#include "Runtime/Graphics/RenderNode.h"
#include "Runtime/Shaders/PropertySheets/DynamicPropertySheet.h"

class GfxDevice;
class Shader;
class SharedMaterialData;
struct ShaderPassContext;
namespace Varnith { class Pass; class SubProgram; }

// Builtin keyword indices the loops switch.
enum RenderLoopKeyword : int32_t
{
    kKeywordLODFadePercentage = 23,
    kKeywordLODFadeCrossfade = 24,
    kKeywordInstancingOn = 25,
    kKeywordProceduralInstancingOn = 26
};

// Bits of the per-node word of a draw state.
enum BatchDrawFlags : uint32_t
{
    kDrawFlagsSubShaderMask = 0x7FFFu,
    kDrawFlagsMirrored = 1u << 15,
    kDrawFlagsLODFade = 1u << 16,
    kDrawFlagsLODFadeNegative = 1u << 17,
    kDrawFlagsShadowReceiver = 1u << 18
};

// Why one draw's state differs from the previous one.
enum BatchBreakReason : int32_t
{
    kBatchBreakNone = 0,
    kBatchBreakDrawFlags = 1,
    kBatchBreakMaterial = 3,
    kBatchBreakPass = 4,
    kBatchBreakMirror = 5,
    kBatchBreakShadowReceiver = 6,
    kBatchBreakLightBlock = 7,
    kBatchBreakStencilBit5 = 8,
    kBatchBreakStencilLowBits = 9,
    kBatchBreakNoBatchOpen = 13,
    kBatchBreakIncompatible = 14,
    kBatchBreakLightmap = 15
};

// The state of one draw, compared between consecutive draws.
struct BatchDrawState
{
    const SharedMaterialData* material = nullptr;
    const Shader* shader = nullptr;
    const Varnith::Pass* pass = nullptr;
    uint32_t drawFlags = 0;
    uint32_t lightmapWord = 0;
    uint32_t stencilRef = 0;
};
// The first reason that applies, kBatchBreakNone for equal states. Inline,
// with CanJoinBatch below: the loops ask both for every draw.
inline int32_t CompareBatchDrawState(const BatchDrawState& a, const BatchDrawState& b);

// Caller flags of ApplyPass.
enum BatcherPassFlags : uint32_t
{
    // The pass is one of several of its object: not merged dynamically.
    kBatcherPassMultiPass = 1u << 0,
    kBatcherPassInstancing = 1u << 1,
    kBatcherPassProceduralInstancing = 1u << 2
};

// Which of a node's draw callbacks a lone draw goes through.
enum RenderNodeDrawKind : uint32_t
{
    kRenderNodeDrawNormal = 0,
    // The node's motion-vector draw when it has one, else its normal draw.
    kRenderNodeDrawMotionVectors = 1
};

// Shader batching modes.
enum ShaderBatchingMode : uint32_t
{
    kShaderBatchingOn = 0,
    kShaderBatchingNever = 1,
    kShaderBatchingNotLODFaded = 2
};

// What the batcher reads of a node it adds: its callbacks and batch key,
// which a pending list shares, its property sheet hash (compared with the
// list's first node's) and whether its LOD fade is not zero. A loop that
// keeps these in its own copy of the node passes them to JoinBatch and
// CanJoinBatch: its sorted entries reach the nodes themselves out of order,
// a likely cache miss each.
struct RenderNodeBatchFields
{
    RenderNodeDrawCallback drawCallback;
    RenderNodeBatchedDrawCallback batchedDrawCallback;
    uint32_t batchKey[2];
    uint32_t propertySheetHash;
    bool lodFaded;
};
inline RenderNodeBatchFields BatchFieldsOf(const RenderNode& node)
{
    return RenderNodeBatchFields{ node.drawCallback, node.batchedDrawCallback, { node.batchKey[0], node.batchKey[1] }, node.propertySheetHash,
        node.lodFade != 0.0f };
}

// The LOD fade keywords of a fade value (percentage below 0, cross-fade
// above).
void SetLODFadeKeywords(ShaderPassContext& context, float lodFade);

// A material pass for a node: applies it with the material's values,
// the pass context's keywords; the channels the pass reads, -1 on failure.
// The chosen variants go to outSubPrograms when given.
int32_t ApplyNodeMaterialPass(ShaderPassContext& context, const SharedMaterialData& material, const Shader* shader, Varnith::Pass& pass,
    Varnith::SubProgram** outSubPrograms = nullptr);

// tarvo_WorldTransformParams.w: -1 for mirrored objects, else 1.
void SetWorldTransformSign(GfxDevice& device, bool negative);
// Hands the sheet's values to the device and empties it.
void FlushPropertySheet(GfxDevice& device, DynamicPropertySheet& sheet);

class RenderNodeBatcher : public DynamicPropertySheet
{
public:
    RenderNodeBatcher(GfxDevice& device, const RenderNodeQueue& queue, void* callerData, bool dynamicBatching, bool instancing, bool jobified);
    // Draws what is pending.
    ~RenderNodeBatcher();

    // Sets the instancing keywords of the context for the pass, applies it
    // and records its channels (-1 when it failed) and batching mode; the
    // pass index is the caller's record, the pass itself is what is applied.
    void ApplyPass(ShaderPassContext& context, const SharedMaterialData& material, const Shader* shader, Varnith::Pass& pass, int32_t passIndex,
        uint32_t callerFlags);
    // What applying a pass leaves: its channels (-1 failed), the caller's
    // flags, the shader's batching mode and, when it draws instanced, its
    // per-instance layout (null otherwise; a layout of no instances per
    // batch does not draw instanced).
    void RecordAppliedPass(int32_t channels, uint32_t callerFlags, uint32_t batchingMode, const InstancingLayout* layout);
    // Adds the draw to the pending list, or draws the node at once when it
    // may not be batched.
    void AddNode(const RenderNodeBatchItem& item) { JoinBatch(item, BatchFieldsOf(m_Nodes[item.nodeIndex])); }
    // AddNode with the node's batch fields as the caller copied them; true
    // when the draw went into the pending list. Inline, its rare turns out
    // of line: the loops add every draw.
    [[gnu::always_inline]] inline bool JoinBatch(const RenderNodeBatchItem& item, const RenderNodeBatchFields& fields);
    // Room for count pending draws, for a caller that knows how long its
    // batches can grow.
    void ReservePending(uint32_t count) { m_Pending.reserve(count); }
    // Draws the pending list and empties it.
    void Flush();
    // Applies the pass without instancing and draws the one node through
    // the callback of the kind given.
    void DrawNodeAlone(ShaderPassContext& context, const SharedMaterialData& material, const Shader* shader, Varnith::Pass& pass, int32_t passIndex,
        const RenderNodeBatchItem& item, RenderNodeDrawKind kind = kRenderNodeDrawNormal);
    // kBatchBreakNone when the node would join the pending list with the
    // batching flags given, else the reason it would not.
    int32_t CanAddNode(const RenderNode& node, uint32_t batchingFlags) const { return CanJoinBatch(BatchFieldsOf(node), batchingFlags); }
    // CanAddNode with the node's batch fields as the caller copied them.
    inline int32_t CanJoinBatch(const RenderNodeBatchFields& fields, uint32_t batchingFlags) const;

    int32_t GetChannels() const { return m_Channels; }
    bool IsPassApplied() const { return (m_StateBits & kStatePassApplied) != 0; }
    bool IsInstancing() const { return (m_FlagBits & kFlagInstancing) != 0; }
    // Whether applying the material's pass would draw instanced.
    bool WouldInstance(const SharedMaterialData& material, const Varnith::Pass& pass) const;
    uint32_t GetPendingCount() const { return static_cast<uint32_t>(m_Pending.size()); }
    GfxDevice& GetDevice() const { return m_Device; }
    void* GetCallerData() const { return m_CallerData; }

private:
    enum : uint32_t
    {
        kStatePassApplied = 1u << 0,
        kStateCallerFlag = 1u << 1,
        kStateBatchingModeShift = 2,
        kStateBatchingModeMask = 3u << 2,
        kFlagInstancing = 1u << 0,
        kFlagBatcher = 1u << 1
    };

    // Inline: AddNode runs it for every draw, and the sheet is mostly empty.
    void ApplyAndClearSheet()
    {
        // The sheet's own pending values, not the pending nodes of the batch.
        if (GetPropertyCount() == 0 && DynamicPropertySheet::GetPendingCount() == 0)
            return;
        FlushPropertySheet(m_Device, *this);
    }
    // The instancing buffer's pass setup: the applied pass again.
    static int32_t SetUpInstancedPass(const InstancingBuffer& buffer, const RenderNode& node, uint32_t subMesh);
    // The layout of the variants just applied, rebuilt when they changed;
    // null when they draw nothing instanced.
    const InstancingLayout* UpdateInstancingLayout(Varnith::SubProgram* const* subPrograms, const SharedMaterialData& material);
    void DrawOne(const RenderNodeBatchItem& item, RenderNodeDrawKind kind = kRenderNodeDrawNormal);
    // JoinBatch's turns: a failed pass drops the sheet's values; other
    // callbacks or key draw what is pending and open a list of their own;
    // a node that may not be batched (JoinsBatch false) is drawn at once; an
    // instanced list's first node sends a sheet the per-instance data
    // cannot hold.
    void DropSheet();
    void OpenBatch(const RenderNodeBatchFields& fields);
    bool JoinsBatch(const RenderNodeBatchFields& fields) const
    {
        const uint32_t mode = GetBatchingMode();
        const bool batchable = (fields.batchKey[0] & kBatchKeyBatchable) != 0 && mode != kShaderBatchingNever && fields.batchedDrawCallback != nullptr;
        return IsPassApplied() && batchable && !(mode == kShaderBatchingNotLODFaded && fields.lodFaded);
    }
    // Flushes, then draws the node through its own callback; under an
    // instanced pass (whose variants read per-instance data only a batched
    // draw provides) with the pass applied without instancing, and the
    // instanced pass applied again for the nodes after it.
    void DrawAlone(const RenderNodeBatchItem& item);
    void ApplyUnfitSheet(const RenderNodeBatchItem& item);
    uint32_t GetBatchingMode() const { return (m_StateBits & kStateBatchingModeMask) >> kStateBatchingModeShift; }

    GfxDevice& m_Device;
    dynamic_array<RenderNodeBatchItem> m_Pending;
    bool m_DynamicBatching;
    bool m_InstancingAllowed;
    bool m_Jobified;
    void* m_CallerData;
    const RenderNode* m_Nodes;
    const RenderNodeQueue& m_Queue;
    // The pending list's callbacks and key, and its first node's sheet hash.
    RenderNodeBatchFields m_Open;
    int32_t m_Channels;
    uint32_t m_StateBits;
    uint32_t m_FlagBits;
    // The pass applied last and its caller flags, for the instanced draws'
    // pass setup and a lone draw under an instanced pass.
    uint32_t m_PassFlags;
    ShaderPassContext* m_PassContext;
    const SharedMaterialData* m_Material;
    const Shader* m_Shader;
    Varnith::Pass* m_Pass;
    // The per-instance layout of the applied variants and the buffer the
    // batched draws of an instanced pass get.
    const GpuProgramParameters* m_LayoutPrograms[kShaderStageCount];
    InstancingLayout m_InstancingLayout;
    InstancingBuffer m_Instancing;
};

inline int32_t CompareBatchDrawState(const BatchDrawState& a, const BatchDrawState& b)
{
    if (a.material != b.material)
        return kBatchBreakMaterial;
    if (a.pass != b.pass || a.shader != b.shader)
        return kBatchBreakPass;
    if (a.drawFlags != b.drawFlags)
    {
        const uint32_t differ = a.drawFlags ^ b.drawFlags;
        if ((differ & kDrawFlagsMirrored) != 0)
            return kBatchBreakMirror;
        if ((differ & kDrawFlagsShadowReceiver) != 0)
            return kBatchBreakShadowReceiver;
        return kBatchBreakDrawFlags;
    }
    if (a.lightmapWord != b.lightmapWord)
        return kBatchBreakLightmap;
    const uint32_t stencil = a.stencilRef ^ b.stencilRef;
    if (stencil == 0)
        return kBatchBreakNone;
    if ((stencil & (1u << 5)) != 0)
        return kBatchBreakStencilBit5;
    if ((stencil & 0xFu) != 0)
        return kBatchBreakStencilLowBits;
    return kBatchBreakDrawFlags;
}

inline bool RenderNodeBatcher::JoinBatch(const RenderNodeBatchItem& item, const RenderNodeBatchFields& fields)
{
    if (m_Channels == -1)
    {
        DropSheet();
        return false;
    }
    ApplyAndClearSheet();
    if (fields.drawCallback != m_Open.drawCallback || fields.batchedDrawCallback != m_Open.batchedDrawCallback || fields.batchKey[0] != m_Open.batchKey[0]
        || fields.batchKey[1] != m_Open.batchKey[1])
        OpenBatch(fields);
    if (!IsInstancing() || fields.batchedDrawCallback == nullptr)
    {
        if (!JoinsBatch(fields))
        {
            DrawAlone(item);
            return false;
        }
    }
    else if (m_Pending.empty())
        ApplyUnfitSheet(item);
    if (m_Pending.empty())
        m_Open.propertySheetHash = fields.propertySheetHash;
    m_Pending.push_back(item);
    return true;
}

inline int32_t RenderNodeBatcher::CanJoinBatch(const RenderNodeBatchFields& fields, uint32_t batchingFlags) const
{
    if (m_Pending.empty())
        return kBatchBreakNoBatchOpen;
    // A caller that cleared the dynamic-batching bit compares without it.
    const uint32_t compared = (batchingFlags & kBatchKeyDynamicBatchable) != 0 ? ~0u : ~uint32_t(kBatchKeyDynamicBatchable);
    if ((batchingFlags & kBatchKeyBatchable) == 0 || fields.drawCallback != m_Open.drawCallback || fields.batchedDrawCallback != m_Open.batchedDrawCallback
        || (batchingFlags & compared) != (m_Open.batchKey[0] & compared) || fields.batchKey[1] != m_Open.batchKey[1])
        return kBatchBreakIncompatible;
    if (m_Open.propertySheetHash != fields.propertySheetHash)
        return IsInstancing() ? kBatchBreakDrawFlags : kBatchBreakIncompatible;
    return kBatchBreakNone;
}
