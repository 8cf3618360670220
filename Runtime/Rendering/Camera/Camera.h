#pragma once
// Camera (class 20): the component that looks at the scene. It keeps the
// view settings scenes store and the state rendering derives from them:
// matrices recomputed lazily behind dirty and implicit flags, the aspect,
// the pixel viewport and the render targets. Every camera is also kept in a
// process-wide array; enabled ones are registered with the render manager.
#include <cstdint>
#include "Runtime/Core/Containers/DynamicArray.h"
#include "Runtime/Core/Math/Color.h"
#include "Runtime/Core/Math/Matrix4x4.h"
#include "Runtime/Core/Math/Rect.h"
#include "Runtime/Core/Math/Vector3.h"
#include "Runtime/Rendering/Renderers/IntermediateRenderers.h"
#include "Runtime/Objects/BaseClasses/PPtr.h"
#include "Runtime/Objects/GameObject/Behaviour.h"
#include "Runtime/Serialization/Transfer/SerializeMacros.h"

class Material;
class CommandBufferEventTable;
class Texture;
class CullResults;
class RenderTexture;
class Shader;
class SharedRendererScene;
struct CameraCullRequest;
struct ImageFilter;
struct CullingParameters;
struct Plane;
struct RenderLoop;
struct ShaderPassContext;
struct RenderSurfaceBase;
struct Ray;
struct AABB;
struct RendererSceneEntry;
struct CullingIndexList;
// As in CullingParameters.h: a renderer filter of the scene culler.
typedef void (*CustomCullFunction)(const AABB* bounds, const RendererSceneEntry* nodes, CullingIndexList& list, void* userData);

enum CameraClearFlags : uint32_t
{
    kCameraClearSkybox = 1,
    kCameraClearSolidColor = 2,
    kCameraClearDepthOnly = 3,
    kCameraClearNothing = 4
};

enum RenderingPath : int32_t
{
    kRenderPathUseGraphicsSettings = -1,
    kRenderPathVertexLit = 0,
    kRenderPathForward = 1,
    kRenderPathLegacyDeferred = 2,
    kRenderPathDeferred = 3
};

// The matrices the camera caches, for the dirty-flag queries.
enum CameraMatrixKind : int32_t
{
    kCameraWorldToCamera = 0,
    kCameraProjection = 1,
    kCameraWorldToClip = 2,
    kCameraNonJitteredProjection = 3
};

// What SaveMatrixState keeps and RestoreMatrixState brings back.
struct CameraMatrixState
{
    Matrix4x4f worldToCamera;
    Matrix4x4f projection;
    Matrix4x4f nonJitteredProjection;
    bool implicitWorldToCamera;
    bool implicitProjection;
    bool implicitNonJitteredProjection;
};

// What a render loads into the device: world-to-camera, projection and the
// camera position.
struct CameraViewParams
{
    Matrix4x4f worldToCamera;
    Matrix4x4f projection;
    Vector3f position;
};

// SetupRender flag: set the viewport and target too.
enum : uint32_t { kCameraSetupViewport = 4 };

// Flags of Camera::Render.
enum CameraRenderFlags : uint32_t
{
    // An explicit render: the post-render steps run even while disabled.
    kCameraRenderExplicit = 1,
    kCameraRenderSetViewport = kCameraSetupViewport,
    // A standalone render leaves the device state as the render left it.
    kCameraRenderKeepDeviceState = 16,
    // A replacement-shader render: no pre- and post-render messages.
    kCameraRenderReplacement = 64
};

// The bits of the depth textures a camera renders before its objects.
enum CameraDepthTextureBits : int32_t
{
    kCameraDepthTextureDepth = 1,
    kCameraDepthTextureDepthNormals = 2,
    kCameraDepthTextureMotionVectors = 4
};

struct CameraRay
{
    Vector3f origin;
    Vector3f direction;
};

enum CameraType : int32_t
{
    kCameraTypeGame = 1,
    kCameraTypePreview = 4,
    kCameraTypeVR = 8
};

class Camera : public Behaviour
{
public:
    enum { kMaxTargetBuffers = 8 };

    Camera(MemoryLabel label, ObjectCreationMode mode);
    ~Camera() override;

    const TypeRecord* GetTypeRecord() const override;
    static const TypeRecord* GetStaticTypeRecord();

