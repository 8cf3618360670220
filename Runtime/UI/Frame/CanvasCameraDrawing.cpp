// Handing CameraPlane and World canvases to cameras: before the cameras
// render (off-screen ones first), and for a camera rendered on demand, one
// batch renderer per batch entry joins the camera's intermediate renderers,
// sharing the canvas's buffers and sheets, to be culled, sorted and drawn
// with the scene.
#include <limits>
#include <vector>
#include "Runtime/Core/Callbacks/GlobalCallbacks.h"
#include "Runtime/Core/Callbacks/PlayerLoopCallbacks.h"
#include "Runtime/Objects/BaseClasses/InstanceIDResolution.h"
#include "Runtime/Objects/GameObject/GameObject.h"
#include "Runtime/Objects/GameObject/GameObjectQueries.h"
#include "Runtime/Objects/Managers/TagManager.h"
#include "Runtime/Objects/Transform/Transform.h"
#include "Runtime/Rendering/Camera/Camera.h"
#include "Runtime/Rendering/Managers/RenderManager.h"
#include "Runtime/Rendering/Renderers/CanvasBatchIntermediateRenderer.h"
#include "Runtime/UI/Batching/CanvasBatchBuild.h"
#include "Runtime/UI/Canvas.h"
#include "Runtime/UI/CanvasManager.h"
#include "Runtime/UI/Frame/CanvasBatchWalk.h"

namespace UI
{
    namespace
    {
        constexpr float kCameraDepthTestMode = 4.0f;
        // Moves the signed 16-bit range onto the unsigned one, so that comparing plain words keeps
        // the signed order: -32768 becomes 0, 0 becomes 0x8000 and 32767 becomes 0xFFFF.
        constexpr uint32_t kSortBias = 0x8000;
        constexpr float kInfinityValue = std::numeric_limits<float>::infinity();

        // Turns the render manager's camera IDs into pointers for a single call. IDs that no
        // longer resolve are left out, and without either manager nothing is prepared. The cast
        // isn't checked, so the lists must hold camera IDs only.
        void PrepareCameraList(bool offscreen)
        {
            CanvasManager* manager = GetCanvasManager();
            RenderManager* renderManager = GetRenderManagerPtr();
            if (manager == nullptr || renderManager == nullptr)
                return;
            const RenderManager::CameraList& ids = offscreen ? renderManager->GetOffscreenCameras() : renderManager->GetOnscreenCameras();
            std::vector<Camera*> cameras;
            for (const int32_t id : ids)
                if (Camera* camera = static_cast<Camera*>(InstanceIDToObject(id)))
                    cameras.push_back(camera);
            manager->PrepareCanvasesForCameras(cameras);
        }

        void PrepareOffscreenCameras() { PrepareCameraList(true); }
        void PrepareOnscreenCameras() { PrepareCameraList(false); }

        // A plain function, since the same pointer is needed to register and to unregister. It
        // looks the manager up on each call and does nothing when there is none.
        void RenderCanvasesForCameraCallback(Camera& camera)
        {
            if (CanvasManager* manager = GetCanvasManager())
                manager->RenderCanvasesForCamera(camera);
        }

        bool IsActiveAndEnabled(const Camera& camera)
        {
            const GameObject* gameObject = camera.GetGameObject();
            return camera.GetEnabled() && gameObject != nullptr && gameObject->IsActive();
        }

        // An empty box is recognised by its inverted limits: a minimum of +infinity or a maximum
        // of -infinity on all three axes. One of the two corners is enough.
        bool IsEmpty(const MinMaxAABB& bounds)
        {
            const bool minInfinite = bounds.m_Min.x == kInfinityValue && bounds.m_Min.y == kInfinityValue && bounds.m_Min.z == kInfinityValue;
            const bool maxInfinite = bounds.m_Max.x == -kInfinityValue && bounds.m_Max.y == -kInfinityValue && bounds.m_Max.z == -kInfinityValue;
            return minInfinite || maxInfinite;
        }
    }

    // Installs or removes all three hooks together. The two player loop slots hold one function
    // each and are simply cleared, while the camera callbacks are a list, from which only this
    // file's own entry is taken out.
    void InstallCanvasCameraDrawing(bool install)
    {
        PlayerLoopCallbacks& callbacks = GetPlayerLoopCallbacks();
        callbacks.canvasPrepareRenderingPass2 = install ? &PrepareOffscreenCameras : nullptr;
        callbacks.canvasPrepareRenderingPass1 = install ? &PrepareOnscreenCameras : nullptr;
        CallbackArray<Camera&>& cameraCallbacks = GetGlobalCallbacks().cameraBeginRender;
        if (install)
            cameraCallbacks.Register(&RenderCanvasesForCameraCallback);
        else
            cameraCallbacks.Unregister(&RenderCanvasesForCameraCallback);
    }

    // The layer fills the upper half and so outweighs any order. Layer 0 with order 0 gives
    // 0x80008000, and layer 1 with order -1 gives 0x80017FFF, which still sorts after it. Only the
    // low 16 bits of the layer value survive the mask.
    uint32_t CanvasSortWord(int32_t sortingLayerValue, int16_t sortingOrder)
    {
        const uint32_t layer = (uint32_t(sortingLayerValue) + kSortBias) & 0xFFFFu;
        const uint32_t order = (uint32_t(int32_t(sortingOrder)) + kSortBias) & 0xFFFFu;
        return layer << 16 | order;
    }

