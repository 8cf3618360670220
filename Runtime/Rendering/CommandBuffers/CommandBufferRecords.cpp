/*
 * Decides whether the bytes at an offset of a command buffer's stream form a record that may run,
 * and where it ends. ReadCommandRecordChecked looks up the kind's rule and finds the end from a
 * fixed size, from a count times an element size, or from an 8-aligned start. Only when that end
 * lies inside the stream does RecordIndicesValid read the indices the record carries, so its reads
 * need no bounds test of their own. Nothing is kept between calls; the caller passes in how many
 * nodes earlier records took.
 */
#include "Runtime/Rendering/CommandBuffers/CommandBufferRecords.h"

#include <cstring>
#include "Runtime/Rendering/CommandBuffers/RenderingCommandBuffer.h"
#include "Runtime/GfxDevice/BuiltinShaderParamNames.h"
#include "Runtime/Shaders/Keywords/ShaderKeywords.h"

// Indexed by kind, so the order must match CommandBufferRecordKind. A size of 0 sends a kind to
// the counted branch if CountedElementBytes knows it, else to the 8-aligned one. A kind that takes
// a node needs a check other than kCheckNone or the builtin ones, because the inline
// ReadCommandRecord reports takesNode as false for the records it accepts itself.
const CommandKindRule kCommandKindRules[kCommandKindCount] = {
    {16, 0, true, kCheckRendererDraw},           // DrawRenderer
    {84, 80, true, kCheckSheet},                 // DrawMesh
    {92, 88, false, kCheckSheet},                // DrawProcedural
    {92, 88, false, kCheckSheet},                // DrawProceduralIndirect
    {20, 16, true, kCheckSheetRequired},         // DrawMeshInstanced
    {28, 24, true, kCheckSheet},                 // DrawMeshInstancedIndirect
    {0, 0, false, kCheckNone},                   // SetComputeValueParam (counted)
    {28, 0, false, kCheckNone},                  // SetComputeTextureParam
    {20, 0, false, kCheckNone},                  // SetComputeBufferParam
    {32, 0, false, kCheckNone},                  // DispatchCompute
    {0, 0, false, kCheckNone},                   // CopyCounterValue (8-aligned)
    {28, 0, false, kCheckNone},                  // SetRenderTarget
    {128, 0, false, kCheckTargetCount},          // SetRenderTargetMulti
    {20, 0, false, kCheckNone},                  // SetViewport
    {72, 0, false, kCheckNone},                  // CopyTexture
    {36, 0, false, kCheckNone},                  // Blit
    {32, 0, false, kCheckNone},                  // ClearRenderTarget
    {56, 0, false, kCheckNone},                  // GetTemporaryRT
    {12, 0, false, kCheckNone},                  // SetGlobalFloat
    {24, 0, false, kCheckBuiltinVector},         // SetGlobalVector
    {72, 0, false, kCheckBuiltinMatrix},         // SetGlobalMatrix
    {20, 0, false, kCheckNone},                  // SetGlobalTexture
    {12, 0, false, kCheckNone},                  // SetGlobalBuffer
    {0, 0, false, kCheckNone},                   // SetGlobalFloatArray (counted)
    {0, 0, false, kCheckNone},                   // SetGlobalVectorArray (counted)
    {0, 0, false, kCheckNone},                   // SetGlobalMatrixArray (counted)
    {136, 0, false, kCheckNone},                 // SetViewProjectionMatrices
    {20, 0, false, kCheckNone},                  // SetShadowSamplingMode
    {12, 0, false, kCheckNone},                  // SetGlobalDepthBias
    {12, 0, false, kCheckKeyword},               // SetShaderKeyword
    {0, 0, false, kCheckNone},                   // RunPluginCallback (8-aligned)
    {0, 0, false, kCheckNone},                   // BeginMarker (8-aligned)
    {0, 0, false, kCheckNone}};                  // EndMarker (8-aligned)

