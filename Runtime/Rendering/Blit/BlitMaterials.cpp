// The blits' three copy materials: made once from the built-in shaders found
// by name, kept in process-wide slots until engine clean-up.
#include "Runtime/Rendering/Blit/Blit.h"

#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Shaders/Materials/Material.h"
#include "Runtime/Shaders/ScriptMapper/ScriptMapper.h"

namespace
{
Material* s_BlitCopyMaterial = nullptr;
Material* s_BlitCopyFromArrayMaterial = nullptr;
Material* s_BlitCopyDepthMaterial = nullptr;

// The cached material, else one made from the named shader; a missing shader
// logs missingMessage and leaves the slot empty so the next call tries again.
Material* GetOrMakeBlitMaterial(Material*& slot, const char* shaderName, const char* missingMessage)
{
    if (slot != nullptr)
        return slot;
    ScriptMapper* mapper = GetScriptMapper();
    Shader* shader = mapper != nullptr ? mapper->FindShader(shaderName) : nullptr;
    if (shader == nullptr)
    {
        ErrorString(missingMessage);
        return nullptr;
    }
    slot = Material::CreateMaterial(shader, Material::kHideAndDontSaveFlags);
    return slot;
}
}

Material* GetBlitCopyMaterial(bool fromTextureArray)
{
    if (fromTextureArray)
        return GetOrMakeBlitMaterial(s_BlitCopyFromArrayMaterial, "Hidden/VR/BlitCopyFromTexArray",
            "Unable to use Blit from Texture Array. Shader is not yet initialized!");
    return GetOrMakeBlitMaterial(s_BlitCopyMaterial, "Hidden/BlitCopy", "Unable to use Blit. Shader is not yet initialized!");
}

Material* GetBlitCopyDepthMaterial()
{
    return GetOrMakeBlitMaterial(s_BlitCopyDepthMaterial, "Hidden/BlitCopyDepth", "Unable to use Blit. Shader is not yet initialized!");
}

void ForgetBlitMaterials()
{
    s_BlitCopyMaterial = nullptr;
    s_BlitCopyFromArrayMaterial = nullptr;
    s_BlitCopyDepthMaterial = nullptr;
}
