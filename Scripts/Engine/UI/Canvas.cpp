/*
 * Carries the script members of canvases and canvas groups over to the engine's internal calls.
 * Apart from SendWillRenderCanvases, every method holds a function-local static ICall built from
 * the call's full script name, and passes itself as the first argument when it is an instance
 * method. No values are cached, checked or clamped on this side. SendWillRenderCanvases makes no
 * internal call of its own: it runs the script handlers gathered in the static canvasRenderEvent.
 */
#include "Scripts/Engine/UI/Canvas.h"

#include "Platform/ScriptRuntime/InternalCalls/InternalCalls.h"
#include "Scripts/Engine/Camera/Camera.h"
#include "Scripts/Engine/Rendering/Renderer.h"

namespace TarvoEngine
{
    RenderMode Canvas::get_renderMode()
    {
        // Built the first time control gets here and reused afterwards. The name lists only the
        // script parameters, while the C++ signature also carries the instance in front; the two
        // have to be changed together.
        static ICall<int32_t(Ref<Canvas>)> s_Call{ "TarvoEngine.Canvas::get_renderMode()" };
        // The engine's number is cast without a range check, so a value outside 0 to 2 would reach
        // the caller as an unnamed RenderMode.
        return static_cast<RenderMode>(s_Call(this));
    }

    bool Canvas::get_isRootCanvas()
    {
        static ICall<bool(Ref<Canvas>)> s_Call{ "TarvoEngine.Canvas::get_isRootCanvas()" };
        return s_Call(this);
    }

    Ref<Camera> Canvas::get_worldCamera()
    {
        static ICall<Ref<Camera>(Ref<Canvas>)> s_Call{ "TarvoEngine.Canvas::get_worldCamera()" };
        return s_Call(this);
    }

    float Canvas::get_scaleFactor()
    {
        static ICall<float(Ref<Canvas>)> s_Call{ "TarvoEngine.Canvas::get_scaleFactor()" };
        return s_Call(this);
    }

    void Canvas::set_scaleFactor(float value)
    {
        // The parameter type is part of the name, written as the script runtime spells it:
        // System.Single for float, System.Boolean for bool and System.Int32 for int32_t.
        static ICall<void(Ref<Canvas>, float)> s_Call{ "TarvoEngine.Canvas::set_scaleFactor(System.Single)" };
        s_Call(this, value);
    }

    float Canvas::get_referencePixelsPerUnit()
    {
        static ICall<float(Ref<Canvas>)> s_Call{ "TarvoEngine.Canvas::get_referencePixelsPerUnit()" };
        return s_Call(this);
    }

    void Canvas::set_referencePixelsPerUnit(float value)
    {
        static ICall<void(Ref<Canvas>, float)> s_Call{ "TarvoEngine.Canvas::set_referencePixelsPerUnit(System.Single)" };
        s_Call(this, value);
    }

    bool Canvas::get_pixelPerfect()
    {
        static ICall<bool(Ref<Canvas>)> s_Call{ "TarvoEngine.Canvas::get_pixelPerfect()" };
        return s_Call(this);
    }

    int32_t Canvas::get_renderOrder()
    {
        static ICall<int32_t(Ref<Canvas>)> s_Call{ "TarvoEngine.Canvas::get_renderOrder()" };
        return s_Call(this);
    }

    bool Canvas::get_overrideSorting()
    {
        static ICall<bool(Ref<Canvas>)> s_Call{ "TarvoEngine.Canvas::get_overrideSorting()" };
        return s_Call(this);
    }

    void Canvas::set_overrideSorting(bool value)
    {
        static ICall<void(Ref<Canvas>, bool)> s_Call{ "TarvoEngine.Canvas::set_overrideSorting(System.Boolean)" };
        s_Call(this, value);
    }

