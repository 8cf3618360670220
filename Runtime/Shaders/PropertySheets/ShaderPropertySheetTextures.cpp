// The texture setters of ShaderPropertySheet: entries, bindings and the
// derived _ST, _TexelSize and _HDR vectors.
#include <cmath>
#include <cstring>
#include "Runtime/Core/Math/ColorUtility.h"
#include "Runtime/Core/Strings/CoreString.h"
#include "Runtime/Shaders/PropertyNames/FastPropertyName.h"
#include "Runtime/Shaders/PropertySheets/ShaderPropertySheet.h"
#include "Runtime/Shaders/PropertySheets/TextureDecodeValues.h"

namespace
{
// A vector index of -1 means that the derived vector has not been created. An expected dimension
// of kTexDimAny lets a texture of any dimension be bound.
const ShaderTextureProperty kEmptyTextureEntry = { 0, kTexDimNone, kTexDimAny, 0, -1, -1, -1, -1 };
const Vector4f kDefaultScaleOffset(1.0f, 1.0f, 0.0f, 0.0f);
const Vector4f kDefaultTexelSize(1.0f, 1.0f, 1.0f, 1.0f);
// Indexed by DerivedVector, so the order must match both that enum and DerivedIndexField.
const char* const kDerivedSuffixes[] = { "_ST", "_TexelSize", "_HDR" };

// Returns a reference so that callers can store a new index through it. The change stays in the
// caller's copy of the entry until WriteTextureEntry puts it back.
int32_t& DerivedIndexField(ShaderTextureProperty& entry, int which)
{
    return which == 0 ? entry.scaleOffsetIndex : which == 1 ? entry.texelSizeIndex : entry.hdrDecodeIndex;
}
}

// The offset is a byte position in the data, not a property index. The result is a copy.
ShaderPropertySheet::TextureProperty ShaderPropertySheet::GetTextureEntry(int32_t entryOffset) const
{
    TextureProperty entry;
    memcpy(&entry, m_Data.data() + entryOffset, sizeof(entry));
    return entry;
}

void ShaderPropertySheet::WriteTextureEntry(int32_t entryOffset, const TextureProperty& entry)
{
    memcpy(m_Data.data() + entryOffset, &entry, sizeof(entry));
}

// Returns the entry's byte offset, or -1 when the property could not be added. Values do not move
// when more properties are added, so the setters can keep this offset while they create derived
// vectors.
int32_t ShaderPropertySheet::AddPlainTextureEntry(int32_t nameID)
{
    const int32_t index = AddNewProperty(nameID, kTexture, 1);
    if (index < 0)
        return -1;
    const int32_t offset = static_cast<int32_t>(GetDescriptorOffset(m_Descriptors[static_cast<size_t>(index)]));
    WriteTextureEntry(offset, kEmptyTextureEntry);
    return offset;
}

int32_t ShaderPropertySheet::FindOrAddPlainTextureEntry(int32_t nameID)
{
    const int32_t offset = FindTextureOffset(nameID);
    return offset >= 0 ? offset : AddPlainTextureEntry(nameID);
}

// Does not look for an existing entry; GetOrAddTextureEntry does that first.
int32_t ShaderPropertySheet::AddTextureEntry(int32_t nameID, const ShaderTextureDefault* def)
{
    const int32_t offset = AddPlainTextureEntry(nameID);
    if (offset < 0)
        return -1;
    if (def != nullptr)
    {
        TextureProperty entry = GetTextureEntry(offset);
        entry.textureID = def->textureID;
        entry.expectedDimension = def->dimension;
        entry.defaultTextureName = def->defaultTextureName;
        // Written before the vectors are added, because SetDerivedVector reads the entry again and
        // stores its index there. Writing this copy afterwards would put -1 back over the indices.
        WriteTextureEntry(offset, entry);
    }
    SetDerivedVector(offset, nameID, kScaleOffsetVector, kDefaultScaleOffset);
    SetDerivedVector(offset, nameID, kTexelSizeVector, kDefaultTexelSize);
    SetDerivedVector(offset, nameID, kHdrDecodeVector, GetTextureDecodeValues(0, false));
    return offset;
}

