#pragma once
// A compact typed store of shader property values keyed by property name id
// (Varnith::FastPropertyName): floats, vectors, matrices, textures and compute
// buffer ids, all but textures possibly arrays. Names and descriptors are two
// parallel arrays grouped by type; values are appended to one byte array and
// never move, so a descriptor's offset stays valid until Clear. A texture
// property brings the derived vectors <name>_ST, <name>_TexelSize and
// <name>_HDR. Colour values are stored linear when the project renders in
// linear space and read back as gamma.
//
// No lock: one thread fills a sheet; others see it through a reference once
// complete, or through its command-stream copy.
#include <cstddef>
#include <cstdint>
#include "Runtime/Core/Containers/DynamicArray.h"
#include "Runtime/Core/Math/Vector2.h"
#include "Runtime/Core/Math/Vector4.h"
#include "Runtime/Core/Utilities/ThreadSharedObject.h"
#include "Runtime/Shaders/PropertySheets/TextureBinding.h"

class Matrix4x4f;

// The initial entry of a texture property in a default sheet: no texture,
// the dimension the property declares and the property id of its default
// texture's name.
struct ShaderTextureDefault
{
    int32_t textureID;
    int32_t dimension;
    int32_t defaultTextureName;
};

class ShaderPropertySheet : private ThreadSharedObject
{
public:
    enum PropertyType : int32_t
    {
        kFloat = 0,
        kVector = 1,
        kMatrix = 2,
        kTexture = 3,
        kBuffer = 4,
        kTypeCount = 5
    };

    // Flags of the setters and of GetOrAddProperty.
    enum : uint32_t
    {
        kColorFlag = 1u << 0,    // the value is a colour
        kAlwaysAddFlag = 1u << 1 // skip the lookup
    };

    // Descriptor bits.
    enum : uint32_t
    {
        kOffsetMask = 0xFFFFFu,
        kArraySizeShift = 20,
        kArraySizeMask = 0x3FFu,
        kColorBit = 1u << 30,
        kDerivedBit = 1u << 31
    };

    enum : int32_t
    {
        kMaxArraySize = 1023,
        kMaxDataBytes = 1 << 20 // what 20-bit offsets address
    };

    typedef ShaderTextureProperty TextureProperty;

    explicit ShaderPropertySheet(MemoryLabel label = kMemShader);
    // A copy with its own label and a reference count of 1.
    ShaderPropertySheet(MemoryLabel label, const ShaderPropertySheet& source);
    ~ShaderPropertySheet() override;

    // True when the sheet carries data beyond its properties.
    virtual bool HasExtraData() const { return false; }

    using ThreadSharedObject::Retain;
    using ThreadSharedObject::Release;
    using ThreadSharedObject::GetRefCount;

    // Makes this sheet equal to the source, keeping its label and reference
    // count. False, leaving the sheet empty, when memory ran out.
    bool CopyFrom(const ShaderPropertySheet& source);
    // Type starts and hashes to 0; keepMemory keeps the arrays' storage.
    void Clear(bool keepMemory);
    void ReserveProperties(size_t count);
    void ReserveData(size_t bytes);
    // Recomputes both hashes; setters leave them stale.
    void ComputeHash();
    bool HasProperty(int32_t nameID) const;

    // Lookup within one type: index into names/descriptors, or -1.
    int32_t FindProperty(int32_t nameID, PropertyType type) const;
    // The descriptor's data offset, or -1.
    int32_t FindFloatOffset(int32_t nameID) const { return FindOffset(nameID, kFloat); }
    int32_t FindVectorOffset(int32_t nameID) const { return FindOffset(nameID, kVector); }
    int32_t FindTextureOffset(int32_t nameID) const { return FindOffset(nameID, kTexture); }
    int32_t FindBufferOffset(int32_t nameID) const { return FindOffset(nameID, kBuffer); }

    // Inserts at the end of the type's range with room for arraySize
    // elements (1-1023), unwritten. -1 when refused: a bad type or size, no
    // memory, or values that would pass 1 MiB (logged with the name).
    int32_t AddNewProperty(int32_t nameID, PropertyType type, int32_t arraySize);
    // Finds (unless kAlwaysAddFlag) or adds; kColorFlag marks it a colour.
    int32_t GetOrAddProperty(int32_t nameID, PropertyType type, int32_t arraySize, uint32_t flags);

    // Value setters (flags: kColorFlag).
    void SetFloat(int32_t nameID, float value, uint32_t flags = 0);
    void SetVector(int32_t nameID, const Vector4f& value, uint32_t flags = 0);
    // Component 0-3 of a vector, starting from the stored value or else from
    // defaultValue.
    void SetVectorComponent(int32_t nameID, int32_t component, float value, const Vector4f& defaultValue, uint32_t flags = 0);
    void SetMatrix(int32_t nameID, const Matrix4x4f& value, uint32_t flags = 0);
    void SetBuffer(int32_t nameID, int32_t bufferID, uint32_t flags = 0);
    // count elements of a float, vector or matrix array from source (zeros
    // when null). Over 1023 are capped with a warning, and an existing
    // smaller array caps them again with another. The index, or -1.
    int32_t SetArrayProperty(int32_t nameID, PropertyType type, const void* source, int32_t count);
    // Adds the array, unwritten, when the name has none of that type.
    int32_t AddArrayPropertyIfMissing(int32_t nameID, PropertyType type, int32_t count);
    // The source's vector under its name, raw, with its colour and derived
    // bits. The index here, or -1.
    int32_t CopyVectorProperty(const ShaderPropertySheet& source, int32_t sourceIndex);

