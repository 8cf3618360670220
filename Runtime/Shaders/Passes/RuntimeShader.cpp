/*
 * Owns a shader's sub-shaders and works out which of them serves each rendering path. PostLoad
 * does this once the sub-shaders are added, then reads queue, projector and batching settings from
 * the first usable one. For render states, CollectStatePropertyIds gathers the property ids the
 * passes depend on, and ComputeStateKey hashes their current values into a key. The ids must
 * therefore be collected before keys are computed.
 */
#include "Runtime/Shaders/Passes/RuntimeShader.h"
#include <climits>
#include <xxhash.h>
#include "Runtime/Core/Memory/Memory.h"
#include "Runtime/Shaders/Passes/Pass.h"
#include "Runtime/Shaders/Passes/RenderQueue.h"
#include "Runtime/Shaders/Passes/VariantCache.h"
#include "Runtime/Shaders/PropertySheets/ShaderPropertySheet.h"

namespace Varnith
{
namespace
{
int32_t s_GlobalMaximumLOD = INT_MAX;
bool s_GlobalMaximumLODInitialized = false;

// Lightmapped vertex-lit: never cleared for an earlier path's choice.
const int32_t kUncheckedPath = 1;
enum { kStackStateValues = 499 };

// The name of the render pipeline in use; nothing sets one.
const ShaderTag kActiveRenderPipeline = 0;

// A sub-shader is passed over when it has no passes, lies above the LOD limit or names a render
// pipeline. As the active pipeline is 0, a nonzero value under that tag excludes it.
bool IsSkipped(const SubShader& subShader, int32_t limit)
{
    if (subShader.passes.size() < 1 || subShader.lod > limit)
        return true;
    const ShaderTag renderPipeline = GetWellKnownShaderTags().renderPipeline;
    ShaderTagMap::const_iterator it = subShader.tags.find(renderPipeline);
    return it != subShader.tags.end() && it->second != kActiveRenderPipeline;
}
}

int32_t GetGlobalMaximumLOD()
{
    return s_GlobalMaximumLOD;
}

void InitGlobalMaximumLOD()
{
    // Later calls keep the current limit until the flag is cleared; the next call then puts it
    // back to INT_MAX.
    if (s_GlobalMaximumLODInitialized)
        return;
    s_GlobalMaximumLODInitialized = true;
    s_GlobalMaximumLOD = INT_MAX;
}

void ClearGlobalMaximumLODInitialized()
{
    s_GlobalMaximumLODInitialized = false;
}

RuntimeShader::RuntimeShader()
    : subShaders(kMemShader), removedSubShaders(kMemShader), firstUsableSubShader(0), renderQueue(kGeometryRenderQueue), maximumLOD(-1),
      ignoreProjector(false), disableBatching(0), hasLightingPasses(false), statePropertyIds(kMemShader), defaultProperties(nullptr)
{
    for (int32_t& index : pathSubShader)
        index = -1;
}

RuntimeShader::~RuntimeShader()
{
    // The sheet is reference counted, so only this shader's reference is dropped. The sub-shaders
    // in both lists are owned and destroyed here.
    if (defaultProperties != nullptr)
        defaultProperties->Release(kMemShader);
    for (SubShader* subShader : removedSubShaders)
        SubShader::Destroy(subShader);
    for (SubShader* subShader : subShaders)
        SubShader::Destroy(subShader);
}

RuntimeShader* RuntimeShader::Create()
{
    return NewWithLabel<RuntimeShader>(kMemShader);
}

void RuntimeShader::Destroy(RuntimeShader* shader)
{
    if (shader != nullptr)
        DeleteWithLabel(shader, kMemShader);
}

void RuntimeShader::SetNames(const core::string& shaderName, const core::string& editorName, const core::string& fallback)
{
    name = shaderName;
    customEditorName = editorName;
    // A shader naming itself as fallback gets none, so its fallback cannot lead straight back to
    // it.
    fallbackName = fallback == shaderName ? core::string() : fallback;
}

void RuntimeShader::AddSubShader(SubShader* subShader)
{
    subShaders.push_back(subShader);
}

void RuntimeShader::AddSubShaderCopy(const SubShader& source)
{
    AddSubShader(SubShader::CreateCopy(source));
}

ShaderTag RuntimeShader::GetTag(ShaderTag tag, bool currentOnly) const
{
    // With currentOnly just the first usable sub-shader is asked; otherwise the first sub-shader
    // carrying the tag answers, usable or not.
    if (currentOnly)
    {
        const size_t index = static_cast<size_t>(firstUsableSubShader);
        return index < subShaders.size() ? FindTag(subShaders[index]->tags, tag) : 0;
    }
    for (const SubShader* subShader : subShaders)
    {
        ShaderTagMap::const_iterator it = subShader->tags.find(tag);
        if (it != subShader->tags.end())
            return it->second;
    }
    return 0;
}

int32_t RuntimeShader::GetSubShaderQueue(int32_t index) const
{
    if (index < 0 || static_cast<size_t>(index) >= subShaders.size())
        return renderQueue;
    const int32_t queue = subShaders[static_cast<size_t>(index)]->renderQueue;
    // A queue of -1 means the sub-shader has none of its own, so the shader's queue applies, as it
    // does for an index out of range.
    return queue != -1 ? queue : renderQueue;
}

ShaderPropertySheet* RuntimeShader::CreateDefaultPropertySheet(MemoryLabel label) const
{
    if (defaultProperties == nullptr)
        return NewWithLabel<ShaderPropertySheet>(label, label);
    return NewWithLabel<ShaderPropertySheet>(label, label, *defaultProperties);
}

void RuntimeShader::PostLoad(const Shader* shaderObject)
{
    hasLightingPasses = false;
    for (SubShader* subShader : subShaders)
    {
        subShader->PostLoad(shaderObject);
        hasLightingPasses = hasLightingPasses || subShader->hasLightingPasses;
    }
    // A maximumLOD of -1 means the shader sets no limit and the global one applies.
    const int32_t limit = maximumLOD != -1 ? maximumLOD : GetGlobalMaximumLOD();
    firstUsableSubShader = -1;
    const int32_t count = static_cast<int32_t>(subShaders.size());
    for (int32_t path = 0; path < kRenderingPathCount; ++path)
    {
        pathSubShader[path] = -1;
        for (int32_t i = 0; i < count; ++i)
        {
            const SubShader& subShader = *subShaders[static_cast<size_t>(i)];
            if (IsSkipped(subShader, limit))
                continue;
            // Recorded before the path mask is tested, so a sub-shader serving no path can still
            // be the first usable one.
            if (firstUsableSubShader < 0)
                firstUsableSubShader = i;
            if ((subShader.pathMask & (1 << path)) != 0)
            {
                pathSubShader[path] = i;
                break;
            }
        }
        const int32_t chosen = pathSubShader[path];
        if (path == kUncheckedPath || chosen == -1)
            continue;
        // A path loses its sub-shader when an earlier path uses one nearer the front. If path 0
        // chose sub-shader 0 and path 2 chose 1, path 2 ends at -1. Paths already cleared to -1 do
        // not count.
        for (int32_t earlier = 0; earlier < path; ++earlier)
        {
            if (pathSubShader[earlier] != -1 && pathSubShader[earlier] < chosen)
            {
                pathSubShader[path] = -1;
                break;
            }
        }
    }
    // When every sub-shader was skipped, index 0 is used anyway, so the tags below are read from a
    // valid entry unless the list is empty.
    if (firstUsableSubShader < 0)
        firstUsableSubShader = 0;
    // Defaults come first because ReadQueueTag leaves the queue alone when the tag is missing or
    // does not parse, and an empty shader returns just below.
    renderQueue = kGeometryRenderQueue;
    ignoreProjector = false;
    disableBatching = 0;
    if (subShaders.empty())
        return;
    const SubShader& first = *subShaders[static_cast<size_t>(firstUsableSubShader)];
    ReadQueueTag(first.tags, shaderObject, renderQueue);
    const WellKnownShaderTags& wellKnown = GetWellKnownShaderTags();
    ignoreProjector = FindTag(first.tags, wellKnown.ignoreProjector) == wellKnown.trueValue;
    const ShaderTag batching = FindTag(first.tags, wellKnown.disableBatching);
    disableBatching = batching == wellKnown.trueValue ? 1 : (batching == wellKnown.lodFading ? 2 : 0);
}

void RuntimeShader::CollectStatePropertyIds()
{
    statePropertyIds.clear();
    for (SubShader* subShader : subShaders)
    {
        for (Pass* pass : subShader->passes)
        {
            // Each pass must refresh its own ids before they are merged; an id shared by several
            // passes is kept once.
            pass->state.CollectStatePropertyIds(defaultProperties);
            for (int32_t id : pass->state.statePropertyIds)
                AppendUniqueID(statePropertyIds, id);
        }
    }
}

void RuntimeShader::PrepareStateObjects(int32_t stateKey, const ShaderPropertySheet* properties, const ShaderPropertySheet* globalProperties)
{
    for (SubShader* subShader : subShaders)
    {
        for (Pass* pass : subShader->passes)
            pass->state.PrepareStateObjects(stateKey, properties, globalProperties);
    }
}

uint32_t RuntimeShader::ComputeStateKey(const ShaderPropertySheet* properties, const ShaderPropertySheet* globalProperties) const
{
    const size_t count = statePropertyIds.size();
    // No pass state depends on a property, so one key, 0, does for all sheets.
    if (count == 0)
        return 0;
    float onStack[kStackStateValues];
    dynamic_array<float> inTemp(kMemTempAlloc);
    float* values = onStack;
    // Up to 499 values fit on the stack; more go to a temporary array, and a failed resize gives
    // key 0.
    if (count > kStackStateValues)
    {
        inTemp.resize_uninitialized(count, true);
        if (inTemp.size() != count)
            return 0;
        values = inTemp.data();
    }
    for (size_t i = 0; i < count; ++i)
        values[i] = ResolveFloatValue(FloatValue{ 0.0f, statePropertyIds[i] }, properties, globalProperties);
    // Only the values are hashed, in the order of statePropertyIds, so keys are comparable only
    // within one shader and while that list is unchanged.
    return XXH32(values, count * sizeof(float), VariantCache::kHashSeed);
}
}
