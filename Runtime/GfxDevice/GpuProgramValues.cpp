// Writing the packed value buffer of a program's parameters.
#include <cstring>
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GpuProgramParameters.h"
#include "Runtime/Shaders/PropertySheets/PropertyResolution.h"
#include "Runtime/Shaders/PropertySheets/ShaderPropertySheet.h"

namespace
{
typedef GpuProgramParameters::ValueList ValueList;
typedef GpuProgramParameters::ValueParameter ValueParameter;

enum Shape { kScalar, kVector, kMatrix };

// Bytes for one element, indexed by Shape, so the two must keep the same order: one, four and
// sixteen 32-bit values.
const uint32_t kElementBytes[] = { 4, 16, 64 };

// Appends to a byte buffer; reports whether the memory was there.
class PackedWriter
{
public:
    // Keeps a reference and writes after whatever the buffer already holds; the buffer must
    // outlive the writer.
    explicit PackedWriter(dynamic_array<uint8_t>& buffer) : m_Buffer(buffer) {}

    // Room for n more bytes; null when the buffer could not grow.
    uint8_t* Append(size_t bytes)
    {
        const size_t size = m_Buffer.size();
        m_Buffer.resize_uninitialized(size + bytes);
        // The data pointer is read after the resize, which may have moved the storage. For the
        // same reason a returned pointer is good only until the next Append.
        return m_Buffer.size() == size + bytes ? m_Buffer.data() + size : nullptr;
    }

    void Word(uint32_t word)
    {
        if (uint8_t* out = Append(4))
            memcpy(out, &word, 4);
    }

    // Header, count elements of which the first available come from values,
    // the rest zeros. The header's position.
    int32_t Entry(int32_t index, int32_t count, const void* values, int32_t available, uint32_t elementBytes)
    {
        const int32_t position = static_cast<int32_t>(m_Buffer.size());
        // Four elements at index 0 give 0x00040000. Both numbers have to fit in 16 bits, or the
        // index would run into the count.
        Word((static_cast<uint32_t>(count) << 16) | static_cast<uint32_t>(index));
        uint8_t* out = Append(static_cast<size_t>(count) * elementBytes);
        if (out == nullptr)
            return position;
        // A longer source is cut to the declared count and a shorter one padded: with 3 of 4
        // floats available, 12 bytes are copied and the last 4 cleared. The clearing is needed
        // because the appended bytes are uninitialized.
        const int32_t copied = available < count ? available : count;
        memcpy(out, values, static_cast<size_t>(copied) * elementBytes);
        memset(out + static_cast<size_t>(copied) * elementBytes, 0, static_cast<size_t>(count - copied) * elementBytes);
        return position;
    }

