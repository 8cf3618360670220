#pragma once
// RenderLoopContext: everything the render loops and their jobs read about
// one render of one camera, copied once on the main thread so that jobs
// never touch the camera or the culling results. Reference counted: the
// camera's RenderLoop holds one reference, every job of the loops another.
#include <cstdint>
#include "Runtime/Rendering/Culling/CullingParameters.h"
#include "Runtime/Rendering/RenderLoops/RenderObjectData.h"
#include "Runtime/Core/Containers/DynamicArray.h"
#include "Runtime/Core/Math/Matrix4x4.h"
#include "Runtime/Core/Math/Vector3.h"
#include "Runtime/Core/Utilities/ThreadSharedObject.h"
#include "Runtime/Shaders/Keywords/ShaderTags.h"

class Camera;
class CullResults;
class RenderNodeQueue;
class SharedMaterialData;
class SharedRendererScene;
struct RenderLoop;

// Transparency sort modes; the context never holds the default once set.
enum TransparencySortMode : int32_t
{
    kTransparencySortDefault = 0,
    kTransparencySortPerspective = 1,
    kTransparencySortOrthographic = 2,
    kTransparencySortCustomAxis = 3
};

class RenderLoopContext : public ThreadSharedObject
{
public:
    // Lists empty, back-buffer target type, everything else zero.
    RenderLoopContext();
    ~RenderLoopContext() override;

    // Under TempJobAlloc, 16-byte aligned; null when memory ran out.
    static RenderLoopContext* Create();
    void Release() { ThreadSharedObject::Release(kMemTempJobAlloc); }

    Camera* camera;
    // Copies of the camera's matrices and culling parameters.
    Matrix4x4f worldToCamera;
    Matrix4x4f projection;
    Matrix4x4f nonJitteredProjection;
    CullingParameters cullingParameters;
    void* shadowMapCache;
    // The cull this render draws; it outlives the render.
    const CullResults* cullResults;
    Matrix4x4f viewMatrix;
    int32_t viewport[4];
    Vector3f cameraPosition;
    Vector3f sortAxis;
    int32_t sortMode;
    bool skipRenderQueueCallbacks;
    bool hasReplacementShader;
    int32_t cameraStackTargetType;
    // One reference held.
    SharedRendererScene* scene;
    RenderNodeQueue* nodeQueue;
    RenderNodeQueue* commandBufferNodeQueue;
    dynamic_array<RenderObjectData> opaqueObjects;
    dynamic_array<RenderObjectData> transparentObjects;
    RenderLoop* renderLoop;
};

// A new context for the camera's render in loop (replacing none): the
// scene referenced, its node queues, the current camera stack's target
// type. Null when memory ran out.
RenderLoopContext* CreateRenderLoopContext(Camera* camera, SharedRendererScene& scene, RenderLoop& loop);
// After the camera rendered: the frame's grab-pass textures go back and the
// loop's reference on its context is released.
void CleanupRenderLoop(RenderLoop& loop);

// The graphics settings' transparency sort mode and axis; unchanged while
// there are no settings.
void GetTransparencySortSettings(int32_t& mode, Vector3f& axis);

// The camera's view, position and viewport, and the sort mode: the default
// becomes orthographic for orthographic cameras, perspective otherwise.
void SetupCameraSortData(RenderLoopContext& context, const Matrix4x4f& viewMatrix, const Vector3f& cameraPosition, const int32_t viewport[4],
    bool orthographic, int32_t sortMode, const Vector3f& sortAxis);

struct ObjectDepth
{
    float sortDistance;
    float viewDepth;
};
// The sort distance of a bounds centre by the context's sort mode (larger is
// nearer), and its camera-space depth (positive in front).
ObjectDepth EvaluateObjectDepth(const RenderLoopContext& context, const Vector3f& centre, float bias);

// The replacement shader of a render and the tag its subshaders are chosen
// by (0: its active subshader for every material).
struct ReplacementShaderRecord
{
    Shader* shader;
    ShaderTag tag;
};
// The replacement subshader for a material: the one whose replacement tag
// value equals the material's (its own override first), the active one
// without a tag; negative when none matches. The record names a shader.
int32_t FindReplacementSubShader(const ReplacementShaderRecord& replacement, const SharedMaterialData& material);
// Fills the opaque and transparent lists from the context's node queue:
// one record per material slot, shadows-only nodes left out, sorting
// groups standing in for their members' bounds and key.
void BuildRenderObjectLists(RenderLoopContext& context, const ReplacementShaderRecord& replacement);
