/*
 * Collects node draws that share a pass and issues them together. ApplyPass sets the keywords,
 * binds the pass and records its channels, state and instancing layout; OpenBatch sets the
 * callback for the run that follows. Items wait in a pending list until Flush draws them with
 * whatever pass and batch fields are current, so both must stay unchanged while items wait. The
 * batcher is also a property sheet, whose values can be sent to the device or dropped between
 * draws.
 */
#include "Runtime/Rendering/RenderLoops/RenderNodeBatcher.h"

#include "Runtime/Rendering/RenderLoops/RenderLoopBuiltins.h"
#include "Runtime/Rendering/RenderLoops/ObjectMatrix.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Rendering/Renderers/RenderNodeQueue.h"
#include "Runtime/Shaders/Materials/Material.h"
#include "Runtime/Shaders/Materials/SharedMaterialData.h"
#include "Runtime/Shaders/Passes/Pass.h"
#include "Runtime/Shaders/Passes/RuntimeShader.h"
#include "Runtime/Shaders/Passes/SubProgram.h"
#include "Runtime/Shaders/Passes/ShaderPassContext.h"
#include "Runtime/Shaders/Serialized/Shader.h"

// Returns the vertex channels the draws need; ApplyPass takes -1 to mean that no pass was applied.
int32_t ApplyNodeMaterialPass(ShaderPassContext& context, const SharedMaterialData& material, const Shader* shader, Varnith::Pass& pass,
    Varnith::SubProgram** outSubPrograms)
{
    return Material::SetPassWithSharedData(material, context, shader, pass, outSubPrograms);
}

// Only w is written: -1 for a negative transform, 1 otherwise. The other three components keep
// their values.
void SetWorldTransformSign(GfxDevice& device, bool negative)
{
    Vector4f& params = device.GetBuiltinParamValues().GetWritableVector(GetRenderLoopBuiltins().worldTransformParams);
    params.w = negative ? -1.0f : 1.0f;
}

// Pending values are merged first so that they reach the device too; clearing afterwards keeps
// them out of the next use of the sheet.
void FlushPropertySheet(GfxDevice& device, DynamicPropertySheet& sheet)
{
    sheet.MergePending();
    device.ApplyPropertySheetCopy(sheet);
    sheet.Clear(true);
}

// Instancing needs both the caller's wish and the device's support. Channels start at -1 with no
// state bits, meaning no pass is applied. The instancing buffer stores this object's address, so a
// copied or moved batcher would call back into the old one.
RenderNodeBatcher::RenderNodeBatcher(GfxDevice& device, const RenderNodeQueue& queue, void* callerData, bool dynamicBatching, bool instancing, bool jobified)
    : DynamicPropertySheet(kMemTempJobAlloc)
    , m_Device(device)
    , m_Pending(kMemTempJobAlloc)
    , m_DynamicBatching(dynamicBatching)
    , m_InstancingAllowed(instancing && GetGraphicsCaps().hasInstancing)
    , m_Jobified(jobified)
    , m_CallerData(callerData)
    , m_Nodes(queue.GetNodes())
    , m_Queue(queue)
    , m_Open{ nullptr, nullptr, { 0, 0 }, 0, false }
    , m_Channels(-1)
    , m_StateBits(0)
    , m_FlagBits(0)
    , m_PassFlags(0)
    , m_PassContext(nullptr)
    , m_Material(nullptr)
    , m_Shader(nullptr)
    , m_Pass(nullptr)
    , m_LayoutPrograms{}
    , m_Instancing{ nullptr, 0, &SetUpInstancedPass, this }
{
    m_Pending.reserve(128);
}

// Draws what is still pending, so the device, the queue and the applied pass, material and context
// must outlive the batcher.
RenderNodeBatcher::~RenderNodeBatcher()
{
    Flush();
}

bool RenderNodeBatcher::WouldInstance(const SharedMaterialData& material, const Varnith::Pass& pass) const
{
    return m_InstancingAllowed && material.IsInstancingEnabled() && pass.hasInstancingVariant;
}

int32_t RenderNodeBatcher::SetUpInstancedPass(const InstancingBuffer& buffer, const RenderNode&, uint32_t)
{
    // A run shares its material and pass: every draw sets up the one the
    // batcher applied.
    RenderNodeBatcher& batcher = *static_cast<RenderNodeBatcher*>(buffer.userData);
    // These pointers come from the last ApplyPass, and the variant follows the context's keywords
    // at this moment. A run must therefore be flushed before either changes.
    return ApplyNodeMaterialPass(*batcher.m_PassContext, *batcher.m_Material, batcher.m_Shader, *batcher.m_Pass);
}

