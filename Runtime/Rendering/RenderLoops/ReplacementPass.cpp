/*
 * Draws objects with the subshaders of a replacement shader in place of their own. Both entry
 * points walk material slots, from the whole scene or from a list of records, and add an item for
 * each slot that a replacement subshader matches. The items are then sorted and drawn in ranges by
 * a job, which looks up node and material again through the indices in the item.
 */
#include "Runtime/Rendering/RenderLoops/ReplacementPass.h"

#include <algorithm>
#include "Runtime/Rendering/Culling/SharedRendererScene.h"
#include "Runtime/Shaders/Materials/SharedMaterialData.h"
#include "Runtime/Shaders/Passes/RuntimeShader.h"
#include "Runtime/Shaders/Passes/SubShader.h"
#include "Runtime/Shaders/Serialized/Shader.h"
#include "Runtime/Shaders/Keywords/ShaderTags.h"

ReplacementPass::ReplacementPass(SharedRendererScene& renderScene)
    : DepthOrReplacementPassBase(renderScene, false)
    , items(kMemTempJobAlloc)
{
}

ReplacementPass* ReplacementPass::Create(SharedRendererScene& scene)
{
    // The object is built by placement new in labelled memory, so it cannot be ended with a plain
    // delete. The result may be null, and callers check for that.
    void* memory = MallocWithLabel(sizeof(ReplacementPass), 16, kMemTempJobAlloc);
    return memory != nullptr ? new (memory) ReplacementPass(scene) : nullptr;
}

bool ReplacementPassItemLess(const ReplacementPassItem& a, const ReplacementPassItem& b)
{
    if (a.sortingKey != b.sortingKey)
        return a.sortingKey < b.sortingKey;
    if (a.key != b.key)
        return a.key < b.key;
    // Reversed on purpose against the two keys above: canvas batch 5 sorts before 2. Items equal
    // in all three fields have no fixed order, since std::sort is not stable.
    return a.canvasBatchIndex > b.canvasBatchIndex;
}

namespace
{
// The item of one material slot whose shader a subshader of the
// replacement matches.
struct ReplacementPassBuild
{
    ReplacementPass* pass;
    const ReplacementShaderRecord* replacement;
};

// Slots without a material, shader or matching subshader add nothing, so the item count can be
// lower than the slot count. Fade and sorting values are copied into the item, which lets the sort
// work without touching the nodes.
void AddReplacementPassItem(void* userData, const RenderNode& node, uint32_t nodeIndex, int32_t slot, float distance)
{
    ReplacementPass& pass = *static_cast<ReplacementPassBuild*>(userData)->pass;
    const ReplacementShaderRecord& replacement = *static_cast<ReplacementPassBuild*>(userData)->replacement;
    const SharedMaterialData* material = node.materials[slot].sharedMaterialData;
    if (material == nullptr || material->m_Shader == nullptr)
        return;
    const int32_t subShader = FindPassReplacementSubShader(replacement, *material);
    if (subShader < 0)
        return;
    pass.items.push_back(ReplacementPassItem{ MakeDepthPassItemKey(subShader, node, distance, *material), nodeIndex, subShader, replacement.shader,
        static_cast<uint32_t>(slot), node.lodFade, node.data.sortingKey, node.data.sortingGroupSlot, node.canvasBatchIndex });
}

void SortReplacementPassItems(void* userData)
{
    // Here the user data is the pass itself, while the slot callback above gets a
    // ReplacementPassBuild; the compiler cannot catch a mix-up through void*.
    ReplacementPass& pass = *static_cast<ReplacementPass*>(userData);
    std::sort(pass.items.begin(), pass.items.end(), &ReplacementPassItemLess);
}

void RunReplacementPass(ReplacementPass& pass, ShaderPassContext& context)
{
    const uint32_t count = static_cast<uint32_t>(pass.items.size());
    RunDepthOrReplacementJobs(pass, count, &SortReplacementPassItems, &ReplacementPassJob, context);
}
}

