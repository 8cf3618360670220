// The internal calls of the script Canvas, CanvasGroup and CanvasRenderer.
// A null or destroyed receiver raises NullReferenceException with an empty
// message; material, texture and mesh arguments that are null or destroyed
// reach the native operation as null.
#include "Runtime/UI/UIModule.h"

#include "Platform/ScriptRuntime/InternalCalls/InternalCalls.h"
#include "Runtime/Rendering/Camera/Camera.h"
#include "Runtime/Core/Math/Rect.h"
#include "Runtime/Graphics/Mesh/Mesh.h"
#include "Runtime/Graphics/Texture/Texture.h"
#include "Runtime/Mono/ScriptingExceptions.h"
#include "Runtime/Scripting/Bindings/BindingConversions.h"
#include "Runtime/Shaders/Materials/Material.h"
#include "Runtime/UI/Canvas.h"
#include "Runtime/UI/CanvasGroup.h"
#include "Runtime/UI/CanvasManager.h"
#include "Runtime/UI/CanvasRenderer.h"
#include "Runtime/UI/UIVertexStreams.h"

using Bindings::NativeOrNull;
using Bindings::WrapperOf;

namespace
{
    using UI::Canvas;
    using UI::CanvasGroup;
    using UI::CanvasRenderer;

    // The receiver's engine object; a null or destroyed one raises.
    template<class T>
    T& Self(ScriptObject* self)
    {
        // The result is tested again below, so a null coming back from NativeOrRaise never turns
        // into a reference.
        T* native = Bindings::NativeOrRaise<T>(self);
        if (native == nullptr)
            Scripting::RaiseNullReferenceForWrapper(ToScriptingObject(self));
        // Reached with a null pointer only if the raise above returned, so that raise has to leave
        // the function. The bindings below that take a receiver rely on this and use the reference
        // without a test of their own.
        return *native;
    }

    // Canvas.
    int32_t GetRenderMode(ScriptObject* self) { return Self<Canvas>(self).GetRenderMode(); }
    // Being a root depends on the parent link alone. A nested canvas that overrides sorting may
    // sit in the root list and still answers false here.
    bool GetIsRootCanvas(ScriptObject* self) { return Self<Canvas>(self).GetParentCanvas() == nullptr; }
    // The camera comes from the root, so a nested canvas reports its root's camera and not the one
    // stored on itself.
    ScriptObject* GetWorldCamera(ScriptObject* self) { return WrapperOf(Self<Canvas>(self).GetWorldCamera()); }
    float GetScaleFactor(ScriptObject* self) { return Self<Canvas>(self).GetScaleFactor(); }
    // Setter and getter both go to the root, so a value set through a nested canvas reads back
    // from any canvas under the same root. The value read can differ from the one set: 0 is raised
    // to 0.0001, and NaN leaves the old scale in place.
    void SetScaleFactor(ScriptObject* self, float value) { Self<Canvas>(self).SetScaleFactor(value); }
    float GetReferencePixelsPerUnit(ScriptObject* self) { return Self<Canvas>(self).GetReferencePixelsPerUnit(); }
    void SetReferencePixelsPerUnit(ScriptObject* self, float value) { Self<Canvas>(self).SetReferencePixelsPerUnit(value); }
    bool GetPixelPerfect(ScriptObject* self) { return Self<Canvas>(self).GetPixelPerfect(); }

    int32_t GetRenderOrder(ScriptObject* self)
    {
        // The receiver is resolved before the manager is looked up, so a null or destroyed canvas
        // raises even when there is no manager. Only a live canvas can get the fallback of 0.
        Canvas& canvas = Self<Canvas>(self);
        const UI::CanvasManager* manager = UI::GetCanvasManager();
        return manager != nullptr ? manager->GetRenderOrder(canvas) : 0;
    }

