/*
 * Keeps typed shader values in three arrays: names and descriptors, grouped by type through the
 * type starts, and a byte array that the descriptors point into. Setters find or add a property by
 * id, convert colours to linear where needed and write at the descriptor's offset; getters convert
 * colours back. AddNewProperty grows the layout by inserting at the end of a type's range. That
 * shifts the indices of later types, so an index is good only until the next insertion, while data
 * offsets stay valid.
 */
#include "Runtime/Shaders/PropertySheets/ShaderPropertySheet.h"
#include <cstring>
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Math/ColorUtility.h"
#include "Runtime/Core/Math/Matrix4x4.h"
#include "Runtime/Core/Strings/StringUtilities.h"
#include "Runtime/Shaders/ColorSpaceConversion.h"
#include "Runtime/Shaders/PropertyNames/FastPropertyName.h"

namespace
{
bool IsLinearColorSpace()
{
    return GetActiveColorSpace() == kLinearColorSpace;
}

// Textures and buffers are refused by the two array functions below, which return -1 for them.
bool IsArrayType(ShaderPropertySheet::PropertyType type)
{
    return type == ShaderPropertySheet::kFloat || type == ShaderPropertySheet::kVector || type == ShaderPropertySheet::kMatrix;
}
}

ShaderPropertySheet::ShaderPropertySheet(MemoryLabel label)
    : m_TypeStarts(), m_Names(label), m_Descriptors(label), m_Data(label), m_ValueHash(0), m_LayoutHash(0), m_Label(label)
{
}

ShaderPropertySheet::ShaderPropertySheet(MemoryLabel label, const ShaderPropertySheet& source)
    : ShaderPropertySheet(label)
{
    CopyFrom(source);
}

ShaderPropertySheet::~ShaderPropertySheet()
{
}

bool ShaderPropertySheet::CopyFrom(const ShaderPropertySheet& source)
{
    if (this == &source)
        return true;
    m_Names = source.m_Names;
    m_Descriptors = source.m_Descriptors;
    m_Data = source.m_Data;
    // A size mismatch is how a failed array copy is noticed. The type starts are copied only after
    // this test, so they never describe entries the arrays do not hold.
    if (m_Names.size() != source.m_Names.size() || m_Descriptors.size() != source.m_Descriptors.size()
        || m_Data.size() != source.m_Data.size())
    {
        Clear(false);
        return false;
    }
    memcpy(m_TypeStarts, source.m_TypeStarts, sizeof(m_TypeStarts));
    m_ValueHash = source.m_ValueHash;
    m_LayoutHash = source.m_LayoutHash;
    return true;
}

void ShaderPropertySheet::Clear(bool keepMemory)
{
    memset(m_TypeStarts, 0, sizeof(m_TypeStarts));
    m_ValueHash = 0;
    m_LayoutHash = 0;
    // Storage is kept only when all three arrays own theirs; arrays that point into a foreign
    // block take the path below even with keepMemory set.
    if (keepMemory && m_Names.owns_data() && m_Descriptors.owns_data() && m_Data.owns_data())
    {
        m_Names.clear();
        m_Descriptors.clear();
        m_Data.clear();
        return;
    }
    m_Names.clear_dealloc();
    m_Descriptors.clear_dealloc();
    m_Data.clear_dealloc();
}

void ShaderPropertySheet::ReserveProperties(size_t count)
{
    m_Names.reserve(count);
    m_Descriptors.reserve(count);
}

void ShaderPropertySheet::ReserveData(size_t bytes)
{
    m_Data.reserve(bytes);
}

// Searches every type, unlike FindProperty, since one id may be present under several types.
bool ShaderPropertySheet::HasProperty(int32_t nameID) const
{
    for (int32_t i = 0; i < GetPropertyCount(); ++i)
    {
        if (m_Names[static_cast<size_t>(i)] == nameID)
            return true;
    }
    return false;
}

