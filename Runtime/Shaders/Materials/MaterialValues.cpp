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
// Uses find and not operator[], which would insert an entry for an unknown name and so break the
// rule that setters save only into existing entries. The pointer refers into the map and is good
// only while the entry exists.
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
    // Without a registry the flag stays false, so that case ends in -1 as well.
    const int32_t index = registry != nullptr ? registry->GetKeywordIndex(name, &registered) : -1;
    return registered ? index : -1;
}
}

// Here, beside its one caller, so that the setters inline it.
inline SharedMaterialData* Material::BuiltPrivateData() const
{
    SharedMaterialData* data = m_SharedMaterialData;
    // Null sends the caller down the slow path. The sheet must be built, it must belong to the
    // shader the material currently names, which the instance IDs decide, and the count must be 1,
    // since a write to a shared record would show up at its other holders.
    if (data == nullptr || !data->ArePropertiesBuilt() || data->m_Shader == nullptr || m_Shader.instanceID == 0
        || data->m_Shader->GetInstanceID() != m_Shader.instanceID || data->GetRefCount() != 1)
        return nullptr;
    return data;
}

template<class Write>
void Material::WriteBuiltSheet(int32_t nameID, Write write)
{
    // A setter's common case: a built record of the material's own, written
    // in place with only the dirty check's last step after it.
    if (SharedMaterialData* data = BuiltPrivateData())
    {
        write(data->m_Properties);
        MarkStateDirtyIfStateProperty(*data, *data->m_Shader, nameID);
        return;
    }
    // Build first, then unshare: the write needs a sheet laid out for the shader and a record
    // nobody else holds. If no writable record is available the write is skipped, but what the
    // setter has already saved stays.
    EnsureBuilt();
    if (SharedMaterialData* data = WritableData())
        write(data->m_Properties);
    UpdateDirtyFlag(nameID);
}

void Material::SetColor(int32_t nameID, const ColorRGBAf& color)
{
    if (ColorRGBAf* saved = FindSavedEntry(m_SavedProperties.m_Colors, nameID))
        *saved = color;
    // Capturing by reference works because WriteBuiltSheet runs the lambda before it returns and
    // does not keep it.
    WriteBuiltSheet(nameID, [&](ShaderPropertySheet& sheet) { sheet.SetVector(nameID, Vector4f(color.r, color.g, color.b, color.a)); });
}

void Material::SetColorComponent(int32_t nameID, int32_t component, float value)
{
    // The component is used as a raw index below, so anything outside 0 to 3 has to be turned away
    // before either sheet is touched.
    if (component < 0 || component > 3)
        return;
    // Treats r, g, b and a as four consecutive floats, so component 2 is blue. This depends on the
    // member order of ColorRGBAf.
    if (ColorRGBAf* saved = FindSavedEntry(m_SavedProperties.m_Colors, nameID))
        (&saved->r)[component] = value;
    WriteBuiltSheet(nameID, [&](ShaderPropertySheet& sheet) { sheet.SetVectorComponent(nameID, component, value, Vector4f(0, 0, 0, 0)); });
}

ColorRGBAf Material::GetColor(int32_t nameID)
{
    EnsureBuilt();
    // EnsureBuilt can leave the record unbuilt, for example when the shader has no runtime shader,
    // so the result is checked before the sheet is read.
    if (!IsBuilt())
        return ColorRGBAf(0, 0, 0, 0);
    const ShaderPropertySheet& sheet = m_SharedMaterialData->m_Properties;
    const int32_t index = sheet.FindProperty(nameID, ShaderPropertySheet::kVector);
    if (index < 0)
        return ColorRGBAf(0, 0, 0, 0);
    // The sheet keeps colors as plain vectors; x, y, z and w are read back as r, g, b and a.
    const Vector4f value = sheet.GetVector(index);
    return ColorRGBAf(value.x, value.y, value.z, value.w);
}

