/*
 * Draws the shadow-caster passes of opaque material slots to produce depth. Both entry points
 * create a DepthPass, let a slot visitor fill its items through AddDepthPassItem, and hand it to
 * the shared job runner, which sorts the items and runs DepthPassJob over ranges of them. All
 * items must be added before that hand-over, and the pass must not be used after it.
 */
#include "Runtime/Rendering/RenderLoops/DepthPass.h"

#include <algorithm>
#include "Runtime/Rendering/Culling/SharedRendererScene.h"
#include "Runtime/Rendering/Settings/QualitySettings.h"
#include "Runtime/Objects/Modules/LightModule.h"
#include "Runtime/Shaders/Materials/SharedMaterialData.h"
#include "Runtime/Shaders/Serialized/Shader.h"

DepthPass::DepthPass(SharedRendererScene& renderScene, uint32_t flags)
    : DepthOrReplacementPassBase(renderScene, (flags & kDepthPassNoDynamicBatching) != 0)
    , items(kMemTempJobAlloc)
    , shadowProjection(0)
    , instancing(true)
{
    // The projection is read once here, so the jobs use the stored value. Without settings or a
    // current level it stays 0.
    const QualitySettings* quality = GetQualitySettingsPtr();
    const QualitySetting* level = quality != nullptr ? quality->GetCurrent() : nullptr;
    shadowProjection = level != nullptr ? level->shadowProjection : 0;
}

DepthPass* DepthPass::Create(SharedRendererScene& scene, uint32_t flags)
{
    void* memory = MallocWithLabel(sizeof(DepthPass), 16, kMemTempJobAlloc);
    // Constructed in place in labelled memory, so a plain delete would not match the allocation.
    return memory != nullptr ? new (memory) DepthPass(scene, flags) : nullptr;
}

bool DepthPassItemLess(const DepthPassItem& a, const DepthPassItem& b)
{
    // Items equal in both key and slot may end up in either order, since std::sort isn't stable.
    if (a.key != b.key)
        return a.key < b.key;
    return a.materialIndex < b.materialIndex;
}

namespace
{
// The item of one material slot, unless it is transparent, no subshader
// matches or the subshader casts no shadows.
struct DepthPassBuild
{
    // This struct lives on the caller's stack and is needed only while the slots are being
    // visited.
    DepthPass* pass;
    const ReplacementShaderRecord* replacement;
};

void AddDepthPassItem(void* userData, const RenderNode& node, uint32_t nodeIndex, int32_t slot, float distance)
{
    DepthPass& pass = *static_cast<DepthPassBuild*>(userData)->pass;
    const ReplacementShaderRecord& replacement = *static_cast<DepthPassBuild*>(userData)->replacement;
    // Both visitors pass only slots below materialCount, so there is no range check here.
    const RenderNodeMaterial& entry = node.materials[slot];
    const SharedMaterialData* material = entry.sharedMaterialData;
    if (material == nullptr || material->m_Shader == nullptr)
        return;
    // The slot's own queue, if set, wins over the shader's. Queue 2500 is still drawn, 2501 is
    // not.
    if (GetSlotRenderQueue(material->m_Shader, entry.customRenderQueue) > static_cast<int32_t>(kLastOpaqueRenderQueue))
        return;
    const int32_t subShader = FindPassReplacementSubShader(replacement, *material);
    if (subShader < 0)
        return;
    // The subshader index belongs to the shader it was searched in, so this choice must follow the
    // same rule as FindPassReplacementSubShader.
    Shader* shader = replacement.shader != nullptr ? replacement.shader : material->m_Shader;
    int32_t passIndex = 0;
    // Only the existence of the pass matters here; the job looks it up again.
    if (shader->GetShadowCasterPassForSubShader(subShader, passIndex) == nullptr)
        return;
    pass.items.push_back(DepthPassItem{ MakeDepthPassItemKey(subShader, node, distance, *material), nodeIndex, subShader, shader, static_cast<uint32_t>(slot) });
}

void SortDepthPassItems(void* userData)
{
    // The runner passes the base's address as void*, so this cast needs the base to sit at the
    // start of DepthPass.
    DepthPass& pass = *static_cast<DepthPass*>(userData);
    std::sort(pass.items.begin(), pass.items.end(), &DepthPassItemLess);
}

void RunDepthPass(DepthPass& pass, ShaderPassContext& context)
{
    // Taken before the sort is scheduled, as the items may belong to another thread afterwards.
    // Sorting doesn't change the count.
    const uint32_t count = static_cast<uint32_t>(pass.items.size());
    RunDepthOrReplacementJobs(pass, count, &SortDepthPassItems, &DepthPassJob, context);
}
}

