// The stream walk: record sizes, the 4- and 8-byte alignment, and the checks
// that stop a malformed record before it reads outside the buffer.
#include <functional>
#include <gtest/gtest.h>
#include "Runtime/Rendering/CommandBuffers/CommandBufferRecords.h"
#include "Runtime/Rendering/CommandBuffers/CommandBufferTestRecorder.h"
#include "Runtime/Shaders/PropertySheets/ShaderPropertySheet.h"

namespace
{
// One stream and the outcome expected for its last record. Records written before it only move its
// start, and must be valid themselves or the walk stops early.
struct RecordCheckCase
{
    // Printed with a failed expectation to tell the cases apart.
    const char* rule;
    std::function<void(CommandBufferTestRecorder&)> write; // the record under test is written last
    // Render nodes counted as used before the walk starts; 1 lets a single DrawRenderer record run
    // out of nodes.
    uint32_t nodesTaken;
    CommandRecordStatus status;
    // Compared for failures too: an unknown or malformed record still reports the kind it read,
    // and -1 means its kind word didn't fit in the stream.
    int32_t kind;
    size_t valueOffset; // checked for valid records
    size_t end;         // likewise
};

// A 12-byte record that puts the next one at offset 12 (4- but not 8-aligned).
void WriteLeadingFloat(CommandBufferTestRecorder& recorder)
{
    // SetGlobalFloat has a fixed size of 12, so the record after it shows whether 8-byte alignment
    // is taken from the stream's start or from the record's own.
    recorder.Words(kCommandSetGlobalFloat, 12, {5, 0});
}

class CommandBufferRecordsTest : public testing::TestWithParam<RecordCheckCase>
{
};

// Writes the case's records into a fresh buffer, walks to the last one through the inline
// ReadCommandRecord, and compares what that last read returned. Cases the inline path doesn't
// accept reach ReadCommandRecordChecked through it, so both are exercised.
TEST_P(CommandBufferRecordsTest, ChecksRecordAgainstStreamAndLists)
{
    const RecordCheckCase& test = GetParam();
    RenderingCommandBuffer buffer(kMemRenderer);
    // The buffer's one shared object makes sheet index 0 valid and 1 the first index past the
    // list.
    ShaderPropertySheet* sheet = NewWithLabel<ShaderPropertySheet>(kMemShader, kMemShader);
    buffer.AddSharedObject(sheet);
    sheet->Release(kMemShader);
    CommandBufferTestRecorder recorder(buffer);
    test.write(recorder);

    // Walk to the last record, as the executor does.
    size_t offset = 0;
    uint32_t nodes = test.nodesTaken;
    CommandRecord record;
    CommandRecordStatus status;
    // The read has to come first, as the next offset is computed from the record it fills. The
    // loop leaves offset, status and record at the first failure or at the last record. The next
    // offset is rounded up and can pass the stream's size: a last record ending at 21 gives 24,
    // which also ends the walk.
    while ((status = ReadCommandRecord(buffer, offset, nodes, record)) == kCommandRecordValid &&
           NextCommandRecordOffset(record) < buffer.GetStream().size())
    {
        // Counted only after the record passed, so each check sees the nodes of the records before
        // it and not its own.
        nodes += CommandRecordTakesRenderNode(record.kind) ? 1 : 0;
        offset = NextCommandRecordOffset(record);
    }
    EXPECT_EQ(test.status, status) << test.rule;
    EXPECT_EQ(test.kind, record.kind) << test.rule;
    // The cases with a failing status hold 0 as a filler for both offsets, so these are compared
    // for valid records alone.
    if (status == kCommandRecordValid)
    {
        EXPECT_EQ(test.valueOffset, record.valueOffset) << test.rule;
        EXPECT_EQ(test.end, record.end) << test.rule;
    }
}

// The numbers follow from the layout. After the 12-byte float, a 24-byte vector record ends at 36
// with its fields at 16, while kind 10 has its values at 16 and ends at 16 + 24 = 40. Kind 24 with
// a count of 2 ends at 12 + 2 * 16 = 44, and kind 6 with 5 bytes at 16 + 5 = 21. The index rules
// are tried on both sides of their limits, such as colour counts 0, 8 and 9, or keywords 255 and
// 256.
const RecordCheckCase kRecordCheckCases[] = {
    {"fixed size after the previous record's 4-aligned end",
     [](CommandBufferTestRecorder& r) { WriteLeadingFloat(r); r.Words(kCommandSetGlobalVector, 24, {7}); },
     0, kCommandRecordValid, kCommandSetGlobalVector, 16, 36},
    {"kind 10 values start 8-aligned after the kind word",
     [](CommandBufferTestRecorder& r) { WriteLeadingFloat(r); r.BeginAligned(kCommandCopyCounterValue, 24); },
     0, kCommandRecordValid, kCommandCopyCounterValue, 16, 40},
    {"kind 30 at an 8-aligned start pads the kind word",
     [](CommandBufferTestRecorder& r) { r.BeginAligned(kCommandRunPluginCallback, 16); },
     0, kCommandRecordValid, kCommandRunPluginCallback, 8, 24},
    {"counted tail of kind 24", [](CommandBufferTestRecorder& r) { r.Words(kCommandSetGlobalVectorArray, 12 + 32, {3, 2}); },
     0, kCommandRecordValid, kCommandSetGlobalVectorArray, 4, 44},
    {"counted tail of kind 6 in bytes", [](CommandBufferTestRecorder& r) { r.Words(kCommandSetComputeValueParam, 16 + 5, {1, 2, 5}); },
     0, kCommandRecordValid, kCommandSetComputeValueParam, 4, 21},
    {"record cut short", [](CommandBufferTestRecorder& r) { r.Words(kCommandSetGlobalMatrix, 71, {3}); },
     0, kCommandRecordMalformed, kCommandSetGlobalMatrix, 0, 0},
    {"kind word cut short", [](CommandBufferTestRecorder& r) { WriteLeadingFloat(r); r.Buffer().GetStream().resize_initialized(14, 0); },
     0, kCommandRecordMalformed, -1, 0, 0},
    {"count past the stream", [](CommandBufferTestRecorder& r) { r.Words(kCommandSetGlobalMatrixArray, 12 + 64, {3, 2}); },
     0, kCommandRecordMalformed, kCommandSetGlobalMatrixArray, 0, 0},
    {"count whose byte size overflows 32 bits", [](CommandBufferTestRecorder& r) { r.Words(kCommandSetGlobalMatrixArray, 12, {3, 0x4000000}); },
     0, kCommandRecordMalformed, kCommandSetGlobalMatrixArray, 0, 0},
    {"count word itself past the stream", [](CommandBufferTestRecorder& r) { r.Words(kCommandSetComputeValueParam, 12, {1, 2}); },
     0, kCommandRecordMalformed, kCommandSetComputeValueParam, 0, 0},
    {"8-aligned values past the stream", [](CommandBufferTestRecorder& r) { r.BeginAligned(kCommandBeginMarker, 4); },
     0, kCommandRecordMalformed, kCommandBeginMarker, 0, 0},
    {"kind above 32", [](CommandBufferTestRecorder& r) { r.Words(40, 8, {}); },
     0, kCommandRecordUnknownKind, 40, 0, 0},
    {"negative kind", [](CommandBufferTestRecorder& r) { r.Words(-3, 8, {}); },
     0, kCommandRecordUnknownKind, -3, 0, 0},
    {"colour count 8", [](CommandBufferTestRecorder& r) { r.Words(kCommandSetRenderTargetMulti, 128, {8}); },
     0, kCommandRecordValid, kCommandSetRenderTargetMulti, 4, 128},
    {"colour count 0", [](CommandBufferTestRecorder& r) { r.Words(kCommandSetRenderTargetMulti, 128, {0}); },
     0, kCommandRecordMalformed, kCommandSetRenderTargetMulti, 0, 0},
    {"colour count 9", [](CommandBufferTestRecorder& r) { r.Words(kCommandSetRenderTargetMulti, 128, {9}); },
     0, kCommandRecordMalformed, kCommandSetRenderTargetMulti, 0, 0},
    {"sheet inside the shared objects", [](CommandBufferTestRecorder& r) { r.Begin(kCommandDrawMesh, 84); r.Put<int32_t>(80, 0); },
     0, kCommandRecordValid, kCommandDrawMesh, 4, 84},
    {"no sheet", [](CommandBufferTestRecorder& r) { r.Begin(kCommandDrawProcedural, 92); r.Put<int32_t>(88, -1); },
     0, kCommandRecordValid, kCommandDrawProcedural, 4, 92},
    {"sheet past the shared objects", [](CommandBufferTestRecorder& r) { r.Begin(kCommandDrawMeshInstancedIndirect, 28); r.Put<int32_t>(24, 1); },
     0, kCommandRecordMalformed, kCommandDrawMeshInstancedIndirect, 0, 0},
    {"negative sheet other than none", [](CommandBufferTestRecorder& r) { r.Begin(kCommandDrawProceduralIndirect, 92); r.Put<int32_t>(88, -2); },
     0, kCommandRecordMalformed, kCommandDrawProceduralIndirect, 0, 0},
    {"instanced draw needs a sheet", [](CommandBufferTestRecorder& r) { r.Begin(kCommandDrawMeshInstanced, 20); r.Put<int32_t>(16, -1); },
     0, kCommandRecordMalformed, kCommandDrawMeshInstanced, 0, 0},
    {"negative DrawRenderer sub-mesh", [](CommandBufferTestRecorder& r) { r.Begin(kCommandDrawRenderer, 16); r.Put<int16_t>(12, -1); },
     0, kCommandRecordMalformed, kCommandDrawRenderer, 0, 0},
    {"DrawRenderer within the node count", [](CommandBufferTestRecorder& r) { r.Begin(kCommandDrawRenderer, 16); r.Put<int16_t>(12, 7); },
     0, kCommandRecordValid, kCommandDrawRenderer, 4, 16},
    {"nodes past the node count", [](CommandBufferTestRecorder& r) { r.Begin(kCommandDrawRenderer, 16); },
     1, kCommandRecordMalformed, kCommandDrawRenderer, 0, 0},
    {"last keyword", [](CommandBufferTestRecorder& r) { r.Words(kCommandSetShaderKeyword, 12, {255}); },
     0, kCommandRecordValid, kCommandSetShaderKeyword, 4, 12},
    {"keyword past the keyword set", [](CommandBufferTestRecorder& r) { r.Words(kCommandSetShaderKeyword, 12, {256}); },
     0, kCommandRecordMalformed, kCommandSetShaderKeyword, 0, 0},
    {"builtin vector past the device's", [](CommandBufferTestRecorder& r) { r.Words(kCommandSetGlobalVector, 24, {0x40000000 | 114}); },
     0, kCommandRecordMalformed, kCommandSetGlobalVector, 0, 0},
    {"builtin matrix past the device's", [](CommandBufferTestRecorder& r) { r.Words(kCommandSetGlobalMatrix, 72, {int32_t(0x80000000u | 19)}); },
     0, kCommandRecordMalformed, kCommandSetGlobalMatrix, 0, 0},
    {"both high bits: a plain property", [](CommandBufferTestRecorder& r) { r.Words(kCommandSetGlobalVector, 24, {int32_t(0xC0000000u | 114)}); },
     0, kCommandRecordValid, kCommandSetGlobalVector, 4, 24},
};

// Makes one test of each table entry, so a failing case doesn't hide the ones after it.
INSTANTIATE_TEST_SUITE_P(Rules, CommandBufferRecordsTest, testing::ValuesIn(kRecordCheckCases));
}

