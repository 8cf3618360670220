/*
 * Holds a camera's settings and ties its lifetime to the rest of the engine. A camera joins the
 * list of all cameras on construction or, when a loading thread made it, on waking; registration
 * with the render manager is separate and restarts its motion history. Setting and transform
 * changes mark matrices dirty instead of computing them on the spot. CleanupBeforeDestroy
 * withdraws the camera from the list and the LOD manager and drops its temporaries, and the
 * destructor then frees the objects it owns.
 */
#include "Runtime/Rendering/Camera/CameraImageEffectsHook.h"
#include "Runtime/Rendering/Camera/Camera.h"
#include "Runtime/Objects/Modules/LightModule.h"

#include <algorithm>
#include "Runtime/Rendering/CommandBuffers/CommandBufferEventTable.h"
#include "Runtime/Rendering/Settings/GraphicsSettings.h"
#include "Runtime/Rendering/Targets/RenderBufferManager.h"
#include "Runtime/Rendering/Managers/RenderManager.h"
#include "Runtime/Rendering/RenderLoops/RenderLoop.h"
#include "Runtime/Graphics/RenderTexture/RenderTexture.h"
#include "Runtime/Rendering/Renderers/LODGroupManager.h"
#include "Runtime/Objects/Messages/EngineMessages.h"
#include "Runtime/Objects/Messages/MessageHandler.h"
#include "Runtime/Objects/Transform/Transform.h"
#include "Runtime/Objects/GameObject/GameObject.h"
#include "Runtime/Objects/Types/ClassRegistration.h"
#include "Runtime/Serialization/Transfer/TransferInstantiation.h"
#include "Runtime/Serialization/ValueTypes/BitField.h"
#include "Runtime/Serialization/ValueTypes/MathSerialization.h"
#include "Runtime/Serialization/ValueTypes/PPtrSerialization.h"
#include "Runtime/Serialization/ValueTypes/RectSerialization.h"

namespace
{
const ColorRGBAf kCameraDefaultBackground(49.0f / 255.0f, 77.0f / 255.0f, 121.0f / 255.0f, 0.0f);
const float kCameraMinimumPerspectiveNear = 0.01f;
const float kCameraMinimumDepthRange = 0.01f;

dynamic_array<Camera*>& AllCamerasArray()
{
    // Built on first use, so it does not depend on the initialisation order of other statics.
    static dynamic_array<Camera*> s_Cameras(kMemRenderer);
    return s_Cameras;
}
}

Camera::Camera(MemoryLabel label, ObjectCreationMode mode)
    : Behaviour(label, mode)
    , m_ClearFlags(kCameraClearSkybox)
    , m_BackGroundColor(kCameraDefaultBackground)
    , m_NormalizedViewPortRect(0.0f, 0.0f, 1.0f, 1.0f)
    , m_NearClip(0.3f)
    , m_FarClip(1000.0f)
    , m_FieldOfView(60.0f)
    , m_Orthographic(false)
    , m_OrthographicSize(5.0f)
    , m_Depth(0.0f)
    , m_CullingMask(0xFFFFFFFFu)
    , m_RenderingPath(kRenderPathUseGraphicsSettings)
    , m_TargetDisplay(0)
    , m_TargetEye(3)
    , m_HDR(true)
    , m_AllowMSAA(true)
    , m_ForceIntoRT(false)
    , m_OcclusionCulling(true)
    , m_StereoConvergence(10.0f)
    , m_StereoSeparation(0.022f)
    , m_StereoMirrorMode(false)
    , m_WorldToCameraMatrix(Matrix4x4f::identity)
    , m_ProjectionMatrix(Matrix4x4f::identity)
    , m_WorldToClipMatrix(Matrix4x4f::identity)
    , m_NonJitteredProjectionMatrix(Matrix4x4f::identity)
    , m_PreviousViewProjection(Matrix4x4f::identity)
    , m_Dirty{ true, true, true, true }
    , m_ImplicitWorldToCamera(true)
    , m_ImplicitProjection(true)
    , m_ImplicitNonJitteredProjection(true)
    , m_ImplicitAspect(true)
    , m_Aspect(1.0f)
    , m_EventMask(0xFFFFFFFFu)
    , m_DepthTextureMode(0)
    , m_Velocity(0.0f, 0.0f, 0.0f)
    , m_LastPosition(0.0f, 0.0f, 0.0f)
    , m_TargetColorBuffer{}
    , m_TargetBufferTextures{}
    , m_TargetDepthBuffer(nullptr)
    , m_TargetColorBufferCount(1)
    , m_ExplicitTargetBuffers(false)
    , m_IsRendering(false)
    , m_CurrentTargetTexture(nullptr)
    , m_DepthTexture(nullptr)
    , m_DepthNormalsTexture(nullptr)
    , m_CommandBuffers(new CommandBufferEventTable(kCameraBufferEventCount))
    , m_RenderLoop(CreateRenderLoop())
    , m_InAllCameras(false)
{
    // The array is the main thread's: a camera made by a loading thread
    // joins it when it wakes up there.
    if (mode != kCreateObjectFromNonMainThread)
        JoinAllCameras();
}

