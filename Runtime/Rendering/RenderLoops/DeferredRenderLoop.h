#pragma once
// The deferred shading loop: a camera's opaque objects fill a G-buffer of up
// to five targets in render jobs (each object's stencil reference telling
// the light pass what lights it), the depth becomes a texture, reflections
// and lights add into the lighting target, and a final pass brings the
// result into the camera target. Objects the G-buffer cannot take go back
// to the caller's forward list.
#include <atomic>
#include <cstdint>
#include "Runtime/Rendering/RenderLoops/DeferredStencil.h"
#include "Runtime/Rendering/RenderLoops/RenderObjectData.h"
#include "Runtime/Core/Containers/DynamicArray.h"
#include "Runtime/Core/Geometry/AABB.h"
#include "Runtime/Core/Math/Vector4.h"
#include "Runtime/Core/Utilities/ThreadSharedObject.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Rendering/Renderers/LightProbeContext.h"
#include "Runtime/Shaders/Passes/ShaderPassContext.h"

class Camera;
class CullResults;
class Material;
class SharedMaterialData;
struct DeferredLightsView;
class RenderLoopContext;
class RenderTexture;
class Shader;
struct DeviceStencilState;
struct RenderSurfaceBase;

enum DeferredObjectFlags : uint8_t
{
    kDeferredObjectWithinShadowDistance = 1u << 0,
    kDeferredObjectForward = 1u << 1
};

// Where a needed shadow mask goes: nowhere, a fifth G-buffer target, or (on
// devices with fewer than five targets) the forward loop.
enum DeferredShadowMaskMode : int32_t
{
    kDeferredShadowMaskNone = 0,
    kDeferredShadowMaskTarget = 1,
    kDeferredShadowMaskForward = 2
};

enum DeferredLoopFlags : uint8_t
{
    kDeferredLoopReflections = 1u << 0,
    kDeferredLoopDynamicBatching = 1u << 1
};

enum : int32_t
{
    kDeferredGBufferTargetCount = 5,
    // Temporaries the size of the camera.
    kDeferredCameraSize = -1,
    // The runtime shader's subshader slots of the two deferred paths.
    kLegacyDeferredPathSlot = 3,
    kDeferredShadingPathSlot = 4
};
// Receiver bounds grow by this on every side once all are known.
const float kDeferredReceiverBoundsMargin = 0.01f;
void GrowDeferredReceiverBounds(MinMaxAABB& bounds, const AABB& box);
// Finite bounds widened by the margin.
void WidenDeferredReceiverBounds(MinMaxAABB& bounds);

class DeferredRenderLoop : public ThreadSharedObject
{
public:
    // Under TempJobAlloc, holding a reference on the context; null when
    // memory ran out.
    static DeferredRenderLoop* Create(RenderLoopContext& context);
    void Release() { ThreadSharedObject::Release(kMemTempJobAlloc); }
    ~DeferredRenderLoop() override;

    RenderLoopContext* context;
    dynamic_array<RenderObjectData> objects;
    dynamic_array<uint8_t> objectFlags;
    MinMaxAABB receiverBounds;
    std::atomic<int32_t> forwardReceivers;
    dynamic_array<RenderObjectData>* forwardList;
    dynamic_array<uint32_t> drawOrder;
    LightLayerStencilTable layerTable;
    Vector4f lightmapDecode[2];
    LightProbeContext probes;
    float shadowDistance;
    uint8_t flags;

private:
    explicit DeferredRenderLoop(RenderLoopContext& context);
};

// One G-buffer job's range of the draw order (or the preparation's whole
// range), with its own pass context and a reference on the render's context
// until it completed.
struct DeferredRenderLoopScratch : GfxDeviceAsyncCommandArgs
{
    DeferredRenderLoopScratch(RenderLoopContext& context, const ShaderPassContext& source);
    ~DeferredRenderLoopScratch() override;
    // Releases the context.
    void Complete() override;

    ShaderPassContext passContext;
    const DeviceStencilState* stencilState;
    RenderLoopContext* context;
    uint32_t first;
    uint32_t end;
    int32_t shadowMaskMode;
    bool mainLightShadowMask;
};

