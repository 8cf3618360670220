// The internal calls of the script Renderer: whether it draws, its shadow
// options, its own and shared materials by slot and its 2D sorting; one
// position of a line renderer; and the sorting layers' values by unique id.
#include "Runtime/Scripting/Bindings/Rendering/RenderingBindings.h"

#include "Platform/ScriptRuntime/InternalCalls/InternalCalls.h"
#include "Runtime/Core/Math/Vector3.h"
#include "Runtime/Rendering/Lines/LineRenderer.h"
#include "Runtime/Rendering/Renderers/Renderer.h"
#include "Runtime/Mono/ScriptClassLookup.h"
#include "Runtime/Mono/ScriptingArrays.h"
#include "Runtime/Mono/ScriptingBridgeImplementation.h"
#include "Runtime/Objects/BaseClasses/PPtr.h"
#include "Runtime/Objects/Managers/TagManager.h"
#include "Runtime/Objects/Scripting/ScriptingBridge.h"
#include "Runtime/Scripting/Bindings/BindingConversions.h"
#include "Runtime/Shaders/Materials/Material.h"

using Bindings::NativeOrRaise;
using Bindings::WrapperOf;

namespace
{
    // Turns the script object into a reference, so the handlers below need no null check of their
    // own. The dereference is sound only because NativeOrRaise raises instead of handing back
    // null; for a null wrapper that is a System.NullReferenceException.
    Renderer& RendererOf(ScriptObject* self) { return *NativeOrRaise<Renderer>(self); }

    // The slot holds an instance id, not a pointer, and the PPtr resolves it to the material. An
    // empty slot holds 0 and ends up as a null script object. The slot is not checked here, so
    // callers compare it with GetMaterialCount first.
    ScriptObject* MaterialInSlot(const Renderer& renderer, int32_t slot)
    {
        PPtr<Material> material(renderer.GetMaterial(slot));
        return WrapperOf(static_cast<Material*>(material));
    }

    bool GetEnabled(ScriptObject* self) { return RendererOf(self).GetEnabled(); }
    void SetEnabled(ScriptObject* self, bool value) { RendererOf(self).SetEnabled(value); }

    // The script enum arrives as a signed int and the renderer takes an unsigned one; 3 stays 3.
    void SetShadowCastingMode(ScriptObject* self, int32_t mode) { RendererOf(self).SetShadowCastingMode(static_cast<uint32_t>(mode)); }
    // Only the renderer's flag word; the render scene is not told.
    void SetReceiveShadows(ScriptObject* self, bool value) { RendererOf(self).SetFlagBits(kRendererReceiveShadowsBit, value); }

    // Goes through GetMaterialInstance, unlike get_sharedMaterial, which wraps whatever slot 0
    // already refers to.
    ScriptObject* GetMaterial(ScriptObject* self) { return WrapperOf(RendererOf(self).GetMaterialInstance(0)); }

    ScriptObject* GetSharedMaterial(ScriptObject* self)
    {
        Renderer& renderer = RendererOf(self);
        // A renderer may have no slots at all, and slot 0 may only be read when there is one.
        // Script sees null both for no slots and for an empty slot 0.
        return renderer.GetMaterialCount() > 0 ? MaterialInSlot(renderer, 0) : nullptr;
    }

    // Writes slot 0 only; further slots keep their materials. A null material is stored as id 0,
    // which leaves the slot present but empty.
    void SetSharedMaterial(ScriptObject* self, ScriptObject* material)
    {
        Renderer& renderer = RendererOf(self);
        // Slot 0 must exist before it is written. A renderer that already has slots keeps its
        // count, so three slots stay three.
        if (renderer.GetMaterialCount() == 0)
            renderer.SetMaterialCount(1);
        renderer.SetMaterial(PPtr<Material>(Scripting::GetInstanceIDFromObject(ToScriptingObject(material))), 0);
    }

    ScriptObject* GetSharedMaterials(ScriptObject* self)
    {
        Renderer& renderer = RendererOf(self);
        // Looked up on the first call and kept for all later ones.
        static const ScriptClass* s_MaterialClass = Scripting::FindClassInAssembly("TarvoEngine.dll", "TarvoEngine", "Material");
        const int32_t count = renderer.GetMaterialCount();
        ScriptingObjectPtr array = Scripting::NewArray(s_MaterialClass, sizeof(void*), count);
        // The null test is part of the loop condition, so a failed allocation skips the filling
        // and null is returned. Empty slots become null elements, which keeps array index and slot
        // number equal.
        for (int32_t slot = 0; array != nullptr && slot < count; ++slot)
            Scripting::SetArrayObjectElement(array, slot, ToScriptingObject(MaterialInSlot(renderer, slot)));
        return ToScriptObject(array);
    }