// Called from both the constructor and AwakeAfterLoad, so the flag keeps the camera from being
// entered twice. Cleanup removes a single entry; a second one would be left pointing at a
// destroyed camera.
void Camera::JoinAllCameras()
{
    if (m_InAllCameras)
        return;
    AllCamerasArray().push_back(this);
    m_InAllCameras = true;
}

Camera::~Camera()
{
    // The light module made the cache, so it also has to destroy it. A camera that never asked for
    // one has nothing to hand back.
    if (m_ShadowMapCache != nullptr)
        if (ILightModule* lights = GetLightModule())
            lights->DestroyShadowMapCache(m_ShadowMapCache);
    DeleteRenderLoop(m_RenderLoop);
    delete m_CommandBuffers;
}

const TypeRecord* Camera::GetTypeRecord() const
{
    return GetStaticTypeRecord();
}

const TypeRecord* Camera::GetStaticTypeRecord()
{
    return &TypeRecords::Camera;
}

void Camera::Reset()
{
    Behaviour::Reset();
    m_ClearFlags = kCameraClearSkybox;
    m_BackGroundColor = kCameraDefaultBackground;
    m_NormalizedViewPortRect = Rectf(0.0f, 0.0f, 1.0f, 1.0f);
    m_Depth = 0.0f;
    m_NearClip = 0.3f;
    m_FarClip = 1000.0f;
    m_RenderingPath = kRenderPathUseGraphicsSettings;
    m_Aspect = 1.0f;
    m_Orthographic = false;
    m_OrthographicSize = 5.0f;
    m_FieldOfView = 60.0f;
    m_HDR = true;
    m_AllowMSAA = true;
    m_TargetDisplay = 0;
    m_TargetEye = 3;
    // The fields above are written directly, so the matrices derived from them have to be marked
    // stale here.
    MarkAllMatricesDirty();
}

void Camera::CheckConsistency()
{
    Behaviour::CheckConsistency();
    // A value outside the known range, for example from loaded data, moves to the nearest valid
    // path.
    m_RenderingPath = std::clamp<int32_t>(m_RenderingPath, kRenderPathUseGraphicsSettings, kRenderPathDeferred);
    // A perspective projection breaks down with a near plane at or behind the eye. An orthographic
    // one does not, so its near plane may be zero or negative.
    if (!m_Orthographic && m_NearClip < kCameraMinimumPerspectiveNear)
        m_NearClip = kCameraMinimumPerspectiveNear;
    // Must follow the near-plane correction, since it builds on the result: a perspective camera
    // with near 0 and far 0 ends up with near 0.01 and far 0.02.
    if (m_FarClip < m_NearClip + kCameraMinimumDepthRange)
        m_FarClip = m_NearClip + kCameraMinimumDepthRange;
}