    size_t Size() const { return m_Buffer.size(); }
    uint8_t* At(size_t position) { return m_Buffer.data() + position; }

private:
    dynamic_array<uint8_t>& m_Buffer;
};

// Relies on the list being ordered scalars, vectors, matrices. With two scalars and one vector,
// indices 0 and 1 are scalars, 2 is the vector, and 3 onwards are matrices.
Shape ShapeAt(const ValueList& list, int32_t index)
{
    if (index < list.scalarCount)
        return kScalar;
    return index < list.scalarCount + list.vectorCount ? kVector : kMatrix;
}

// An array size of 0 means a plain value, which still takes one element.
int32_t DeclaredCount(const ValueParameter& value)
{
    return value.arraySize > 1 ? value.arraySize : 1;
}

Varnith::ResolvedValue ResolveShape(Shape shape, const ShaderPropertySheet* properties, const ShaderPropertySheet* globalProperties, int32_t nameID)
{
    switch (shape)
    {
        case kScalar: return Varnith::ResolveFloat(properties, globalProperties, nameID);
        case kVector: return Varnith::ResolveVector(properties, globalProperties, nameID);
        default: return Varnith::ResolveMatrix(properties, globalProperties, nameID);
    }
}

// The shape alone decides the sheet type, so an integer scalar is looked up as kFloat as well.
ShaderPropertySheet::PropertyType SheetType(Shape shape)
{
    return shape == kScalar ? ShaderPropertySheet::kFloat : shape == kVector ? ShaderPropertySheet::kVector : ShaderPropertySheet::kMatrix;
}

// Callers may pass no list. A parameter without a property name is left out of the notes, although
// its value is still written.
void NoteBinding(dynamic_array<PreparedValueBinding>* bindings, const PreparedValueBinding& binding)
{
    if (bindings != nullptr && binding.source != Varnith::kSourceNoProperty)
        bindings->push_back(binding);
}

// Writes an entry for every parameter, found or not, since resolving falls back to a default
// value; entry i therefore always belongs to parameter i.
void WriteResolvedList(PackedWriter& writer, const ValueList& list, const ShaderPropertySheet* properties,
    const ShaderPropertySheet* globalProperties, dynamic_array<PreparedValueBinding>* bindings)
{
    for (int32_t i = 0; i < static_cast<int32_t>(list.values.size()); ++i)
    {
        const ValueParameter& value = list.values[static_cast<size_t>(i)];
        const Shape shape = ShapeAt(list, i);
        const Varnith::ResolvedValue resolved = ResolveShape(shape, properties, globalProperties, value.nameID);
        const int32_t count = DeclaredCount(value);
        const int32_t position = writer.Entry(i, count, resolved.value, resolved.arraySize, kElementBytes[shape]);
        // The noted position skips the 4-byte header and points at the value, so a value can be
        // found in the buffer without parsing it. Both the source's element count and the declared
        // one are kept.
        NoteBinding(bindings, PreparedValueBinding{ position + 4, value.nameID, resolved.source, resolved.arraySize, count, SheetType(shape), resolved.offset, 0 });
    }
    // Written even for an empty list, because it is the only thing that separates this list from
    // the next.
    writer.Word(GpuProgramParameters::kEndWord);
}

// Leaves out parameters the sheet lacks. The header carries the index in the list and not a
// running number, so the gaps do not shift later entries.
void WriteSheetList(PackedWriter& writer, const ValueList& list, const ShaderPropertySheet& sheet)
{
    for (int32_t i = 0; i < static_cast<int32_t>(list.values.size()); ++i)
    {
        const ValueParameter& value = list.values[static_cast<size_t>(i)];
        const Shape shape = ShapeAt(list, i);
        const int32_t index = sheet.FindProperty(value.nameID, SheetType(shape));
        if (index < 0)
            continue;
        const uint32_t descriptor = sheet.GetDescriptor(index);
        const int32_t held = ShaderPropertySheet::GetDescriptorArraySize(descriptor);
        const int32_t declared = DeclaredCount(value);
        // Holding 3 of 4 declared elements writes 3. The same count is passed as available, so
        // Entry has nothing to pad and the fourth element is not mentioned in the stream.
        const int32_t count = held < declared ? held : declared;
        writer.Entry(i, count, sheet.GetData() + ShaderPropertySheet::GetDescriptorOffset(descriptor), count, kElementBytes[shape]);
    }
    writer.Word(GpuProgramParameters::kEndWord);
}

// The texture section: a count, then the bindings.
class TextureSection
{
public:
    // Reserves the count word before the bindings, since their number is known only at the end;
    // the position is taken before that word is appended.
    explicit TextureSection(PackedWriter& writer) : m_Writer(writer), m_CountPosition(writer.Size()) { writer.Word(0); }

    // The binding's position.
    int32_t Add(const GfxTextureParam& binding)
    {
        const int32_t position = static_cast<int32_t>(m_Writer.Size());
        if (uint8_t* out = m_Writer.Append(sizeof(binding)))
        {
            memcpy(out, &binding, sizeof(binding));
            // Counted only once the bytes are in, so the count matches the bindings present.
            ++m_Count;
        }
        return position;
    }

    // Fills in the reserved count, so the section must go out of scope before more is written or
    // the buffer is read. The size check covers a count word that could not be appended.
    ~TextureSection()
    {
        if (m_Writer.Size() >= m_CountPosition + 4)
            memcpy(m_Writer.At(m_CountPosition), &m_Count, sizeof(m_Count));
    }

private:
    PackedWriter& m_Writer;
    // An offset and not a pointer, because adding bindings may move the buffer.
    size_t m_CountPosition;
    uint32_t m_Count = 0;
};

// These pairs have no count before them; the final 0xFFFFFFFF ends them, a value no index here
// takes.
void WriteBufferEntry(PackedWriter& writer, int32_t index, int32_t bufferValue)
{
    writer.Word(static_cast<uint32_t>(index));
    writer.Word(static_cast<uint32_t>(bufferValue));
}
}