// The shader's sub-shader for the deferred path: the object's own choice,
// else the shader's deferred one; -1 for none.
int32_t GetDeferredSubShader(const RenderObjectData& object, int32_t pathSlot);
// Whether an object lies within the shadow distance: its view depth less
// its bounds' reach along the view axis.
bool IsWithinShadowDistance(const RenderObjectData& object, const AABB& bounds, const Vector3f& viewAxis, float shadowDistance);
// The preparation over the scratch's range of the draw order: shadow
// distance flags, receiver bounds, and the forward hand-back.
void PrepareDeferredObjects(DeferredRenderLoop& loop, const DeferredRenderLoopScratch& scratch);

// The G-buffer's targets (null when not made) and the depth surface the
// pass used.
struct DeferredGBuffer
{
    RenderTexture* targets[kDeferredGBufferTargetCount];
    RenderSurfaceBase* depth;
    int32_t targetCount;
};

// The depth buffer a deferred pass draws with: the camera's explicit depth
// buffer, else its target's depth surface (the back buffer's without one).
RenderSurfaceBase* GetDeferredDepthSurface(const Camera& camera);
// Makes and clears the targets, then fills them with the objects in render
// jobs between camera events 4 and 5. The shadow-mask mode and main-light
// flag come from the preparation's scratch.
void BuildDeferredGBuffer(DeferredRenderLoop& loop, const DeferredRenderLoopScratch& preparation, ShaderPassContext& passContext, DeferredGBuffer& out);
// The G-buffer job over the scratch's range of the draw order.
void DeferredGBufferJob(GfxDeviceAsyncCommandArgs* scratch, void* loop);

// The graphics settings' built-in shader of the kind; null without one
// (or, with modeMatters, when its mode is 0).
Shader* GetBuiltinSettingShader(int32_t type, bool modeMatters);
// The material of a built-in render-path shader in the slot its instance id
// names (made anew when it was destroyed or the shader changed); null
// without a shader or with fewer passes than minimumPasses.
Material* GetRenderPathMaterial(Shader* shader, int32_t minimumPasses, int32_t& materialID);
// The material turns the light mode's passes off by its tag.
bool IsDeferredPassDisabled(const SharedMaterialData& material, int32_t lightMode);
// The loop's copy of the objects, its draw order 0..n-1, the caller's
// forward list, the scene's probes and the quality level's shadow distance.
void InitDeferredLoopObjects(DeferredRenderLoop& loop, const dynamic_array<RenderObjectData>& objects, dynamic_array<RenderObjectData>& forwardList);

// What both deferred loops share: tarvo_ShadowFadeCenterAndType, tarvo_Ambient
// (linear in linear colour space) and tarvo_LightmapFade (fade x and y, 1, 1).
void SetDeferredBuiltinValues(GfxDevice& device, const Vector4f& shadowFade, const Vector4f& shadowFadeCenter);
// The light-layer table of the view's lights.
void BuildDeferredLightLayers(const DeferredLightsView& view, LightLayerStencilTable& table);
// On renderer ids 11 and 17 only: the depth surface copied into the
// stack's "Deferred Depth" texture; null elsewhere or when none was made.
RenderTexture* CopyDeferredDepth(RenderSurfaceBase* depth);
// The camera's depth-normals texture ("Camera DepthNormals") combined from
// the depth and the normals by "Hidden/Internal-CombineDepthNormals"; null
// without that shader or texture.
RenderTexture* RenderDeferredDepthNormals(ShaderPassContext& context);

// The loop (see the file comment). The outputs: the depth texture, the
// depth-normals texture, and whether the depth texture is a copy. Nothing
// happens without the graphics settings' deferred shader.
void DoDeferredShadingRenderLoop(RenderLoopContext& context, const dynamic_array<RenderObjectData>& objects, dynamic_array<RenderObjectData>& forwardList,
    CullResults& results, RenderTexture*& depthTexture, RenderTexture*& depthNormalsTexture, bool& depthIsCopy);

// The forward list into the depth buffer with the depth pass; unless the
// camera wants a depth texture, only shadow receivers whose shader has a
// deferred pass.
void DrawForwardListIntoDepth(RenderLoopContext& context, RenderSurfaceBase* color, const dynamic_array<RenderObjectData>& forwardList,
    RenderSurfaceBase* depth, bool onlyShadowReceivers, ShaderPassContext& passContext);
