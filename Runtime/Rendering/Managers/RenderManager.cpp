/*
 * Keeps the cameras in two lists sorted by depth, one for those with a target texture and one for
 * the rest, along with the current camera, the GUI behaviours and the components that get a
 * render-object call. Cameras are held by instance ID and resolved at each use, so a destroyed one
 * turns up as null and is skipped. While m_InsideRendering is set, adding or removing a camera
 * only queues its ID, which leaves the sorted lists unchanged for whoever walks them;
 * ApplyPendingCameraChanges replays the queue afterwards. One global instance is made and
 * destroyed by the functions at the end.
 */
#include "Runtime/Rendering/Managers/RenderManager.h"

#include <algorithm>
#include "Runtime/Rendering/Camera/Camera.h"
#include "Runtime/Core/Memory/Memory.h"
#include "Runtime/GfxDevice/GfxDeviceHooks.h"
#include "Runtime/Rendering/Renderers/RendererScene.h"

namespace
{
RenderManager* s_RenderManager = nullptr;
OnRenderObjectHook s_OnRenderObjectHook = nullptr;

Camera* ResolveRenderManagerCamera(int32_t id)
{
    return PPtr<Camera>(id);
}
}

RenderManager::RenderManager()
    : m_CurrentStackState(nullptr)
    , m_OnscreenCameras(kMemRenderer)
    , m_OffscreenCameras(kMemRenderer)
    , m_CamerasToAdd(kMemRenderer)
    , m_CamerasToRemove(kMemRenderer)
    , m_GUIBehaviours(kMemRenderer)
    , m_InsideRendering(false)
{
    GetGfxDeviceResourceCallbacks().release.Register(&ClearIntermediateRenderersForDevice);
}

RenderManager::~RenderManager()
{
    // Must name the same function as the constructor, or the callback stays registered after the
    // manager is gone.
    GetGfxDeviceResourceCallbacks().release.Unregister(&ClearIntermediateRenderersForDevice);
    // Each pass unlinks the front node, so the loop ends with an empty list and no component's
    // node still points into it.
    while (BehaviourListNode* node = m_OnRenderObjectBehaviours.front())
        node->RemoveFromList();
}

// Drops every occurrence of the ID and keeps the others in order; an ID that is not in the list
// changes nothing.
void RenderManager::RemoveFrom(CameraList& list, int32_t id)
{
    list.resize_uninitialized(size_t(std::remove(list.begin(), list.end(), id) - list.begin()));
}

// Places the camera before the first one that is strictly deeper, so cameras of equal depth keep
// the order in which they were added. Inserting depth 1 into 0, 1, 1, 2 gives position 3, just
// before the 2. The camera must not be in the list already.
void RenderManager::InsertByDepth(CameraList& list, Camera& camera)
{
    const float depth = camera.GetDepth();
    const size_t position = size_t(std::find_if(list.begin(), list.end(), [depth](int32_t id) {
        Camera* other = ResolveRenderManagerCamera(id);
        return other != nullptr && other->GetDepth() > depth;
    }) - list.begin());
    // The position is held as an index because push_back may move the storage. The rotation then
    // brings the new last entry to that index and shifts the later ones up by one.
    list.push_back(camera.GetInstanceID());
    std::rotate(list.begin() + position, list.end() - 1, list.end());
}

void RenderManager::AddCamera(Camera* camera)
{
    if (camera == nullptr)
        return;
    const int32_t id = camera->GetInstanceID();
    // Adding cancels a removal still waiting, so the last request made during rendering wins.
    RemoveFrom(m_CamerasToRemove, id);
    if (m_InsideRendering)
    {
        m_CamerasToAdd.push_back(id);
        return;
    }
    RemoveFrom(m_CamerasToAdd, id);
    // Taking the ID out of both lists first makes a repeated call a re-sort: a camera whose depth
    // or target texture changed moves to its right place and is never listed twice.
    RemoveFrom(m_OnscreenCameras, id);
    RemoveFrom(m_OffscreenCameras, id);
    InsertByDepth(camera->GetTargetTexture() != nullptr ? m_OffscreenCameras : m_OnscreenCameras, *camera);
}

void RenderManager::RemoveCamera(Camera* camera)
{
    if (camera == nullptr)
        return;
    const int32_t id = camera->GetInstanceID();
    RemoveFrom(m_CamerasToAdd, id);
    RemoveFrom(m_CamerasToRemove, id);
    if (m_InsideRendering)
    {
        m_CamerasToRemove.push_back(id);
        return;
    }
    RemoveFrom(m_OnscreenCameras, id);
    RemoveFrom(m_OffscreenCameras, id);
    // This runs after the removal, so the replacement cannot be the same camera. It is the
    // on-screen camera of lowest depth, or none when that list is empty.
    if (m_CurrentCamera.GetInstanceID() == id)
        m_CurrentCamera = PPtr<Camera>(m_OnscreenCameras.empty() ? 0 : m_OnscreenCameras.front());
}

// Call this with m_InsideRendering off; otherwise AddCamera and RemoveCamera would just queue the
// same changes again. An ID waits in at most one of the two lists, since each request removes it
// from the other, so replaying removals first loses no order that matters.
void RenderManager::ApplyPendingCameraChanges()
{
    // Applying removes ids from the pending lists; work on copies.
    CameraList removals(m_CamerasToRemove);
    CameraList additions(m_CamerasToAdd);
    m_CamerasToRemove.clear();
    m_CamerasToAdd.clear();
    for (int32_t id : removals)
        RemoveCamera(ResolveRenderManagerCamera(id));
    for (int32_t id : additions)
        AddCamera(ResolveRenderManagerCamera(id));
}