    // Releases the target texture's surfaces and the temporaries of the
    // last render, then leaves the array of all cameras.
    void CleanupBeforeDestroy() override;
    // Bit 0 clear: a registered camera is re-sorted; all matrices dirty; an
    // implicit aspect recomputed.
    void AwakeAfterLoad(AwakeFromLoadMode mode) override;
    // Rendering path into -1..3; a perspective near of at least 0.01; far at
    // least near + 0.01.
    void CheckConsistency() override;
    void Reset() override;
    // Version 2; "orthographic" was once stored as "is ortho graphic".
    DECLARE_OBJECT_SERIALIZE()

    void RegisterWithManager() override;
    void UnregisterFromManager() override;

    // Gives the temporary textures of the last render back to the pool, the
    // command buffers' included.
    void CleanupAfterRendering();

    // The command buffers run at each of the camera's 23 events.
    CommandBufferEventTable& GetCommandBuffers() const { return *m_CommandBuffers; }

    // What runs a camera's render loop once it is set up; callers that want
    // another loop pass their own.
    class PerformRenderFunction
    {
    public:
        virtual ~PerformRenderFunction() = default;
        virtual void operator()(Camera* camera, int32_t renderingPath, CullResults* results) = 0;
    };
    // The render-loop dispatcher with the camera's loop; nothing without a
    // camera or results.
    class DefaultPerformRenderFunction : public PerformRenderFunction
    {
    public:
        void operator()(Camera* camera, int32_t renderingPath, CullResults* results) override;
        static DefaultPerformRenderFunction& Instance();
    };

    // Rendering (CameraRender.cpp). Render is the step every path ends in;
    // the view parameters have no effect.
    void Render(CullResults& results, ShaderPassContext& context, const CameraViewParams* params, uint32_t flags, PerformRenderFunction& perform);
    void RenderFromManager(CullResults& results, ShaderPassContext& context, uint32_t flags);
    // An explicit render of this camera alone: culls, renders and puts the
    // device state back (unless kCameraRenderKeepDeviceState).
    void StandaloneRender(uint32_t flags, Shader* replacementShader, const char* replacementTag);
    void StandaloneRenderWith(uint32_t flags, Shader* replacementShader, const char* replacementTag, PerformRenderFunction& perform);
    void DoRender(CullResults& results, uint32_t flags, PerformRenderFunction& perform);
    void RunRenderLoopPrologue(CullResults& results);
    // The first camera of a stack that does not clear its colour starts from
    // what the final target holds under its viewport.
    void CopyPreviousContentsToTarget();
    void PostRender(uint32_t flags);
    // With an enabled GUI layer on the GameObject: the legacy GUI elements of
    // the culling mask into the screen viewport rectangle.
    void RenderLegacyGUI(ShaderPassContext& context);
    bool IsStandaloneRendering() const { return m_IsStandaloneRendering; }

    // Renders the faces of faceMask (bit i: face i) from the camera's
    // position into a readable Cubemap or a cube RenderTexture, the filter
    // passed to each face's cull (Effects/CameraCubemap.cpp). False, with an
    // error for a wrong texture, when nothing could be rendered; the
    // camera's settings are as before afterwards.
    bool RenderToCubemap(Texture* texture, uint32_t faceMask, CustomCullFunction filter, void* filterUserData);
    bool RenderToCubemapWith(Texture* texture, uint32_t faceMask, CustomCullFunction filter, void* filterUserData, PerformRenderFunction& perform);

    // The glows drawn after the scene (Effects/Halos.cpp): the halos of the
    // halo list in the camera's culling mask that lie far enough in front,
    // unless the results carry a replacement shader.
    void RenderHalos(CullResults& results, ShaderPassContext& context, const Matrix4x4f& worldToCamera);
    void RenderHalosAndFlares(CullResults& results, ShaderPassContext& context);

