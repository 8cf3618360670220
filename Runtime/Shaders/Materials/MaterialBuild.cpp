// Building a material's sheet, its state hashes and dirty flag, shader
// changes, and the operations that create or copy materials.
#include <algorithm>
#include <cstring>
#include "Runtime/Objects/Types/ClassTable.h"
#include "Runtime/Shaders/Materials/Material.h"
#include "Runtime/Shaders/Materials/SavedProperties.h"
#include "Runtime/Shaders/Materials/SharedMaterialData.h"
#include "Runtime/Shaders/Passes/Pass.h"
#include "Runtime/Shaders/Passes/RuntimeShader.h"
#include "Runtime/Shaders/Passes/ShaderPassContext.h"
#include "Runtime/Shaders/Serialized/Shader.h"

namespace
{
bool ListsPropertyId(const dynamic_array<int32_t>& ids, int32_t nameID)
{
    return std::find(ids.begin(), ids.end(), nameID) != ids.end();
}
}

// Defaults go into the sheet first and the saved values over them, so a default of 0.5 with a
// saved 0.8 ends as 0.8. Without a runtime shader it returns before touching the record, which
// keeps its previous sheet and flags.
void Material::BuildProperties()
{
    Shader* shader = GetShader();
    if (shader == nullptr || shader->GetRuntimeShader() == nullptr)
        return;
    const Varnith::RuntimeShader& runtime = *shader->GetRuntimeShader();
    SharedMaterialData* data = WritableData();
    if (data == nullptr)
        return;
    if (runtime.defaultProperties != nullptr)
    {
        data->m_Properties.CopyFrom(*runtime.defaultProperties);
        AddMissingSavedProperties(m_SavedProperties, *runtime.defaultProperties);
    }
    else
        data->m_Properties.Clear(false);
    ApplySavedProperties(m_SavedProperties, data->m_Properties);
    // The shader and the built flag have to be set before UpdateStateHashes, which computes
    // nothing while IsBuilt is false.
    data->m_Shader = shader;
    data->SetFlag(SharedMaterialData::kPropertiesBuiltFlag, true);
    data->m_OwnerInstanceID = GetInstanceID();
    UpdateStateHashes();
}

// Recomputes the two hashes from the current sheet and keywords and clears the dirty flag.
// AcquireSharedData calls it when a setter has marked the state dirty, so several changes in a row
// cost one update.
void Material::UpdateStateHashes()
{
    SharedMaterialData* data = WritableData();
    if (data == nullptr)
        return;
    // Both hashes are reset even when nothing can be computed.
    data->SetFlag(SharedMaterialData::kStateDirtyFlag, false);
    data->m_ShadowCasterHash = 0;
    data->m_StateKey = 0;
    // ResolveShader, unlike GetShader, does not fall back to the error shader: a material whose
    // shader does not resolve keeps both hashes at 0, even though its sheet was built from the
    // error shader.
    Shader* shader = ResolveShader();
    if (shader == nullptr || !IsBuilt() || shader->GetRuntimeShader() == nullptr)
        return;
    Varnith::RuntimeShader& runtime = *shader->GetRuntimeShader();
    const ShaderPassContext* global = ShaderPassContext::GetGlobal();
    const ShaderPropertySheet* globalProperties = global != nullptr ? &global->globalProperties : nullptr;
    // The shadow caster hash needs the global context itself and stays 0 without one, while the
    // state key is computed even with null global properties.
    if (Varnith::Pass* caster = shader->GetShadowCasterPass(); caster != nullptr && global != nullptr)
        data->m_ShadowCasterHash = caster->ComputeValuesHash(data->m_Keywords, &data->m_Properties, *global);
    data->m_StateKey = runtime.ComputeStateKey(&data->m_Properties, globalProperties);
    runtime.PrepareStateObjects(static_cast<int32_t>(data->m_StateKey), &data->m_Properties, globalProperties);
}