    // This is the canvas's own flag, unlike the sorting order and layer below, which are read from
    // the sorting root that this flag helps to choose.
    bool GetOverrideSorting(ScriptObject* self) { return Self<Canvas>(self).GetOverrideSorting(); }
    void SetOverrideSorting(ScriptObject* self, bool value) { Self<Canvas>(self).SetOverrideSorting(value); }
    // Reads the effective order. A nested canvas that stores 2 but does not override sorting,
    // under a root with order 5, returns 5.
    int32_t GetSortingOrder(ScriptObject* self) { return Self<Canvas>(self).GetSortingOrder(); }
    // The order is a 16-bit value: higher bits are dropped.
    void SetSortingOrder(ScriptObject* self, int32_t value) { Self<Canvas>(self).SetSortingOrder(static_cast<int16_t>(value)); }
    int32_t GetTargetDisplay(ScriptObject* self) { return Self<Canvas>(self).GetTargetDisplay(); }
    int32_t GetSortingLayerID(ScriptObject* self) { return Self<Canvas>(self).GetSortingLayerID(); }
    // A refused call raises nothing here. A script learns that the layer was not taken only by
    // reading the value back.
    void SetSortingLayerID(ScriptObject* self, int32_t value) { Self<Canvas>(self).SetSortingLayerID(value); }
    ScriptObject* GetRootCanvas(ScriptObject* self) { return WrapperOf(Self<Canvas>(self).GetRootCanvas()); }
    // There is no receiver, so Self is not involved. The material is shared by the whole process,
    // so a script that changes it changes it for every user of the default.
    ScriptObject* GetDefaultCanvasMaterial() { return WrapperOf(UI::GetDefaultCanvasMaterial()); }
    ScriptObject* GetETC1SupportedCanvasMaterial() { return WrapperOf(UI::GetETC1SupportedCanvasMaterial()); }

    // CanvasGroup.
    float GetAlpha(ScriptObject* self) { return Self<CanvasGroup>(self).GetAlpha(); }
    // The value is passed on as given; this layer applies no range to it.
    void SetAlpha(ScriptObject* self, float value) { Self<CanvasGroup>(self).SetAlpha(value); }
    bool GetInteractable(ScriptObject* self) { return Self<CanvasGroup>(self).GetInteractable(); }
    bool GetBlocksRaycasts(ScriptObject* self) { return Self<CanvasGroup>(self).GetBlocksRaycasts(); }
    bool GetIgnoreParentGroups(ScriptObject* self) { return Self<CanvasGroup>(self).GetIgnoreParentGroups(); }

    // CanvasRenderer.
    void SetColor(ScriptObject* self, ColorRGBAf* color) { Self<CanvasRenderer>(self).SetColor(*color); }
    // The color returns through the caller's storage. Self runs before the assignment, so when it
    // raises, that storage is left as it was.
    void GetColor(ScriptObject* self, ColorRGBAf* color) { *color = Self<CanvasRenderer>(self).GetColor(); }

    void EnableRectClipping(ScriptObject* self, Rectf* rect)
    {
        // The renderer takes position and size, not two corners: a rect from x 10 to x 110 is
        // passed as 10 and 100.
        Self<CanvasRenderer>(self).EnableRectClipping(rect->x, rect->y, rect->width, rect->height);
    }

    void DisableRectClipping(ScriptObject* self) { Self<CanvasRenderer>(self).DisableRectClipping(); }
    void SetHasPopInstruction(ScriptObject* self, bool value) { Self<CanvasRenderer>(self).SetHasPopInstruction(value); }
    int32_t GetMaterialCount(ScriptObject* self) { return Self<CanvasRenderer>(self).GetMaterialCount(); }

    // The arrays are sized by the count: a negative one is refused and
    // changes nothing.
    int32_t CheckedCount(int32_t count)
    {
        // Only values below 0 are refused; 0 is a valid count and goes through to the renderer.
        if (count < 0)
            Scripting::RaiseArgumentException("The material count %d is negative.", count);
        return count;
    }

    void SetMaterialCount(ScriptObject* self, int32_t count)
    {
        // The receiver gets its own statement so that it is resolved before the count is checked.
        // Within one expression, language versions before C++17 leave that order open, and a null
        // receiver with a count of -1 could raise either error.
        CanvasRenderer& renderer = Self<CanvasRenderer>(self);
        renderer.SetMaterialCount(CheckedCount(count));
    }