void Camera::AwakeAfterLoad(AwakeFromLoadMode mode)
{
    Behaviour::AwakeAfterLoad(mode);
    JoinAllCameras();
    // Only a camera the manager already has is entered again; one that is not yet added is left to
    // RegisterWithManager.
    if ((mode & 1) == 0 && IsAddedToManager())
        ReRegisterWithManager();
    // Plain loads skip the hook; it is for cameras instantiated or created from code, and may not
    // be installed at all.
    if ((mode & kInstantiateOrCreateFromCodeAwakeFromLoad) != 0)
        if (CameraImageEffectsHook hook = GetCameraImageEffectsHook())
            hook(*this);
    // Loading writes the fields without going through setters, so no matrix can be assumed
    // current. An aspect that was set explicitly survives; an implicit one is worked out again.
    MarkAllMatricesDirty();
    if (m_ImplicitAspect)
        ResetAspect();
}

void Camera::ReRegisterWithManager()
{
    if (RenderManager* manager = GetRenderManagerPtr())
    {
        // Removed first, so that adding it again does not leave it registered twice.
        manager->RemoveCamera(this);
        manager->AddCamera(this);
    }
}

void Camera::RegisterWithManager()
{
    if (RenderManager* manager = GetRenderManagerPtr())
        manager->AddCamera(this);
    if (m_ImplicitAspect)
        ResetAspect();
    // Motion starts from the present pose: last position, velocity and previous view-projection
    // are all reset, so a camera switched on again shows no jump from where it was before.
    m_LastPosition = GetPosition();
    m_Velocity = Vector3f(0.0f, 0.0f, 0.0f);
    StorePreviousViewProjection();
}

void Camera::UnregisterFromManager()
{
    if (RenderManager* manager = GetRenderManagerPtr())
        manager->RemoveCamera(this);
}

void Camera::CleanupBeforeDestroy()
{
    if (RenderTexture* target = GetTargetTexture())
        target->Release();
    CleanupAfterRendering();
    m_CommandBuffers->ClearAll();
    // The LOD manager is told by pointer, so this has to happen while the camera still exists.
    if (LODGroupManager* lods = GetLODGroupManagerInstance())
        lods->RemoveCamera(this);
    dynamic_array<Camera*>& cameras = AllCamerasArray();
    auto found = std::find(cameras.begin(), cameras.end(), this);
    // The last entry fills the gap, which avoids shifting but changes the order: removing A from
    // A, B, C leaves C, B. Code that walks the list must not rely on creation order.
    if (found != cameras.end())
    {
        *found = cameras.back();
        cameras.pop_back();
    }
    // Kept in step with the list, so a later JoinAllCameras would add the camera again.
    m_InAllCameras = false;
    Behaviour::CleanupBeforeDestroy();
}

void Camera::SetDepthTextures(RenderTexture* depth, RenderTexture* depthNormals)
{
    m_DepthTexture = depth;
    m_DepthNormalsTexture = depthNormals;
}

// The cache is made on first request. Without a light module the answer is null, and the next call
// tries again.
void* Camera::GetShadowMapCache()
{
    if (m_ShadowMapCache == nullptr)
        if (ILightModule* lights = GetLightModule())
            m_ShadowMapCache = lights->CreateShadowMapCache();
    return m_ShadowMapCache;
}

// Empties the cache but keeps the object, so the pointer stays valid for the next render.
void Camera::ClearShadowMapCache()
{
    if (m_ShadowMapCache != nullptr)
        if (ILightModule* lights = GetLightModule())
            lights->ClearShadowMapCache(m_ShadowMapCache);
}

// Also runs from CleanupBeforeDestroy, so a camera destroyed between renders does not keep
// temporaries.
void Camera::CleanupAfterRendering()
{
    ReleaseDepthTextures();
    m_CommandBuffers->ReleaseTemporaries();
}

bool Camera::HasImageFilters() const
{
    const ImageFilters& filters = m_RenderLoop->GetImageEffects();
    return !filters.opaque.empty() || !filters.final.empty();
}

