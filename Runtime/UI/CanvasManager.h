#pragma once
// The one CanvasManager: the ordered list of root canvases (every registered
// canvas without a parent canvas, or one that overrides sorting) and, per
// canvas, the renderers whose state changed since their last sync. The
// canvas class's initialisation creates it and its clean-up frees it.
#include <functional>
#include <map>
#include <set>
#include <vector>
#include "Runtime/Core/Containers/STLAllocator.h"
#include "Runtime/Core/Math/Vector2.h"

class Camera;

namespace UI
{
    class Canvas;
    class CanvasRenderer;

    class CanvasManager
    {
    public:
        // Ordered by address, as the sync walks them: one renderer's sync
        // never reads another's record, so the order only has to be stable.
        typedef std::set<CanvasRenderer*, std::less<CanvasRenderer*>, stl_allocator<CanvasRenderer*, kMemManager>> RendererSet;
        typedef std::map<Canvas*, RendererSet, std::less<Canvas*>, stl_allocator<std::pair<Canvas* const, RendererSet>, kMemManager>> DirtyRendererMap;
        typedef std::vector<Canvas*, stl_allocator<Canvas*, kMemManager>> CanvasList;

        // Nothing when listed. An Overlay canvas goes before the first listed
        // canvas whose sorting root has a greater sorting order (after equal
        // ones); others are appended.
        void AddRootCanvas(Canvas& canvas);
        // Keeps the order of the rest; forgets the canvas's dirty renderers.
        void RemoveRootCanvas(Canvas& canvas);
        // Overlay first, then CameraPlane by descending plane distance, then
        // World; Overlay roots by sorting order; otherwise by instance ID.
        void SortRootCanvases();
        const CanvasList& GetRootCanvases() const { return m_RootCanvases; }
        // The canvas's place in the root list; the list's length when absent.
        int32_t GetRenderOrder(const Canvas& canvas) const;

        // Queues the renderer when the canvas is set and its GameObject
        // active in the hierarchy.
        void MarkRendererDirty(Canvas* canvas, CanvasRenderer& renderer);
        void RemoveDirtyRenderer(Canvas* canvas, CanvasRenderer& renderer);
        void ForgetDirtyRenderers(Canvas& canvas);
        DirtyRendererMap& GetDirtyRenderers() { return m_DirtyRenderers; }

        // The frame steps (Frame/CanvasFrameUpdate.cpp): the roots'
        // RectTransforms driven; CameraPlane roots placed in front of their
        // cameras; the script event, then every root's batches.
        void UpdateAllCanvases();
        void PlaceCameraCanvases();
        void WillRenderCanvases();

        // Drawing (Frame/CanvasOverlayDrawing.cpp): the display's Overlay
        // roots in order after one set-up; a display without one is left
        // untouched. The set-up clears the stencil only, sets the viewport,
        // the screen parameters and the UI depth-test mode 8.
        void RenderOverlays(int32_t display);
        void SetupOverlayDisplay(int32_t display);
        // Canvases seen by cameras (Frame/CanvasCameraDrawing.cpp), with the
        // UI depth-test mode 4 and a draw counter from 0: each CameraPlane
        // or World root to every listed camera (a CameraPlane root to its
        // own camera only); for a camera rendered on demand, even disabled.
        void PrepareCanvasesForCameras(const std::vector<Camera*>& cameras);
        void RenderCanvasesForCamera(Camera& camera);

    private:
        CanvasList m_RootCanvases;
        DirtyRendererMap m_DirtyRenderers;
    };

    // Null before the canvas class is initialised and after its clean-up.
    CanvasManager* GetCanvasManager();
    void CreateCanvasManager();
    void DestroyCanvasManager();
    // Puts the frame steps into the player loop's canvas slots, or takes
    // them out.
    void InstallCanvasFrameSteps(bool install);
    // The overlay drawing in the player loop's per-display canvas hook.
    void InstallCanvasOverlayDrawing(bool install);
    // The camera preparation in hooks 114 (off-screen) and 113 (on-screen)
    // and the on-demand camera callback.
    void InstallCanvasCameraDrawing(bool install);
    // A batch renderer's sort word: the sorting layer value and the
    // sorting order, each biased by 0x8000 into 16 bits.
    uint32_t CanvasSortWord(int32_t sortingLayerValue, int16_t sortingOrder);
    // The global shader float the UI shaders take as their depth-test mode.
    void SetCanvasDepthTestMode(float mode);
    // The display's rendering size in pixels; the screen's for the main
    // display and any index that names no extra display.
    Vector2f GetDisplayRenderingSize(int32_t display);
}