namespace
{
// The inline check takes small setters by their size alone; it must agree
// with the full check for every kind, cut at every length, with names of
// each builtin class.
TEST(CommandBufferRecordsInlineCheck, AgreesWithFullCheckForEveryKindAndLength)
{
    // A plain name, a builtin vector index in range, one past the range, a matrix index past the
    // range, and a name with both high bits set, which counts as plain. A vector name is plain to
    // the matrix kind and the other way round, so each setter meets both paths.
    const int32_t names[] = { 7, 0x40000000 | 3, 0x40000000 | 114, int32_t(0x80000000u | 19), int32_t(0xC0000000u) };
    // Runs from -1 to 33, one step outside the valid kinds at either end, so the unknown-kind
    // result is compared too.
    for (int32_t kind = -1; kind <= kCommandKindCount; ++kind)
        for (const int32_t name : names)
            for (size_t length = 0; length <= 140; length += 4)
            {
                RenderingCommandBuffer buffer(kMemRenderer);
                CommandBufferTestRecorder recorder(buffer);
                // The second word after the kind lands at +8, where the array kinds keep their
                // count, so those records have a tail of one element.
                recorder.Words(kind, 140, { name, 1 });
                // Cuts the record after it is written. The lengths go past 136, the largest fixed
                // size in the table, so every fixed-size kind is seen both too short and long
                // enough.
                buffer.GetStream().resize_initialized(length, 0);
                CommandRecord fast{}, full{};
                const CommandRecordStatus fastStatus = ReadCommandRecord(buffer, 0, 0, fast);
                const CommandRecordStatus fullStatus = ReadCommandRecordChecked(buffer, 0, 0, full);
                ASSERT_EQ(fullStatus, fastStatus) << kind << " " << name << " " << length;
                // The inline path fills a record itself only when it accepts it; otherwise its
                // result comes from the full check, so the fields are worth comparing for valid
                // records alone.
                if (fullStatus != kCommandRecordValid)
                    continue;
                EXPECT_EQ(full.kind, fast.kind);
                EXPECT_EQ(full.takesNode, fast.takesNode);
                EXPECT_EQ(full.valueOffset, fast.valueOffset);
                EXPECT_EQ(full.end, fast.end);
            }
}
}
