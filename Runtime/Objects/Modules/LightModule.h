#pragma once
// The seam to the lights: what the graphics settings ask of every loaded
// light when the intensity interpretation changes, what render-node
// packing asks of the lighting (ambient probe, light probes, lightmaps mode,
// reflection probes, proxy volumes), the skybox cameras draw, and the visible
// lights, reflection probes, ambient colour and fog the deferred loops read.
// Until the lighting module installs itself callers skip the step: zero
// ambient, no light probes, no reflection probe, no proxy volume, no skybox,
// no deferred lights.
#include <cstdint>
#include "Runtime/Core/Containers/DynamicArray.h"
#include "Runtime/Core/Geometry/AABB.h"
#include "Runtime/Core/Math/Matrix4x4.h"
#include "Runtime/Core/Math/Rect.h"
#include "Runtime/Core/Math/Vector4.h"

class BaseRenderer;
class Camera;
class CullResults;
struct CullingParameters;
class PageAllocationCursor;
class Projector;
class RenderNodeQueue;
class GfxDevice;
class RenderLoopContext;
class SharedRendererScene;
struct RenderNode;
struct RectInt;
struct ShaderPassContext;
class ShaderPropertySheet;
class GameObject;
class Material;
class RenderTexture;
class Transform;
struct Vector3f;

// Where a render node's light-probe lighting comes from: four interpolation
// weights, a further value of the tetrahedron search, and the tetrahedron
// (or, for a single-probe renderer, the probe) index; -1 none.
struct LightProbePositionRecord
{
    float weights[4];
    float extra;
    int32_t index;
};

// What a shader needs of one reflection cubemap.
struct ReflectionProbeBlendSlot
{
    AABB box;
    int32_t textureId;
    Vector4f hdrDecode;
    // The probe's world position.
    Vector3f position;
    // 1 or 0.
    float boxProjection;
};

// A drawn node's two cubemaps; the shaders give slot 0 the weight blend and
// slot 1 the rest.
struct ReflectionProbeBlendData
{
    ReflectionProbeBlendSlot slots[2];
    float blend;

    void Clear();
};

// One published cube probe.
struct ReflectionProbeData
{
    // The built-in "TarvoBlackCube" when the probe has no texture.
    int32_t textureId;
    Vector4f hdrDecode;
    Vector3f boxOffset;
    float blendDistance;
    Matrix4x4f localToWorld;
    int32_t importance;
    // 0 when none.
    int32_t textureInstanceId;
    bool boxProjection;
    int32_t probeInstanceId;
};

// The published probes (a box and a data entry each) and the scene's
// default reflection, copied into each camera's snapshot.
struct ReflectionProbeSetData
{
    explicit ReflectionProbeSetData(MemoryLabel label);

    // The source's arrays and default blend.
    void CopyFrom(const ReflectionProbeSetData& source);

    dynamic_array<AABB> bounds;
    dynamic_array<ReflectionProbeData> data;
    ReflectionProbeBlendData defaultBlend;
};

// What a renderer drawn with a light-probe proxy volume reads of it: the
// device ID and texel width of its coefficient texture, the box its samples
// span, the matrix into the volume's space, and whether that space is the
// volume's own (false: world space).
struct ProxyVolumeRenderRecord
{
    int32_t textureId;
    float texelSizeX;
    AABB gridBox;
    Matrix4x4f worldToVolume;
    bool localSpace;
};

// One cell of the probes' tetrahedralisation: its four probe indices (the
// fourth negative for an outer cell, which has three probes: -1 cubic, any
// other negative value quadratic), the neighbour opposite each vertex, and
// the matrix the tetrahedron search applies (3 rows of 4).
struct LightProbeTetrahedron
{
    int32_t indices[4];
    int32_t neighbors[4];
    float matrix[12];
};

// A probe's baked occlusion of up to four mixed lights: per channel the
// light's index (negative: the channel holds no light) and its occlusion.
struct LightProbeOcclusion
{
    int8_t lightIndices[4];
    float occlusion[4];
};

