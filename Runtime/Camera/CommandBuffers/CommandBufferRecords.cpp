/*
 * Decodes one record of a command buffer's byte stream, finding where it ends and whether its
 * indices may be used. ReadCommandRecord checks the kind word, derives the end by one of three
 * size rules (fixed, counted or aligned) and compares it with the stream's length. Only then does
 * RecordIndicesValid read the record's fields, because it makes no bounds checks of its own. The
 * caller supplies the number of render nodes that earlier records have taken.
 */
#include "Runtime/Camera/CommandBuffers/CommandBufferRecords.h"

#include <cstring>
#include "Runtime/Camera/CommandBuffers/RenderingCommandBuffer.h"
#include "Runtime/GfxDevice/BuiltinShaderParamNames.h"
#include "Runtime/Shaders/ShaderKeywords.h"

namespace
{
// Size of each fixed-size kind from its kind word; 0 where the size depends
// on a count or on the 8-byte alignment.
const uint32_t kCommandRecordFixedSizes[kCommandKindCount] = {
    16, 84, 92, 92, 20, 28, 0, 28, 20, 32, 0, 28, 128, 20, 72, 36, 32,
    56, 12, 24, 72, 20, 12, 0, 0, 0, 136, 20, 12, 12, 0, 0, 0};

// Copies bytes instead of casting the pointer, since a record may start at any alignment: a kind 6
// record with a count of 3 is 19 bytes long. The caller must have checked that the bytes exist.
int32_t ReadRecordInt32(const uint8_t* stream, size_t offset)
{
    int32_t value;
    std::memcpy(&value, stream + offset, sizeof(value));
    return value;
}

int16_t ReadRecordInt16(const uint8_t* stream, size_t offset)
{
    int16_t value;
    std::memcpy(&value, stream + offset, sizeof(value));
    return value;
}

// Bytes after the 8-aligned start of kinds 10 and 30-32.
uint32_t AlignedValueBytes(int32_t kind)
{
    switch (kind)
    {
        case kCommandCopyCounterValue: return 24;
        case kCommandRunPluginCallback: return 16;
        default: return 8;
    }
}

// Element size of the counted tails (kinds 6, 23-25), 0 for the others.
uint32_t CountedElementBytes(int32_t kind)
{
    switch (kind)
    {
        case kCommandSetComputeValueParam: return 1;
        case kCommandSetGlobalFloatArray: return 4;
        case kCommandSetGlobalVectorArray: return 16;
        case kCommandSetGlobalMatrixArray: return 64;
        default: return 0;
    }
}

// Offset of the property-block index in the record, or 0 when the kind has none.
uint32_t SheetFieldOffset(int32_t kind)
{
    switch (kind)
    {
        case kCommandDrawMesh: return 80;
        case kCommandDrawProcedural:
        case kCommandDrawProceduralIndirect: return 88;
        case kCommandDrawMeshInstanced: return 16;
        case kCommandDrawMeshInstancedIndirect: return 24;
        default: return 0;
    }
}

bool RecordIndicesValid(const RenderingCommandBuffer& buffer, const uint8_t* stream, const CommandRecord& record,
                        uint32_t nodesTaken)
{
    const size_t at = record.offset;
    // With two nodes in the buffer, a drawing record is refused once nodesTaken is 2.
    if (CommandRecordTakesRenderNode(record.kind) && nodesTaken >= buffer.GetRenderNodeCount())
        return false;
    // Zero can stand for "no field" because offset 0 is always the kind word.
    if (const uint32_t sheetOffset = SheetFieldOffset(record.kind))
    {
        const int32_t sheet = ReadRecordInt32(stream, at + sheetOffset);
        const bool required = record.kind == kCommandDrawMeshInstanced;
        // -1 means no property block, which instanced draws do not accept. With three shared
        // objects, 0 to 2 pass, while 3 and -2 fail.
        if (sheet == -1 ? required : (sheet < 0 || size_t(sheet) >= buffer.GetSharedObjects().size()))
            return false;
    }
    if (record.kind == kCommandDrawRenderer && ReadRecordInt16(stream, at + 12) < 0)
        return false;
    if (record.kind == kCommandSetGlobalVector || record.kind == kCommandSetGlobalMatrix)
    {
        // A builtin name id addresses the device's builtin values directly.
        const int32_t name = ReadRecordInt32(stream, at + 4);
        const int32_t slots = record.kind == kCommandSetGlobalVector ? kBuiltinVectorParamCount : kBuiltinMatrixParamCount;
        // An ordinary name id gives -1 here and so passes; only builtin ids are held to the slot
        // count.
        if (CommandBufferBuiltinParamIndex(record.kind, name) >= slots)
            return false;
    }
    if (record.kind == kCommandSetShaderKeyword)
    {
        const int32_t keyword = ReadRecordInt32(stream, at + 4);
        return keyword >= 0 && keyword < kMaxShaderKeywords;
    }
    if (record.kind == kCommandSetRenderTargetMulti)
    {
        const int32_t colorCount = ReadRecordInt32(stream, at + 4);
        return colorCount >= 1 && colorCount <= 8;
    }
    return true;
}
}