int32_t ShaderPropertySheet::GetOrAddTextureEntry(int32_t nameID)
{
    const int32_t offset = FindTextureOffset(nameID);
    return offset >= 0 ? offset : AddTextureEntry(nameID, nullptr);
}

// Stores the value in the derived vector, creating or adopting it on first use. The entry holds an
// index relative to the vector range, so it stays right when a float is inserted and moves the
// range: with the start going from 1 to 2, relative index 0 still finds the same vector.
void ShaderPropertySheet::SetDerivedVector(int32_t entryOffset, int32_t nameID, DerivedVector which, const Vector4f& value)
{
    TextureProperty entry = GetTextureEntry(entryOffset);
    int32_t& relative = DerivedIndexField(entry, which);
    const int32_t vectorStart = m_TypeStarts[kVector];
    int32_t index = vectorStart + relative;
    // An index outside the current vector range is treated like a missing one, and the vector is
    // looked up by name again.
    if (relative < 0 || index >= m_TypeStarts[kVector + 1])
    {
        core::string name(Varnith::FastPropertyName(nameID).GetName(), kMemTempAlloc);
        name.append(kDerivedSuffixes[which]);
        // An existing vector of that name (set earlier by name) is reused.
        index = GetOrAddProperty(Varnith::MakeFastPropertyName(name.c_str()), kVector, 1, 0);
        // When the vector cannot be added, the entry keeps its old index and the value is dropped.
        if (index < 0)
            return;
        m_Descriptors[static_cast<size_t>(index)] |= kDerivedBit;
        // vectorStart is still valid here, since a new vector is inserted at the end of the vector
        // range and does not shift its start.
        relative = index - vectorStart;
        WriteTextureEntry(entryOffset, entry);
    }
    WriteValue(index, &value, sizeof(value));
}

void ShaderPropertySheet::SetDefaultTexelSizeAndDecode(int32_t entryOffset, int32_t nameID)
{
    SetDerivedVector(entryOffset, nameID, kTexelSizeVector, kDefaultTexelSize);
    SetDerivedVector(entryOffset, nameID, kHdrDecodeVector, GetTextureDecodeValues(0, false));
}

void ShaderPropertySheet::SetScaleOffsetAt(int32_t entryOffset, int32_t nameID, Vector4f scaleOffset)
{
    // Scale and offset are snapped as separate pairs, and both parts of a pair must be within
    // 1e-6. (1.0000005, 1) becomes (1, 1), but (1.0000005, 2) is left alone.
    if (fabsf(scaleOffset.x - 1.0f) <= 1e-6f && fabsf(scaleOffset.y - 1.0f) <= 1e-6f)
    {
        scaleOffset.x = 1.0f;
        scaleOffset.y = 1.0f;
    }
    if (fabsf(scaleOffset.z) <= 1e-6f && fabsf(scaleOffset.w) <= 1e-6f)
    {
        scaleOffset.z = 0.0f;
        scaleOffset.w = 0.0f;
    }
    SetDerivedVector(entryOffset, nameID, kScaleOffsetVector, scaleOffset);
}

void ShaderPropertySheet::SetTexture(int32_t nameID, const IShaderTexture* texture)
{
    const int32_t offset = GetOrAddTextureEntry(nameID);
    if (offset >= 0)
        SetTextureAtOffset(offset, nameID, texture, true);
}

// useStoredID selects the id and the size together: the stored id goes with the GPU size, the live
// id with the data size.
void ShaderPropertySheet::SetTextureAtOffset(int32_t entryOffset, int32_t nameID, const IShaderTexture* texture, bool useStoredID)
{
    TextureProperty entry = GetTextureEntry(entryOffset);
    if (texture == nullptr)
    {
        SetTextureBinding(entry, 0, kTexDimNone, 0, nameID);
        // Unbinding resets the texel size and decode vectors but leaves the scale and offset as
        // they were. The entry goes back first, because the derived vectors may update its
        // indices.
        WriteTextureEntry(entryOffset, entry);
        SetDefaultTexelSizeAndDecode(entryOffset, nameID);
        return;
    }
    const uint32_t textureID = useStoredID ? texture->GetStoredTextureID() : texture->GetTextureID();
    SetTextureBinding(entry, static_cast<int32_t>(textureID), texture->GetDimension(), texture->GetExtraBindingValue(), nameID);
    WriteTextureEntry(entryOffset, entry);
    const int32_t width = useStoredID ? texture->GetGpuWidth() : texture->GetDataWidth();
    const int32_t height = useStoredID ? texture->GetGpuHeight() : texture->GetDataHeight();
    SetDerivedVector(entryOffset, nameID, kTexelSizeVector,
        Vector4f(texture->GetTexelSizeX(), texture->GetTexelSizeY(), static_cast<float>(width), static_cast<float>(height)));
    // Linear decoding needs both a linear active colour space and a texture whose stored colour
    // space is not 0.
    const bool linear = GetActiveColorSpace() == kLinearColorSpace && texture->GetStoredColorSpace() != 0;
    SetDerivedVector(entryOffset, nameID, kHdrDecodeVector, GetTextureDecodeValues(texture->GetUsageMode(), linear));
}