// Rebuilds the layout only when a stage's parameters differ by address from those of the last
// build; a stage without a program counts as null.
const InstancingLayout* RenderNodeBatcher::UpdateInstancingLayout(Varnith::SubProgram* const* subPrograms, const SharedMaterialData& material)
{
    const GpuProgramParameters* programs[kShaderStageCount];
    bool changed = false;
    for (int32_t stage = 0; stage < kShaderStageCount; ++stage)
    {
        programs[stage] = subPrograms[stage] != nullptr ? &subPrograms[stage]->GetParameters() : nullptr;
        changed |= programs[stage] != m_LayoutPrograms[stage];
    }
    if (changed)
    {
        m_InstancingLayout.Build(programs);
        for (int32_t stage = 0; stage < kShaderStageCount; ++stage)
            m_LayoutPrograms[stage] = programs[stage];
    }
    // Refreshed even without a rebuild, because two materials can share the same programs but hold
    // different default values.
    m_InstancingLayout.defaultValues = &material.m_Properties;
    return &m_InstancingLayout;
}

// Does not flush, so pending items must be drawn before the call. The keywords are set ahead of
// the pass because they select its variant. Instancing and procedural instancing exclude each
// other: when both are asked for and the material can instance, plain instancing wins.
void RenderNodeBatcher::ApplyPass(ShaderPassContext& context, const SharedMaterialData& material, const Shader* shader, Varnith::Pass& pass, int32_t,
    uint32_t callerFlags)
{
    if ((callerFlags & kBatcherPassInstancing) != 0 && WouldInstance(material, pass))
    {
        context.keywords.Enable(kKeywordInstancingOn);
        context.keywords.Disable(kKeywordProceduralInstancingOn);
    }
    else
    {
        context.keywords.Disable(kKeywordInstancingOn);
        if ((callerFlags & kBatcherPassProceduralInstancing) != 0)
            context.keywords.Enable(kKeywordProceduralInstancingOn);
        else
            context.keywords.Disable(kKeywordProceduralInstancingOn);
    }
    Varnith::SubProgram* subPrograms[kShaderStageCount] = {};
    const int32_t channels = ApplyNodeMaterialPass(context, material, shader, pass, subPrograms);
    const Varnith::RuntimeShader* runtime = shader != nullptr ? shader->GetRuntimeShader() : nullptr;
    const uint32_t mode = runtime != nullptr ? static_cast<uint32_t>(runtime->disableBatching) & 3u : 0u;
    // Kept so that instanced draws can set the pass up again and DrawAlone can restore it with the
    // same flags.
    m_PassFlags = callerFlags;
    m_PassContext = &context;
    m_Material = &material;
    m_Shader = shader;
    m_Pass = &pass;
    const bool instanced = channels != -1 && context.keywords.IsEnabled(kKeywordInstancingOn);
    RecordAppliedPass(channels, callerFlags, mode, instanced ? UpdateInstancingLayout(subPrograms, material) : nullptr);
}

// The state bits are rebuilt from nothing, while in the flag bits only the instancing bit is
// replaced. Instancing stays off when the pass failed (-1), when there is no layout, or when the
// layout has room for 0 instances.
void RenderNodeBatcher::RecordAppliedPass(int32_t channels, uint32_t callerFlags, uint32_t batchingMode, const InstancingLayout* layout)
{
    m_Channels = channels;
    m_StateBits = (channels != -1 ? kStatePassApplied : 0u) | ((callerFlags & kBatcherPassMultiPass) != 0 ? kStateCallerFlag : 0u)
        | ((batchingMode & 3u) << kStateBatchingModeShift);
    const bool instanced = channels != -1 && layout != nullptr && layout->maxInstances > 0;
    m_Instancing.layout = instanced ? layout : nullptr;
    m_Instancing.channels = static_cast<uint32_t>(channels);
    m_FlagBits = (m_FlagBits & ~kFlagInstancing) | (instanced ? kFlagInstancing : 0u);
}

void RenderNodeBatcher::DropSheet()
{
    if (GetPropertyCount() != 0 || DynamicPropertySheet::GetPendingCount() != 0)
    {
        // The qualifier matters: this is the sheet's list of pending values, not the batcher's own
        // list of waiting draws.
        DynamicPropertySheet::m_Pending.clear();
        Clear(true);
    }
}

void RenderNodeBatcher::OpenBatch(const RenderNodeBatchFields& fields)
{
    // The waiting items belong to the old fields and must be drawn before the callback is
    // replaced.
    Flush();
    m_Open = fields;
}

