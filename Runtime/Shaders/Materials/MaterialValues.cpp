// A material's setters and getters, keywords and tag overrides. A setter
// updates a saved entry only when one exists, writes the built sheet of a
// private record and then checks whether the property feeds render state.
#include "Runtime/Core/Math/Matrix4x4.h"
#include "Runtime/Shaders/Materials/Material.h"
#include "Runtime/Shaders/Materials/MaterialHash.h"
#include "Runtime/Shaders/Materials/SavedProperties.h"
#include "Runtime/Shaders/Materials/SharedMaterialData.h"
#include "Runtime/Shaders/Passes/RuntimeShader.h"
#include "Runtime/Shaders/Serialized/Shader.h"

namespace
{
template<class Map>
typename Map::mapped_type* FindSavedEntry(Map& map, int32_t nameID)
{
    typename Map::iterator it = map.find(nameID);
    return it != map.end() ? &it->second : nullptr;
}

// The keyword's index, registering the name; -1 when the registry is full
// (its answer, 255, then belongs to another keyword).
int32_t MaterialKeywordIndex(const char* name)
{
    ShaderKeywordRegistry* registry = ShaderKeywordRegistry::Get();
    bool registered = false;
    const int32_t index = registry != nullptr ? registry->GetKeywordIndex(name, &registered) : -1;
    return registered ? index : -1;
}
}

void Material::SetColor(int32_t nameID, const ColorRGBAf& color)
{
    if (ColorRGBAf* saved = FindSavedEntry(m_SavedProperties.m_Colors, nameID))
        *saved = color;
    EnsureBuilt();
    if (SharedMaterialData* data = WritableData())
        data->m_Properties.SetVector(nameID, Vector4f(color.r, color.g, color.b, color.a));
    UpdateDirtyFlag(nameID);
}

void Material::SetColorComponent(int32_t nameID, int32_t component, float value)
{
    if (component < 0 || component > 3)
        return;
    if (ColorRGBAf* saved = FindSavedEntry(m_SavedProperties.m_Colors, nameID))
        (&saved->r)[component] = value;
    EnsureBuilt();
    if (SharedMaterialData* data = WritableData())
        data->m_Properties.SetVectorComponent(nameID, component, value, Vector4f(0, 0, 0, 0));
    UpdateDirtyFlag(nameID);
}

ColorRGBAf Material::GetColor(int32_t nameID)
{
    EnsureBuilt();
    if (!IsBuilt())
        return ColorRGBAf(0, 0, 0, 0);
    const ShaderPropertySheet& sheet = m_SharedMaterialData->m_Properties;
    const int32_t index = sheet.FindProperty(nameID, ShaderPropertySheet::kVector);
    if (index < 0)
        return ColorRGBAf(0, 0, 0, 0);
    const Vector4f value = sheet.GetVector(index);
    return ColorRGBAf(value.x, value.y, value.z, value.w);
}

void Material::SetFloat(int32_t nameID, float value)
{
    if (float* saved = FindSavedEntry(m_SavedProperties.m_Floats, nameID))
        *saved = value;
    EnsureBuilt();
    if (SharedMaterialData* data = WritableData())
        data->m_Properties.SetFloat(nameID, value);
    UpdateDirtyFlag(nameID);
}

float Material::GetFloat(int32_t nameID)
{
    EnsureBuilt();
    if (!IsBuilt())
        return 0.0f;
    const ShaderPropertySheet& sheet = m_SharedMaterialData->m_Properties;
    const int32_t index = sheet.FindProperty(nameID, ShaderPropertySheet::kFloat);
    return index >= 0 ? sheet.GetFloat(index) : 0.0f;
}

void Material::SetVector(int32_t nameID, const Vector4f& value)
{
    EnsureBuilt();
    if (SharedMaterialData* data = WritableData())
        data->m_Properties.SetVector(nameID, value);
    UpdateDirtyFlag(nameID);
}

void Material::SetMatrix(int32_t nameID, const Matrix4x4f& value)
{
    EnsureBuilt();
    if (SharedMaterialData* data = WritableData())
        data->m_Properties.SetMatrix(nameID, value);
    UpdateDirtyFlag(nameID);
}

void Material::SetFloatArray(int32_t nameID, const float* values, int32_t count)
{
    EnsureBuilt();
    if (SharedMaterialData* data = WritableData())
        data->m_Properties.SetArrayProperty(nameID, ShaderPropertySheet::kFloat, values, count);
    UpdateDirtyFlag(nameID);
}

void Material::SetVectorArray(int32_t nameID, const Vector4f* values, int32_t count)
{
    EnsureBuilt();
    if (SharedMaterialData* data = WritableData())
        data->m_Properties.SetArrayProperty(nameID, ShaderPropertySheet::kVector, values, count);
    UpdateDirtyFlag(nameID);
}

