// The internal calls of the script Material that copy a material and set
// its floats, colours and keywords.
#include "Runtime/Scripting/Bindings/Rendering/RenderingBindings.h"

#include "Platform/ScriptRuntime/InternalCalls/InternalCalls.h"
#include "Runtime/Core/Math/Color.h"
#include "Runtime/Scripting/Bindings/BindingConversions.h"
#include "Runtime/Shaders/Materials/Material.h"

using Bindings::NativeOrRaise;

namespace
{
    Material& MaterialToChange(ScriptObject* self) { return *NativeOrRaise<Material>(self); }

    void CopyMaterialInto(ScriptObject* self, ScriptObject* source)
    {
        Material* native = NativeOrRaise<Material>(source);
        if (native == nullptr)
            return;
        if (Material* material = Material::CreateMaterialCopy(*native, 0))
            Scripting::LinkWrapperToObject(ToScriptingObject(self), *material);
    }

    void SetMaterialFloat(ScriptObject* self, int32_t nameID, float value) { MaterialToChange(self).SetFloat(nameID, value); }
    void SetMaterialColor(ScriptObject* self, int32_t nameID, ColorRGBAf* color) { MaterialToChange(self).SetColor(nameID, *color); }
    void EnableMaterialKeyword(ScriptObject* self, ScriptObject* keyword) { MaterialToChange(self).EnableKeyword(Bindings::ToUTF8(keyword).c_str()); }
    void DisableMaterialKeyword(ScriptObject* self, ScriptObject* keyword) { MaterialToChange(self).DisableKeyword(Bindings::ToUTF8(keyword).c_str()); }
}

void RegisterMaterialPropertyBindings()
{
    RegisterInternalCall("TarvoEngine.Material::Internal_CreateWithMaterial(TarvoEngine.Material,TarvoEngine.Material)", &CopyMaterialInto);
    RegisterInternalCall("TarvoEngine.Material::SetFloatImpl(System.Int32,System.Single)", &SetMaterialFloat);
    RegisterInternalCall("TarvoEngine.Material::INTERNAL_CALL_SetColorImpl(TarvoEngine.Material,System.Int32,TarvoEngine.Color&)", &SetMaterialColor);
    RegisterInternalCall("TarvoEngine.Material::EnableKeyword(System.String)", &EnableMaterialKeyword);
    RegisterInternalCall("TarvoEngine.Material::DisableKeyword(System.String)", &DisableMaterialKeyword);
}