    // Stereo eyes (Effects/CameraStereo.cpp). An eye function renders one
    // eye from its results and answers the rectangle it rendered.
    typedef Rectf (*PerformEyeRenderFunction)(Camera* camera, CullResults* results, void* arg);
    // Renders arg's flags (a uint32_t) with RenderFromManager.
    static Rectf DefaultPerformEyeRenderFunction(Camera* camera, CullResults* results, void* arg);
    // Per eye (0 left, 1 right): the device's matrices while the stereo
    // matrices are implicit and the camera is stereo-enabled, else the stored ones.
    const Matrix4x4f& GetStereoViewMatrix(int32_t eye);
    const Matrix4x4f& GetStereoProjectionMatrix(int32_t eye);
    const Matrix4x4f& GetStereoWorldToClipMatrix(int32_t eye);
    // Both eyes from one cull: stereo-enabled with implicit stereo matrices
    // and both eyes targeted, or mirror mode.
    bool UsesSinglePassCulling() const;
    // Both eyes in one pass: a stereo camera of a device in side-by-side
    // mode (2) when the player settings ask for the single-pass path (1).
    bool UsesSinglePassStereo() const;
    // The VR device gives the field of view: it is enabled, the camera is
    // stereo-enabled and a game camera (the player's world always runs) or
    // a VR camera.
    bool VROverridesFov() const;
    // 1 game camera, 4 preview camera, 8 VR camera.
    int32_t GetCameraType() const { return m_CameraType; }
    void SetCameraType(int32_t type) { m_CameraType = type; }
    // The eyes the target eye (or mirror mode) asks for, culled once for
    // both or once per eye, each rendered by the eye function; afterwards no
    // target texture and the matrices, viewport and implicit aspect as
    // before. Nothing without a VR device or an eye function.
    void RenderStereo(void* arg, int32_t cullFlags, PerformEyeRenderFunction eyeFunction);
    void SetTargetEye(int32_t eye) { m_TargetEye = eye; }
    void SetStereoMirrorMode(bool mirror) { m_StereoMirrorMode = mirror; }

    // Depth textures (CameraDepthTextures.cpp): rendered before the objects
    // when the camera or the shadows need them, kept until the next depth
    // render or the clean-up after rendering.
    void UpdateDepthTextures(CullResults& results, SharedRendererScene& scene);
    void RenderDepthTexture(CullResults& results, SharedRendererScene& scene, ShaderPassContext& context);
    void RenderDepthNormalsTexture(CullResults& results, SharedRendererScene& scene, ShaderPassContext& context);
    void ReleaseDepthTextures();
    RenderTexture* GetDepthTexture() const { return m_DepthTexture; }
    RenderTexture* GetDepthNormalsTexture() const { return m_DepthNormalsTexture; }

    // Image filters (CameraImageFilters.cpp): one list for the effects on the
    // opaque image, one for those on the final image, each ordered by the
    // component's index on the GameObject. An equal entry (same behaviour and
    // callback) is first removed from both lists.
    void AddImageFilter(const ImageFilter& filter, bool opaque);
    void RemoveImageFilter(const ImageFilter& filter);

    // Matrices, recomputed on demand.
    const Matrix4x4f& GetWorldToCameraMatrix() const;
    Matrix4x4f GetCameraToWorldMatrix() const;
    const Matrix4x4f& GetProjectionMatrix() const;
    const Matrix4x4f& GetWorldToClipMatrix() const;
    // The non-jittered projection with its depth range moved to (near2, far).
    void GetNonJitteredProjectionMatrix(Matrix4x4f& out, float near2) const;
    const Matrix4x4f& GetCullingMatrix() const { return GetWorldToClipMatrix(); }
    void SetWorldToCameraMatrix(const Matrix4x4f& matrix);
    // Without an oblique near plane the matrix also becomes the
    // non-jittered projection.
    void SetProjectionMatrix(const Matrix4x4f& matrix);
    void ResetProjectionMatrix();
    bool IsMatrixDirty(CameraMatrixKind kind) const { return m_Dirty[kind]; }
    bool IsProjectionImplicit() const { return m_ImplicitProjection; }
    bool IsNonJitteredProjectionImplicit() const { return m_ImplicitNonJitteredProjection; }
    // The clip planes a projection set explicitly stands for; the stored
    // ones for an implicit or skewed projection or a degenerate plane.
    float GetProjectionNear() const;
    float GetProjectionFar() const;
    void SaveMatrixState(CameraMatrixState& state) const;
    void RestoreMatrixState(const CameraMatrixState& state);
    // The device form of the projection times world-to-camera.
    void StorePreviousViewProjection();
    const Matrix4x4f& GetPreviousViewProjection() const { return m_PreviousViewProjection; }