void ShaderPropertySheet::SetTextureWithScaleOffset(int32_t nameID, const IShaderTexture* texture, const Vector2f& scale, const Vector2f& offset, bool useStoredID)
{
    const int32_t entryOffset = GetOrAddTextureEntry(nameID);
    if (entryOffset < 0)
        return;
    SetTextureAtOffset(entryOffset, nameID, texture, useStoredID);
    // Runs for a null texture too, so unbinding through this call still writes the scale and
    // offset.
    SetScaleOffsetAt(entryOffset, nameID, Vector4f(scale.x, scale.y, offset.x, offset.y));
}

void ShaderPropertySheet::SetTextureScaleOffset(int32_t nameID, const Vector2f& scale, const Vector2f& offset)
{
    const int32_t entryOffset = GetOrAddTextureEntry(nameID);
    if (entryOffset >= 0)
        SetScaleOffsetAt(entryOffset, nameID, Vector4f(scale.x, scale.y, offset.x, offset.y));
}

void ShaderPropertySheet::SetTextureScaleOffsetComponent(int32_t nameID, int32_t component, float value)
{
    // Checked before the entry is looked up, so a bad component does not create a texture
    // property.
    if (component < 0 || component > 3)
        return;
    const int32_t entryOffset = GetOrAddTextureEntry(nameID);
    if (entryOffset < 0)
        return;
    const int32_t relative = GetTextureEntry(entryOffset).scaleOffsetIndex;
    const int32_t index = m_TypeStarts[kVector] + relative;
    // Without a vector the other three components come from the default: setting component 2 to
    // 0.75 gives (1, 1, 0.75, 0).
    Vector4f scaleOffset = relative >= 0 && index < m_TypeStarts[kVector + 1] ? ReadRawVector(index) : kDefaultScaleOffset;
    scaleOffset[component] = value;
    // The whole vector is snapped, so setting one component can also adjust its neighbour. With a
    // stored scale of (1.0000005, 2), setting y to 1 turns x into 1 as well.
    SetScaleOffsetAt(entryOffset, nameID, scaleOffset);
}

void ShaderPropertySheet::SetTextureFromBinding(int32_t nameID, const TextureBindingValues* binding)
{
    const int32_t entryOffset = GetOrAddTextureEntry(nameID);
    if (entryOffset < 0)
        return;
    TextureProperty entry = GetTextureEntry(entryOffset);
    // A null binding and an id of 0 both unbind. The entry exists by now in either case, so the
    // name is present in the sheet afterwards.
    if (binding == nullptr || binding->textureID == 0)
    {
        SetTextureBinding(entry, 0, kTexDimNone, 0, nameID);
        WriteTextureEntry(entryOffset, entry);
        SetDefaultTexelSizeAndDecode(entryOffset, nameID);
        return;
    }
    SetTextureBinding(entry, binding->textureID, binding->dimension, binding->extra, nameID);
    WriteTextureEntry(entryOffset, entry);
    SetDerivedVector(entryOffset, nameID, kTexelSizeVector, binding->texelSize);
    SetDerivedVector(entryOffset, nameID, kHdrDecodeVector, binding->hdrDecode);
}