void Material::SetFloat(int32_t nameID, float value)
{
    // The saved entry is updated before the sheet, so a build started by the write already finds
    // the new value.
    if (float* saved = FindSavedEntry(m_SavedProperties.m_Floats, nameID))
        *saved = value;
    WriteBuiltSheet(nameID, [&](ShaderPropertySheet& sheet) { sheet.SetFloat(nameID, value); });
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

// Leaves the saved color alone, so the value affects neither ComputeHash nor what is saved.
// SetColor is the variant that does both.
void Material::SetVector(int32_t nameID, const Vector4f& value)
{
    WriteBuiltSheet(nameID, [&](ShaderPropertySheet& sheet) { sheet.SetVector(nameID, value); });
}

void Material::SetMatrix(int32_t nameID, const Matrix4x4f& value)
{
    WriteBuiltSheet(nameID, [&](ShaderPropertySheet& sheet) { sheet.SetMatrix(nameID, value); });
}

// Arrays, like matrices, go to the built sheet only; this setter keeps no saved counterpart.
void Material::SetFloatArray(int32_t nameID, const float* values, int32_t count)
{
    WriteBuiltSheet(nameID, [&](ShaderPropertySheet& sheet) { sheet.SetArrayProperty(nameID, ShaderPropertySheet::kFloat, values, count); });
}

void Material::SetVectorArray(int32_t nameID, const Vector4f* values, int32_t count)
{
    WriteBuiltSheet(nameID, [&](ShaderPropertySheet& sheet) { sheet.SetArrayProperty(nameID, ShaderPropertySheet::kVector, values, count); });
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
    // The saved ID above is updated even if the shader has no runtime shader; only the sheet write
    // is skipped then. The sheet gets the object resolved from the ID, so an object that is no
    // texture is stored there as null.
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
    // Reads the saved entry and not the sheet, so a texture set under a name without a saved entry
    // is not returned here.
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
    WriteBuiltSheet(nameID, [&](ShaderPropertySheet& sheet) { sheet.SetTextureScaleOffset(nameID, scale, offset); });
}

void Material::SetTextureScaleOffsetComponent(int32_t nameID, int32_t component, float value)
{
    if (component < 0 || component > 3)
        return;
    // Components 0 and 1 are scale x and y, 2 and 3 are offset x and y. For 3 the test picks
    // m_Offset and 3 % 2 gives index 1, its y.
    if (TarvoTexEnv* saved = FindSavedEntry(m_SavedProperties.m_TexEnvs, nameID))
        (component < 2 ? saved->m_Scale : saved->m_Offset)[component % 2] = value;
    WriteBuiltSheet(nameID, [&](ShaderPropertySheet& sheet) { sheet.SetTextureScaleOffsetComponent(nameID, component, value); });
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
    // Reached when the sheet is not built or lacks the texture. Saved values come next, and the
    // identity is the last resort.
    if (const TarvoTexEnv* saved = m_SavedProperties.FindTexEnv(nameID))
        return Vector4f(saved->m_Scale.x, saved->m_Scale.y, saved->m_Offset.x, saved->m_Offset.y);
    return Vector4f(1.0f, 1.0f, 0.0f, 0.0f);
}

void Material::EnableKeyword(const char* name)
{
    const int32_t index = MaterialKeywordIndex(name);
    // The writable record is requested before the keyword is checked, so a call that changes
    // nothing can still unshare a held record.
    SharedMaterialData* data = index >= 0 ? WritableData() : nullptr;
    if (data == nullptr || data->m_Keywords.IsEnabled(index))
        return;
    data->m_Keywords.Enable(index);
    UpdateKeywordString();
}

void Material::DisableKeyword(const char* name)
{
    // The lookup registers an unknown name here too, even though there is then nothing to disable.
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
    // The text is rebuilt from the whole set, which keeps it in step with the bits. Both keyword
    // setters get here only after a real change, so the flag below is not set for repeated calls.
    m_ShaderKeywords = JoinKeywordNames(KeywordSetToNames(data->m_Keywords));
    data->SetFlag(SharedMaterialData::kStateDirtyFlag, true);
}

void Material::SetOverrideTag(ShaderTag tag, ShaderTag value)
{
    SharedMaterialData* data = WritableData();
    if (data == nullptr)
        return;
    // Zero and negative values mean removal, and removing a tag that is not there does nothing.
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
    // A material without a record hashes as if no keyword were enabled. Values that live only in
    // the built sheet are left out.
    const ShaderKeywordSet keywords = m_SharedMaterialData != nullptr ? m_SharedMaterialData->m_Keywords : ShaderKeywordSet();
    return ComputeMaterialHash(m_Shader.instanceID, keywords, m_SavedProperties);
}