enum { kLightProbeCoefficientCount = 27 };

// The scene's light probes, read only by the render loops.
struct LightProbesView
{
    // The scene's ambient coefficients, then the probes' real-time
    // intensity: kLightProbeCoefficientCount + 1 floats.
    const float* head;
    const LightProbeTetrahedron* tetrahedra;
    // One per probe; the hull rays only matter for hull probes.
    const Vector3f* positions;
    const Vector3f* hullRays;
    // kLightProbeCoefficientCount floats per probe.
    const float* coefficients;
    // One per probe; null when the probes hold no occlusion.
    const LightProbeOcclusion* occlusion;
    // kLightProbeCoefficientCount floats per probe, added with the
    // real-time intensity; null when there is none.
    const float* realtimeCoefficients;
    int32_t probeCount;
    int32_t tetrahedronCount;
    // Probes the real-time array covers.
    int32_t realtimeCount;
};

// One light of a forward block with its factor.
struct ForwardBlockLight
{
    const void* light;
    float fade;
};
// The lights of every block a camera's forward pass builds, appended block
// after block into one array (grown by doubling), so an object keeps every
// important light however many there are.
typedef dynamic_array<ForwardBlockLight> ForwardLightRuns;

// The lights of one object for the forward passes: its ambient, its main
// light, its additional per-pixel lights (the first pixelLightCount
// entries of its run) and then its vertex lights, each with its fade
// factor, and the blend factors of the lights shared between the pixel and
// vertex sets. An empty block lights nothing. What render jobs compare
// between consecutive draws comes first, in one cache line with the light
// counts and where the run starts.
struct ForwardLightBlock
{
    const void* mainLight;
    float mainLightFade;
    int32_t pixelLightCount;
    int32_t vertexLightCount;
    float lastLightBlend[2];
    // The run is entries firstLight on of runs; null while the block has
    // no lights.
    const ForwardLightRuns* runs;
    uint32_t firstLight;
    float sh[27];

    int32_t GetLightCount() const { return pixelLightCount + vertexLightCount; }
    // Light i of the run, 0 <= i < GetLightCount().
    const ForwardBlockLight& GetLight(int32_t i) const { return (*runs)[firstLight + uint32_t(i)]; }
};

// Opens the block's run at the end of runs.
inline void BeginForwardLightRun(ForwardLightBlock& block, const ForwardLightRuns& runs)
{
    block.runs = &runs;
    block.firstLight = static_cast<uint32_t>(runs.size());
}

// Light types and shadow types of the lighting's visible lights.
enum LightKind : int32_t
{
    kLightSpot = 0,
    kLightDirectional = 1,
    kLightPoint = 2,
    kLightArea = 3
};
enum LightShadowType : int32_t
{
    kLightShadowsNone = 0,
    kLightShadowsHard = 1,
    kLightShadowsSoft = 2
};

// What the render loops read of a visible light to decide and set its
// shadows.
struct ShadowLightInfo
{
    int32_t type;
    int32_t shadowType;
    float range;
    // An area light's second extent, which stands for its range here.
    float areaExtent;
    Vector3f position;
    float shadowStrength;
};

// A light's shadow map (or screen-space mask) as the loops bind it.
struct ShadowTextureBinding
{
    // 0: none.
    int32_t texture;
    int32_t dimension;
    int32_t width;
    int32_t height;
    // The pool's texture behind it, for the cache to give back.
    RenderTexture* renderTexture;
};

// A rendered shadow map with the data the receivers' shaders need of it.
struct ShadowMapData
{
    ShadowTextureBinding texture;
    Matrix4x4f worldToShadow[4];
    Vector4f splitSpheres[4];
    Vector4f splitNear;
    Vector4f splitFar;
    int32_t cascadeCount;
};