    void CanvasManager::PrepareCanvasesForCameras(const std::vector<Camera*>& cameras)
    {
        SetCanvasDepthTestMode(kCameraDepthTestMode);
        // One counter runs through all canvases and cameras of the call, so draw indices rise in
        // root list order. It starts again with each call and wraps after 65535.
        uint16_t counter = 0;
        // Iterates over a copy, so a canvas that joins or leaves the root list during the loop
        // can't disturb it.
        const CanvasList roots = m_RootCanvases;
        for (Canvas* canvas : roots)
        {
            // This is the effective mode: a CameraPlane root whose camera is gone reports Overlay
            // and is passed over here.
            const CanvasRenderMode mode = canvas->GetRenderMode();
            if (mode != kCanvasCameraPlane && mode != kCanvasWorld)
                continue;
            for (Camera* camera : cameras)
                if (mode == kCanvasWorld || camera == canvas->GetWorldCamera())
                    canvas->CreateBatchRenderers(camera, counter, false);
        }
    }

    // Serves a single camera that is being rendered now. Passing true for onDemand skips the test
    // for an active and enabled camera, so a disabled camera rendered by hand still gets its
    // canvases.
    void CanvasManager::RenderCanvasesForCamera(Camera& camera)
    {
        SetCanvasDepthTestMode(kCameraDepthTestMode);
        uint16_t counter = 0;
        const CanvasList roots = m_RootCanvases;
        for (Canvas* canvas : roots)
        {
            const CanvasRenderMode mode = canvas->GetRenderMode();
            if (mode == kCanvasWorld || (mode == kCanvasCameraPlane && &camera == canvas->GetWorldCamera()))
                canvas->CreateBatchRenderers(&camera, counter, true);
        }
    }

    // Makes one renderer per batch entry and calls itself for nested canvases where their
    // placeholders stand, with the same counter, so that draw indices follow the order of the walk
    // across canvas borders.
    void Canvas::CreateBatchRenderers(Camera* camera, uint16_t& counter, bool onDemand)
    {
        // The walk below reads the entries, buffers and draw calls, so a build still under way has
        // to finish first.
        WaitForCanvasBatches(m_BatchData);
        if (camera != nullptr && !onDemand && !IsActiveAndEnabled(*camera))
            return;
        const GameObject* gameObject = GetGameObject();
        const int32_t layer = gameObject != nullptr ? int32_t(gameObject->GetLayer()) : 0;
        Matrix4x4f world;
        world.SetIdentity();
        // The matrix comes from the root canvas, for nested canvases too, while the layer above
        // comes from this canvas's own object. Without a transform the identity stays.
        if (Transform* transform = GetTransformOf(GetRootCanvas()))
            world = transform->GetLocalToWorldMatrix();
        auto visitNested = [&](Canvas& nested) { nested.CreateBatchRenderers(camera, counter, onDemand); };
        WalkCanvasBatchEntries(*this, visitNested, [&](const CanvasBatchEntry& entry) {
            // Raised before the checks below, so the first index is 1 and an entry that gets no
            // renderer still uses up its number.
            ++counter;
            Canvas* sortingRoot = GetSortingRoot();
            // These are the bounds of the whole sorting root, not of the entry, so if they are
            // empty no entry of this canvas gets a renderer.
            const MinMaxAABB bounds = sortingRoot->GetBounds();
            if (IsEmpty(bounds))
                return;
            const AABB localBounds = bounds.ToAABB();
            const TagManager* tags = GetTagManager();
            const int32_t layerValue = tags != nullptr ? tags->GetSortingLayerValueFromUniqueID(uint32_t(sortingRoot->m_SortingLayerID)) : 0;
            // The buffers are the canvas's own and are shared, not copied. The matrix and the
            // bounds are passed as pointers to locals that end with this call.
            const CanvasBatchRendererSetup setup = { m_BatchData.vertexBuffer, m_BatchData.vertexDeclaration, uint32_t(m_BatchData.vertexStride),
                m_BatchData.indexBuffer, &world, counter, &localBounds, PPtr<Material>(entry.material), layer, 0, false };
            CanvasBatchIntermediateRenderer* renderer = CanvasBatchIntermediateRenderer::Create(&m_BatchRendererUsers, setup, camera);
            if (renderer == nullptr)
                return;
            // Layer and order come from the sorting root, so all entries of a canvas get the same
            // key and only the draw index tells them apart.
            renderer->GetWritablePackedData().sortingKey = CanvasSortWord(layerValue, sortingRoot->m_SortingOrder);
            // The second limit keeps an entry within the calls in use: with first 2, count 3 and 4
            // calls used, only calls 2 and 3 are added.
            for (int32_t i = entry.firstDrawCall; i < entry.firstDrawCall + entry.drawCallCount && i < m_BatchData.drawCallsUsed; ++i)
            {
                const CanvasDrawCall& call = m_BatchData.drawCalls[size_t(i)];
                const DrawBuffersRange range = CanvasDrawRange(call);
                CanvasBatchIntermediateRenderer::AddDrawEntry(*renderer, range, call.sheet);
            }
        });
    }
}
