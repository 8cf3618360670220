/*
 * Manages a material's lifetime and its hold on the reference-counted record that renderers share.
 * Writers get the record from WritableData, which creates a missing one and swaps a shared one for
 * a private clone; readers take a counted reference through the two Acquire methods. A record
 * counts as built once BuildProperties has filled its sheet, and clearing the built flag makes the
 * next EnsureBuilt fill it again from the saved properties.
 */
#include "Runtime/Shaders/Materials/Material.h"
#include "Runtime/Objects/BaseClasses/InstanceIDResolution.h"
#include "Runtime/Objects/Types/ClassTable.h"
#include "Runtime/Shaders/Materials/SharedMaterialData.h"
#include "Runtime/Shaders/Serialized/Shader.h"

Material::Material(MemoryLabel label, ObjectCreationMode mode)
    : NamedObject(label, mode)
{
}

Material::~Material()
{
    if (m_SharedMaterialData != nullptr)
        m_SharedMaterialData->Release(kMemMaterial);
}

const TypeRecord* Material::GetTypeRecord() const
{
    return GetStaticTypeRecord();
}

const TypeRecord* Material::GetStaticTypeRecord()
{
    return &TypeRecords::Material;
}

void Material::CleanupBeforeDestroy()
{
    if (m_SharedMaterialData != nullptr)
    {
        // Render nodes holding the record see it is no longer current.
        m_SharedMaterialData->SetFlag(SharedMaterialData::kPropertiesBuiltFlag, false);
        m_SharedMaterialData->Release(kMemMaterial);
        // Cleared so that the destructor does not release the same reference a second time.
        m_SharedMaterialData = nullptr;
    }
    NamedObject::CleanupBeforeDestroy();
}

void Material::AwakeAfterLoad(AwakeFromLoadMode mode)
{
    NamedObject::AwakeAfterLoad(mode);
    if (SharedMaterialData* data = WritableData())
    {
        data->m_Keywords = KeywordSetFromString(m_ShaderKeywords);
        data->m_Properties.Clear(false);
        data->SetFlag(SharedMaterialData::kPropertiesBuiltFlag, false);
        data->SetFlag(SharedMaterialData::kInstancingEnabledFlag, m_EnableInstancingVariants);
    }
    // Runs after the keywords are parsed, because the shadow caster hash computed at the end of
    // the build reads them.
    BuildProperties();
}

void Material::Reset()
{
    NamedObject::Reset();
    Shader* shader = ResolveShader();
    SharedMaterialData* data = WritableData();
    if (data == nullptr)
        return;
    data->m_Properties.Clear(false);
    data->SetFlag(SharedMaterialData::kPropertiesBuiltFlag, false);
    m_SavedProperties.m_TexEnvs.clear();
    m_SavedProperties.m_Floats.clear();
    m_SavedProperties.m_Colors.clear();
    data->m_Shader = shader;
    // With neither shader there is nothing to build from, so the shader change steps are skipped.
    if (shader == nullptr && Shader::GetErrorShader() == nullptr)
        return;
    m_EnableInstancingVariants = false;
    ApplyShaderChange();
}

int64_t Material::GetMemoryUsage() const
{
    int64_t usage = NamedObject::GetMemoryUsage();
    if (IsBuilt())
        usage += static_cast<int64_t>(m_SharedMaterialData->m_Properties.GetMemoryUsage());
    return usage;
}

Shader* Material::ResolveShader() const
{
    if (m_Shader.instanceID == 0)
        return nullptr;
    // The record's shader stays alive while the record points at it (its
    // destruction repoints the record at the error shader): when it is the
    // material's shader, no lookup is needed.
    if (m_SharedMaterialData != nullptr && m_SharedMaterialData->m_Shader != nullptr && m_SharedMaterialData->m_Shader->GetInstanceID() == m_Shader.instanceID)
        return m_SharedMaterialData->m_Shader;
    Object* object = InstanceIDToObject(m_Shader.instanceID);
    // An id can name an object of another class; the type check turns that into null before the
    // cast.
    return object != nullptr && object->IsDerivedFrom(&TypeRecords::Shader) ? static_cast<Shader*>(object) : nullptr;
}

Shader* Material::GetShader() const
{
    Shader* shader = ResolveShader();
    return shader != nullptr ? shader : Shader::GetErrorShader();
}

// The flag alone is not enough: a record whose shader was reset to null counts as unbuilt even
// with the flag set.
bool Material::IsBuilt() const
{
    return m_SharedMaterialData != nullptr && m_SharedMaterialData->ArePropertiesBuilt() && m_SharedMaterialData->m_Shader != nullptr;
}

void Material::EnsureBuilt()
{
    if (!IsBuilt())
        BuildProperties();
}

// True also when there is no record, so a caller still has to check the pointer before using it.
bool Material::UnshareMaterialData()
{
    return m_SharedMaterialData == nullptr || SharedMaterialData::MakePrivate(m_SharedMaterialData);
}

SharedMaterialData* Material::WritableData()
{
    // The common case of every setter: the record is the material's alone.
    if (m_SharedMaterialData != nullptr && m_SharedMaterialData->GetRefCount() == 1)
        return m_SharedMaterialData;
    if (m_SharedMaterialData == nullptr)
        m_SharedMaterialData = SharedMaterialData::Create();
    // MakePrivate may replace m_SharedMaterialData. With a count of 2, a render job keeps the old
    // record and the material goes on with the clone, so pointers read before this call may name
    // the wrong record.
    if (m_SharedMaterialData == nullptr || !SharedMaterialData::MakePrivate(m_SharedMaterialData))
        return nullptr;
    return m_SharedMaterialData;
}

// The caller owns the returned reference and has to release it. IsBuilt is tested first because it
// also rules out a null record.
SharedMaterialData* Material::AcquireSharedDataIfCurrent() const
{
    SharedMaterialData* data = m_SharedMaterialData;
    if (!IsBuilt() || data->IsStateDirty())
        return nullptr;
    data->Retain();
    return data;
}

SharedMaterialData* Material::AcquireSharedData()
{
    EnsureBuilt();
    if (m_SharedMaterialData == nullptr)
        return nullptr;
    // A fresh build has already computed the hashes; this serves a record that was built earlier
    // and then changed. UpdateStateHashes can swap the record, so the member is read again below.
    if (m_SharedMaterialData->IsStateDirty())
        UpdateStateHashes();
    m_SharedMaterialData->Retain();
    return m_SharedMaterialData;
}

void Material::ClearBuiltProperties()
{
    // WritableData would create a record just to clear it, so a material without one stops here.
    if (m_SharedMaterialData == nullptr)
        return;
    SharedMaterialData* data = WritableData();
    if (data == nullptr)
        return;
    data->m_Properties.Clear(false);
    data->SetFlag(SharedMaterialData::kPropertiesBuiltFlag, false);
}