bool Material::HasProperty(int32_t nameID)
{
    EnsureBuilt();
    return IsBuilt() && m_SharedMaterialData->m_Properties.HasProperty(nameID);
}

void Material::SetTexture(int32_t nameID, Object* texture)
{
    const int32_t textureID = texture != nullptr ? texture->GetInstanceID() : 0;
    if (TarvoTexEnv* saved = FindSavedEntry(m_SavedProperties.m_TexEnvs, nameID))
        saved->m_Texture = textureID;
    const Shader* shader = ResolveShader();
    if (shader != nullptr && shader->GetRuntimeShader() != nullptr)
    {
        EnsureBuilt();
        if (SharedMaterialData* data = WritableData())
            data->m_Properties.SetTexture(nameID, ResolveSavedTexture(textureID));
    }
    UpdateDirtyFlag(nameID);
}

Object* Material::GetTexture(int32_t nameID)
{
    EnsureBuilt();
    const TarvoTexEnv* saved = m_SavedProperties.FindTexEnv(nameID);
    return saved != nullptr ? ResolveSavedTextureObject(saved->m_Texture) : nullptr;
}

void Material::SetTextureScaleAndOffset(int32_t nameID, const Vector2f& scale, const Vector2f& offset)
{
    if (TarvoTexEnv* saved = FindSavedEntry(m_SavedProperties.m_TexEnvs, nameID))
    {
        saved->m_Scale = scale;
        saved->m_Offset = offset;
    }
    EnsureBuilt();
    if (SharedMaterialData* data = WritableData())
        data->m_Properties.SetTextureScaleOffset(nameID, scale, offset);
    UpdateDirtyFlag(nameID);
}

void Material::SetTextureScaleOffsetComponent(int32_t nameID, int32_t component, float value)
{
    if (component < 0 || component > 3)
        return;
    if (TarvoTexEnv* saved = FindSavedEntry(m_SavedProperties.m_TexEnvs, nameID))
        (component < 2 ? saved->m_Scale : saved->m_Offset)[component % 2] = value;
    EnsureBuilt();
    if (SharedMaterialData* data = WritableData())
        data->m_Properties.SetTextureScaleOffsetComponent(nameID, component, value);
    UpdateDirtyFlag(nameID);
}

Vector4f Material::GetTextureScaleAndOffset(int32_t nameID)
{
    EnsureBuilt();
    if (IsBuilt())
    {
        const ShaderPropertySheet& sheet = m_SharedMaterialData->m_Properties;
        const int32_t index = sheet.FindProperty(nameID, ShaderPropertySheet::kTexture);
        if (index >= 0)
            return GetTextureScaleOffsetVector(sheet, index);
    }
    if (const TarvoTexEnv* saved = m_SavedProperties.FindTexEnv(nameID))
        return Vector4f(saved->m_Scale.x, saved->m_Scale.y, saved->m_Offset.x, saved->m_Offset.y);
    return Vector4f(1.0f, 1.0f, 0.0f, 0.0f);
}

void Material::EnableKeyword(const char* name)
{
    const int32_t index = MaterialKeywordIndex(name);
    SharedMaterialData* data = index >= 0 ? WritableData() : nullptr;
    if (data == nullptr || data->m_Keywords.IsEnabled(index))
        return;
    data->m_Keywords.Enable(index);
    UpdateKeywordString();
}

void Material::DisableKeyword(const char* name)
{
    const int32_t index = MaterialKeywordIndex(name);
    SharedMaterialData* data = index >= 0 ? WritableData() : nullptr;
    if (data == nullptr || !data->m_Keywords.IsEnabled(index))
        return;
    data->m_Keywords.Disable(index);
    UpdateKeywordString();
}

void Material::UpdateKeywordString()
{
    SharedMaterialData* data = WritableData();
    if (data == nullptr)
        return;
    m_ShaderKeywords = JoinKeywordNames(KeywordSetToNames(data->m_Keywords));
    data->SetFlag(SharedMaterialData::kStateDirtyFlag, true);
}

void Material::SetOverrideTag(ShaderTag tag, ShaderTag value)
{
    SharedMaterialData* data = WritableData();
    if (data == nullptr)
        return;
    if (value <= 0)
    {
        if (MaterialTagPair* pair = data->FindTag(tag))
            data->EraseTag(pair);
    }
    else if (ShaderTag* slot = data->GetOrAddTag(tag))
        *slot = value;
}

uint32_t Material::ComputeHash() const
{
    const ShaderKeywordSet keywords = m_SharedMaterialData != nullptr ? m_SharedMaterialData->m_Keywords : ShaderKeywordSet();
    return ComputeMaterialHash(m_Shader.instanceID, keywords, m_SavedProperties);
}