void ShaderPropertySheet::SetTexture2DById(int32_t nameID, int32_t textureID, int32_t width, int32_t height, float texelWidth, float texelHeight)
{
    const int32_t entryOffset = GetOrAddTextureEntry(nameID);
    if (entryOffset < 0)
        return;
    TextureProperty entry = GetTextureEntry(entryOffset);
    if (textureID == 0)
    {
        SetTextureBinding(entry, 0, kTexDimNone, 0, nameID);
        WriteTextureEntry(entryOffset, entry);
        SetDefaultTexelSizeAndDecode(entryOffset, nameID);
        return;
    }
    SetTextureBinding(entry, textureID, kTexDim2D, 0, nameID);
    WriteTextureEntry(entryOffset, entry);
    SetDerivedVector(entryOffset, nameID, kTexelSizeVector,
        Vector4f(texelWidth, texelHeight, static_cast<float>(width), static_cast<float>(height)));
    // This form has no texture object to ask, so the decode values are those of usage mode 0
    // without linear decoding.
    SetDerivedVector(entryOffset, nameID, kHdrDecodeVector, GetTextureDecodeValues(0, false));
}

// Changes the binding only. A new entry gets no derived vectors, and an existing one keeps the
// values its vectors already have.
void ShaderPropertySheet::SetTextureById(int32_t nameID, int32_t textureID, int32_t dimension, int32_t extra)
{
    const int32_t entryOffset = FindOrAddPlainTextureEntry(nameID);
    if (entryOffset < 0)
        return;
    TextureProperty entry = GetTextureEntry(entryOffset);
    SetTextureBinding(entry, textureID, dimension, extra, nameID);
    WriteTextureEntry(entryOffset, entry);
}

// The entry is stored as given, including its vector indices, so these must be relative to this
// sheet's vector range. Use CopyTextureProperty to bring an entry over from another sheet.
void ShaderPropertySheet::SetTextureEntryRaw(int32_t nameID, const TextureProperty& entry)
{
    const int32_t entryOffset = FindOrAddPlainTextureEntry(nameID);
    if (entryOffset >= 0)
        WriteTextureEntry(entryOffset, entry);
}

void ShaderPropertySheet::CopyTextureProperty(int32_t nameID, const ShaderPropertySheet& source)
{
    const int32_t sourceOffset = source.FindTextureOffset(nameID);
    if (sourceOffset < 0)
        return;
    // The offset stays usable while the loop below adds vectors, since added properties do not
    // move existing values.
    const int32_t entryOffset = FindOrAddPlainTextureEntry(nameID);
    if (entryOffset < 0)
        return;
    TextureProperty sourceEntry = source.GetTextureEntry(sourceOffset);
    TextureProperty entry = sourceEntry;
    // The source's indices count within the source's vector range and mean nothing here, so they
    // are cleared and filled in again for each vector that is copied.
    entry.scaleOffsetIndex = -1;
    entry.texelSizeIndex = -1;
    entry.hdrDecodeIndex = -1;
    for (int which = 0; which < 3; ++which)
    {
        const int32_t sourceIndex = source.m_TypeStarts[kVector] + DerivedIndexField(sourceEntry, which);
        // A vector that the source does not have is skipped, and its index stays -1 until a setter
        // creates it here.
        if (DerivedIndexField(sourceEntry, which) < 0 || sourceIndex >= source.m_TypeStarts[kVector + 1])
            continue;
        const int32_t index = CopyVectorProperty(source, sourceIndex);
        if (index >= 0)
            DerivedIndexField(entry, which) = index - m_TypeStarts[kVector];
    }
    // Written once the new indices are known. It replaces the whole entry, including the expected
    // dimension and the default texture name.
    WriteTextureEntry(entryOffset, entry);
}

// Zeroes the id in each entry that holds it. Dimensions and derived vectors stay as they were,
// unlike unbinding through SetTexture.
void ShaderPropertySheet::ClearTextureReferences(int32_t textureID)
{
    for (int32_t i = m_TypeStarts[kTexture]; i < m_TypeStarts[kTexture + 1]; ++i)
    {
        const int32_t entryOffset = static_cast<int32_t>(GetDescriptorOffset(m_Descriptors[static_cast<size_t>(i)]));
        TextureProperty entry = GetTextureEntry(entryOffset);
        if (entry.textureID == textureID)
        {
            entry.textureID = 0;
            WriteTextureEntry(entryOffset, entry);
        }
    }
}
