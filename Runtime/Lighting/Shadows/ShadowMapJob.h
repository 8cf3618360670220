#pragma once
// One shadowed light's shadow map for one camera render, up to the draw:
// PrepareShadowMap decides whether the light gets a map, fixes its size and
// format, builds the render nodes of its casters and schedules
// ComputeShadowMapJob, which works out on a worker everything the draw needs
// that does not touch the device (caster items, caster bounds, the light's
// shadow cameras, the world-to-shadow matrices, the split spheres and each
// caster's cascades). The job reads only copies: never the camera or the
// light component.
#include <cstdint>
#include "Runtime/Core/Callbacks/CallbackArray.h"
#include "Runtime/Core/Callbacks/GlobalCallbacks.h"
#include "Runtime/Core/Containers/DynamicArray.h"
#include "Runtime/Core/Geometry/AABB.h"
#include "Runtime/Core/Jobs/JobFence.h"
#include "Runtime/Core/Math/Matrix4x4.h"
#include "Runtime/Core/Math/Vector2.h"
#include "Runtime/Core/Math/Vector4.h"
#include "Runtime/Core/Utilities/ThreadSharedObject.h"
#include "Runtime/Lighting/Shadows/ShadowCascades.h"
#include "Runtime/Lighting/Shadows/ShadowLightCameras.h"
#include "Runtime/Rendering/Culling/ShadowCullData.h"
#include "Runtime/Rendering/Renderers/RenderNodeQueue.h"

class BaseRenderer;
class Camera;
class Shader;
class SharedLightData;
class SharedMaterialData;
struct LightShadowCasters;
struct SceneCullingParameters;

// Render-texture formats a shadow map takes.
enum ShadowMapFormat : int32_t
{
    kShadowMapFormatColor8 = 0,
    kShadowMapFormatDepth = 1,
    kShadowMapFormatNative = 3,
    kShadowMapFormatFloatTwoChannels = 12,
    kShadowMapFormatFloat = 14,
    kShadowMapFormatHalf = 15
};

// One shadow-casting material slot of a caster node.
struct ShadowCasterItem
{
    int32_t subMeshIndex;
    int32_t subShaderIndex;
    Shader* shader;
    const SharedMaterialData* material;
};

class ShadowMapJobHeader : public ThreadSharedObject
{
public:
    // One reference on the light data; format native, empty job bounds,
    // zero matrices, an empty node queue.
    ShadowMapJobHeader(SharedLightData& light, const MinMaxAABB* casterBounds, const ShadowCullData& cullData);
    ~ShadowMapJobHeader() override;
    ShadowMapJobHeader(const ShadowMapJobHeader&) = delete;
    ShadowMapJobHeader& operator=(const ShadowMapJobHeader&) = delete;

    void Release() { ThreadSharedObject::Release(kMemTempJobAlloc); }

    SharedLightData* light;
    const MinMaxAABB* casterBounds;
    int32_t projection = kShadowProjectionCloseFit;
    int32_t width = 0;
    int32_t height = 0;
    bool isCube = false;
    int32_t resolutionShift = 0;
    int32_t customResolution = -1;
    float nearPlaneOffset = 0.0f;
    int32_t format = kShadowMapFormatNative;
    Matrix4x4f stableProjection;
    Matrix4x4f stableCameraToWorld;
    MinMaxAABB jobCasterBounds;
    ShadowCullData cullData;
    dynamic_array<ShadowCasterRange> casterRanges;
    dynamic_array<ShadowCasterItem> casterItems;
    int32_t lightType = 0;
    float lightRange = 0.0f;
    int32_t shadowType = 0;
    float shadowBias = 0.0f;
    float shadowNormalBias = 0.0f;
    Vector3f lightPosition;
    Vector3f lightDirection;
    RenderNodeQueue nodeQueue;
    Matrix4x4f worldToShadow[kMaxShadowCascades];
    ShadowCascadeInfo cascades[kMaxShadowCascades];
    // Centre and squared radius.
    Vector4f splitSpheres[kMaxShadowCascades];
    float splitDistances[kShadowSplitCount] = {};
    float splitFractions[kShadowSplitCount] = {};
    int32_t cascadeColumns = 1;
    int32_t cascadeRows = 1;
    int32_t tileWidth = 0;
    int32_t tileHeight = 0;
    int32_t cascadesDone = 0;
    int32_t cascadeCount = 1;
    Matrix4x4f cubeFaceView[kShadowCubeFaceCount];
    Matrix4x4f cubeFaceProjection[kShadowCubeFaceCount];
    Vector3f cubeFaceDirection[kShadowCubeFaceCount];
    Matrix4x4f spotView;
    Matrix4x4f spotProjection;
    bool useCascades = false;
    bool reversedZ = false;
    // The caps' clip space, for the matrices the receivers read the map with.
    bool glClipSpace = true;
    int32_t qualityShadows = 0;
    float qualityShadowDistance = 0.0f;
    JobFence jobFence;
};

// The light as the map needs it: its shared data and its share of the
// viewport on each axis (the larger of the eyes' in stereo).
struct ShadowMapLight
{
    SharedLightData* lightData;
    Vector2f screenSize;
    int32_t lightIndex;
};

// Null (nothing logged) for empty caster bounds, no caster node, or a point
// light without cube render targets or a cube format; else a scheduled job
// the caller releases. casters' culling is waited for here.
ShadowMapJobHeader* PrepareShadowMap(const ShadowCullData& cullData, const SceneCullingParameters& sceneParameters, LightShadowCasters& casters,
    const ShadowMapLight& light, const MinMaxAABB& casterBounds);

void ComputeShadowMapJob(ShadowMapJobHeader* header);

// The callbacks fired with a light's culled casters: every list together,
// then per renderer type (0-9) that registered one, with the type's nodes,
// their count, the camera and the light's world-to-local matrix.
// Lighting's own: the engine-wide callback record has a fixed layout.
struct ShadowCasterCallbacks
{
    CallbackArray<const LightShadowCasters*> culledShadowCasters;
    CallbackArray<BaseRenderer* const*, int32_t, const Camera*, const Matrix4x4f*> rendererTypeShadowCasters[kRendererKindCount];
};
ShadowCasterCallbacks& GetShadowCasterCallbacks();
void NotifyShadowCasterRendererTypes(const LightShadowCasters& casters, const Camera* camera, const Matrix4x4f& worldToLight);