Camera* RenderManager::GetCurrentCameraPtr() const
{
    return m_CurrentCamera;
}

void RenderManager::SetCurrentCamera(Camera* camera, CameraStackState* stackState)
{
    m_CurrentCamera = PPtr<Camera>(camera);
    m_CurrentStackState = stackState;
}

void RenderManager::UpdateCameraMatrices()
{
    for (const CameraList* list : { &m_OnscreenCameras, &m_OffscreenCameras })
    {
        for (int32_t id : *list)
        {
            if (Camera* camera = ResolveRenderManagerCamera(id))
                camera->StorePreviousViewProjection();
        }
    }
}

bool RenderManager::AnyCameraNeedsMotionVectors() const
{
    for (const CameraList* list : { &m_OnscreenCameras, &m_OffscreenCameras })
    {
        for (int32_t id : *list)
        {
            Camera* camera = ResolveRenderManagerCamera(id);
            if (camera != nullptr && camera->GetEnabled() && (camera->GetDepthTextureMode() & 4) != 0)
                return true;
        }
    }
    return false;
}

// Only cameras whose aspect was not set explicitly are reset, and those that draw into a texture
// are left alone.
void RenderManager::ResetCameraAspects()
{
    for (int32_t id : m_OnscreenCameras)
    {
        Camera* camera = ResolveRenderManagerCamera(id);
        if (camera != nullptr && camera->IsAspectImplicit())
            camera->ResetAspect();
    }
}

void RenderManager::ClearIntermediateRenderersForDevice()
{
    // The renderers' geometry lives on the device that goes.
    GetRendererScene().GetIntermediateRenderers().Clear(0);
    // The scene's renderers are cleared whether or not a manager exists; the per-camera ones need
    // it for the camera lists.
    if (RenderManager* manager = GetRenderManagerPtr())
        manager->ClearCameraIntermediateRenderers();
}

void RenderManager::ClearCameraIntermediateRenderers()
{
    for (const CameraList* list : { &m_OffscreenCameras, &m_OnscreenCameras })
    {
        for (int32_t id : *list)
        {
            if (Camera* camera = ResolveRenderManagerCamera(id))
                camera->ClearIntermediateRenderers();
        }
    }
}

void RenderManager::AddGUIBehaviour(Behaviour* behaviour)
{
    m_GUIBehaviours.push_back(behaviour);
}

void RenderManager::RemoveGUIBehaviour(Behaviour* behaviour)
{
    m_GUIBehaviours.resize_uninitialized(size_t(std::remove(m_GUIBehaviours.begin(), m_GUIBehaviours.end(), behaviour) - m_GUIBehaviours.begin()));
}

void RenderManager::EnsureGUIBehavioursStarted(StartBehaviourFunction start)
{
    if (start == nullptr)
        return;
    // A start step may add or remove behaviours: visit a snapshot.
    dynamic_array<Behaviour*> visiting(m_GUIBehaviours);
    for (Behaviour* behaviour : visiting)
    {
        // A behaviour removed by an earlier start step is skipped, and its pointer is only
        // compared, not followed. One added during the loop is not in the snapshot and waits for
        // the next call.
        if (std::find(m_GUIBehaviours.begin(), m_GUIBehaviours.end(), behaviour) != m_GUIBehaviours.end())
            start(*behaviour);
    }
}

void RenderManager::InvokeOnRenderObject()
{
    if (s_OnRenderObjectHook == nullptr || m_OnRenderObjectBehaviours.empty())
        return;
    // The walk ends at a marker in front of the newest component; a
    // component leaving while the walk waits on it moves the walk past it.
    BehaviourListNode end;
    // The marker is a local on purpose (walks nest); its destructor takes it
    // out of the list before the function returns.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdangling-pointer"
#endif
    m_OnRenderObjectBehaviours.push_front(end);
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif
    // Registering the walk in s_Walks lets a node that leaves the list correct walk.next. The
    // previous walk is kept as the outer one, so a hook that starts another walk leaves this one
    // registered too.
    BehaviourWalk walk{ m_OnRenderObjectBehaviours.back(), BehaviourListNode::s_Walks, nullptr };
    BehaviourListNode::s_Walks = &walk;
    while (walk.next != &end)
    {
        BehaviourListNode* node = walk.next;
        // The walk steps on before the hook runs, because the hook may remove the very component
        // it is called for.
        walk.next = node->NextInWalk();
        s_OnRenderObjectHook(*node->GetOwner());
    }
    BehaviourListNode::s_Walks = walk.outer;
}

// Returns the hook it replaces, so a caller can put the old one back later.
OnRenderObjectHook SetOnRenderObjectHook(OnRenderObjectHook hook)
{
    const OnRenderObjectHook replaced = s_OnRenderObjectHook;
    s_OnRenderObjectHook = hook;
    return replaced;
}

RenderManager* GetRenderManagerPtr()
{
    return s_RenderManager;
}

// Requires CreateRenderManager to have run; where the manager may be absent, use
// GetRenderManagerPtr and check for null.
RenderManager& GetRenderManager()
{
    return *s_RenderManager;
}

void CreateRenderManager()
{
    if (s_RenderManager == nullptr)
        s_RenderManager = NewWithLabel<RenderManager>(kMemRenderer);
}

void DestroyRenderManager()
{
    DeleteWithLabel(s_RenderManager, kMemRenderer);
    // Clearing the pointer makes GetRenderManagerPtr report null and lets CreateRenderManager
    // build a new manager.
    s_RenderManager = nullptr;
}
