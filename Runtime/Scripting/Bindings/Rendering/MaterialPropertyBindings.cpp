// The internal calls of the script Material that copy a material, read and
// write its floats, colours, texture scales and offsets and keywords, and
// copy another material's properties.
#include "Runtime/Scripting/Bindings/Rendering/RenderingBindings.h"

#include "Platform/ScriptRuntime/InternalCalls/InternalCalls.h"
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Math/Color.h"
#include "Runtime/Core/Math/Vector2.h"
#include "Runtime/Core/Math/Vector4.h"
#include "Runtime/Scripting/Bindings/BindingConversions.h"
#include "Runtime/Shaders/Materials/Material.h"

using Bindings::NativeOrNull;
using Bindings::NativeOrRaise;

namespace
{
    // Resolves a script wrapper to its native material for the calls below. The pointer is
    // dereferenced without a test here, so those calls rely on NativeOrRaise to leave the call
    // when the wrapper has no native object.
    Material& MaterialToChange(ScriptObject* self) { return *NativeOrRaise<Material>(self); }

    void CopyMaterialInto(ScriptObject* self, ScriptObject* source)
    {
        // The source is resolved before anything is created, so a missing source leaves self
        // without a new native object.
        Material* native = NativeOrRaise<Material>(source);
        if (native == nullptr)
            return;
        // The self wrapper is not resolved first, because this is the step that gives it a native
        // object. It is linked only when a copy was made.
        if (Material* material = Material::CreateMaterialCopy(*native, 0))
            Scripting::LinkWrapperToObject(ToScriptingObject(self), *material);
    }

    void SetMaterialFloat(ScriptObject* self, int32_t nameID, float value) { MaterialToChange(self).SetFloat(nameID, value); }
    void SetMaterialColor(ScriptObject* self, int32_t nameID, ColorRGBAf* color) { MaterialToChange(self).SetColor(nameID, *color); }
    // Integers go through the float setter. A float holds whole numbers exactly up to 16777216, so
    // 16777217 is stored as 16777216.
    void SetMaterialInt(ScriptObject* self, int32_t nameID, int32_t value) { MaterialToChange(self).SetFloat(nameID, static_cast<float>(value)); }
    void GetMaterialColor(ScriptObject* self, int32_t nameID, ColorRGBAf* out) { *out = MaterialToChange(self).GetColor(nameID); }
    bool MaterialHasProperty(ScriptObject* self, int32_t nameID) { return MaterialToChange(self).HasProperty(nameID); }

    // In the four values x and y are the scale and z and w the offset; the two setters below take
    // them apart in that order.
    void GetMaterialScaleAndOffset(ScriptObject* self, int32_t nameID, Vector4f* out) { *out = MaterialToChange(self).GetTextureScaleAndOffset(nameID); }

    // Offset and scale are written as a pair; the half not given is kept.
    void SetMaterialTextureOffset(ScriptObject* self, int32_t nameID, Vector2f* offset)
    {
        // With a current value of (2, 2, 0, 0) and an offset of (0.5, 0), the scale (2, 2) is
        // written back beside the new offset.
        const Vector4f current = MaterialToChange(self).GetTextureScaleAndOffset(nameID);
        MaterialToChange(self).SetTextureScaleAndOffset(nameID, Vector2f(current.x, current.y), *offset);
    }

    void SetMaterialTextureScale(ScriptObject* self, int32_t nameID, Vector2f* scale)
    {
        const Vector4f current = MaterialToChange(self).GetTextureScaleAndOffset(nameID);
        // The mirror case: z and w carry the current offset over, so changing the tiling does not
        // move the texture.
        MaterialToChange(self).SetTextureScaleAndOffset(nameID, *scale, Vector2f(current.z, current.w));
    }

    void CopyPropertiesFromMaterial(ScriptObject* self, ScriptObject* source)
    {
        // A null source is an expected case here, so it is looked up without raising, logged, and
        // the target keeps its properties.
        Material* native = NativeOrNull<Material>(source);
        if (native == nullptr)
        {
            ErrorString("Trying to copy properties from null material.");
            return;
        }
        MaterialToChange(self).CopyPropertiesFromMaterial(*native);
    }

    // The converted string is a temporary that lives until the end of this statement, so its
    // pointer is valid during the native call but not after it.
    void EnableMaterialKeyword(ScriptObject* self, ScriptObject* keyword) { MaterialToChange(self).EnableKeyword(Bindings::ToUTF8(keyword).c_str()); }
    void DisableMaterialKeyword(ScriptObject* self, ScriptObject* keyword) { MaterialToChange(self).DisableKeyword(Bindings::ToUTF8(keyword).c_str()); }
}

void RegisterMaterialPropertyBindings()
{
    // Each function must take the parameters its script method passes, with self first. The
    // INTERNAL_CALL_ entries receive or return their colours and vectors through pointers.
    RegisterInternalCall("TarvoEngine.Material::Internal_CreateWithMaterial", &CopyMaterialInto);
    RegisterInternalCall("TarvoEngine.Material::SetFloatImpl", &SetMaterialFloat);
    RegisterInternalCall("TarvoEngine.Material::SetIntImpl", &SetMaterialInt);
    RegisterInternalCall("TarvoEngine.Material::INTERNAL_CALL_SetColorImpl", &SetMaterialColor);
    RegisterInternalCall("TarvoEngine.Material::INTERNAL_CALL_GetColorImpl", &GetMaterialColor);
    RegisterInternalCall("TarvoEngine.Material::INTERNAL_CALL_GetTextureScaleAndOffsetImpl", &GetMaterialScaleAndOffset);
    RegisterInternalCall("TarvoEngine.Material::INTERNAL_CALL_SetTextureOffsetImpl", &SetMaterialTextureOffset);
    RegisterInternalCall("TarvoEngine.Material::INTERNAL_CALL_SetTextureScaleImpl", &SetMaterialTextureScale);
    RegisterInternalCall("TarvoEngine.Material::HasProperty", &MaterialHasProperty);
    RegisterInternalCall("TarvoEngine.Material::CopyPropertiesFromMaterial", &CopyPropertiesFromMaterial);
    RegisterInternalCall("TarvoEngine.Material::EnableKeyword", &EnableMaterialKeyword);
    RegisterInternalCall("TarvoEngine.Material::DisableKeyword", &DisableMaterialKeyword);
}