// A visible light as the deferred light passes draw it.
struct DeferredLight
{
    // The light itself, for the shadow services and the shadow-map cache.
    const void* light;
    ShadowLightInfo info;
    Vector3f direction;
    // The light's final colour.
    Vector4f color;
    Matrix4x4f worldToLight;
    Matrix4x4f localToWorld;
    // What the light touches, in viewport units.
    Rectf screenRect;
    float cookieSize;
    // Cotangent of half the spot angle.
    float spotCotangent;
    // Texture id of the light's cookie, else of the render settings'
    // default spot cookie; 0 none.
    int32_t cookie;
    int32_t cullingMask;
    // 0 real-time, 1 mixed with a shadow mask, others mixed otherwise.
    int32_t bakeMode;
    // -1: the light casts no shadows this frame.
    int32_t shadowIndex;
    // The light's volume reaches past the camera's near or far plane.
    bool crossesNearPlane;
    bool crossesFarPlane;
    // The light draws (its draw flag).
    bool drawn;
};

// The visible lights of a cull, with the main light among them (-1 none)
// and whether the cull asks for a shadow mask.
struct DeferredLightsView
{
    const DeferredLight* lights;
    int32_t count;
    int32_t mainLight;
    bool needsShadowMask;
};

// An active reflection probe as the deferred reflections draw it.
struct DeferredReflectionProbe
{
    int16_t importance;
    Vector3f centre;
    // Box size; its absolute value counts.
    Vector3f size;
    float blendDistance;
    // The probe's transform position.
    Vector3f position;
    bool boxProjection;
    // Texture id of the probe's cube; 0 missing.
    int32_t texture;
    Vector4f decode;
};

// The active probes and the default (skybox) reflection: texture id 0 when
// there is none.
struct DeferredReflectionsView
{
    const DeferredReflectionProbe* probes;
    int32_t count;
    int32_t defaultTexture;
    Vector4f defaultDecode;
};

class ILightModule
{
public:
    virtual ~ILightModule() = default;

    // Every loaded light recomputes its derived colour, cookie, shadow, halo
    // and flare data.
    virtual void RefreshAllLights() = 0;

    // The render settings' ambient probe (27 floats).
    virtual void GetAmbientProbe(float* coefficients) = 0;
    // The lightmap settings' lightmaps mode.
    virtual int32_t GetLightmapsMode() = 0;
    // The scene's light probes; false when there are none.
    virtual bool GetLightProbes(LightProbesView& out) = 0;
    // The tetrahedron search from cachedIndex: fills the weights, the
    // further value and the index (-1 outside every cell).
    virtual void FindTetrahedron(const LightProbesView& probes, const Vector3f& position, int32_t cachedIndex, LightProbePositionRecord& out) = 0;
    // Where a packed node samples reflection probes: its bounds, around the
    // transform's position when a transform is given, and the probe data
    // index and importance of a probe on the transform's object (-1 none).
    // True when such a probe is used explicitly.
    virtual bool GetProbeSource(const Transform* transform, const AABB& bounds, AABB& outBounds, int32_t& outIndex, int32_t& outImportance) = 0;
    // The published probes into a camera's snapshot.
    virtual void CopyReflectionProbeData(ReflectionProbeSetData& out) = 0;
    // A drawn node's two cubemaps and their blend from the snapshot's probes
    // (render jobs call it).
    virtual void BlendReflectionProbes(const ReflectionProbeSetData& probes, const RenderNode& node, const ReflectionProbeBlendData& defaultBlend,
        ReflectionProbeBlendData& out) = 0;
    // Whether light-probe proxy volumes render this frame.
    virtual bool IsProxyVolumeRenderingEnabled() = 0;
    // The index of the proxy volume of the renderer (on its own game object
    // or on its probe anchor's override object); -1 for none.
    virtual int32_t FindProxyVolumeIndex(const BaseRenderer& renderer) = 0;
    // The proxy volumes' per-frame update, after the renderers' (the
    // renderer update step calls it).
    virtual void UpdateProxyVolumes() = 0;
    // The proxy volumes' render records into a camera's snapshot, indexed
    // by the nodes' proxy-volume index.
    virtual void CopyProxyVolumeRecords(dynamic_array<ProxyVolumeRenderRecord>& out) = 0;
    // The reflection probes' work of a frame, after the off-screen cameras:
    // the every-frame probes scheduled, the published data rebuilt, the
    // queued refreshes run.
    virtual void UpdateReflectionProbes() = 0;