void RenderSceneReplacement(SharedRendererScene& scene, Shader* shader, const char* tagName, ShaderPassContext& context)
{
    // Tested before anything is allocated, so an empty scene costs no pass.
    if (shader == nullptr || scene.nodeQueue.GetPreparedCount() == 0)
        return;
    // A null or empty tag name gives tag ID 0. The record may live on the stack because each item
    // copies the shader pointer from it.
    const ReplacementShaderRecord replacement = { shader, tagName != nullptr && tagName[0] != '\0' ? Varnith::GetShaderTagID(tagName) : 0 };
    ReplacementPass* pass = ReplacementPass::Create(scene);
    if (pass == nullptr)
        return;
    ReplacementPassBuild build = { pass, &replacement };
    ForEachSceneSlot(scene, pass->viewMatrix, true, &AddReplacementPassItem, &build);
    RunReplacementPass(*pass, context);
}

// Takes the slots from records the caller already built, and the tag ID already resolved in the
// replacement record.
void RenderObjectsReplacement(const dynamic_array<RenderObjectData>& objects, SharedRendererScene& scene, const ReplacementShaderRecord& replacement,
    ShaderPassContext& context)
{
    if (objects.empty() || replacement.shader == nullptr)
        return;
    ReplacementPass* pass = ReplacementPass::Create(scene);
    if (pass == nullptr)
        return;
    ReplacementPassBuild build = { pass, &replacement };
    ForEachRecordSlot(objects, scene, true, &AddReplacementPassItem, &build);
    RunReplacementPass(*pass, context);
}

void ReplacementPassJob(GfxDeviceAsyncCommandArgs* args, void* userData)
{
    // Valid only when the job is started with this scratch type as its arguments; the cast is
    // unchecked.
    DepthOrReplacementPassScratch& scratch = *static_cast<DepthOrReplacementPassScratch*>(args);
    const ReplacementPass& pass = *static_cast<const ReplacementPass*>(userData);
    DepthPassJobFrame frame(scratch, pass, false);
    // The range indexes the sorted array: first item 100 with a count of 50 draws 100 to 149.
    for (uint32_t i = scratch.firstItem; i < scratch.firstItem + scratch.itemCount; ++i)
    {
        const ReplacementPassItem& item = pass.items[i];
        const RenderNode& node = frame.nodes[item.nodeIndex];
        const SharedMaterialData* material = node.materials[item.materialIndex].sharedMaterialData;
        const Varnith::RuntimeShader* runtime = item.shader->GetRuntimeShader();
        // The cast turns a negative index into a huge one, so a single comparison rejects both
        // ends of the range.
        if (material == nullptr || runtime == nullptr || static_cast<size_t>(item.subShaderIndex) >= runtime->subShaders.size())
            continue;
        // Fade, keywords and mirror sign are set for every item, before its passes: they persist
        // on the state, context and device, and the keywords help choose the variants when a pass
        // is applied.
        SetLODFade(frame.state, item.lodFade);
        SetLODFadeKeywords(frame.context, item.lodFade);
        SetWorldTransformSign(frame.device, (node.transform.transformType & 4) != 0);
        // For a static batch starting at sub-mesh 8 with 3 sub-meshes, slot 1 draws 9 and slot 5
        // is held to the last one, 10.
        const RenderNodeBatchItem draw = { item.nodeIndex,
            GetRenderObjectSubsetIndex(node.data.staticBatchFirstSubMesh, node.data.staticBatchSubMeshCount, item.materialIndex) };
        // The replacement's passes read the object's own material values.
        const Varnith::SubShader& subShader = *runtime->subShaders[static_cast<size_t>(item.subShaderIndex)];
        // Passes run in subshader order, each applied and drawn for this one node, so nothing is
        // left pending between items.
        for (size_t p = 0; p < subShader.passes.size(); ++p)
            frame.batcher.DrawNodeAlone(frame.context, *material, item.shader, *subShader.passes[p], static_cast<int32_t>(p), draw);
    }
}
