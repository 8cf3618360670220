#pragma once
// The command stream's record kinds and the check every record passes before
// it runs. A record starts at the first 4-aligned offset after the previous
// one with its 32-bit kind; kinds 10 and 30-32 keep their 8-byte values at
// the first 8-aligned offset after the kind word. The check keeps a record,
// its counted tail and the indices it carries inside the buffer's stream,
// shared objects and render nodes, so a malformed stream stops instead of
// reading past them.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include "Runtime/Rendering/CommandBuffers/RenderingCommandBuffer.h"

enum CommandBufferRecordKind : int32_t
{
    kCommandDrawRenderer = 0,
    kCommandDrawMesh = 1,
    kCommandDrawProcedural = 2,
    kCommandDrawProceduralIndirect = 3,
    kCommandDrawMeshInstanced = 4,
    kCommandDrawMeshInstancedIndirect = 5,
    kCommandSetComputeValueParam = 6,
    kCommandSetComputeTextureParam = 7,
    kCommandSetComputeBufferParam = 8,
    kCommandDispatchCompute = 9,
    kCommandCopyCounterValue = 10,
    kCommandSetRenderTarget = 11,
    kCommandSetRenderTargetMulti = 12,
    kCommandSetViewport = 13,
    kCommandCopyTexture = 14,
    kCommandBlit = 15,
    kCommandClearRenderTarget = 16,
    kCommandGetTemporaryRT = 17,
    kCommandSetGlobalFloat = 18,
    kCommandSetGlobalVector = 19,
    kCommandSetGlobalMatrix = 20,
    kCommandSetGlobalTexture = 21,
    kCommandSetGlobalBuffer = 22,
    kCommandSetGlobalFloatArray = 23,
    kCommandSetGlobalVectorArray = 24,
    kCommandSetGlobalMatrixArray = 25,
    kCommandSetViewProjectionMatrices = 26,
    kCommandSetShadowSamplingMode = 27,
    kCommandSetGlobalDepthBias = 28,
    kCommandSetShaderKeyword = 29,
    kCommandRunPluginCallback = 30,
    kCommandBeginMarker = 31,
    kCommandEndMarker = 32,
    kCommandKindCount = 33
};

enum CommandRecordStatus : int32_t
{
    kCommandRecordValid = 0,
    kCommandRecordUnknownKind = 1, // a kind outside 0-32
    kCommandRecordMalformed = 2    // past the stream, a bad count or index
};

// Where a checked record lies in the stream.
struct CommandRecord
{
    int32_t kind;
    bool takesNode;     // the kind takes the next render node
    size_t offset;      // of the kind word
    size_t valueOffset; // of the 8-byte values (kinds 10, 30-32), else offset + 4
    size_t end;         // one past the record's last byte
};

// The device's builtin vector (kind 19: bit 30 set, bit 31 clear) or matrix
// (kind 20: bit 31 set, bit 30 clear) a name id addresses, else -1.
inline int32_t CommandBufferBuiltinParamIndex(int32_t kind, int32_t nameID)
{
    const uint32_t bits = uint32_t(nameID) & 0xC0000000u;
    const uint32_t builtinBits = kind == kCommandSetGlobalVector ? 0x40000000u : 0x80000000u;
    return bits == builtinBits ? int32_t(uint32_t(nameID) & 0x3FFFFFFFu) : -1;
}

// True for the kinds that take the next render node.
bool CommandRecordTakesRenderNode(int32_t kind);

// The index check a kind's record needs beyond lying inside the stream.
enum CommandKindCheck : uint8_t
{
    kCheckNone,
    kCheckRendererDraw,         // DrawRenderer's sub-mesh at +12 not negative
    kCheckSheet,                // a property-block index, -1 allowed
    kCheckSheetRequired,        // a property-block index, never -1
    kCheckBuiltinVector,        // a name that may address a builtin vector
    kCheckBuiltinMatrix,        // a name that may address a builtin matrix
    kCheckKeyword,              // a keyword index at +4
    kCheckTargetCount           // a colour count at +4
};

// What the check needs of each kind, looked up once per record: its size
// when fixed (0 where a count or the 8-byte alignment sets it), the offset
// of its property-block index (0: none), whether it takes the next render
// node, and its index check.
struct CommandKindRule
{
    uint8_t fixedSize;
    uint8_t sheetOffset;
    bool takesNode;
    CommandKindCheck check;
};
extern const CommandKindRule kCommandKindRules[kCommandKindCount];

// Checks the record at `offset` of the buffer's used stream; `nodesTaken`
// counts the render nodes earlier records consumed. Fills `record` (the kind
// also for an unknown or malformed one, when its word could be read; -1
// otherwise). It handles every kind and reports every failure;
// ReadCommandRecord below is the usual entry.
CommandRecordStatus ReadCommandRecordChecked(const RenderingCommandBuffer& buffer, size_t offset, uint32_t nodesTaken,
                                             CommandRecord& record);

// The same check. Inline because most records are small fixed-size setters
// whose check is their size alone (a name that addresses no builtin value
// is checked by nothing more): for them a call and its record stores cost
// about half as much as running the record. Everything else is checked by
// ReadCommandRecordChecked.
inline CommandRecordStatus ReadCommandRecord(const RenderingCommandBuffer& buffer, size_t offset, uint32_t nodesTaken,
                                             CommandRecord& record)
{
    const RenderingCommandBuffer::Stream& stream = buffer.GetStream();
    const size_t used = stream.size();
    if (offset < used && used - offset >= 8)
    {
        int32_t words[2];
        std::memcpy(words, stream.data() + offset, sizeof(words));
        if (uint32_t(words[0]) < uint32_t(kCommandKindCount))
        {
            const CommandKindRule& rule = kCommandKindRules[words[0]];
            const bool sizeOnly = rule.check == kCheckNone ||
                ((rule.check == kCheckBuiltinVector || rule.check == kCheckBuiltinMatrix) && CommandBufferBuiltinParamIndex(words[0], words[1]) < 0);
            if (sizeOnly && rule.fixedSize != 0 && used - offset >= rule.fixedSize)
            {
                record = CommandRecord{ words[0], false, offset, offset + 4, offset + rule.fixedSize };
                return kCommandRecordValid;
            }
        }
    }
    return ReadCommandRecordChecked(buffer, offset, nodesTaken, record);
}

// Where the record after `record` starts.
inline size_t NextCommandRecordOffset(const CommandRecord& record)
{
    return (record.end + 3) & ~size_t(3);
}