    // Light culling at the end of a camera's cull: the lights that reach what
    // the camera sees go into the results, which then say whether there are
    // any. Without lighting a cull has no lights.
    virtual void CullLights(Camera& camera, CullResults& results) = 0;
    // The culling groups' pass of a camera's cull, before its scene culling:
    // the registered groups' spheres are tested and banded, and the groups
    // that target this camera report their changes to their scripts.
    virtual void ProcessCullingGroups(const CullingParameters& parameters, int32_t cameraInstanceID) = 0;
    // After a queue's prepared nodes: the projector's node at nodeIndex,
    // covering the prepared nodes in its frustum, with its data from the
    // cursor. 1 when a node was written, else 0.
    virtual int32_t AppendProjectorNode(int32_t key, uint32_t nodeIndex, const Projector& projector, RenderNodeQueue& queue, PageAllocationCursor& cursor) = 0;
    // The snapshot's copy of the cull's lights and the per-node light lists
    // (scheduled behind the snapshot's light-list fence).
    virtual void PrepareSceneLights(const CullResults& results, SharedRendererScene& scene) = 0;

    // The material of an enabled skybox component on the camera's game
    // object, else the render settings' skybox material; may be null.
    virtual Material* GetSkyboxMaterial(const GameObject* cameraObject) = 0;
    // Draws the skybox with the material for the camera.
    virtual void RenderSkybox(Material& material, Camera& camera) = 0;

    // The forward lights of a node, at most pixelLightCount automatic ones
    // per pixel (vertexLit: the vertex-lit path's eight vertex lights,
    // fading ones included), their run appended to runs; fade scales the
    // shadow mask. Without lights the block stays as given (empty).
    virtual void BuildForwardLightsBlock(const SharedRendererScene& scene, uint32_t nodeIndex, const RenderNode& node, int32_t pixelLightCount,
        bool vertexLit, float fade, ForwardLightRuns& runs, ForwardLightBlock& block) = 0;
    // The block's main light and up to four vertex lights.
    virtual void SetupForwardBaseLights(GfxDevice& device, ShaderPassContext& context, const ForwardLightBlock& block) = 0;
    // Additional light index of the block, its colour scaled by fade.
    virtual void SetupForwardAddLight(GfxDevice& device, ShaderPassContext& context, const ForwardLightBlock& block, int32_t index, float fade) = 0;
    // Up to eight vertex lights in view space.
    virtual void SetupVertexLights(GfxDevice& device, ShaderPassContext& context, const ForwardLightBlock& block) = 0;
    // The lightmap settings' decode vectors of the baked and the real-time
    // lightmaps; main thread. Without lighting they stay as given.
    virtual void GetLightmapDecodeValues(Vector4f& baked, Vector4f& realtime) = 0;
    // The two decode vectors into the sheet's "tarvo_Lightmap_HDR" and
    // "tarvo_DynamicLightmap_HDR"; any thread.
    virtual void SetLightmapDecodeValues(const Vector4f& baked, const Vector4f& realtime, ShaderPropertySheet& sheet) = 0;
    // Lightmap textures and keywords by a node's lightmap index word, from
    // the snapshot's lightmap data.
    virtual void SetupLightmaps(GfxDevice& device, const SharedRendererScene& scene, ShaderPassContext& context, uint32_t lightmapIndexWord) = 0;
    // The screen rectangle a non-directional light touches within the
    // viewport; false for lights that reach everything.
    virtual bool GetLightScissorRect(const void* light, const RectInt& viewport, RectInt& rect) = 0;
    // The scene's ambient and fog colours to the device.
    virtual void ApplyAmbientAndFogColors(GfxDevice& device) = 0;
    // The render settings' fog density while fog is on, else 0.
    virtual float GetFogDensity() = 0;
    // The light and shadow keywords of shadow-caster drawing for a
    // directional light with hard shadows and the shadow projection.
    virtual void SetupShadowCasterDrawing(ShaderPassContext& context, int32_t shadowProjection) = 0;

