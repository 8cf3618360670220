// The process-wide materials, the class's registration and hooks, its
// unused-asset walk, and its steps of resetting materials to the error
// shader and of dropping every material's sheet.
#include "Runtime/Core/Callbacks/GlobalCallbacks.h"
#include "Runtime/Objects/Types/ClassRegistration.h"
#include "Runtime/Player/UnusedAssets/GarbageCollector.h"
#include "Runtime/Player/UnusedAssets/UnusedAssetScanFunctions.h"
#include "Runtime/Shaders/Materials/Material.h"
#include "Runtime/Shaders/Materials/SharedMaterialData.h"
#include "Runtime/Shaders/ScriptMapper/ScriptMapper.h"
#include "Runtime/Shaders/Serialized/Shader.h"

namespace
{
Material* s_DefaultMaterial = nullptr;
Material* s_StencilWriteMaterial = nullptr;
Material* s_EmptySlotMaterial = nullptr;

// Made once from the named shader, or from the error shader when the
// script mapper does not know it.
Material* MakeBuiltinMaterial(Material*& cache, const char* shaderName)
{
    if (cache != nullptr)
        return cache;
    ScriptMapper* mapper = GetScriptMapper();
    Shader* shader = mapper != nullptr ? mapper->FindShader(shaderName) : nullptr;
    if (shader == nullptr)
        shader = Shader::GetErrorShader();
    cache = Material::CreateMaterial(shader, Material::kHideAndDontSaveFlags);
    return cache;
}

void CreateEmptySlotMaterial()
{
    Material* material = static_cast<Material*>(Object::Produce(&TypeRecords::Material, 0, kMemMaterial, kCreateObjectDefault));
    if (material == nullptr)
        return;
    material->Reset();
    material->AwakeAfterLoad(kInstantiateOrCreateFromCodeAwakeFromLoad);
    material->SetHideFlags(Material::kHideAndDontSaveFlags);
    s_EmptySlotMaterial = material;
}

void MarkMaterialReferencesForScan(Object& object, GenericSlowGarbageCollector& collector)
{
    static_cast<Material&>(object).MarkDependencies(collector);
}
}

Material* Material::GetDefaultMaterial()
{
    return MakeBuiltinMaterial(s_DefaultMaterial, "Standard");
}

Material* Material::GetStencilWriteMaterial()
{
    return MakeBuiltinMaterial(s_StencilWriteMaterial, "Hidden/Internal-StencilWrite");
}

Material* Material::GetEmptySlotMaterial()
{
    return s_EmptySlotMaterial;
}

void Material::InitializeClass()
{
    GetGlobalCallbacks().afterEngineGraphicsInitialized.Register(&CreateEmptySlotMaterial);
}

// The materials themselves live until the process ends.
void Material::CleanupClass()
{
    GetGlobalCallbacks().afterEngineGraphicsInitialized.Unregister(&CreateEmptySlotMaterial);
    s_DefaultMaterial = nullptr;
    s_StencilWriteMaterial = nullptr;
    s_EmptySlotMaterial = nullptr;
}

void Material::MarkDependencies(GenericSlowGarbageCollector& collector) const
{
    MarkInstanceIDForScan(m_Shader.instanceID, collector);
    for (const TarvoPropertySheet::TexEnvMap::value_type& entry : m_SavedProperties.m_TexEnvs)
        MarkInstanceIDForScan(entry.second.m_Texture, collector);
}

void ResetMaterialSharedShader(Object* object, const Shader* shader, Shader* errorShader)
{
    Material& material = static_cast<Material&>(*object);
    if (material.m_SharedMaterialData == nullptr || !material.UnshareMaterialData())
        return;
    // The error shader's own destruction leaves its records without a
    // shader rather than pointing at the object going away.
    if (material.m_SharedMaterialData->m_Shader == shader)
        material.m_SharedMaterialData->m_Shader = errorShader != shader ? errorShader : nullptr;
}

void ClearBuiltPropertiesOfEveryMaterial()
{
    dynamic_array<Object*> materials(kMemTempAlloc);
    Object::FindObjectsOfType(&TypeRecords::Material, materials, false);
    for (Object* material : materials)
        static_cast<Material*>(material)->ClearBuiltProperties();
}

void RegisterMaterialClass()
{
    SetClassFactory(TypeRecords::Material, &ObjectFactoryOf<Material>, sizeof(Material));
    SetClassHooks(TypeRecords::Material, &Material::InitializeClass, nullptr, &Material::CleanupClass);
    SetUnusedAssetScanFunction(TypeRecords::Material, &MarkMaterialReferencesForScan);
    SetMaterialShaderReset(&ResetMaterialSharedShader);
}