void RenderSceneDepth(SharedRendererScene& scene, const ReplacementShaderRecord& replacement, uint32_t flags, ShaderPassContext& context)
{
    if (scene.nodeQueue.GetPreparedCount() == 0)
        return;
    DepthPass* pass = DepthPass::Create(scene, flags);
    if (pass == nullptr)
        return;
    DepthPassBuild build = { pass, &replacement };
    ForEachSceneSlot(scene, pass->viewMatrix, false, &AddDepthPassItem, &build);
    // Runs even if no slot was accepted, because the runner is also what releases the pass.
    RunDepthPass(*pass, context);
}

void RenderObjectsDepth(const dynamic_array<RenderObjectData>& objects, SharedRendererScene& scene, const ReplacementShaderRecord& replacement,
    uint32_t flags, ShaderPassContext& context)
{
    if (objects.empty())
        return;
    DepthPass* pass = DepthPass::Create(scene, flags);
    if (pass == nullptr)
        return;
    DepthPassBuild build = { pass, &replacement };
    // Distances come from the records here instead of being computed from the view matrix.
    ForEachRecordSlot(objects, scene, false, &AddDepthPassItem, &build);
    RunDepthPass(*pass, context);
}

void DepthPassJob(GfxDeviceAsyncCommandArgs* args, void* userData)
{
    DepthOrReplacementPassScratch& scratch = *static_cast<DepthOrReplacementPassScratch*>(args);
    const DepthPass& pass = *static_cast<const DepthPass*>(userData);
    // Its destructor flushes the batcher, so the last batch is drawn when the job returns.
    DepthPassJobFrame frame(scratch, pass, pass.instancing);
    if (ILightModule* lights = GetLightModule())
        lights->SetupShadowCasterDrawing(frame.context, pass.shadowProjection);

    BatchDrawState previous;
    // Until the first item is applied, previous holds nothing to compare with.
    bool keyValid = false;
    for (uint32_t i = scratch.firstItem; i < scratch.firstItem + scratch.itemCount; ++i)
    {
        const DepthPassItem& item = pass.items[i];
        const RenderNode& node = frame.nodes[item.nodeIndex];
        const SharedMaterialData* material = node.materials[item.materialIndex].sharedMaterialData;
        int32_t passIndex = 0;
        Varnith::Pass* caster = item.shader->GetShadowCasterPassForSubShader(item.subShaderIndex, passIndex);
        // A skipped item leaves the running batch and its key untouched.
        if (material == nullptr || caster == nullptr)
            continue;
        const BatchDrawState key = { material, item.shader, caster, GetDepthPassDrawFlags(item.subShaderIndex, node), 0xFFFFFFFFu, 0 };
        SetLODFade(frame.state, node.lodFade);
        const RenderNodeBatchItem draw = { item.nodeIndex,
            GetRenderObjectSubsetIndex(node.data.staticBatchFirstSubMesh, node.data.staticBatchSubMeshCount, item.materialIndex) };
        // Joining needs both an unchanged state and the batcher's consent; the sort key alone
        // proves neither.
        if (keyValid && CompareBatchDrawState(key, previous) == kBatchBreakNone && frame.batcher.CanAddNode(node, node.batchKey[0]) == kBatchBreakNone)
        {
            frame.batcher.AddNode(draw);
            continue;
        }
        // Nodes already collected belong to the former state, so they go out before keywords,
        // transform sign and pass change.
        frame.batcher.Flush();
        previous = key;
        keyValid = true;
        SetLODFadeKeywords(frame.context, node.lodFade);
        SetWorldTransformSign(frame.device, (node.transform.transformType & 4) != 0);
        frame.batcher.ApplyPass(frame.context, *material, item.shader, *caster, passIndex, kBatcherPassInstancing);
        frame.batcher.AddNode(draw);
    }
}