namespace
{
// Copies the bytes because the stream is a plain byte array; the caller must already know that
// four bytes lie at the offset.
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
        // Kinds 31 and 32. A new kind with no fixed size and no element size would also land here
        // and be measured as 8 bytes.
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

bool SheetIndexValid(const RenderingCommandBuffer& buffer, int32_t sheet, bool required)
{
    // With one shared object, 0 passes, 1 and -2 fail, and -1 passes only when the sheet is
    // optional.
    return sheet == -1 ? !required : (sheet >= 0 && size_t(sheet) < buffer.GetSharedObjects().size());
}

bool RecordIndicesValid(const RenderingCommandBuffer& buffer, const uint8_t* stream, const CommandRecord& record,
                        uint32_t nodesTaken, const CommandKindRule& rule)
{
    const size_t at = record.offset;
    // nodesTaken excludes this record, so it is also the index of the node the record would take:
    // with one node, 0 taken passes and 1 fails.
    if (record.takesNode && nodesTaken >= buffer.GetRenderNodeCount())
        return false;
    switch (rule.check)
    {
        case kCheckRendererDraw: return ReadRecordInt16(stream, at + 12) >= 0;
        case kCheckSheet: return SheetIndexValid(buffer, ReadRecordInt32(stream, at + rule.sheetOffset), false);
        case kCheckSheetRequired: return SheetIndexValid(buffer, ReadRecordInt32(stream, at + rule.sheetOffset), true);
        // A builtin name id addresses the device's builtin values directly.
        case kCheckBuiltinVector:
            // A plain name gives -1 and passes the comparison. A builtin index has its two high
            // bits masked off, so it can't be negative and the upper bound is enough.
            return CommandBufferBuiltinParamIndex(kCommandSetGlobalVector, ReadRecordInt32(stream, at + 4)) < kBuiltinVectorParamCount;
        case kCheckBuiltinMatrix:
            return CommandBufferBuiltinParamIndex(kCommandSetGlobalMatrix, ReadRecordInt32(stream, at + 4)) < kBuiltinMatrixParamCount;
        case kCheckKeyword:
        {
            const int32_t keyword = ReadRecordInt32(stream, at + 4);
            return keyword >= 0 && keyword < kMaxShaderKeywords;
        }
        case kCheckTargetCount:
        {
            const int32_t colorCount = ReadRecordInt32(stream, at + 4);
            // The record is 128 bytes whatever its count, so the size check can't catch a bad
            // count.
            return colorCount >= 1 && colorCount <= 8;
        }
        case kCheckNone: break;
    }
    return true;
}
}

bool CommandRecordTakesRenderNode(int32_t kind)
{
    return kind >= 0 && kind < kCommandKindCount && kCommandKindRules[kind].takesNode;
}

CommandRecordStatus ReadCommandRecordChecked(const RenderingCommandBuffer& buffer, size_t offset, uint32_t nodesTaken,
                                             CommandRecord& record)
{
    const RenderingCommandBuffer::Stream& stream = buffer.GetStream();
    const size_t used = stream.size();
    record.kind = -1;
    record.takesNode = false;
    record.offset = offset;
    record.valueOffset = offset + 4;
    record.end = offset;
    // The first test keeps the unsigned subtraction in the second from wrapping when the offset is
    // past the end.
    if (offset > used || used - offset < 4)
        return kCommandRecordMalformed;
    record.kind = ReadRecordInt32(stream.data(), offset);
    if (record.kind < 0 || record.kind >= kCommandKindCount)
        return kCommandRecordUnknownKind;

    const CommandKindRule& rule = kCommandKindRules[record.kind];
    uint64_t end;
    if (const uint32_t fixed = rule.fixedSize)
        end = uint64_t(offset) + fixed;
    else if (const uint32_t element = CountedElementBytes(record.kind))
    {
        // The count word sits at +12 (kind 6) or +8 (the array kinds).
        const size_t countAt = offset + (record.kind == kCommandSetComputeValueParam ? 12 : 8);
        if (used - offset < countAt - offset + 4)
            return kCommandRecordMalformed;
        // Read as unsigned and multiplied in 64 bits, so a count of -1 becomes a huge size that
        // fails the end check, and 0x4000000 matrices come to 2^32 bytes instead of wrapping to 0.
        const uint32_t count = uint32_t(ReadRecordInt32(stream.data(), countAt));
        end = uint64_t(countAt) + 4 + uint64_t(count) * element;
    }
    else
    {
        // Rounds up from the end of the kind word: offset 12 gives 16 with no padding, offset 0
        // gives 8 with four bytes of padding.
        record.valueOffset = (offset + 4 + 7) & ~size_t(7);
        end = uint64_t(record.valueOffset) + AlignedValueBytes(record.kind);
    }
    if (end > used)
        return kCommandRecordMalformed;
    record.end = size_t(end);
    // Set before the index check, which reads it. A record that fails there keeps its end and
    // takesNode filled in, so callers must go by the status and not by these fields.
    record.takesNode = rule.takesNode;
    return RecordIndicesValid(buffer, stream.data(), record, nodesTaken, rule) ? kCommandRecordValid : kCommandRecordMalformed;
}