// Scans the half-open range from the type's start to the next type's start, so type must be below
// kTypeCount. With duplicates, which kAlwaysAddFlag can create, the first one wins.
int32_t ShaderPropertySheet::FindProperty(int32_t nameID, PropertyType type) const
{
    for (int32_t i = m_TypeStarts[type]; i < m_TypeStarts[type + 1]; ++i)
    {
        if (m_Names[static_cast<size_t>(i)] == nameID)
            return i;
    }
    return -1;
}

int32_t ShaderPropertySheet::FindOffset(int32_t nameID, PropertyType type) const
{
    const int32_t index = FindProperty(nameID, type);
    return index < 0 ? -1 : static_cast<int32_t>(GetDescriptorOffset(m_Descriptors[static_cast<size_t>(index)]));
}

uint32_t ShaderPropertySheet::GetElementSize(PropertyType type)
{
    // Bytes per element, in the order of PropertyType.
    static const uint32_t kSizes[kTypeCount] = { 4, 16, 64, 32, 4 };
    return kSizes[type];
}

// The format must take a string and then two integers, in that order.
void ShaderPropertySheet::LogPropertyMessage(const char* format, int32_t nameID, int32_t a, int32_t b) const
{
    const core::string message = FormatString(format, Varnith::FastPropertyName(nameID).GetName(), a, b);
    WarningString(message.c_str());
}

int32_t ShaderPropertySheet::AddNewProperty(int32_t nameID, PropertyType type, int32_t arraySize)
{
    if (type < kFloat || type >= kTypeCount || arraySize < 1 || arraySize > kMaxArraySize)
        return -1;
    const size_t dataSize = m_Data.size();
    const size_t valueBytes = static_cast<size_t>(arraySize) * GetElementSize(type);
    // Reaching exactly 1 MiB is allowed: a value takes at least 4 bytes, so its offset still fits
    // the 20 bits of the descriptor.
    if (dataSize + valueBytes > static_cast<size_t>(kMaxDataBytes))
    {
        const core::string message = FormatString(
            "Shader property '%s' cannot be added: the property sheet would hold more than 1 MiB of values",
            Varnith::FastPropertyName(nameID).GetName());
        ErrorString(message.c_str());
        return -1;
    }
    const size_t count = static_cast<size_t>(GetPropertyCount());
    // Room for one more entry is needed, so capacity equal to count already grows: 0 to 4, then 4
    // to 8. All reservations come before the first change, so running out of memory leaves the
    // layout as it was.
    if (m_Names.capacity() <= count || m_Descriptors.capacity() <= count)
    {
        const size_t grown = count < 4 ? 4 : 2 * count;
        if (!m_Names.reserve(grown) || !m_Descriptors.reserve(grown))
            return -1;
    }
    if (!m_Data.reserve(dataSize + valueBytes))
        return -1;

    // The next type's start is the end of this type's range. With starts 0, 1, 1, 1, 2, 2 (a float
    // and a texture), a new vector goes to index 1, the texture moves to 2 and the starts become
    // 0, 1, 2, 2, 3, 3.
    const int32_t index = m_TypeStarts[type + 1];
    const size_t moved = count - static_cast<size_t>(index);
    m_Names.resize_uninitialized(count + 1);
    m_Descriptors.resize_uninitialized(count + 1);
    memmove(m_Names.data() + index + 1, m_Names.data() + index, moved * sizeof(int32_t));
    memmove(m_Descriptors.data() + index + 1, m_Descriptors.data() + index, moved * sizeof(uint32_t));
    m_Names[static_cast<size_t>(index)] = nameID;
    m_Descriptors[static_cast<size_t>(index)] = static_cast<uint32_t>(dataSize) | (static_cast<uint32_t>(arraySize) << kArraySizeShift);
    m_Data.resize_uninitialized(dataSize + valueBytes);
    // Only the starts after this type move; its own start stays, which makes its range one longer.
    for (int32_t t = type + 1; t <= kTypeCount; ++t)
        ++m_TypeStarts[t];
    return index;
}

