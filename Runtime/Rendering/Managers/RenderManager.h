#pragma once
// RenderManager: the registry of enabled cameras, on-screen ones (no target
// texture) apart from off-screen ones, each list ascending by depth (equal
// depths keep their order of addition). While cameras render, additions and
// removals wait until the pass ends, removals first. It also remembers the
// camera being rendered, the behaviours of the immediate-mode GUI pass and
// the projectors.
// Created by the graphics settings' class initialisation; main thread only.
#include <cstdint>
#include <map>
#include "Runtime/Core/Containers/STLAllocator.h"
#include "Runtime/Core/Containers/DynamicArray.h"
#include "Runtime/Objects/BaseClasses/PPtr.h"
#include "Runtime/Player/Behaviours/BehaviourListNode.h"

class Camera;
class Behaviour;
class Projector;
class RendererScene;
struct CameraStack;
struct CameraStackState;

class RenderManager
{
public:
    typedef dynamic_array<int32_t> CameraList;
    // Runs a behaviour's pending start step; null: nothing runs.
    typedef void (*StartBehaviourFunction)(Behaviour& behaviour);
    // Called after each camera of a display has rendered.
    typedef void (*PostRenderCallback)(RendererScene& scene);
    // Projectors by key, walked in key order. A projector's node draws at
    // the render queue its key names.
    typedef std::map<int32_t, Projector*, std::less<int32_t>, stl_allocator<std::pair<const int32_t, Projector*>, kMemRenderer> > ProjectorMap;

    RenderManager();
    ~RenderManager();
    RenderManager(const RenderManager&) = delete;
    RenderManager& operator=(const RenderManager&) = delete;

    void AddCamera(Camera* camera);
    void RemoveCamera(Camera* camera);
    void ApplyPendingCameraChanges();

    Camera* GetCurrentCameraPtr() const;
    Camera& GetCurrentCamera() const { return *GetCurrentCameraPtr(); }
    void SetCurrentCamera(Camera* camera, CameraStackState* stackState);
    CameraStackState* GetCurrentStackState() const { return m_CurrentStackState; }

    // Brackets a render pass (the camera rendering steps set it).
    void SetInsideRendering(bool inside) { m_InsideRendering = inside; }
    bool IsInsideRendering() const { return m_InsideRendering; }

    const CameraList& GetOnscreenCameras() const { return m_OnscreenCameras; }
    const CameraList& GetOffscreenCameras() const { return m_OffscreenCameras; }

    // One frame's camera rendering (RenderManagerCameras.cpp): the on-screen
    // cameras of a display, stack by stack, each culled then rendered; the
    // off-screen cameras once per frame before them. Changes to the camera
    // lists made meanwhile apply after the pass. While a script-side render
    // pipeline is active, the display's on-screen cameras go to it instead.
    void RenderCameras(int32_t displayIndex, PostRenderCallback postRender);
    void RenderOffscreenCameras();
    // The renderers' state brought up to date before culling and rendering.
    void PrepareRendering();

    // Every resolving camera of both lists recomputes its matrices.
    void UpdateCameraMatrices();
    // Whether an enabled camera asks for motion vectors (depth-texture
    // mode bit 2).
    bool AnyCameraNeedsMotionVectors() const;
    // Every on-screen camera with an automatic aspect recomputes it.
    void ResetCameraAspects();
    // Every camera of the off-screen, then the on-screen list destroys its
    // intermediate renderers (frames that are not rendered).
    void ClearCameraIntermediateRenderers();
    // Registered with the graphics device's release callbacks while the
    // manager exists: the scene's and every camera's intermediate
    // renderers go before the device does.
    static void ClearIntermediateRenderersForDevice();

    // The immediate-mode GUI's behaviours, in the order they joined; each
    // leaves before it is destroyed. Ensuring runs every pending start step
    // once, in order.
    void AddGUIBehaviour(Behaviour* behaviour);
    void RemoveGUIBehaviour(Behaviour* behaviour);
    void EnsureGUIBehavioursStarted(StartBehaviourFunction start);

    // The script components with an "OnRenderObject" method: each links its
    // own node (at the front) while registered and unlinks it on leaving.
    void AddOnRenderObjectBehaviour(BehaviourListNode& node) { m_OnRenderObjectBehaviours.push_front(node); }
    // Calls "OnRenderObject" through the installed hook on every linked
    // component, oldest first; components linked meanwhile wait for the
    // next call, and one unlinked meanwhile is not called.
    void InvokeOnRenderObject();

    // A key already in the map keeps its projector.
    void AddProjector(int32_t key, Projector& projector) { m_Projectors.emplace(key, &projector); }
    void RemoveProjector(int32_t key) { m_Projectors.erase(key); }
    const ProjectorMap& GetProjectors() const { return m_Projectors; }

private:
    static void RemoveFrom(CameraList& list, int32_t id);
    void InsertByDepth(CameraList& list, Camera& camera);
    // displayIndex < 0: every display.
    void RenderStack(const CameraStack& stack, bool first, int32_t displayIndex, PostRenderCallback postRender);
    void RenderCamerasWithScriptableRenderPipeline(int32_t displayIndex);

    PPtr<Camera> m_CurrentCamera;
    CameraStackState* m_CurrentStackState;
    CameraList m_OnscreenCameras;
    CameraList m_OffscreenCameras;
    CameraList m_CamerasToAdd;
    CameraList m_CamerasToRemove;
    dynamic_array<Behaviour*> m_GUIBehaviours;
    BehaviourList m_OnRenderObjectBehaviours;
    ProjectorMap m_Projectors;
    bool m_InsideRendering;
};

// Null before the graphics settings class is initialised and after its
// clean-up.
RenderManager* GetRenderManagerPtr();
RenderManager& GetRenderManager();
// The class hooks of the graphics settings: create and destroy the manager.
void CreateRenderManager();
void DestroyRenderManager();

// How a linked script component is called; the script bridge installs it
// (null removes it, and then nothing is called). Returns the hook it
// replaces, so a caller that swaps it briefly can put it back. Main thread.
typedef void (*OnRenderObjectHook)(Behaviour& behaviour);
OnRenderObjectHook SetOnRenderObjectHook(OnRenderObjectHook hook);