// When the record already names the resolved shader, the flag is written to it as it stands, so
// the caller has to make the record private first.
void Material::UpdateDirtyFlag(int32_t nameID)
{
    Shader* shader = ResolveShader();
    if (shader == nullptr || !IsBuilt())
        return;
    SharedMaterialData* data = m_SharedMaterialData;
    // The two differ, for example, after a change to a shader without a runtime shader:
    // BuildProperties returned early and the record still names the old one.
    if (data->m_Shader != shader)
    {
        if ((data = WritableData()) == nullptr)
            return;
        data->m_Shader = shader;
    }
    MarkStateDirtyIfStateProperty(*data, *shader, nameID);
}

// Only sets the flag; the hashes keep their old values until UpdateStateHashes runs. A shader
// without a shadow caster pass or runtime shader has no ids to match on that side.
void Material::MarkStateDirtyIfStateProperty(SharedMaterialData& data, const Shader& shader, int32_t nameID)
{
    const Varnith::Pass* caster = shader.GetShadowCasterPass();
    const Varnith::RuntimeShader* runtime = shader.GetRuntimeShader();
    if ((caster != nullptr && ListsPropertyId(caster->usedPropertyIds, nameID))
        || (runtime != nullptr && ListsPropertyId(runtime->statePropertyIds, nameID)))
        data.SetFlag(SharedMaterialData::kStateDirtyFlag, true);
}

void Material::SetShader(Shader* shader)
{
    // Null is stored as id 0, which makes the following build use the error shader.
    m_Shader.instanceID = shader != nullptr ? shader->GetInstanceID() : 0;
    ApplyShaderChange();
}

void Material::ApplyShaderChange()
{
    m_CustomRenderQueue = -1;
    // A value of 0 removes the override instead of storing an empty tag.
    SetOverrideTag(Varnith::GetWellKnownShaderTags().renderType, 0);
    if (SharedMaterialData* data = WritableData())
        data->m_Keywords = KeywordSetFromString(m_ShaderKeywords);
    // Comes last because the hashes computed at its end depend on the keywords set above.
    BuildProperties();
}

void Material::CopySettingsFrom(Material& source)
{
    // Building first gives the material a sheet of its own; the settings copied below do not
    // include property values.
    if (!IsBuilt())
        BuildProperties();
    m_ShaderKeywords = source.m_ShaderKeywords;
    m_EnableInstancingVariants = source.m_EnableInstancingVariants;
    m_DoubleSidedGI = source.m_DoubleSidedGI;
    m_CustomRenderQueue = source.m_CustomRenderQueue;
    m_LightmapFlags = source.m_LightmapFlags;
    SharedMaterialData* data = WritableData();
    // Read after WritableData, because when source is this material that call may have replaced
    // the record.
    const SharedMaterialData* from = source.m_SharedMaterialData;
    // Without a source record the plain members above are still copied, but the keyword set, tags,
    // disabled passes and the record's instancing flag stay as they were.
    if (data == nullptr || from == nullptr)
        return;
    data->m_Keywords = from->m_Keywords;
    // The records are the same only when a material is copied onto itself; the containers are then
    // left alone.
    if (data != from)
    {
        data->m_Tags = from->m_Tags;
        data->m_DisabledPasses = from->m_DisabledPasses;
    }
    data->SetFlag(SharedMaterialData::kInstancingEnabledFlag, from->IsInstancingEnabled());
}

// Copies the saved values and the built sheet but not the shader reference, so the material keeps
// its own m_Shader.
void Material::CopyPropertiesFromMaterial(Material& source)
{
    if (&source != this)
        m_SavedProperties = source.m_SavedProperties;
    // The source has to be built before its sheet is copied, or an empty or outdated one would be
    // taken over.
    source.EnsureBuilt();
    SharedMaterialData* data = WritableData();
    if (data == nullptr)
        return;
    if (source.m_SharedMaterialData != nullptr && source.m_SharedMaterialData != data)
        data->m_Properties.CopyFrom(source.m_SharedMaterialData->m_Properties);
    // Set before CopySettingsFrom, which would otherwise find the material unbuilt and rebuild the
    // sheet over the values just copied.
    data->SetFlag(SharedMaterialData::kPropertiesBuiltFlag, true);
    CopySettingsFrom(source);
    if (ResolveShader() == nullptr)
        Shader::GetErrorShader();
    // The copied values and keywords feed the hashes, so those are marked for recomputing.
    if ((data = WritableData()) != nullptr)
        data->SetFlag(SharedMaterialData::kStateDirtyFlag, true);
}