// The top two bits mark a builtin id and the low 30 bits are its index. For a vector, 0x40000005
// gives 5, while 0x80000005 gives -1 because that mark belongs to matrices.
int32_t CommandBufferBuiltinParamIndex(int32_t kind, int32_t nameID)
{
    const uint32_t bits = uint32_t(nameID) & 0xC0000000u;
    const uint32_t builtinBits = kind == kCommandSetGlobalVector ? 0x40000000u : 0x80000000u;
    return bits == builtinBits ? int32_t(uint32_t(nameID) & 0x3FFFFFFFu) : -1;
}

bool CommandRecordTakesRenderNode(int32_t kind)
{
    return kind == kCommandDrawRenderer || kind == kCommandDrawMesh || kind == kCommandDrawMeshInstanced ||
           kind == kCommandDrawMeshInstancedIndirect;
}

CommandRecordStatus ReadCommandRecord(const RenderingCommandBuffer& buffer, size_t offset, uint32_t nodesTaken,
                                      CommandRecord& record)
{
    const RenderingCommandBuffer::Stream& stream = buffer.GetStream();
    const size_t used = stream.size();
    // Defaults for the early returns: when the length checks fail, end still equals offset. If
    // only the index check fails, end already holds the record's real end.
    record.kind = -1;
    record.offset = offset;
    record.valueOffset = offset + 4;
    record.end = offset;
    // The first test keeps the unsigned subtraction in the second from wrapping.
    if (offset > used || used - offset < 4)
        return kCommandRecordMalformed;
    record.kind = ReadRecordInt32(stream.data(), offset);
    if (record.kind < 0 || record.kind >= kCommandKindCount)
        return kCommandRecordUnknownKind;

    // Kept in 64 bits so that a huge count cannot wrap. A count word of -1 reads as 4294967295,
    // gives an end far beyond the stream and is refused.
    uint64_t end;
    if (const uint32_t fixed = kCommandRecordFixedSizes[record.kind])
        end = uint64_t(offset) + fixed;
    else if (const uint32_t element = CountedElementBytes(record.kind))
    {
        // The count word sits at +12 (kind 6) or +8 (the array kinds).
        const size_t countAt = offset + (record.kind == kCommandSetComputeValueParam ? 12 : 8);
        if (used - offset < countAt - offset + 4)
            return kCommandRecordMalformed;
        const uint32_t count = uint32_t(ReadRecordInt32(stream.data(), countAt));
        end = uint64_t(countAt) + 4 + uint64_t(count) * element;
    }
    else
    {
        // Rounds up to a multiple of 8 from the start of the stream. A record at 20 has its value
        // at 24, one at 24 has it at 32, so the padding depends on the offset.
        record.valueOffset = (offset + 4 + 7) & ~size_t(7);
        end = uint64_t(record.valueOffset) + AlignedValueBytes(record.kind);
    }
    if (end > used)
        return kCommandRecordMalformed;
    record.end = size_t(end);
    return RecordIndicesValid(buffer, stream.data(), record, nodesTaken) ? kCommandRecordValid : kCommandRecordMalformed;
}