// This is the live list, not a copy: creating or destroying a camera while iterating changes it.
const dynamic_array<Camera*>& Camera::GetAllCameras()
{
    return AllCamerasArray();
}

// Falls back to the origin when the camera has no game object or the object has no transform.
Vector3f Camera::GetPosition() const
{
    GameObject* gameObject = GetGameObject();
    Transform* transform = gameObject != nullptr ? gameObject->FindTransform() : nullptr;
    return transform != nullptr ? transform->GetPosition() : Vector3f(0.0f, 0.0f, 0.0f);
}

// The same code serves reading and writing, so the names and order of the fields define the stored
// layout. The older names with spaces are part of it and must stay as they are.
template<class TransferFunction>
void Camera::Transfer(TransferFunction& transfer)
{
    Behaviour::Transfer(transfer);
    transfer.SetVersion(2);
    transfer.Transfer(m_ClearFlags, "m_ClearFlags");
    transfer.Transfer(m_BackGroundColor, "m_BackGroundColor");
    transfer.Transfer(m_NormalizedViewPortRect, "m_NormalizedViewPortRect");
    transfer.Transfer(m_NearClip, "near clip plane");
    transfer.Transfer(m_FarClip, "far clip plane");
    transfer.Transfer(m_FieldOfView, "field of view");
    transfer.Transfer(m_Orthographic, "orthographic");
    // Bools take a single byte; aligning after them puts the following float back on a four-byte
    // boundary.
    transfer.Align();
    transfer.Transfer(m_OrthographicSize, "orthographic size");
    transfer.Transfer(m_Depth, "m_Depth");
    // The mask travels as a BitField, so it is copied in before the transfer and back out after
    // it: writing leaves it unchanged, reading picks up the stored bits.
    BitField cullingMask;
    cullingMask.m_Bits = m_CullingMask;
    transfer.Transfer(cullingMask, "m_CullingMask");
    m_CullingMask = cullingMask.m_Bits;
    transfer.Transfer(m_RenderingPath, "m_RenderingPath");
    transfer.Transfer(m_TargetTexture, "m_TargetTexture");
    transfer.Transfer(m_TargetDisplay, "m_TargetDisplay");
    int32_t targetEye = m_TargetEye;
    transfer.Transfer(targetEye, "m_TargetEye");
    m_TargetEye = targetEye;
    transfer.Transfer(m_HDR, "m_HDR");
    transfer.Transfer(m_AllowMSAA, "m_AllowMSAA");
    transfer.Transfer(m_ForceIntoRT, "m_ForceIntoRT");
    transfer.Transfer(m_OcclusionCulling, "m_OcclusionCulling");
    transfer.Align();
    transfer.Transfer(m_StereoConvergence, "m_StereoConvergence");
    transfer.Transfer(m_StereoSeparation, "m_StereoSeparation");
    transfer.Transfer(m_StereoMirrorMode, "m_StereoMirrorMode");
}

IMPLEMENT_OBJECT_SERIALIZE(Camera)

void Camera::OnTransformChanged()
{
    // Moving the camera affects the view and what is combined from it; the projection does not
    // depend on the transform and stays valid.
    m_Dirty[kCameraWorldToCamera] = true;
    m_Dirty[kCameraWorldToClip] = true;
}

namespace
{
void HandleCameraTransformChanged(Object* receiver, int32_t, const MessageData&)
{
    // The cast holds because the callback is registered for the Camera type.
    static_cast<Camera*>(receiver)->OnTransformChanged();
}
}

void Camera::InitializeClass()
{
    GetMessageHandler().RegisterMessageCallback(TypeRecords::Camera, EngineMessages::OnTransformChanged, &HandleCameraTransformChanged, &TypeRecords::Int);
}

void RegisterCameraClass()
{
    SetClassFactory(TypeRecords::Camera, &ObjectFactoryOf<Camera>, sizeof(Camera));
    // InitializeClass is passed as a class hook, since the message callback is registered per
    // class and not per camera.
    SetClassHooks(TypeRecords::Camera, nullptr, &Camera::InitializeClass, nullptr);
}