    int32_t Canvas::get_sortingOrder()
    {
        static ICall<int32_t(Ref<Canvas>)> s_Call{ "TarvoEngine.Canvas::get_sortingOrder()" };
        return s_Call(this);
    }

    void Canvas::set_sortingOrder(int32_t value)
    {
        static ICall<void(Ref<Canvas>, int32_t)> s_Call{ "TarvoEngine.Canvas::set_sortingOrder(System.Int32)" };
        // All 32 bits are passed on, and the narrowing happens past this call. A value such as
        // 70000 does not fit into 16 bits, so get_sortingOrder cannot be relied on to return it.
        s_Call(this, value);
    }

    int32_t Canvas::get_targetDisplay()
    {
        static ICall<int32_t(Ref<Canvas>)> s_Call{ "TarvoEngine.Canvas::get_targetDisplay()" };
        return s_Call(this);
    }

    int32_t Canvas::get_sortingLayerID()
    {
        static ICall<int32_t(Ref<Canvas>)> s_Call{ "TarvoEngine.Canvas::get_sortingLayerID()" };
        return s_Call(this);
    }

    void Canvas::set_sortingLayerID(int32_t value)
    {
        static ICall<void(Ref<Canvas>, int32_t)> s_Call{ "TarvoEngine.Canvas::set_sortingLayerID(System.Int32)" };
        s_Call(this, value);
    }

    Ref<Canvas> Canvas::get_rootCanvas()
    {
        static ICall<Ref<Canvas>(Ref<Canvas>)> s_Call{ "TarvoEngine.Canvas::get_rootCanvas()" };
        return s_Call(this);
    }

    Ref<Material> Canvas::GetDefaultCanvasMaterial()
    {
        // A static script method has no instance, so the signature is empty and nothing is passed.
        static ICall<Ref<Material>()> s_Call{ "TarvoEngine.Canvas::GetDefaultCanvasMaterial()" };
        return s_Call();
    }

    Ref<Material> Canvas::GetETC1SupportedCanvasMaterial()
    {
        static ICall<Ref<Material>()> s_Call{ "TarvoEngine.Canvas::GetETC1SupportedCanvasMaterial()" };
        return s_Call();
    }

    void Canvas::SendWillRenderCanvases()
    {
        // The delegate is read once into a local reference, which is null when no handler is
        // registered. Testing and invoking the same copy means that a handler removed in between
        // cannot turn it into a null call. Handlers added or removed during the run take effect
        // from the next one.
        if (const Ref<CanvasRenderEventHandler> handlers = canvasRenderEvent.Get())
            handlers->Invoke();
    }

    float CanvasGroup::get_alpha()
    {
        static ICall<float(Ref<CanvasGroup>)> s_Call{ "TarvoEngine.CanvasGroup::get_alpha()" };
        return s_Call(this);
    }

    void CanvasGroup::set_alpha(float value)
    {
        // The group's calls follow the same pattern under their own class name, with a CanvasGroup
        // as the instance.
        static ICall<void(Ref<CanvasGroup>, float)> s_Call{ "TarvoEngine.CanvasGroup::set_alpha(System.Single)" };
        s_Call(this, value);
    }

    bool CanvasGroup::get_interactable()
    {
        static ICall<bool(Ref<CanvasGroup>)> s_Call{ "TarvoEngine.CanvasGroup::get_interactable()" };
        return s_Call(this);
    }

    // BlocksRaycastAt returns this value alone, whatever the screen point and camera.
    bool CanvasGroup::get_blocksRaycasts()
    {
        static ICall<bool(Ref<CanvasGroup>)> s_Call{ "TarvoEngine.CanvasGroup::get_blocksRaycasts()" };
        return s_Call(this);
    }

    bool CanvasGroup::get_ignoreParentGroups()
    {
        static ICall<bool(Ref<CanvasGroup>)> s_Call{ "TarvoEngine.CanvasGroup::get_ignoreParentGroups()" };
        return s_Call(this);
    }
}
