// The internal calls of the script Renderer: whether it draws, its shared
// materials by slot and its 2D sorting.
#include "Runtime/Scripting/Bindings/Rendering/RenderingBindings.h"

#include "Platform/ScriptRuntime/InternalCalls/InternalCalls.h"
#include "Runtime/Graphics/Renderer/Renderer.h"
#include "Runtime/Mono/ScriptClassLookup.h"
#include "Runtime/Mono/ScriptingArrays.h"
#include "Runtime/Mono/ScriptingBridgeImplementation.h"
#include "Runtime/Objects/BaseClasses/PPtr.h"
#include "Runtime/Objects/Scripting/ScriptingBridge.h"
#include "Runtime/Scripting/Bindings/BindingConversions.h"
#include "Runtime/Shaders/Materials/Material.h"

using Bindings::NativeOrRaise;
using Bindings::WrapperOf;

namespace
{
    Renderer& RendererOf(ScriptObject* self) { return *NativeOrRaise<Renderer>(self); }

    ScriptObject* MaterialInSlot(const Renderer& renderer, int32_t slot)
    {
        PPtr<Material> material(renderer.GetMaterial(slot));
        return WrapperOf(static_cast<Material*>(material));
    }

    bool GetEnabled(ScriptObject* self) { return RendererOf(self).GetEnabled(); }
    void SetEnabled(ScriptObject* self, bool value) { RendererOf(self).SetEnabled(value); }

    ScriptObject* GetSharedMaterial(ScriptObject* self)
    {
        Renderer& renderer = RendererOf(self);
        return renderer.GetMaterialCount() > 0 ? MaterialInSlot(renderer, 0) : nullptr;
    }

    void SetSharedMaterial(ScriptObject* self, ScriptObject* material)
    {
        Renderer& renderer = RendererOf(self);
        if (renderer.GetMaterialCount() == 0)
            renderer.SetMaterialCount(1);
        renderer.SetMaterial(PPtr<Material>(Scripting::GetInstanceIDFromObject(ToScriptingObject(material))), 0);
    }

    ScriptObject* GetSharedMaterials(ScriptObject* self)
    {
        Renderer& renderer = RendererOf(self);
        static const ScriptClass* s_MaterialClass = Scripting::FindClassInAssembly("TarvoEngine.dll", "TarvoEngine", "Material");
        const int32_t count = renderer.GetMaterialCount();
        ScriptingObjectPtr array = Scripting::NewArray(s_MaterialClass, sizeof(void*), count);
        for (int32_t slot = 0; array != nullptr && slot < count; ++slot)
            Scripting::SetArrayObjectElement(array, slot, ToScriptingObject(MaterialInSlot(renderer, slot)));
        return ToScriptObject(array);
    }

    void SetSharedMaterials(ScriptObject* self, ScriptObject* materials)
    {
        Renderer& renderer = RendererOf(self);
        if (materials == nullptr)
        {
            if (ScriptingBridge* bridge = GetScriptingBridge())
                bridge->RaiseNullException("material array is null");
            return;
        }
        const ScriptingObjectPtr array = ToScriptingObject(materials);
        const int32_t count = Scripting::GetArrayLength(array);
        renderer.SetMaterialCount(count);
        for (int32_t slot = 0; slot < count; ++slot)
            renderer.SetMaterial(PPtr<Material>(Scripting::GetInstanceIDFromObject(Scripting::GetArrayObjectElement(array, slot))), slot);
    }

    int32_t GetSortingLayerID(ScriptObject* self) { return RendererOf(self).GetSortingLayerID(); }
    void SetSortingLayerID(ScriptObject* self, int32_t id) { RendererOf(self).SetSortingLayerID(id); }
    int32_t GetSortingOrder(ScriptObject* self) { return RendererOf(self).GetSortingOrder(); }
    void SetSortingOrder(ScriptObject* self, int32_t order) { RendererOf(self).SetSortingOrder(static_cast<int16_t>(order)); }
}

void RegisterRendererBindings()
{
    RegisterInternalCall("TarvoEngine.Renderer::get_enabled", &GetEnabled);
    RegisterInternalCall("TarvoEngine.Renderer::set_enabled", &SetEnabled);
    RegisterInternalCall("TarvoEngine.Renderer::get_sharedMaterial", &GetSharedMaterial);
    RegisterInternalCall("TarvoEngine.Renderer::set_sharedMaterial", &SetSharedMaterial);
    RegisterInternalCall("TarvoEngine.Renderer::get_sharedMaterials", &GetSharedMaterials);
    RegisterInternalCall("TarvoEngine.Renderer::set_sharedMaterials", &SetSharedMaterials);
    RegisterInternalCall("TarvoEngine.Renderer::get_sortingLayerID", &GetSortingLayerID);
    RegisterInternalCall("TarvoEngine.Renderer::set_sortingLayerID", &SetSortingLayerID);
    RegisterInternalCall("TarvoEngine.Renderer::get_sortingOrder", &GetSortingOrder);
    RegisterInternalCall("TarvoEngine.Renderer::set_sortingOrder", &SetSortingOrder);
}
