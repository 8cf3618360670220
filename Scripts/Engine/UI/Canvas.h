#pragma once
// "TarvoEngine.Canvas" and "TarvoEngine.CanvasGroup": a canvas's effective
// render mode, scale, sorting and camera, the default UI materials, and the
// event the engine raises once per frame just before canvases batch; a
// group's alpha and switches. Bound by the UI module's internal calls; a
// destroyed canvas or group raises NullReferenceException.
#include <cstdint>
#include "Platform/ScriptRuntime/Corlib/Delegates/DelegateOf.h"
#include "Platform/ScriptRuntime/ScriptRoots.h"
#include "Scripts/Engine/EngineObject.h"
#include "Scripts/Engine/Math/Vector2.h"

namespace TarvoEngine
{
    class Camera;
    class Material;

    enum class RenderMode : int32_t
    {
        ScreenSpaceOverlay = 0,
        ScreenSpaceCamera = 1,
        WorldSpace = 2
    };

    class Canvas : public Behaviour
    {
        TARVO_CLASS_NAMED(Canvas, Behaviour, "Canvas", "TarvoEngine", kEngineImage)
    public:
        // "Canvas+CanvasRenderEventHandler": no parameters, no result.
        class CanvasRenderEventHandler : public DelegateOf<CanvasRenderEventHandler, void()>
        {
            TARVO_CLASS_NAMED(CanvasRenderEventHandler, MulticastDelegate, "CanvasRenderEventHandler", "", kEngineImage)
        };

        RenderMode get_renderMode();
        bool get_isRootCanvas();
        Ref<Camera> get_worldCamera();
        float get_scaleFactor();
        void set_scaleFactor(float value);
        float get_referencePixelsPerUnit();
        void set_referencePixelsPerUnit(float value);
        bool get_pixelPerfect();
        int32_t get_renderOrder();
        bool get_overrideSorting();
        void set_overrideSorting(bool value);
        int32_t get_sortingOrder();
        // Kept as a 16-bit value.
        void set_sortingOrder(int32_t value);
        int32_t get_targetDisplay();
        int32_t get_sortingLayerID();
        void set_sortingLayerID(int32_t value);
        Ref<Canvas> get_rootCanvas();
        static Ref<Material> GetDefaultCanvasMaterial();
        static Ref<Material> GetETC1SupportedCanvasMaterial();

        // Compare-and-swap retry loops, so concurrent adds and removes keep
        // one another; a handler of another delegate class raises.
        static void add_canvasRenderEvent(const Ref<CanvasRenderEventHandler>& handler) { CombineAtomically(canvasRenderEvent, handler); }
        static void remove_canvasRenderEvent(const Ref<CanvasRenderEventHandler>& handler) { RemoveAtomically(canvasRenderEvent, handler); }
        // Called by the engine by name once per frame: the handlers in the
        // order they were added.
        static void SendWillRenderCanvases();
        static void UpdateCanvasesNow() { SendWillRenderCanvases(); }
        // Every pending layout and graphic rebuild, now.
        static void ForceUpdateCanvases() { SendWillRenderCanvases(); }

        static inline StaticRef<CanvasRenderEventHandler> canvasRenderEvent;
    };

    class CanvasGroup : public Behaviour
    {
        TARVO_CLASS_NAMED(CanvasGroup, Behaviour, "CanvasGroup", "TarvoEngine", kEngineImage)
    public:
        float get_alpha();
        void set_alpha(float value);
        bool get_interactable();
        bool get_blocksRaycasts();
        bool get_ignoreParentGroups();
        // The UI toolkit's raycast filter: whether the group blocks rays.
        bool BlocksRaycastAt(Vector2 screenPoint, const Ref<Camera>& eventCamera)
        {
            (void)screenPoint;
            (void)eventCamera;
            return get_blocksRaycasts();
        }
    };
}