    // Shadows. Whether the camera renders shadows at all (the quality
    // level's shadows, the device, a shadow distance above 0).
    virtual bool IsShadowRenderingEnabled(const Camera& camera) = 0;
    // What the loops read of a visible light; false for none. A light the
    // cull gave no shadow record reports no shadows.
    virtual bool GetLightShadowInfo(const void* light, ShadowLightInfo& info) = 0;
    // Whether the bounds meet the camera's shadow culling sphere or planes.
    virtual bool IsInsideShadowCullingVolume(const RenderLoopContext& context, const AABB& bounds) = 0;
    // Whether the cull holds a shadow-casting directional light.
    virtual bool HasShadowedDirectionalLight(const CullResults& results) = 0;
    // Starts culling and rendering the light's map for receivers in the
    // bounds; null when none starts.
    virtual void* StartShadowMapJob(const void* light, const RenderLoopContext& context, const MinMaxAABB& receiverBounds) = 0;
    // Finishes the job: the map, rendered into a temporary shadow texture.
    virtual bool RenderShadowMapFromJob(void* job, ShadowMapData& map) = 0;
    virtual void ReleaseShadowMapJob(void* job) = 0;
    // A camera's shadow-map cache: made with the camera, cleared after
    // each of its renders (its maps back to the pool), destroyed with it.
    virtual void* CreateShadowMapCache() = 0;
    virtual void ClearShadowMapCache(void* cache) = 0;
    virtual void DestroyShadowMapCache(void* cache) = 0;
    // The camera's shadow-map cache, by light.
    virtual bool FindCachedShadowMap(void* cache, const void* light, ShadowMapData& map) = 0;
    virtual void StoreCachedShadowMap(void* cache, const void* light, const ShadowMapData& map) = 0;
    // The cascades' matrices, splits and spheres of a directional map for
    // its receivers.
    virtual void SetCascadeParameters(GfxDevice& device, ShaderPassContext& context, const ShadowMapData& map) = 0;
    // Sets the light's values, cookie and attenuation texture and draws the
    // screen-space mask of a directional light's map (its shadow values are
    // set); false when none was drawn.
    virtual bool RenderScreenSpaceShadowMask(GfxDevice& device, ShaderPassContext& context, const void* light, const ShadowMapData& map,
        ShadowTextureBinding& mask) = 0;
    // The camera's shadow fade vector.
    virtual Vector4f CalculateShadowFadeParameters(const Camera& camera) = 0;

    // Deferred lighting. The cull's visible lights; without lights none.
    virtual void GetDeferredLights(const CullResults& results, DeferredLightsView& out) = 0;
    // The light's type and cookie keywords and the mixed-lighting ones.
    virtual void SetupDeferredLightKeywords(ShaderPassContext& context, const DeferredLight& light) = 0;
    // The reflection-probe manager's active probes and default reflection.
    virtual void GetDeferredReflections(DeferredReflectionsView& out) = 0;
    // The render settings' first ambient colour and fog switch.
    virtual Vector4f GetAmbientColor() = 0;
    virtual bool GetFog() = 0;
    virtual void SetFog(bool enabled) = 0;
};

// Null until the lighting module installs itself.
ILightModule* GetLightModule();
// Installs (or, with null, removes) the module; main thread.
void SetLightModule(ILightModule* module);