// Writes the loose values, a list per constant buffer, the textures, the buffer pairs and the
// final word, in that order. Either sheet may be null. Noted positions count from the start of the
// buffer, including anything it held before the call.
void PrepareValues(const GpuProgramParameters& parameters, const ShaderPropertySheet* properties, const ShaderPropertySheet* globalProperties,
    dynamic_array<uint8_t>& buffer, dynamic_array<PreparedValueBinding>* bindings, bool* textureDefaulted)
{
    // An estimate that avoids growing step by step; the writer still grows the buffer if needed.
    buffer.reserve(buffer.size() + static_cast<size_t>(parameters.GetValuesSize()));
    PackedWriter writer(buffer);
    WriteResolvedList(writer, parameters.GetValues(), properties, globalProperties, bindings);
    for (const GpuProgramParameters::ConstantBuffer& constantBuffer : parameters.GetConstantBuffers())
    {
        // The lone end word keeps one list per constant buffer, so a reader can match lists to
        // buffers by order.
        if (constantBuffer.kind != 0)
            writer.Word(GpuProgramParameters::kEndWord);
        else
            WriteResolvedList(writer, constantBuffer.values, properties, globalProperties, bindings);
    }
    {
        // The braces end the section here, which stores its count before the buffer pairs follow.
        TextureSection textures(writer);
        for (const GpuProgramParameters::TextureParameter& texture : parameters.GetTextureParams())
        {
            const Varnith::ResolvedTexture resolved = Varnith::ResolveTexture(properties, globalProperties, texture.nameID, texture.dimension);
            // Set but never cleared, so one flag can gather the result of several calls.
            if (textureDefaulted != nullptr && resolved.source == Varnith::kSourceNotFound)
                *textureDefaulted = true;
            const int32_t position = textures.Add(Varnith::ResolveTextureBinding(resolved, texture.unit, texture.samplerIndex));
            // A binding has no header, so its position is noted as it stands, without the 4 added
            // for values and buffers.
            NoteBinding(bindings, PreparedValueBinding{ position, texture.nameID, resolved.source, 1, 1, ShaderPropertySheet::kTexture, resolved.offset, 0 });
        }
    }
    const dynamic_array<GpuProgramParameters::BufferParameter>& buffers = parameters.GetBufferParams();
    for (size_t i = 0; i < buffers.size(); ++i)
    {
        const Varnith::ResolvedValue resolved = Varnith::ResolveBuffer(properties, globalProperties, buffers[i].nameID);
        int32_t bufferValue;
        // The resolved value is untyped bytes, and the buffer's id is read from them as one
        // integer.
        memcpy(&bufferValue, resolved.value, sizeof(bufferValue));
        const int32_t position = static_cast<int32_t>(writer.Size());
        WriteBufferEntry(writer, static_cast<int32_t>(i), bufferValue);
        NoteBinding(bindings, PreparedValueBinding{ position + 4, buffers[i].nameID, resolved.source, 1, 1, ShaderPropertySheet::kBuffer, resolved.offset, 0 });
    }
    writer.Word(0xFFFFFFFFu);
}

// Produces the same layout as PrepareValues but holds only what this sheet has, with no fallback,
// padding or notes.
void PrepareValuesFromSheet(const GpuProgramParameters& parameters, const ShaderPropertySheet& sheet, dynamic_array<uint8_t>& buffer)
{
    buffer.reserve(buffer.size() + static_cast<size_t>(parameters.GetValuesSize()));
    PackedWriter writer(buffer);
    WriteSheetList(writer, parameters.GetValues(), sheet);
    for (const GpuProgramParameters::ConstantBuffer& constantBuffer : parameters.GetConstantBuffers())
    {
        // Only kind 2 is left empty here, whereas PrepareValues leaves every nonzero kind empty.
        if (constantBuffer.kind == 2)
            writer.Word(GpuProgramParameters::kEndWord);
        else
            WriteSheetList(writer, constantBuffer.values, sheet);
    }
    {
        TextureSection textures(writer);
        for (const GpuProgramParameters::TextureParameter& texture : parameters.GetTextureParams())
        {
            const int32_t offset = sheet.FindTextureOffset(texture.nameID);
            if (offset < 0)
                continue;
            const ShaderTextureProperty entry = sheet.GetTextureEntry(offset);
            // A 2D texture is skipped for a 3D parameter and not replaced by a default; kTexDimAny
            // accepts whichever dimension the entry has.
            if (entry.dimension != texture.dimension && texture.dimension != kTexDimAny)
                continue;
            const Varnith::ResolvedTexture resolved = { entry.textureID, entry.dimension, offset, Varnith::kSourceMaterial };
            textures.Add(Varnith::ResolveTextureBinding(resolved, texture.unit, texture.samplerIndex));
        }
    }
    const dynamic_array<GpuProgramParameters::BufferParameter>& buffers = parameters.GetBufferParams();
    for (size_t i = 0; i < buffers.size(); ++i)
    {
        const int32_t index = sheet.FindProperty(buffers[i].nameID, ShaderPropertySheet::kBuffer);
        if (index < 0)
            continue;
        int32_t bufferValue;
        memcpy(&bufferValue, sheet.GetData() + ShaderPropertySheet::GetDescriptorOffset(sheet.GetDescriptor(index)), sizeof(bufferValue));
        // The pair keeps the parameter's own index, so skipped parameters leave gaps. An entry the
        // sheet holds with id 0 is still written.
        WriteBufferEntry(writer, static_cast<int32_t>(i), bufferValue);
    }
    writer.Word(0xFFFFFFFFu);
}

// The cursor must stand on the texture count. The bindings are handed over in place, so the buffer
// has to stay alive and unmoved during the call.
const uint8_t* BindPreparedTextures(const uint8_t* cursor, GfxDevice& device, int32_t shaderStage)
{
    uint32_t count;
    memcpy(&count, cursor, sizeof(count));
    cursor += sizeof(count);
    if (count != 0)
        device.SetTextures(shaderStage, static_cast<int32_t>(count), reinterpret_cast<const GfxTextureParam*>(cursor));
    // Five bindings of 12 bytes move the cursor 64 bytes in all, count included; an empty section
    // moves it 4 and makes no device call.
    return cursor + count * sizeof(GfxTextureParam);
}
