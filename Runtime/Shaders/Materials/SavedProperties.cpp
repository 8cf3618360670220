/*
 * Moves values between saved properties, which are maps keyed by name ID, and the built sheet laid
 * out for a shader. ApplySavedProperties writes saved values over the sheet,
 * AddMissingSavedProperties fills gaps in the saved maps from it, and MergeSavedProperties joins
 * two saved sets. Textures are saved as instance IDs and resolved when applied.
 */
#include "Runtime/Shaders/Materials/SavedProperties.h"
#include "Runtime/Objects/BaseClasses/InstanceIDResolution.h"
#include "Runtime/Objects/BaseClasses/Object.h"
#include "Runtime/Objects/Types/ClassTable.h"
#include "Runtime/Shaders/PropertySheets/ShaderPropertySheet.h"
#include "Runtime/Shaders/PropertySheets/ShaderTexture.h"
#include "Runtime/Shaders/PropertySheets/TarvoPropertySheet.h"

Object* ResolveSavedTextureObject(int32_t instanceID)
{
    if (instanceID == 0)
        return nullptr;
    Object* object = InstanceIDToObject(instanceID);
    // An ID may name an object of another type, so the type is checked before callers treat it as
    // a texture.
    return object != nullptr && object->IsDerivedFrom(&TypeRecords::Texture) ? object : nullptr;
}

// A null object passes through the cast as null, so a missing texture needs no check of its own.
const IShaderTexture* ResolveSavedTexture(int32_t instanceID)
{
    // Textures implement the sheet's interface beside their object base.
    return dynamic_cast<const IShaderTexture*>(ResolveSavedTextureObject(instanceID));
}

Vector4f GetTextureScaleOffsetVector(const ShaderPropertySheet& sheet, int32_t textureIndex)
{
    const int32_t entryOffset = static_cast<int32_t>(ShaderPropertySheet::GetDescriptorOffset(sheet.GetDescriptor(textureIndex)));
    const int32_t scaleOffsetIndex = sheet.GetTextureEntry(entryOffset).scaleOffsetIndex;
    const int32_t vectorStart = sheet.GetTypeStart(ShaderPropertySheet::kVector);
    // The stored index counts from the first vector. With vectors at 5 to 7, index 2 gives 7 and
    // is read, while 3 gives 8, the start of the next type, and falls back to the identity.
    if (scaleOffsetIndex >= 0 && vectorStart + scaleOffsetIndex < sheet.GetTypeStart(ShaderPropertySheet::kVector + 1))
        return sheet.GetVector(vectorStart + scaleOffsetIndex);
    return Vector4f(1.0f, 1.0f, 0.0f, 0.0f);
}

void ApplySavedProperties(const TarvoPropertySheet& saved, ShaderPropertySheet& sheet)
{
    // Saved entries can outlive the shader that declared them, so names the sheet lacks are
    // skipped and not added.
    for (const auto& entry : saved.m_Floats)
        if (sheet.FindProperty(entry.first, ShaderPropertySheet::kFloat) >= 0)
            sheet.SetFloat(entry.first, entry.second);
    for (const auto& entry : saved.m_Colors)
    {
        if (sheet.FindProperty(entry.first, ShaderPropertySheet::kVector) < 0)
            continue;
        const ColorRGBAf& color = entry.second;
        sheet.SetVector(entry.first, Vector4f(color.r, color.g, color.b, color.a));
    }
    for (const auto& entry : saved.m_TexEnvs)
    {
        if (sheet.FindProperty(entry.first, ShaderPropertySheet::kTexture) < 0)
            continue;
        const TarvoTexEnv& env = entry.second;
        // An ID that does not resolve sets a null texture, but its scale and offset still apply.
        sheet.SetTextureWithScaleOffset(entry.first, ResolveSavedTexture(env.m_Texture), env.m_Scale, env.m_Offset);
    }
}

bool AddMissingSavedProperties(TarvoPropertySheet& saved, const ShaderPropertySheet& sheet)
{
    bool added = false;
    // emplace leaves an existing entry alone and reports true only for a new one, so the result
    // tells whether anything was filled in.
    for (int32_t i = sheet.GetTypeStart(ShaderPropertySheet::kFloat); i < sheet.GetTypeStart(ShaderPropertySheet::kFloat + 1); ++i)
        added |= saved.m_Floats.emplace(sheet.GetNameID(i), sheet.GetFloat(i)).second;

    const int32_t vectorStart = sheet.GetTypeStart(ShaderPropertySheet::kVector);
    for (int32_t i = vectorStart; i < sheet.GetTypeStart(ShaderPropertySheet::kVector + 1); ++i)
    {
        // Derived vectors are skipped because their scale and offset are saved with the texture
        // entry below.
        if ((sheet.GetDescriptor(i) & ShaderPropertySheet::kDerivedBit) != 0)
            continue;
        const Vector4f value = sheet.GetVector(i);
        added |= saved.m_Colors.emplace(sheet.GetNameID(i), ColorRGBAf(value.x, value.y, value.z, value.w)).second;
    }

    for (int32_t i = sheet.GetTypeStart(ShaderPropertySheet::kTexture); i < sheet.GetTypeStart(ShaderPropertySheet::kTexture + 1); ++i)
    {
        const int32_t nameID = sheet.GetNameID(i);
        if (saved.m_TexEnvs.count(nameID) != 0)
            continue;
        TarvoTexEnv env;
        // A vector of (2, 3, 0.5, 0.25) becomes scale (2, 3) and offset (0.5, 0.25). The texture
        // ID keeps the default of a new entry.
        const Vector4f scaleOffset = GetTextureScaleOffsetVector(sheet, i);
        env.m_Scale = Vector2f(scaleOffset.x, scaleOffset.y);
        env.m_Offset = Vector2f(scaleOffset.z, scaleOffset.w);
        saved.m_TexEnvs.emplace(nameID, env);
        added = true;
    }
    return added;
}

// On a clash the target wins: a float of 0.25 there stays 0.25 even if the source has 0.75.
void MergeSavedProperties(TarvoPropertySheet& target, const TarvoPropertySheet& source)
{
    // insert leaves an entry the target has as it is.
    target.m_Floats.insert(source.m_Floats.begin(), source.m_Floats.end());
    target.m_Colors.insert(source.m_Colors.begin(), source.m_Colors.end());
    target.m_TexEnvs.insert(source.m_TexEnvs.begin(), source.m_TexEnvs.end());
}
