// The internal calls of the script Material and Shader: a material made
// from a shader, its passes for immediate drawing (those the quality level
// allows), its textures by property id; shaders by name and interned
// property names.
#include "Runtime/Scripting/Bindings/Rendering/RenderingBindings.h"

#include "Platform/ScriptRuntime/InternalCalls/InternalCalls.h"
#include "Runtime/Rendering/Immediate/ScriptPassState.h"
#include "Runtime/Rendering/Settings/PassQuality.h"
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Strings/StringUtilities.h"
#include "Runtime/Graphics/Texture/Texture.h"
#include "Runtime/Scripting/Bindings/BindingConversions.h"
#include "Runtime/Shaders/Materials/Material.h"
#include "Runtime/Shaders/PropertyNames/FastPropertyName.h"
#include "Runtime/Shaders/Passes/Pass.h"
#include "Runtime/Shaders/Passes/RuntimeShader.h"
#include "Runtime/Shaders/Passes/ShaderPassContext.h"
#include "Runtime/Shaders/ScriptMapper/ScriptMapper.h"
#include "Runtime/Shaders/Serialized/Shader.h"

using Bindings::NativeOrNull;
using Bindings::NativeOrRaise;
using Bindings::WrapperOf;

namespace
{
    Material& MaterialOf(ScriptObject* self) { return *NativeOrRaise<Material>(self); }

    // The script object already exists when this runs; the call makes the native material and ties
    // the two together. If the shader does not resolve or no material is made, the wrapper stays
    // unlinked.
    void CreateWithShader(ScriptObject* self, ScriptObject* shader)
    {
        Shader* native = NativeOrRaise<Shader>(shader);
        if (native == nullptr)
            return;
        if (Material* material = Material::CreateMaterial(native, 0))
            Scripting::LinkWrapperToObject(ToScriptingObject(self), *material);
    }

    int32_t GetPassCount(ScriptObject* self) { return MaterialOf(self).GetPassCount(); }

    // Returns true only when the pass is active. The pass state is written only after the index,
    // the quality level and the context have been accepted, so an earlier refusal leaves the
    // previous pass in force for GL.Begin and DrawMeshNow.
    bool SetPass(ScriptObject* self, int32_t pass)
    {
        Material& material = MaterialOf(self);
        const int32_t count = material.GetPassCount();
        // With two passes, 0 and 1 are accepted, while -1 and 2 are logged and refused.
        if (pass < 0 || pass >= count)
        {
            ErrorString(FormatString("Trying to access pass %d, but material '%s' subshader (0) has only %d valid passes.", pass, material.GetName(), count).c_str(),
                material.GetInstanceID());
            return false;
        }
        // A pass the quality level rules out is refused without a log message, unlike a bad index.
        if (!IsPassAllowedByQuality(pass, material))
            return false;
        ShaderPassContext* context = ShaderPassContext::GetGlobal();
        if (context == nullptr)
            return false;
        ImmediatePassRecord& state = GetScriptPassState();
        Shader* shader = material.GetShader();
        // The shader is stored by instance id, and DrawMeshNow resolves it again when it draws. Id
        // 0 stands for no shader and makes that draw report a missing SetPass.
        state.shaderInstanceID = shader != nullptr ? shader->GetInstanceID() : 0;
        // The result is stored even when it is -1. With the shader id already written, DrawMeshNow
        // can then tell a failed activation from one that never happened.
        state.result = material.SetPass(pass, *context);
        return state.result != -1;
    }

    ScriptObject* GetTextureImpl(ScriptObject* self, int32_t nameID) { return WrapperOf(MaterialOf(self).GetTexture(nameID)); }
    void SetTextureImpl(ScriptObject* self, int32_t nameID, ScriptObject* texture) { MaterialOf(self).SetTexture(nameID, NativeOrNull<Texture>(texture)); }

    ScriptObject* FindShader(ScriptObject* name)
    {
        ScriptMapper* mapper = GetScriptMapper();
        // A null name or a missing mapper gives null and raises nothing.
        return mapper != nullptr && name != nullptr ? WrapperOf(mapper->FindShader(Bindings::ToUTF8(name))) : nullptr;
    }

    int32_t PropertyToID(ScriptObject* name)
    {
        // A null name gives -1 and is not interned.
        if (name == nullptr)
            return -1;
        Varnith::FastPropertyName property;
        // Init looks the name up by its text, so the same name gives the same id each time, and
        // scripts can keep the id.
        property.Init(Bindings::ToUTF8(name).c_str());
        return property.index;
    }
}

void RegisterMaterialBindings()
{
    RegisterInternalCall("TarvoEngine.Material::Internal_CreateWithShader", &CreateWithShader);
    RegisterInternalCall("TarvoEngine.Material::get_passCount", &GetPassCount);
    RegisterInternalCall("TarvoEngine.Material::SetPass", &SetPass);
    RegisterInternalCall("TarvoEngine.Material::GetTextureImpl", &GetTextureImpl);
    RegisterInternalCall("TarvoEngine.Material::SetTextureImpl", &SetTextureImpl);
}

void RegisterShaderBindings()
{
    RegisterInternalCall("TarvoEngine.Shader::Find", &FindShader);
    RegisterInternalCall("TarvoEngine.Shader::PropertyToID", &PropertyToID);
}
