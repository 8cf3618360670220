#pragma once
// What one camera's cull produces, from its request to its visible lists:
// the scene culling block and output, the per-type visible-renderer lists,
// the "OnWillRenderObject" list, the LOD data and the replacement shader.
// Everything it holds is temporary job memory freed with it; destruction
// first waits for every culling job still running.
#include <cstdint>
#include "Runtime/Rendering/Culling/CullingParameters.h"
#include "Runtime/Core/Callbacks/GlobalCallbacks.h"
#include "Runtime/Core/Containers/DynamicArray.h"
#include "Runtime/Core/Jobs/JobFence.h"
#include "Runtime/Shaders/Keywords/ShaderTags.h"

class BaseRenderer;
class Camera;
class Shader;
class SharedRendererScene;

enum CameraCullFlags : int32_t
{
    // Cull even when the camera is disabled or its GameObject inactive.
    kCullFlagForceEvenIfCameraIsNotActive = 1 << 0,
    kCullFlagOcclusionCull = 1 << 1,
    kCullFlagNeedsShadowCasters = 1 << 2,
    kCullFlagSecondShadowCasterOption = 1 << 3
};

struct CameraCullRequest
{
    Camera* camera = nullptr;
    Shader* replacementShader = nullptr;
    ShaderTag replacementTag = 0;
    int32_t flags = 0;
    CustomCullFunction filter = nullptr;
    void* filterUserData = nullptr;
};

// The visible renderers of one renderer type, as the type's visible-renderer
// callbacks receive them.
struct RendererNodeList
{
    BaseRenderer* const* renderers;
    int32_t count;
    Camera* camera;
    const Matrix4x4f* worldToCamera;
};

class CullResults
{
public:
    CullResults();
    ~CullResults();
    CullResults(const CullResults&) = delete;
    CullResults& operator=(const CullResults&) = delete;

    // One index list per scene part with room for the part's count; false
    // when memory ran out (the lists that could not be made stay empty).
    bool AllocateVisibleLists();
    // The render's snapshot, made and filled on the first request (the
    // results keep one reference); null when memory ran out.
    SharedRendererScene* GetSharedRendererScene();

    SceneCullingParameters sceneCullParameters;
    CullingOutput output;
    JobFence sceneCullingFence;
    JobFence visibleListFence;
    dynamic_array<BaseRenderer*> visibleRenderersByType[kRendererKindCount];
    dynamic_array<BaseRenderer*> willRenderObjectRenderers;
    dynamic_array<LODDataSet> lodDataSets;
    Shader* replacementShader = nullptr;
    ShaderTag replacementTag = 0;
    // The lighting's record of the cull's lights and how to free it; null
    // when the cull found none or no lighting exists.
    void* lights = nullptr;
    void (*releaseLights)(void* lights) = nullptr;
    // Cleared when no lights take part in the cull.
    bool hasVisibleLights = false;
    bool hasShadowedLights = false;
    bool isCulled = false;

private:
    SharedRendererScene* m_SharedScene = nullptr;
};