    // Replaces the whole slot list: the count follows the array's length, up or down. An empty
    // array therefore leaves no slots, and a null element leaves an empty one.
    void SetSharedMaterials(ScriptObject* self, ScriptObject* materials)
    {
        Renderer& renderer = RendererOf(self);
        // Tested before the count is touched, so a refused null array leaves the renderer's slots
        // as they were.
        if (materials == nullptr)
        {
            if (ScriptingBridge* bridge = GetScriptingBridge())
                bridge->RaiseNullException("material array is null");
            return;
        }
        const ScriptingObjectPtr array = ToScriptingObject(materials);
        const int32_t count = Scripting::GetArrayLength(array);
        // Resized before the loop, because each SetMaterial below needs its slot to exist.
        renderer.SetMaterialCount(count);
        for (int32_t slot = 0; slot < count; ++slot)
            renderer.SetMaterial(PPtr<Material>(Scripting::GetInstanceIDFromObject(Scripting::GetArrayObjectElement(array, slot))), slot);
    }

    ScriptObject* GetSortingLayerName(ScriptObject* self) { return Bindings::NewString(RendererOf(self).GetSortingLayerName().c_str()); }
    void SetSortingLayerName(ScriptObject* self, ScriptObject* name) { RendererOf(self).SetSortingLayerName(Bindings::ToUTF8(name)); }
    int32_t GetSortingLayerID(ScriptObject* self) { return RendererOf(self).GetSortingLayerID(); }
    void SetSortingLayerID(ScriptObject* self, int32_t id) { RendererOf(self).SetSortingLayerID(id); }
    int32_t GetSortingOrder(ScriptObject* self) { return RendererOf(self).GetSortingOrder(); }
    // Only the low 16 bits are kept, read as signed: 40000 becomes 40000 - 65536 = -25536, and
    // 65543 becomes 7.
    void SetSortingOrder(ScriptObject* self, int32_t order) { RendererOf(self).SetSortingOrder(static_cast<int16_t>(order)); }

    // An index outside the positions is logged by the line renderer.
    void SetLinePosition(ScriptObject* self, int32_t index, Vector3f* position) { NativeOrRaise<LineRenderer>(self)->SetPosition(index, *position); }

    // The sorting layer's value, looked up by its unique id. With no tag manager the answer is 0
    // rather than an error.
    int32_t GetLayerValueFromID(int32_t id)
    {
        const TagManager* tags = GetTagManager();
        return tags != nullptr ? tags->GetSortingLayerValueFromUniqueID(static_cast<uint32_t>(id)) : 0;
    }
}

// Each handler's parameters must follow the script method's: the script object first for instance
// methods, then the arguments. A name added or removed here must also change in kRenderingNames,
// or RenderingBindingNames fails.
void RegisterRendererBindings()
{
    RegisterInternalCall("TarvoEngine.Renderer::get_enabled", &GetEnabled);
    RegisterInternalCall("TarvoEngine.Renderer::set_enabled", &SetEnabled);
    RegisterInternalCall("TarvoEngine.Renderer::set_shadowCastingMode", &SetShadowCastingMode);
    RegisterInternalCall("TarvoEngine.Renderer::set_receiveShadows", &SetReceiveShadows);
    RegisterInternalCall("TarvoEngine.Renderer::get_material", &GetMaterial);
    // The same handler as set_sharedMaterial: assigning either property stores the given material
    // itself in slot 0. Only the two getters differ.
    RegisterInternalCall("TarvoEngine.Renderer::set_material", &SetSharedMaterial);
    RegisterInternalCall("TarvoEngine.Renderer::get_sharedMaterial", &GetSharedMaterial);
    RegisterInternalCall("TarvoEngine.Renderer::set_sharedMaterial", &SetSharedMaterial);
    RegisterInternalCall("TarvoEngine.Renderer::get_sharedMaterials", &GetSharedMaterials);
    RegisterInternalCall("TarvoEngine.Renderer::set_sharedMaterials", &SetSharedMaterials);
    RegisterInternalCall("TarvoEngine.Renderer::get_sortingLayerName", &GetSortingLayerName);
    RegisterInternalCall("TarvoEngine.Renderer::set_sortingLayerName", &SetSortingLayerName);
    RegisterInternalCall("TarvoEngine.Renderer::get_sortingLayerID", &GetSortingLayerID);
    RegisterInternalCall("TarvoEngine.Renderer::set_sortingLayerID", &SetSortingLayerID);
    RegisterInternalCall("TarvoEngine.Renderer::get_sortingOrder", &GetSortingOrder);
    RegisterInternalCall("TarvoEngine.Renderer::set_sortingOrder", &SetSortingOrder);
    // The vector is a Vector3& on the script side, so the handler receives a pointer to it.
    RegisterInternalCall("TarvoEngine.LineRenderer::INTERNAL_CALL_SetPosition", &SetLinePosition);
    // A static script method, so its handler takes no script object.
    RegisterInternalCall("TarvoEngine.SortingLayer::GetLayerValueFromID", &GetLayerValueFromID);
}