// An existing property keeps its array size, whatever arraySize asks. The colour bit is only ever
// added here, so a later set without kColorFlag still treats the value as a colour.
int32_t ShaderPropertySheet::GetOrAddProperty(int32_t nameID, PropertyType type, int32_t arraySize, uint32_t flags)
{
    int32_t index = (flags & kAlwaysAddFlag) != 0 ? -1 : FindProperty(nameID, type);
    if (index < 0)
        index = AddNewProperty(nameID, type, arraySize);
    if (index >= 0 && (flags & kColorFlag) != 0)
        m_Descriptors[static_cast<size_t>(index)] |= kColorBit;
    return index;
}

// The index must come from the current layout, and bytes must not pass the element count in the
// descriptor.
void ShaderPropertySheet::WriteValue(int32_t index, const void* value, size_t bytes)
{
    memcpy(m_Data.data() + GetDescriptorOffset(m_Descriptors[static_cast<size_t>(index)]), value, bytes);
}

Vector4f ShaderPropertySheet::ReadRawVector(int32_t index) const
{
    Vector4f value;
    memcpy(&value, m_Data.data() + GetDescriptorOffset(m_Descriptors[static_cast<size_t>(index)]), sizeof(value));
    return value;
}

void ShaderPropertySheet::SetFloat(int32_t nameID, float value, uint32_t flags)
{
    // Masking the flags drops kAlwaysAddFlag, so the setter looks the id up first and cannot
    // create a duplicate.
    const int32_t index = GetOrAddProperty(nameID, kFloat, 1, flags & kColorFlag);
    if (index < 0)
        return;
    // Goes by the stored bit, not by the flags of this call, so a property once marked as a colour
    // is converted on each set.
    if ((m_Descriptors[static_cast<size_t>(index)] & kColorBit) != 0 && IsLinearColorSpace())
        value = GammaToLinearSpace(value);
    WriteValue(index, &value, sizeof(value));
}

void ShaderPropertySheet::SetVector(int32_t nameID, const Vector4f& value, uint32_t flags)
{
    const int32_t index = GetOrAddProperty(nameID, kVector, 1, flags & kColorFlag);
    if (index < 0)
        return;
    Vector4f stored = value;
    if ((m_Descriptors[static_cast<size_t>(index)] & kColorBit) != 0 && IsLinearColorSpace())
    {
        // Alpha, the fourth component, is not gamma encoded and is stored as given.
        for (int i = 0; i < 3; ++i)
            stored[i] = GammaToLinearSpace(stored[i]);
    }
    WriteValue(index, &stored, sizeof(stored));
}

void ShaderPropertySheet::SetVectorComponent(int32_t nameID, int32_t component, float value, const Vector4f& defaultValue, uint32_t flags)
{
    if (component < 0 || component > 3)
        return;
    const bool linear = IsLinearColorSpace();
    // The lookup comes before the add because a new property's bytes are unwritten: only a vector
    // that already existed can supply the other three components.
    const int32_t existing = FindProperty(nameID, kVector);
    Vector4f stored = defaultValue;
    // Read raw, as these components go back unchanged; converting them again on each call would
    // darken a colour step by step.
    if (existing >= 0)
        stored = ReadRawVector(existing);
    else if (component != 3 && (flags & kColorFlag) != 0 && linear)
    {
        for (int i = 0; i < 3; ++i)
            stored[i] = GammaToLinearSpace(stored[i]);
    }
    const int32_t index = GetOrAddProperty(nameID, kVector, 1, flags & kColorFlag);
    if (index < 0)
        return;
    if (component != 3 && (m_Descriptors[static_cast<size_t>(index)] & kColorBit) != 0 && linear)
        value = GammaToLinearSpace(value);
    stored[component] = value;
    WriteValue(index, &stored, sizeof(stored));
}

void ShaderPropertySheet::SetMatrix(int32_t nameID, const Matrix4x4f& value, uint32_t flags)
{
    // WriteValue copies the whole object, so its size has to equal the element size of kMatrix.
    static_assert(sizeof(Matrix4x4f) == 64, "a matrix value is 16 floats");
    const int32_t index = GetOrAddProperty(nameID, kMatrix, 1, flags & kColorFlag);
    if (index >= 0)
        WriteValue(index, &value, sizeof(value));
}