    // Texture setters. Entries are addressed by their data offset.
    int32_t GetOrAddTextureEntry(int32_t nameID);
    // A texture property with its three derived vectors; def (may be null)
    // gives the declared dimension and the default texture. The offset, or -1.
    int32_t AddTextureEntry(int32_t nameID, const ShaderTextureDefault* def);
    void SetTexture(int32_t nameID, const IShaderTexture* texture);
    void SetTextureAtOffset(int32_t entryOffset, int32_t nameID, const IShaderTexture* texture, bool useStoredID);
    void SetTextureWithScaleOffset(int32_t nameID, const IShaderTexture* texture, const Vector2f& scale, const Vector2f& offset, bool useStoredID = true);
    void SetTextureScaleOffset(int32_t nameID, const Vector2f& scale, const Vector2f& offset);
    void SetTextureScaleOffsetComponent(int32_t nameID, int32_t component, float value);
    void SetTextureFromBinding(int32_t nameID, const TextureBindingValues* binding);
    void SetTexture2DById(int32_t nameID, int32_t textureID, int32_t width, int32_t height, float texelWidth, float texelHeight);
    // Binding only; a new entry gets no derived vectors.
    void SetTextureById(int32_t nameID, int32_t textureID, int32_t dimension, int32_t extra);
    void SetTextureEntryRaw(int32_t nameID, const TextureProperty& entry);
    void CopyTextureProperty(int32_t nameID, const ShaderPropertySheet& source);
    // Every entry bound to the id gets texture id 0.
    void ClearTextureReferences(int32_t textureID);

    // Getters by index; colours come back in gamma space.
    float GetFloat(int32_t index) const;
    Vector4f GetVector(int32_t index) const;
    TextureProperty GetTextureEntry(int32_t entryOffset) const;

    // Layout.
    int32_t GetPropertyCount() const { return m_TypeStarts[kTypeCount]; }
    int32_t GetTypeStart(int32_t type) const { return m_TypeStarts[type]; }
    int32_t GetNameID(int32_t index) const { return m_Names[static_cast<size_t>(index)]; }
    uint32_t GetDescriptor(int32_t index) const { return m_Descriptors[static_cast<size_t>(index)]; }
    const uint8_t* GetData() const { return m_Data.data(); }
    size_t GetDataSize() const { return m_Data.size(); }
    uint32_t GetValueHash() const { return m_ValueHash; }
    uint32_t GetLayoutHash() const { return m_LayoutHash; }
    MemoryLabel GetMemoryLabel() const { return m_Label; }
    // The record and the storage its arrays hold.
    size_t GetMemoryUsage() const
    {
        return sizeof(*this) + m_Names.capacity() * sizeof(int32_t) + m_Descriptors.capacity() * sizeof(uint32_t) + m_Data.capacity();
    }

    static uint32_t GetDescriptorOffset(uint32_t descriptor) { return descriptor & kOffsetMask; }
    static int32_t GetDescriptorArraySize(uint32_t descriptor) { return static_cast<int32_t>((descriptor >> kArraySizeShift) & kArraySizeMask); }
    static uint32_t GetElementSize(PropertyType type);

    // Command-stream form: type starts, names, descriptors, data, value hash,
    // layout hash; 32 + 8 × count + data bytes.
    size_t GetSerializedSize() const;
    void SerializeTo(void* destination) const;
    // Points the arrays into the block (4-aligned, outliving the sheet's use)
    // without owning it: the sheet is then read-only. False, leaving the sheet
    // empty, for a block whose layout does not add up.
    bool DeserializeFrom(void* source, size_t byteSize);

protected:
    enum DerivedVector { kScaleOffsetVector, kTexelSizeVector, kHdrDecodeVector };

    int32_t FindOffset(int32_t nameID, PropertyType type) const;
    // Adds a texture property with no derived vectors; the offset or -1.
    int32_t AddPlainTextureEntry(int32_t nameID);
    int32_t FindOrAddPlainTextureEntry(int32_t nameID);
    void WriteTextureEntry(int32_t entryOffset, const TextureProperty& entry);
    void SetDerivedVector(int32_t entryOffset, int32_t nameID, DerivedVector which, const Vector4f& value);
    void SetScaleOffsetAt(int32_t entryOffset, int32_t nameID, Vector4f scaleOffset);
    void SetDefaultTexelSizeAndDecode(int32_t entryOffset, int32_t nameID);
    void WriteValue(int32_t index, const void* value, size_t bytes);
    Vector4f ReadRawVector(int32_t index) const;
    void LogPropertyMessage(const char* format, int32_t nameID, int32_t a, int32_t b) const;

    int32_t m_TypeStarts[kTypeCount + 1];
    dynamic_array<int32_t> m_Names;
    dynamic_array<uint32_t> m_Descriptors;
    dynamic_array<uint8_t, 16> m_Data;
    uint32_t m_ValueHash;
    uint32_t m_LayoutHash;
    MemoryLabel m_Label;
};