    void SetMaterial(ScriptObject* self, ScriptObject* material, int32_t index)
    {
        // One expression is enough here, because NativeOrNull gives null where Self would raise,
        // so only the receiver can raise and the order does not matter.
        Self<CanvasRenderer>(self).SetMaterial(NativeOrNull<Material>(material), index);
    }

    void SetPopMaterialCount(ScriptObject* self, int32_t count)
    {
        // The same order as in SetMaterialCount: a bad receiver is reported before a bad count.
        CanvasRenderer& renderer = Self<CanvasRenderer>(self);
        renderer.SetPopMaterialCount(CheckedCount(count));
    }

    void SetPopMaterial(ScriptObject* self, ScriptObject* material, int32_t index)
    {
        Self<CanvasRenderer>(self).SetPopMaterial(NativeOrNull<Material>(material), index);
    }

    // For an argument, null is a legal value, hence NativeOrNull and not Self. A destroyed texture
    // therefore acts like passing none and raises nothing.
    void SetTexture(ScriptObject* self, ScriptObject* texture) { Self<CanvasRenderer>(self).SetTexture(NativeOrNull<Texture>(texture)); }
    void SetAlphaTexture(ScriptObject* self, ScriptObject* texture) { Self<CanvasRenderer>(self).SetAlphaTexture(NativeOrNull<Texture>(texture)); }
    void SetMesh(ScriptObject* self, ScriptObject* mesh) { Self<CanvasRenderer>(self).SetMesh(NativeOrNull<Mesh>(mesh)); }
    void Clear(ScriptObject* self) { Self<CanvasRenderer>(self).Clear(); }
    bool GetCull(ScriptObject* self) { return Self<CanvasRenderer>(self).GetCull(); }
    void SetCull(ScriptObject* self, bool value) { Self<CanvasRenderer>(self).SetCull(value); }
    int32_t GetAbsoluteDepth(ScriptObject* self) { return Self<CanvasRenderer>(self).GetAbsoluteDepth(); }
    bool GetHasMoved(ScriptObject* self) { return Self<CanvasRenderer>(self).GetHasMoved(); }
}

