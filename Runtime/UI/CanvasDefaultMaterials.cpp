// The two process-wide default canvas materials, made on first request.
#include "Runtime/UI/Canvas.h"

#include "Runtime/Shaders/Materials/Material.h"
#include "Runtime/Shaders/ScriptMapper/ScriptMapper.h"
#include "Runtime/Shaders/Serialized/Shader.h"

namespace UI
{
    namespace
    {
        // Generated objects: hidden, not saved, not unloaded.
        constexpr uint32_t kGeneratedHideFlags = 61;

        // The pointer comes in by reference, so the material made here is stored in the caller's
        // static and later calls return it at once. If it no longer resolves to an object, a new
        // one is made.
        Material* GetOrMakeMaterial(PPtr<Material>& material, const char* shaderName, const char* materialName)
        {
            if (Material* existing = material)
                return existing;
            ScriptMapper* mapper = GetScriptMapper();
            Shader* shader = mapper != nullptr ? mapper->FindShader(core::string(shaderName)) : nullptr;
            // Covers both a missing mapper and an unknown name. The shader picked here stays with
            // the stored material, since later calls return before the lookup.
            if (shader == nullptr)
                shader = Shader::GetErrorShader();
            Material* made = Material::CreateMaterial(shader, kGeneratedHideFlags);
            if (made != nullptr)
                made->SetName(materialName);
            // A failed creation stores null, so the next request tries again.
            material = made;
            return made;
        }

        PPtr<Material> s_DefaultMaterial;
        PPtr<Material> s_ETC1Material;
    }

    Material* GetDefaultCanvasMaterial() { return GetOrMakeMaterial(s_DefaultMaterial, "UI/Default", "Default UI Material"); }

    Material* GetETC1SupportedCanvasMaterial() { return GetOrMakeMaterial(s_ETC1Material, "UI/DefaultETC1", "ETC1 Supported UI Material"); }
}