void RenderNodeBatcher::DrawAlone(const RenderNodeBatchItem& item)
{
    Flush();
    if (!IsInstancing() || m_Pass == nullptr)
    {
        DrawOne(item);
        return;
    }
    // Saved first, because DrawNodeAlone applies the pass with flags 0 and overwrites the member.
    // The last call then brings the instanced pass back for the items that follow.
    const uint32_t flags = m_PassFlags;
    DrawNodeAlone(*m_PassContext, *m_Material, m_Shader, *m_Pass, 0, item);
    ApplyPass(*m_PassContext, *m_Material, m_Shader, *m_Pass, 0, flags);
}

void RenderNodeBatcher::ApplyUnfitSheet(const RenderNodeBatchItem& item)
{
    const ShaderPropertySheet* sheet = m_Nodes[item.nodeIndex].data.customProperties;
    // Call this only while instancing: the layout is null otherwise. A sheet the layout can't take
    // per instance is put on the device instead.
    if (sheet != nullptr && !m_Instancing.layout->IsSheetCompatible(*sheet))
        m_Device.ApplyPropertySheetShared(*sheet);
}

void RenderNodeBatcher::DrawOne(const RenderNodeBatchItem& item, RenderNodeDrawKind kind)
{
    const RenderNode& node = m_Nodes[item.nodeIndex];
    // Motion vector draws prefer their own callback and fall back to the normal one; a node with
    // neither is skipped.
    const RenderNodeDrawCallback draw =
        kind == kRenderNodeDrawMotionVectors && node.motionVectorDrawCallback != nullptr ? node.motionVectorDrawCallback : node.drawCallback;
    if (draw == nullptr)
        return;
    SetupObjectMatrix(m_Device, node.transform.worldMatrix, node.transform.transformType);
    draw(m_Queue, item.nodeIndex, static_cast<uint32_t>(m_Channels), static_cast<int32_t>(item.subMeshIndex));
}

void RenderNodeBatcher::Flush()
{
    const uint32_t count = GetPendingCount();
    if (count == 0)
        return;
    // A single item needs no batched callback, unless instancing is on: the instanced pass is
    // drawn through the callback even for one item.
    if (count == 1 && !IsInstancing())
        DrawOne(m_Pending[0]);
    else if (m_Open.batchedDrawCallback != nullptr)
    {
        const bool callerFlag = (m_StateBits & kStateCallerFlag) != 0;
        RenderNodeBatch batch;
        batch.items = m_Pending.data();
        batch.count = count;
        // A multi-pass caller turns off both dynamic batching and direct drawing; a jobified
        // batcher loses only direct drawing.
        batch.dynamicBatching = m_DynamicBatching && !callerFlag;
        batch.directDraw = !m_Jobified && !callerFlag;
        batch.batcherFlag = (m_FlagBits & kFlagBatcher) != 0;
        batch.instancing = IsInstancing() ? &m_Instancing : nullptr;
        m_Open.batchedDrawCallback(m_Queue, batch, static_cast<uint32_t>(m_Channels));
    }
    // The batch points into this list, so it is emptied only after the callback returns, and the
    // callback must not keep the pointer.
    m_Pending.clear();
}

void RenderNodeBatcher::DrawNodeAlone(ShaderPassContext& context, const SharedMaterialData& material, const Shader* shader, Varnith::Pass& pass,
    int32_t passIndex, const RenderNodeBatchItem& item, RenderNodeDrawKind kind)
{
    // Must come before the keyword changes, as a waiting instanced run sets up its pass again
    // while it is drawn. On return the pass without instancing stays applied, and restoring it is
    // up to the caller.
    Flush();
    context.keywords.Disable(kKeywordInstancingOn);
    ApplyPass(context, material, shader, pass, passIndex, 0);
    ApplyAndClearSheet();
    if (IsPassApplied())
        DrawOne(item, kind);
}

// The sign picks the keyword: -0.5 enables percentage, 0.5 enables crossfade, and 0 enables
// neither. Both are written on each call, so nothing lingers from the node before.
void SetLODFadeKeywords(ShaderPassContext& context, float lodFade)
{
    if (lodFade < 0.0f)
        context.keywords.Enable(kKeywordLODFadePercentage);
    else
        context.keywords.Disable(kKeywordLODFadePercentage);
    if (lodFade > 0.0f)
        context.keywords.Enable(kKeywordLODFadeCrossfade);
    else
        context.keywords.Disable(kKeywordLODFadeCrossfade);
}