// Each string is the key under which the script runtime finds the native function, built from type
// and method name. Renaming either side alone breaks the binding. Property accessors carry the
// get_ or set_ prefix.
void RegisterCanvasBindings()
{
    RegisterInternalCall("TarvoEngine.Canvas::get_renderMode", &GetRenderMode);
    RegisterInternalCall("TarvoEngine.Canvas::get_isRootCanvas", &GetIsRootCanvas);
    RegisterInternalCall("TarvoEngine.Canvas::get_worldCamera", &GetWorldCamera);
    RegisterInternalCall("TarvoEngine.Canvas::get_scaleFactor", &GetScaleFactor);
    RegisterInternalCall("TarvoEngine.Canvas::set_scaleFactor", &SetScaleFactor);
    RegisterInternalCall("TarvoEngine.Canvas::get_referencePixelsPerUnit", &GetReferencePixelsPerUnit);
    RegisterInternalCall("TarvoEngine.Canvas::set_referencePixelsPerUnit", &SetReferencePixelsPerUnit);
    RegisterInternalCall("TarvoEngine.Canvas::get_pixelPerfect", &GetPixelPerfect);
    RegisterInternalCall("TarvoEngine.Canvas::get_renderOrder", &GetRenderOrder);
    RegisterInternalCall("TarvoEngine.Canvas::get_overrideSorting", &GetOverrideSorting);
    RegisterInternalCall("TarvoEngine.Canvas::set_overrideSorting", &SetOverrideSorting);
    RegisterInternalCall("TarvoEngine.Canvas::get_sortingOrder", &GetSortingOrder);
    // The script side passes 32 bits and the wrapper keeps 16: on a sorting root, 40000 is stored
    // as -25536 and get_sortingOrder then returns -25536.
    RegisterInternalCall("TarvoEngine.Canvas::set_sortingOrder", &SetSortingOrder);
    RegisterInternalCall("TarvoEngine.Canvas::get_targetDisplay", &GetTargetDisplay);
    RegisterInternalCall("TarvoEngine.Canvas::get_sortingLayerID", &GetSortingLayerID);
    RegisterInternalCall("TarvoEngine.Canvas::set_sortingLayerID", &SetSortingLayerID);
    RegisterInternalCall("TarvoEngine.Canvas::get_rootCanvas", &GetRootCanvas);
    RegisterInternalCall("TarvoEngine.Canvas::GetDefaultCanvasMaterial", &GetDefaultCanvasMaterial);
    RegisterInternalCall("TarvoEngine.Canvas::GetETC1SupportedCanvasMaterial", &GetETC1SupportedCanvasMaterial);

    RegisterInternalCall("TarvoEngine.CanvasGroup::get_alpha", &GetAlpha);
    RegisterInternalCall("TarvoEngine.CanvasGroup::set_alpha", &SetAlpha);
    RegisterInternalCall("TarvoEngine.CanvasGroup::get_interactable", &GetInteractable);
    RegisterInternalCall("TarvoEngine.CanvasGroup::get_blocksRaycasts", &GetBlocksRaycasts);
    RegisterInternalCall("TarvoEngine.CanvasGroup::get_ignoreParentGroups", &GetIgnoreParentGroups);

    // The three INTERNAL_CALL_ keys belong to the functions that take a color or rect by pointer.
    RegisterInternalCall("TarvoEngine.CanvasRenderer::INTERNAL_CALL_SetColor", &SetColor);
    RegisterInternalCall("TarvoEngine.CanvasRenderer::INTERNAL_CALL_GetColor", &GetColor);
    RegisterInternalCall("TarvoEngine.CanvasRenderer::INTERNAL_CALL_EnableRectClipping", &EnableRectClipping);
    RegisterInternalCall("TarvoEngine.CanvasRenderer::DisableRectClipping", &DisableRectClipping);
    RegisterInternalCall("TarvoEngine.CanvasRenderer::set_hasPopInstruction", &SetHasPopInstruction);
    RegisterInternalCall("TarvoEngine.CanvasRenderer::get_materialCount", &GetMaterialCount);
    RegisterInternalCall("TarvoEngine.CanvasRenderer::set_materialCount", &SetMaterialCount);
    RegisterInternalCall("TarvoEngine.CanvasRenderer::SetMaterial", &SetMaterial);
    RegisterInternalCall("TarvoEngine.CanvasRenderer::set_popMaterialCount", &SetPopMaterialCount);
    RegisterInternalCall("TarvoEngine.CanvasRenderer::SetPopMaterial", &SetPopMaterial);
    RegisterInternalCall("TarvoEngine.CanvasRenderer::SetTexture", &SetTexture);
    RegisterInternalCall("TarvoEngine.CanvasRenderer::SetAlphaTexture", &SetAlphaTexture);
    RegisterInternalCall("TarvoEngine.CanvasRenderer::SetMesh", &SetMesh);
    RegisterInternalCall("TarvoEngine.CanvasRenderer::Clear", &Clear);
    // This and the next two keys bind functions of the UI namespace directly, without a wrapper in
    // this file, so Self does not run for them and they handle their arguments themselves.
    RegisterInternalCall("TarvoEngine.CanvasRenderer::SplitUIVertexStreamsInternal", &UI::SplitUIVertexStreams);
    // The key is spelled differently from the function it binds. Only the key has to match the
    // script declaration, so the two must not be aligned by editing the key alone.
    RegisterInternalCall("TarvoEngine.CanvasRenderer::SplitIndiciesStreamsInternal", &UI::SplitIndicesStream);
    RegisterInternalCall("TarvoEngine.CanvasRenderer::CreateUIVertexStreamInternal", &UI::CreateUIVertexStream);
    RegisterInternalCall("TarvoEngine.CanvasRenderer::get_cull", &GetCull);
    RegisterInternalCall("TarvoEngine.CanvasRenderer::set_cull", &SetCull);
    RegisterInternalCall("TarvoEngine.CanvasRenderer::get_absoluteDepth", &GetAbsoluteDepth);
    RegisterInternalCall("TarvoEngine.CanvasRenderer::get_hasMoved", &GetHasMoved);
    // Chained here so that one call to RegisterCanvasBindings also registers these.
    RegisterRectTransformUtilityBindings();
}