    // Settings. The projection setters mark the projection, world-to-clip
    // and non-jittered matrices dirty.
    float GetNear() const { return m_NearClip; }
    float GetFar() const { return m_FarClip; }
    // The stored field of view, or the VR device's while it overrides it.
    float GetFov() const;
    float GetOrthographicSize() const { return m_OrthographicSize; }
    bool GetOrthographic() const { return m_Orthographic; }
    float GetAspect() const { return m_Aspect; }
    bool IsAspectImplicit() const { return m_ImplicitAspect; }
    void SetNear(float value);
    void SetFar(float value);
    void SetFov(float value);
    void SetOrthographicSize(float value);
    void SetOrthographic(bool value);
    // An explicit aspect, kept until ResetAspect.
    void SetAspect(float aspect);
    // Pixel width over height of the viewport (1 for height 0), implicit.
    void ResetAspect();
    uint32_t GetClearFlags() const { return m_ClearFlags; }
    void SetClearFlags(uint32_t flags) { m_ClearFlags = flags; }
    const ColorRGBAf& GetBackgroundColor() const { return m_BackGroundColor; }
    void SetBackgroundColor(const ColorRGBAf& color) { m_BackGroundColor = color; }
    uint32_t GetCullingMask() const { return m_CullingMask; }
    void SetCullingMask(uint32_t mask) { m_CullingMask = mask; }
    uint32_t GetEventMask() const { return m_EventMask; }
    float GetDepth() const { return m_Depth; }
    // Stored; the render manager re-sorts on the next registration.
    void SetDepth(float depth) { m_Depth = depth; }
    int32_t GetDepthTextureMode() const { return m_DepthTextureMode; }
    void SetDepthTextureMode(int32_t mode) { m_DepthTextureMode = mode; }
    bool GetOcclusionCulling() const { return m_OcclusionCulling; }
    void SetOcclusionCulling(bool enabled) { m_OcclusionCulling = enabled; }
    float GetStereoConvergence() const { return m_StereoConvergence; }
    float GetStereoSeparation() const { return m_StereoSeparation; }
    bool GetHDR() const { return m_HDR; }
    void SetHDR(bool hdr) { m_HDR = hdr; }
    bool GetAllowMSAA() const { return m_AllowMSAA; }
    bool GetForceIntoRT() const { return m_ForceIntoRT; }
    void SetForceIntoRT(bool force) { m_ForceIntoRT = force; }
    bool GetStereoMirrorMode() const { return m_StereoMirrorMode; }
    // The render loop has image filters on the opaque or the final image.
    bool HasImageFilters() const;
    int32_t GetTargetDisplay() const { return m_TargetDisplay; }
    int32_t GetTargetEye() const { return m_TargetEye; }
    int32_t GetStoredRenderingPath() const { return m_RenderingPath; }
    void SetRenderingPath(int32_t path) { m_RenderingPath = path; }
    // The path rendering takes: the tier's for -1, forward where the
    // deferred paths cannot run.
    int32_t GetRenderingPath() const;
    bool GetStereoEnabled() const;
    bool IsRendering() const { return m_IsRendering; }
    Vector3f GetPosition() const;
    const Vector3f& GetVelocity() const { return m_Velocity; }
    // Velocity from the move since the last update over the frame time.
    void UpdateVelocity();

    // Viewport.
    const Rectf& GetNormalizedViewportRect() const { return m_NormalizedViewPortRect; }
    void SetNormalizedViewportRect(const Rectf& rect);
    // The size of what the camera renders into, origin 0.
    Rectf GetCameraTargetRect(bool stereo) const;
    Rectf GetScreenViewportRect() const;
    RectInt GetScreenViewportRectInt() const;
    void SetScreenViewportRect(const Rectf& pixels);
    // The whole current target while rendering into a texture that is not
    // the camera's own, else the screen viewport.
    Rectf GetRenderRectangle() const;
    // False (silently) for settings that cannot render.
    bool IsValidToRender() const;

    // Conversions between screen (pixels), viewport (0..1) and world space.
    Vector3f WorldToScreenPoint(const Vector3f& point, bool* success = nullptr) const;
    Vector3f ScreenToWorldPoint(const Vector3f& point, bool* success = nullptr) const;
    Vector3f WorldToViewportPoint(const Vector3f& point) const;
    Vector3f ScreenToViewportPoint(const Vector3f& point) const;
    Vector3f ViewportToWorldPoint(const Vector3f& point) const;
    CameraRay ScreenPointToRay(const Vector3f& point) const;
    CameraRay ViewportPointToRay(const Vector3f& point) const;
    Vector3f ViewportToCameraPoint(const Vector3f& point) const;
    float GetFrustumWidthAtFar() const;