void ShaderPropertySheet::SetBuffer(int32_t nameID, int32_t bufferID, uint32_t flags)
{
    const int32_t index = GetOrAddProperty(nameID, kBuffer, 1, flags & kColorFlag);
    if (index >= 0)
        WriteValue(index, &bufferID, sizeof(bufferID));
}

int32_t ShaderPropertySheet::SetArrayProperty(int32_t nameID, PropertyType type, const void* source, int32_t count)
{
    if (count <= 0 || !IsArrayType(type))
        return -1;
    if (count > kMaxArraySize)
    {
        LogPropertyMessage("Property (%s) exceeds maximum allowed array size (%d). Cap to (%d).", nameID, count, kMaxArraySize);
        count = kMaxArraySize;
    }
    const int32_t index = GetOrAddProperty(nameID, type, count, 0);
    if (index < 0)
        return -1;
    const int32_t existingSize = GetDescriptorArraySize(m_Descriptors[static_cast<size_t>(index)]);
    // Arrays never grow in place, since other values may follow in the data. A count of 2000 is
    // first capped to 1023 and, if the stored array has 10 elements, then to 10. A count below the
    // stored size writes just the leading elements and leaves the rest.
    if (existingSize < count)
    {
        LogPropertyMessage("Property (%s) exceeds previous array size (%d vs %d). Cap to previous size.", nameID, count, existingSize);
        count = existingSize;
    }
    const size_t bytes = static_cast<size_t>(count) * GetElementSize(type);
    uint8_t* destination = m_Data.data() + GetDescriptorOffset(m_Descriptors[static_cast<size_t>(index)]);
    if (source != nullptr)
        memcpy(destination, source, bytes);
    else
        memset(destination, 0, bytes);
    return index;
}

int32_t ShaderPropertySheet::AddArrayPropertyIfMissing(int32_t nameID, PropertyType type, int32_t count)
{
    if (count <= 0 || !IsArrayType(type))
        return -1;
    // Looked up before capping, so an existing array is returned without a warning, even if its
    // size differs from count.
    const int32_t existing = FindProperty(nameID, type);
    if (existing >= 0)
        return existing;
    if (count > kMaxArraySize)
    {
        LogPropertyMessage("Property (%s) exceeds maximum allowed array size (%d). Cap to (%d).", nameID, count, kMaxArraySize);
        count = kMaxArraySize;
    }
    return AddNewProperty(nameID, type, count);
}

// Copies the stored bytes without colour conversion, which is right because the colour bit travels
// along and both sheets store colours in the same space. For an array, only the first element is
// copied.
int32_t ShaderPropertySheet::CopyVectorProperty(const ShaderPropertySheet& source, int32_t sourceIndex)
{
    const uint32_t sourceDescriptor = source.m_Descriptors[static_cast<size_t>(sourceIndex)];
    const int32_t index = GetOrAddProperty(source.m_Names[static_cast<size_t>(sourceIndex)], kVector, 1, 0);
    if (index < 0)
        return -1;
    const Vector4f value = source.ReadRawVector(sourceIndex);
    WriteValue(index, &value, sizeof(value));
    m_Descriptors[static_cast<size_t>(index)] |= sourceDescriptor & (kColorBit | kDerivedBit);
    return index;
}

float ShaderPropertySheet::GetFloat(int32_t index) const
{
    const uint32_t descriptor = m_Descriptors[static_cast<size_t>(index)];
    float value;
    memcpy(&value, m_Data.data() + GetDescriptorOffset(descriptor), sizeof(value));
    // Undoes the conversion made when the value was set: a colour of 0.5 is stored as about 0.214
    // and comes back as about 0.5. Code that reads GetData directly sees the linear value.
    if ((descriptor & kColorBit) != 0 && IsLinearColorSpace())
        value = LinearToGammaSpace(value);
    return value;
}

Vector4f ShaderPropertySheet::GetVector(int32_t index) const
{
    Vector4f value = ReadRawVector(index);
    if ((m_Descriptors[static_cast<size_t>(index)] & kColorBit) != 0 && IsLinearColorSpace())
    {
        for (int i = 0; i < 3; ++i)
            value[i] = LinearToGammaSpace(value[i]);
    }
    return value;
}