// Shared start of the creation functions. Reset and AwakeAfterLoad run while the shader id is
// still 0, so a sheet built there comes from the error shader; the caller has to build again or
// install another record once the id is set.
Material* Material::Produce(uint32_t hideFlags, const char* name, int32_t shaderInstanceID)
{
    Material* material = static_cast<Material*>(Object::Produce(&TypeRecords::Material, 0, kMemMaterial, kCreateObjectDefault));
    if (material == nullptr)
        return nullptr;
    material->Reset();
    material->AwakeAfterLoad(kInstantiateOrCreateFromCodeAwakeFromLoad);
    material->SetHideFlags(hideFlags);
    material->SetName(name);
    material->m_Shader.instanceID = shaderInstanceID;
    return material;
}

Material* Material::CreateMaterial(Shader* shader, uint32_t hideFlags)
{
    Material* material = Produce(hideFlags, shader != nullptr ? shader->GetName() : "", shader != nullptr ? shader->GetInstanceID() : 0);
    if (material == nullptr)
        return nullptr;
    // With the record already naming the shader, ResolveShader finds it there during the build and
    // needs no lookup by id.
    if (SharedMaterialData* data = material->WritableData())
        data->m_Shader = shader;
    material->BuildProperties();
    return material;
}

Material* Material::CreateMaterialCopy(Material& source, uint32_t hideFlags)
{
    Material* material = Produce(hideFlags, source.GetName(), source.m_Shader.instanceID);
    if (material == nullptr)
        return nullptr;
    // Merged before the build so that the new sheet already holds the source's values.
    MergeSavedProperties(material->m_SavedProperties, source.m_SavedProperties);
    material->BuildProperties();
    material->CopySettingsFrom(source);
    return material;
}

Material* Material::Instantiate(Material* source, int32_t rendererInstanceID)
{
    if (source == nullptr)
        source = GetDefaultMaterial();
    if (source == nullptr)
        return nullptr;
    // An unowned material has owner 0, so id 0 gives such a source back unchanged, while any other
    // id leads to a copy.
    if (source->m_OwnerRenderer == rendererInstanceID)
        return source;
    // Built first so that the clone below normally carries a finished sheet and the instance needs
    // no build of its own.
    source->EnsureBuilt();
    // The suffix is added each time: an instance of "Standard (Instance)" for another renderer is
    // named "Standard (Instance) (Instance)".
    const core::string name = core::string(source->GetName()) + " (Instance)";
    Material* material = Produce(0, name.c_str(), source->m_Shader.instanceID);
    if (material == nullptr)
        return nullptr;
    material->m_OwnerRenderer = rendererInstanceID;
    if (source->m_SharedMaterialData != nullptr)
    {
        // The clone replaces the record Produce left behind, whose reference is released first. If
        // cloning fails, the material keeps that earlier record.
        if (SharedMaterialData* clone = SharedMaterialData::CreateClone(*source->m_SharedMaterialData))
        {
            if (material->m_SharedMaterialData != nullptr)
                material->m_SharedMaterialData->Release(kMemMaterial);
            material->m_SharedMaterialData = clone;
            // The clone came from the source's record, so its owner id is set to the new material.
            clone->m_OwnerInstanceID = material->GetInstanceID();
        }
    }
    material->CopySettingsFrom(*source);
    material->m_SavedProperties = source->m_SavedProperties;
    return material;
}