    // Targets.
    RenderTexture* GetTargetTexture() const;
    void SetTargetTexture(RenderTexture* texture);
    void SetTargetBuffers(RenderTexture* texture, int32_t count, RenderSurfaceBase* const* colorSurfaces, RenderSurfaceBase* depthSurface,
        RenderTexture* const* colorTextures);
    RenderSurfaceBase* GetTargetColorBuffer(int32_t index) const { return m_TargetColorBuffer[index]; }
    RenderSurfaceBase* GetTargetDepthBuffer() const { return m_TargetDepthBuffer; }
    int32_t GetTargetColorBufferCount() const { return m_TargetColorBufferCount; }
    RenderTexture* GetCurrentTargetTexture() const { return m_CurrentTargetTexture; }
    // Camera rendering sets these around a render.
    void SetCurrentTargetTexture(RenderTexture* texture) { m_CurrentTargetTexture = texture; }
    void SetIsRendering(bool rendering) { m_IsRendering = rendering; }
    // The temporaries of the last render, returned by CleanupAfterRendering.
    void SetDepthTextures(RenderTexture* depth, RenderTexture* depthNormals);

    // A render texture's surfaces went away: every camera holding one as a
    // target falls back to none.
    static void OnRenderTextureSurfacesReleased(RenderSurfaceBase* surface, RenderTexture* texture);
    // Every camera targeting the texture targets the screen again.
    static void OnRenderTextureDestroyed(RenderTexture* texture);

    RenderLoop* GetRenderLoop() const { return m_RenderLoop; }
    // The lighting's cache of this camera's shadow maps during a render;
    // made on first use, null without a lighting module.
    void* GetShadowMapCache();
    // Its maps back to the pool: after every render but between the eyes
    // of a stereo one.
    void ClearShadowMapCache();

    // Callbacks the render loop runs at fixed points of a render: id 1
    // before the forward opaque objects, 0 before the transparent ones, 2
    // after them.
    typedef void (*RenderEventCallback)(Camera& camera, void* userData);
    struct RenderEventEntry
    {
        RenderEventCallback callback;
        void* userData;
        int32_t id;
    };
    void AddRenderEventCallback(RenderEventCallback callback, void* userData, int32_t id);
    void RemoveRenderEventCallback(RenderEventCallback callback, void* userData);
    // Every entry of the id, in the order they were added.
    void InvokeRenderEventCallbacks(int32_t id);

    // Renderers drawn by this camera only, for one frame; destroyed after
    // the camera has rendered.
    IntermediateRenderers& GetIntermediateRenderers() { return m_IntermediateRenderers; }
    void ClearIntermediateRenderers() { m_IntermediateRenderers.Clear(0); }

    // Render setup: device matrices, viewport, target and the shader
    // constants that describe the camera (CameraRenderSetup.cpp).
    CameraViewParams GetViewParams() const;
    void SetupRender(ShaderPassContext& context, const CameraViewParams& params, uint32_t flags);
    void SetupRenderFresh(ShaderPassContext& context, uint32_t flags);
    // The temporary pool's stereo mode: 0 without stereo, 2 for single-pass
    // stereo, else 1.
    void SetupTemporaryStereoMode() const;
    void SetViewportForRender();
    // Makes the camera's targets active; true when the first colour target
    // is the back buffer.
    bool SetActiveTargetForRender();
    void SetCameraShaderConstants(ShaderPassContext& context, const CameraViewParams& params) const;
    bool GetCurrentTargetIsHDR() const { return m_CurrentTargetIsHDR; }
    // Clears the render rectangle by the clear flags (CameraClear.cpp).
    void Clear(bool colorOnly);
    Material* GetSkyboxMaterial() const;
    void RenderSkybox(ShaderPassContext& context);

    // Culling (CameraCulling.cpp). Layer distances: 0 means the far plane;
    // spherical ones are radii around the camera, 0 without limit.
    float GetLayerCullDistance(int32_t layer) const { return layer >= 0 && layer < 32 ? m_LayerCullDistances[layer] : 0.0f; }
    void SetLayerCullDistances(const float (&distances)[32]);
    bool GetLayerCullSpherical() const { return m_LayerCullSpherical; }
    void SetLayerCullSpherical(bool spherical) { m_LayerCullSpherical = spherical; }
    void CalculateCullingParameters(CullingParameters& parameters) const;
    // planes[6] from the matrix; near and far replaced by planes along the
    // view axis unless the world-to-camera matrix was set explicitly and
    // force is false. outFarDistance: the far plane's term minus far.
    void CalculateNearFarCullingPlanes(Plane* planes, const Matrix4x4f& worldToClip, float& outFarDistance, bool force, float far) const;
    // Culls for the render manager (flags 0), the stereo and the cubemap
    // renderers: shadow casters always, occlusion when switched on.
    void Cull(CullResults& results, int32_t flags);
    // Culls for an explicit render, also while disabled; the tag is
    // interned when a shader is given.
    void StandaloneCull(Shader* replacementShader, const char* replacementTag, CullResults& results);
    void CullWithRequest(const CameraCullRequest& request, CullResults& results);
    // The scene's arrays, the camera's own renderers and the visible lists.
    void PrepareSceneCullingArrays(CullResults& results);
    // Schedules and waits for the culling jobs, then notifies.
    void FinishCulling(CullResults& results, int32_t flags);
    bool IsCulling() const { return m_IsCulling; }

