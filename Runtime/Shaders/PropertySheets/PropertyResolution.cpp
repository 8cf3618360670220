/*
 * Turns a property id into a pointer to its current value, or into a texture id, trying the
 * sources in a fixed order and ending in a default. Floats, vectors and matrices share Resolve,
 * which takes the first entry it finds; textures and buffers walk the same two sheets but can
 * reject an entry and go on. Except for buffers, the kind bits of an id decide between the sheets
 * and the device's builtin values. Value lookups copy nothing: their results point into the sheet
 * or the device and hold only while that storage stays put.
 */
#include "Runtime/Shaders/PropertySheets/PropertyResolution.h"
#include <cstring>
#include "Runtime/Core/Math/Matrix4x4.h"
#include "Runtime/GfxDevice/GfxDeviceGlobals.h"
#include "Runtime/GfxDevice/GfxDeviceHooks.h"
#include "Runtime/Shaders/PropertyNames/FastPropertyName.h"
#include "Runtime/Shaders/PropertySheets/ShaderPropertySheet.h"

namespace Varnith
{
namespace
{
// Stands in for a missing float, vector or buffer id alike: zero floats are zero bytes, so the
// same storage also reads as the integer 0.
const float kZeros[16] = {};
const float kIdentity[16] = { 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1 };

uint32_t KindBits(int32_t nameID)
{
    return static_cast<uint32_t>(nameID) & FastPropertyName::kKindMask;
}

int32_t BuiltinIndex(int32_t nameID)
{
    return static_cast<int32_t>(static_cast<uint32_t>(nameID) & FastPropertyName::kIndexMask);
}

// Null without a device, which both callers report as not found.
const BuiltinShaderParamValues* DeviceBuiltins()
{
    const GfxDevice* device = GetGfxDeviceUnchecked();
    return device != nullptr ? &device->GetBuiltinParamValues() : nullptr;
}

ResolvedValue Missing(const float* defaultValue, int32_t source)
{
    return ResolvedValue{ defaultValue, -1, 1, source };
}

// The pointer leads into the sheet's byte array, so adding a property to that sheet, which may
// reallocate the array, can invalidate it.
ResolvedValue FromSheet(const ShaderPropertySheet& sheet, int32_t index, int32_t source)
{
    const uint32_t descriptor = sheet.GetDescriptor(index);
    const uint32_t offset = ShaderPropertySheet::GetDescriptorOffset(descriptor);
    return ResolvedValue{ sheet.GetData() + offset, static_cast<int32_t>(offset), ShaderPropertySheet::GetDescriptorArraySize(descriptor), source };
}

ResolvedValue Resolve(const ShaderPropertySheet* properties, const ShaderPropertySheet* globalProperties, int32_t nameID,
    ShaderPropertySheet::PropertyType type, const float* defaultValue)
{
    // Tested before the kind bits, because -1 has every bit set and would otherwise look like an
    // id with a kind.
    if (nameID == -1)
        return Missing(defaultValue, kSourceNoProperty);
    const uint32_t kind = KindBits(nameID);
    if (kind == FastPropertyName::kBuiltinVectorBits || kind == FastPropertyName::kBuiltinMatrixBits)
    {
        const BuiltinShaderParamValues* builtins = DeviceBuiltins();
        const int32_t index = BuiltinIndex(nameID);
        const bool isVector = kind == FastPropertyName::kBuiltinVectorBits;
        // The index comes straight from the id, so it is checked against the count of its own kind
        // before the builtin values are read.
        if (builtins == nullptr || index >= (isVector ? kBuiltinVectorParamCount : kBuiltinMatrixParamCount))
            return Missing(defaultValue, kSourceNotFound);
        if (isVector)
            return ResolvedValue{ &builtins->GetVector(index), index, GetBuiltinVectorArraySize(index), kSourceBuiltin };
        return ResolvedValue{ &builtins->GetMatrix(index), index, GetBuiltinMatrixArraySize(index), kSourceBuiltin };
    }
    // From here on the id is a plain one, with no kind bits; ids of other kinds are never searched
    // for in the sheets.
    if (kind != 0)
        return Missing(defaultValue, kSourceNotFound);
    // The order must match PropertySource: the loop counter is both the index here and the source
    // reported, so the material (0) wins over the global sheet (1).
    const ShaderPropertySheet* const sheets[] = { properties, globalProperties };
    for (int32_t source = kSourceMaterial; source <= kSourceGlobal; ++source)
    {
        if (sheets[source] == nullptr)
            continue;
        const int32_t index = sheets[source]->FindProperty(nameID, type);
        if (index >= 0)
            return FromSheet(*sheets[source], index, source);
    }
    return Missing(defaultValue, kSourceNotFound);
}

// Texture id 0 fails even when any dimension is accepted, so an entry without a texture never
// counts as a match.
bool Passes(int32_t textureID, int32_t dimension, int32_t askedDimension)
{
    return textureID != 0 && (dimension == askedDimension || askedDimension == kTexDimAny);
}

ResolvedTexture DefaultTexture(int32_t dimension, int32_t source)
{
    return ResolvedTexture{ static_cast<int32_t>(GetDefaultTextureForDimension(dimension)), dimension, -1, source };
}

// A builtin texture that passes the dimension test, else a texture id of 0.
ResolvedTexture BuiltinTexture(int32_t nameID, int32_t askedDimension)
{
    const BuiltinShaderParamValues* builtins = DeviceBuiltins();
    const int32_t index = BuiltinIndex(nameID);
    // Also called with the default texture name of a sheet entry, so plain ids and -1 have to be
    // turned away here too.
    if (builtins == nullptr || KindBits(nameID) != FastPropertyName::kBuiltinTextureBits || nameID == -1 || index >= kBuiltinTextureParamCount)
        return ResolvedTexture{ 0, 0, -1, kSourceNotFound };
    const BuiltinTextureEntry& entry = builtins->GetTexture(index);
    if (!Passes(entry.textureID, entry.dimension, askedDimension))
        return ResolvedTexture{ 0, 0, -1, kSourceNotFound };
    return ResolvedTexture{ entry.textureID, entry.dimension, index, kSourceBuiltin };
}
}

ResolvedValue ResolveFloat(const ShaderPropertySheet* properties, const ShaderPropertySheet* globalProperties, int32_t nameID)
{
    return Resolve(properties, globalProperties, nameID, ShaderPropertySheet::kFloat, kZeros);
}

ResolvedValue ResolveVector(const ShaderPropertySheet* properties, const ShaderPropertySheet* globalProperties, int32_t nameID)
{
    return Resolve(properties, globalProperties, nameID, ShaderPropertySheet::kVector, kZeros);
}

ResolvedValue ResolveMatrix(const ShaderPropertySheet* properties, const ShaderPropertySheet* globalProperties, int32_t nameID)
{
    return Resolve(properties, globalProperties, nameID, ShaderPropertySheet::kMatrix, kIdentity);
}

ResolvedTexture ResolveTexture(const ShaderPropertySheet* properties, const ShaderPropertySheet* globalProperties, int32_t nameID, int32_t dimension)
{
    if (nameID == -1)
        return DefaultTexture(dimension, kSourceNoProperty);
    if (KindBits(nameID) != 0)
    {
        const ResolvedTexture builtin = BuiltinTexture(nameID, dimension);
        return builtin.textureID != 0 ? builtin : DefaultTexture(dimension, kSourceNotFound);
    }
    const ShaderPropertySheet* const sheets[] = { properties, globalProperties };
    for (int32_t source = kSourceMaterial; source <= kSourceGlobal; ++source)
    {
        if (sheets[source] == nullptr)
            continue;
        const int32_t offset = sheets[source]->FindTextureOffset(nameID);
        if (offset < 0)
            continue;
        const ShaderTextureProperty entry = sheets[source]->GetTextureEntry(offset);
        if (Passes(entry.textureID, entry.dimension, dimension))
            return ResolvedTexture{ entry.textureID, entry.dimension, offset, source };
        // A rejected entry can still end the search through its default name. If the material's
        // entry has texture id 0 and names a builtin texture that passes, that texture is returned
        // and the global sheet is not asked. If the default fails as well, the loop moves on.
        const ResolvedTexture builtin = BuiltinTexture(entry.defaultTextureName, dimension);
        if (builtin.textureID != 0)
            return builtin;
    }
    return DefaultTexture(dimension, kSourceNotFound);
}

ResolvedValue ResolveBuffer(const ShaderPropertySheet* properties, const ShaderPropertySheet* globalProperties, int32_t nameID)
{
    if (nameID == -1)
        return Missing(kZeros, kSourceNoProperty);
    const ShaderPropertySheet* const sheets[] = { properties, globalProperties };
    for (int32_t source = kSourceMaterial; source <= kSourceGlobal; ++source)
    {
        if (sheets[source] == nullptr)
            continue;
        const int32_t index = sheets[source]->FindProperty(nameID, ShaderPropertySheet::kBuffer);
        if (index < 0)
            continue;
        const ResolvedValue value = FromSheet(*sheets[source], index, source);
        int32_t bufferID;
        memcpy(&bufferID, value.value, sizeof(bufferID));
        // Buffer id 0 does not hide the next sheet: with 0 in the material and 7 in the global
        // sheet, the global entry is the result.
        if (bufferID != 0)
            return value;
    }
    return Missing(kZeros, kSourceNotFound);
}

GfxTextureParam ResolveTextureBinding(const ResolvedTexture& texture, int32_t bindIndex, int32_t samplerIndex)
{
    // The device default is fetched only for id 0, by the dimension carried in the resolved
    // texture; other ids pass through unchanged.
    const TextureID id = texture.textureID != 0 ? static_cast<TextureID>(texture.textureID) : GetDefaultTextureForDimension(texture.dimension);
    return GfxTextureParam{ bindIndex, samplerIndex, id };
}
}
