/*
 * Resolves an effect's material from its instance id, frees geometry job blocks and sets identity
 * matrices. The caller's id is the only state kept between calls, and it is looked up again on
 * each one.
 */
#include "Runtime/Rendering/Effects/EffectDrawing.h"

#include "Runtime/Rendering/Effects/CustomRenderPathShader.h"
#include "Runtime/Rendering/Settings/GraphicsSettings.h"
#include "Runtime/Core/Memory/Memory.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Objects/BaseClasses/InstanceIDResolution.h"
#include "Runtime/Objects/BaseClasses/PPtr.h"
#include "Runtime/Shaders/Materials/Material.h"
#include "Runtime/Shaders/Serialized/Shader.h"

Material* GetEffectMaterial(int32_t builtinShaderType, int32_t& materialID)
{
    const GraphicsSettings* settings = GetGraphicsSettingsPtr();
    if (settings == nullptr)
        return nullptr;
    Shader* shader = PPtr<Shader>(settings->GetBuiltinShaderSetting(builtinShaderType).m_Shader.GetInstanceID());
    if (shader == nullptr)
        return nullptr;
    Material* material = static_cast<Material*>(InstanceIDToObject(materialID));
    material = CheckCustomRenderPathShader(shader, material, 1);
    // The slot passed above is a local pointer, so a newly made material reaches the caller only
    // through this id.
    materialID = material != nullptr ? material->GetInstanceID() : 0;
    return material;
}

void FreeEffectJobBlock(ChunkFillJob** jobs, int32_t)
{
    // The pointer array starts the block, so this one call releases the job records too.
    FreeWithLabel(jobs, kMemTempJobAlloc);
}

void SetEffectMatrices(GfxDevice& device, bool worldSpace)
{
    Matrix4x4f identity;
    identity.SetIdentity();
    if (!worldSpace)
        device.SetViewMatrix(identity);
    device.SetWorldMatrix(identity);
}
