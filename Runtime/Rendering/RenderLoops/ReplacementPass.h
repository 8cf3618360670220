#pragma once
// The replacement pass: every object drawn with the subshader of a
// replacement shader whose tag value matches the object's shader (every
// queue, shadows-only renderers included), all of that subshader's passes
// with the object's own material values; from the camera's whole scene or
// from a record list.
#include "Runtime/Rendering/RenderLoops/DepthPassCommon.h"

struct ReplacementPassItem
{
    uint64_t key;
    uint32_t nodeIndex;
    int32_t subShaderIndex;
    Shader* shader;
    uint32_t materialIndex;
    float lodFade;
    uint32_t sortingKey;
    uint32_t sortingGroupWord;
    uint16_t canvasBatchIndex;
};

class ReplacementPass : public DepthOrReplacementPassBase
{
public:
    // Under TempJobAlloc, 16-byte aligned; null when memory ran out.
    static ReplacementPass* Create(SharedRendererScene& scene);

    dynamic_array<ReplacementPassItem> items;

private:
    explicit ReplacementPass(SharedRendererScene& scene);
};

// True when a draws before b: sorting key, item key, then canvas batch
// index descending.
bool ReplacementPassItemLess(const ReplacementPassItem& a, const ReplacementPassItem& b);

// Over every node of the scene with the subshaders of shader chosen by the
// tag named tagName ("" for the active subshader).
void RenderSceneReplacement(SharedRendererScene& scene, Shader* shader, const char* tagName, ShaderPassContext& context);
// Over the records, whose node indices are the scene's.
void RenderObjectsReplacement(const dynamic_array<RenderObjectData>& objects, SharedRendererScene& scene, const ReplacementShaderRecord& replacement,
    ShaderPassContext& context);

// One device job over its range of a replacement pass's sorted items.
void ReplacementPassJob(GfxDeviceAsyncCommandArgs* scratch, void* pass);