    // Every camera in creation order (cleaned-up ones swap the last in).
    static const dynamic_array<Camera*>& GetAllCameras();

    // Transform moves: world-to-camera and world-to-clip become dirty.
    void OnTransformChanged();
    static void InitializeClass();

private:
    void MarkProjectionDirty();
    void MarkAllMatricesDirty();
    void RecomputeImplicitAspect();
    Matrix4x4f CalculateImplicitProjection() const;
    void ReRegisterWithManager();
    void JoinAllCameras();

    // Serialized.
    uint32_t m_ClearFlags;
    ColorRGBAf m_BackGroundColor;
    Rectf m_NormalizedViewPortRect;
    float m_NearClip;
    float m_FarClip;
    float m_FieldOfView;
    bool m_Orthographic;
    float m_OrthographicSize;
    float m_Depth;
    uint32_t m_CullingMask;
    int32_t m_RenderingPath;
    PPtr<RenderTexture> m_TargetTexture;
    int32_t m_TargetDisplay;
    int32_t m_TargetEye;
    bool m_HDR;
    bool m_AllowMSAA;
    bool m_ForceIntoRT;
    bool m_OcclusionCulling;
    bool m_LayerCullSpherical = false;
    bool m_IsCulling = false;
    float m_LayerCullDistances[32] = {};
    float m_StereoConvergence;
    float m_StereoSeparation;
    bool m_StereoMirrorMode;
    Matrix4x4f m_StereoViewMatrices[2];
    Matrix4x4f m_StereoProjectionMatrices[2];
    Matrix4x4f m_StereoWorldToClipMatrices[2];
    bool m_ImplicitStereoViewMatrices = true;
    bool m_ImplicitStereoProjectionMatrices = true;
    bool m_RenderingStereoEye = false;
    int32_t m_CameraType = kCameraTypeGame;

    IntermediateRenderers m_IntermediateRenderers;
    dynamic_array<RenderEventEntry> m_RenderEventCallbacks;

    // Derived, recomputed by the const getters.
    mutable Matrix4x4f m_WorldToCameraMatrix;
    mutable Matrix4x4f m_ProjectionMatrix;
    mutable Matrix4x4f m_WorldToClipMatrix;
    mutable Matrix4x4f m_NonJitteredProjectionMatrix;
    Matrix4x4f m_PreviousViewProjection;
    mutable bool m_Dirty[4];
    bool m_ImplicitWorldToCamera;
    bool m_ImplicitProjection;
    bool m_ImplicitNonJitteredProjection;
    bool m_ImplicitAspect;
    float m_Aspect;
    uint32_t m_EventMask;
    int32_t m_DepthTextureMode;
    Vector3f m_Velocity;
    Vector3f m_LastPosition;

    RenderSurfaceBase* m_TargetColorBuffer[kMaxTargetBuffers];
    RenderTexture* m_TargetBufferTextures[kMaxTargetBuffers];
    RenderSurfaceBase* m_TargetDepthBuffer;
    int32_t m_TargetColorBufferCount;
    bool m_ExplicitTargetBuffers;
    bool m_IsRendering;
    bool m_IsStandaloneRendering = false;
    RenderTexture* m_CurrentTargetTexture;
    RenderTexture* m_DepthTexture;
    RenderTexture* m_DepthNormalsTexture;
    CommandBufferEventTable* m_CommandBuffers;
    RenderLoop* m_RenderLoop;
    void* m_ShadowMapCache = nullptr;
    bool m_CurrentTargetIsHDR = false;
    bool m_InAllCameras;
};

// The camera's float screen viewport, or the whole screen without a camera.
Rectf GetCameraScreenRect(const Camera* camera);

// Clears the rectangle (scissored) by clear type 1-4; colourOnly keeps depth
// and stencil. The time it takes goes into the device's frame statistics.
void ClearCameraTarget(uint32_t clearType, const ColorRGBAf& color, bool hasSkyboxMaterial, bool colorOnly, const Rectf& rect);

void RegisterCameraClass();
