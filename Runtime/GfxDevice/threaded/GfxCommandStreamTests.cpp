/*
 * Checks that the command encoding reads back as written and that its bytes land where the slot
 * rules put them. A table of write and read pairs is run back to back through a small ring with a
 * second thread reading, and then through a recording that is replayed. Further tests compare the
 * combined writes with the same pieces written singly, byte for byte, mostly over storage filled
 * with 0xCD so that a padding byte left unwritten shows. The last test holds the command table
 * against the list of ids it should contain.
 */
#include <gtest/gtest.h>
#include <cstring>
#include <set>
#include <string>
#include <vector>
#include "Runtime/Core/Threads/ThreadTestUtilities.h"
#include "Runtime/GfxDevice/threaded/GfxCommandStream.h"

namespace
{
// Reports the first field that did not come back as written.
typedef std::string (*ReadCheck)(GfxCommandReader& reader);

// The write and the read of a case must cover exactly the same bytes. Cases follow one another
// without a separator, so a read that stops short or runs over shows up at the latest as a wrong
// id in the next case.
struct EncodingCase
{
    const char* name;
    void (*write)(GfxCommandWriter& writer);
    ReadCheck read;
};

// Returns from the enclosing function, so it belongs only in a check that returns a string. A
// mismatch leaves the rest of that case unread, which can make later cases fail as well; the first
// failure reported is the one to look at.
#define EXPECT_FIELD(expected, actual) \
    do { if (!((expected) == (actual))) return std::string(#actual " differs"); } while (0)

// Only the addresses matter: they serve as distinct, recognisable pointer values for buffers,
// declarations and states, and the tests never read or write the integers.
int g_Targets[4];

// Built once and shared. The writer and the reader thread can both get here first, and the
// initialisation of a function-local static is guarded by the language, so neither sees a
// half-filled block.
const std::vector<uint8_t>& TenKiBBlock()
{
    static std::vector<uint8_t> block = [] {
        std::vector<uint8_t> bytes(10 * 1024);
        // The low byte of i * 13 + 5 gives 5, 18, 31 and so on, so neighbouring bytes differ and a
        // block shifted by a slot does not compare equal.
        for (size_t i = 0; i < bytes.size(); ++i)
            bytes[i] = (uint8_t)(i * 13 + 5);
        return bytes;
    }();
    return block;
}

// Order matters, because where a case starts decides how much padding its 8-byte pieces need. In a
// fresh stream Clear takes 4 + 28 = 32 bytes, the next id ends at 36, and the pointer after it
// therefore skips to 40.
const EncodingCase kCases[] = {
    { "Clear",
        [](GfxCommandWriter& w) {
            w.WriteCommand(kGfxCommandClear);
            w.WriteRecord(GfxClearRecord{ 7, { 0.25f, 0.5f, 0.75f, 1.0f }, 0.5f, 3 });
        },
        [](GfxCommandReader& r) -> std::string {
            EXPECT_FIELD(kGfxCommandClear, r.ReadCommand());
            const GfxClearRecord clear = r.ReadRecord<GfxClearRecord>();
            EXPECT_FIELD(7u, clear.clearFlags);
            EXPECT_FIELD(0.75f, clear.color[2]);
            EXPECT_FIELD(0.5f, clear.depth);
            EXPECT_FIELD(3, clear.stencil);
            return "";
        } },
    { "SetStencilState with its pointer after a cursor at 4 mod 8",
        [](GfxCommandWriter& w) {
            w.WriteCommand(kGfxCommandSetStencilState);
            w.WritePointer(&g_Targets[1]);
            w.WriteInt(0x55);
        },
        [](GfxCommandReader& r) -> std::string {
            EXPECT_FIELD(kGfxCommandSetStencilState, r.ReadCommand());
            EXPECT_FIELD((void*)&g_Targets[1], r.ReadPointer());
            EXPECT_FIELD(0x55, r.ReadInt());
            return "";
        } },
    { "SetTextures with 3 bindings",
        [](GfxCommandWriter& w) {
            const GfxTextureParam bindings[3] = { { 0, 1, 11 }, { 1, 2, 22 }, { 2, 3, 33 } };
            w.WriteCommand(kGfxCommandSetTextures);
            w.WriteRecord(GfxSetTexturesRecord{ 1, 3 });
            memcpy(w.GetWritePointer(sizeof(bindings), false), bindings, sizeof(bindings));
        },
        [](GfxCommandReader& r) -> std::string {
            EXPECT_FIELD(kGfxCommandSetTextures, r.ReadCommand());
            const GfxSetTexturesRecord record = r.ReadRecord<GfxSetTexturesRecord>();
            EXPECT_FIELD(3, record.count);
            // The array has no length of its own in the stream; the count in the record just read
            // gives its size, and the alignment flag must be the one the writer passed.
            const GfxTextureParam* bindings = static_cast<const GfxTextureParam*>(r.GetReadPointer(record.count * sizeof(GfxTextureParam), false));
            EXPECT_FIELD(22u, bindings[1].textureID);
            EXPECT_FIELD(3, bindings[2].samplerIndex);
            return "";
        } },
    { "DrawIndexedStreams with 2 streams and 3 ranges",
        [](GfxCommandWriter& w) {
            // Set field by field over zeroes: the sources' tail padding is
            // copied as it is, and the recordings are compared byte for byte.
            VertexStreamSource streams[2];
            memset(streams, 0, sizeof(streams));
            streams[0].buffer = (GfxBuffer*)&g_Targets[0];
            streams[0].stride = 12;
            streams[1].buffer = (GfxBuffer*)&g_Targets[2];
            streams[1].stride = 20;
            DrawBuffersRange ranges[3] = {};
            for (int i = 0; i < 3; ++i)
                ranges[i].indexCount = 6u * (i + 1);
            w.WriteCommand(kGfxCommandDrawIndexedStreams);
            // The record's counts, 2 streams and 3 ranges, are all the reader has to size the two
            // arrays that follow. The record holds pointers, so it is placed at a multiple of 8.
            w.WriteRecord(GfxDrawIndexedRecord{ &g_Targets[3], 2, 3, &g_Targets[1], 0x1F, 0 });
            // The stream sources hold pointers and are asked for at 8; the ranges after them
            // follow at the cursor. The reader repeats both choices, or it would look for a
            // padding slot on one side only.
            memcpy(w.GetWritePointer(sizeof(streams), true), streams, sizeof(streams));
            memcpy(w.GetWritePointer(sizeof(ranges), false), ranges, sizeof(ranges));
            // Submits in the middle of a round, so the ring test also covers commands that are
            // split over several submits.
            w.Publish();
        },
        [](GfxCommandReader& r) -> std::string {
            EXPECT_FIELD(kGfxCommandDrawIndexedStreams, r.ReadCommand());
            const GfxDrawIndexedRecord draw = r.ReadRecord<GfxDrawIndexedRecord>();
            EXPECT_FIELD((const void*)&g_Targets[3], draw.indexBuffer);
            EXPECT_FIELD(0x1Fu, draw.channelMask);
            const VertexStreamSource* streams = static_cast<const VertexStreamSource*>(r.GetReadPointer(draw.streamCount * sizeof(VertexStreamSource), true));
            EXPECT_FIELD((GfxBuffer*)&g_Targets[2], streams[1].buffer);
            EXPECT_FIELD(20u, streams[1].stride);
            const DrawBuffersRange* ranges = static_cast<const DrawBuffersRange*>(r.GetReadPointer(draw.drawCount * sizeof(DrawBuffersRange), false));
            EXPECT_FIELD(18u, ranges[2].indexCount);
            return "";
        } },
    { "UpdateConstantBuffer with in-line data",
        [](GfxCommandWriter& w) {
            const uint8_t data[6] = { 1, 2, 3, 4, 5, 6 };
            w.WriteCommand(kGfxCommandUpdateConstantBuffer);
            // The size in the record is the exact 6 bytes, not the 8 they occupy. Both sides round
            // it up themselves, so the reader ends on the same slot.
            w.WriteRecord(GfxConstantBufferRecord{ 42, 0, sizeof(data), true, {} });
            w.WriteInlineData(data, sizeof(data));
        },
        [](GfxCommandReader& r) -> std::string {
            EXPECT_FIELD(kGfxCommandUpdateConstantBuffer, r.ReadCommand());
            const GfxConstantBufferRecord record = r.ReadRecord<GfxConstantBufferRecord>();
            EXPECT_FIELD(42, record.bufferID);
            EXPECT_FIELD(true, record.hasData);
            const uint8_t* data = static_cast<const uint8_t*>(r.ReadInlineData(record.size));
            EXPECT_FIELD(6, data[5]);
            return "";
        } },
    { "SetTextureName of \"ab\"",
        [](GfxCommandWriter& w) {
            w.WriteCommand(kGfxCommandSetTextureName);
            // The second value is the character count with its terminating zero, 3 for "ab", which
            // is what ReadStringBytes expects.
            w.WriteRecord(GfxTwoIntRecord{ 9, 3 });
            w.WriteStringBytes("ab", 2);
        },
        [](GfxCommandReader& r) -> std::string {
            EXPECT_FIELD(kGfxCommandSetTextureName, r.ReadCommand());
            const GfxTwoIntRecord record = r.ReadRecord<GfxTwoIntRecord>();
            EXPECT_FIELD(3, record.second);
            const char* name = r.ReadStringBytes(record.second);
            EXPECT_FIELD(std::string("ab"), std::string(name != nullptr ? name : "(null)"));
            // The next command starts 4 bytes on: a following id proves it.
            return "";
        } },
    { "UpdateComputeResources with 8-byte values at 4 mod 8",
        [](GfxCommandWriter& w) {
            w.WriteCommand(kGfxCommandUpdateComputeResources);
            w.WriteInt(0);
            w.WriteInt(0);
            w.WriteInt(1);
            w.WriteInt(5);
            w.WriteInt(6);
            // Must be paired with ReadU64Unaligned: neither of the two adds or expects a padding
            // slot, whatever the cursor is.
            w.WriteU64Unaligned(0x1122334455667788ull);
            w.WriteInt(0);
        },
        [](GfxCommandReader& r) -> std::string {
            EXPECT_FIELD(kGfxCommandUpdateComputeResources, r.ReadCommand());
            EXPECT_FIELD(0, r.ReadInt());
            EXPECT_FIELD(0, r.ReadInt());
            EXPECT_FIELD(1, r.ReadInt());
            EXPECT_FIELD(5, r.ReadInt());
            EXPECT_FIELD(6, r.ReadInt());
            EXPECT_FIELD(0x1122334455667788ull, r.ReadU64Unaligned());
            EXPECT_FIELD(0, r.ReadInt());
            return "";
        } },
    { "a 10 KiB copied block",
        [](GfxCommandWriter& w) {
            w.WriteCommand(kGfxCommandUpdateBuffer);
            w.WriteRecord(GfxUpdateBufferRecord{ &g_Targets[0], 0, 1 });
            // On the live queue the 10240 bytes travel as chunks of 4096, 4096 and 2048; in a
            // recording they stand in line after the record.
            w.WriteBufferData(TenKiBBlock().data(), TenKiBBlock().size(), false);
        },
        [](GfxCommandReader& r) -> std::string {
            EXPECT_FIELD(kGfxCommandUpdateBuffer, r.ReadCommand());
            EXPECT_FIELD(1, r.ReadRecord<GfxUpdateBufferRecord>().hasData);
            std::vector<uint8_t> copy(TenKiBBlock().size());
            // The result is compared, not the copy: a live queue fills the copy and returns it,
            // whereas a recording returns a pointer into its own bytes and leaves the copy
            // untouched.
            const void* data = r.ReadBufferData(copy.data(), copy.size(), false);
            EXPECT_FIELD(true, data != nullptr && memcmp(data, TenKiBBlock().data(), copy.size()) == 0);
            return "";
        } },
    { "an end marker",
        [](GfxCommandWriter& w) {
            // Comes straight after the large block, so reading this id also proves that the block
            // was consumed to its last slot.
            w.WriteCommand(kGfxCommandEndOfDisplayList);
            w.Publish();
        },
        [](GfxCommandReader& r) -> std::string {
            EXPECT_FIELD(kGfxCommandEndOfDisplayList, r.ReadCommand());
            return "";
        } },
};

// The closing submit covers whatever the last case left pending, so a waiting reader can finish
// whichever case stands last in the table.
void WriteAll(GfxCommandWriter& writer, int rounds)
{
    for (int round = 0; round < rounds; ++round)
        for (const EncodingCase& c : kCases)
            c.write(writer);
    writer.Publish();
}

// Must be given the number of rounds that was written. Failures are collected as text instead of
// asserted here, because in the ring test this runs on the reader thread and the test body reports
// them afterwards.
void ReadAll(GfxCommandReader& reader, int rounds, std::vector<std::string>& failures)
{
    for (int round = 0; round < rounds; ++round)
        for (const EncodingCase& c : kCases)
        {
            const std::string failure = c.read(reader);
            if (!failure.empty())
                failures.push_back(std::string(c.name) + ": " + failure);
            // The check has returned, so its pointers into the stream are no longer used.
            // Releasing per case also hands the space back to the writer, which needs it because
            // one round is larger than the ring.
            reader.ReleaseReads();
        }
}

TEST(GfxCommandStream, EveryCaseRoundTripsThroughASmallRingWithAReaderThread)
{
    // Two chunks' worth: a 4096-byte chunk and its marker cannot both fit a
    // ring of 4096 bytes. The 10 KiB block is still larger than the ring.
    ThreadedStreamBuffer ring(ThreadedStreamBuffer::kModeRing, 2 * kGfxStreamChunkSize, kMemGfxThread);
    GfxCommandWriter writer(ring, false);
    GfxCommandReader reader(ring, false);
    // Has to stay a compile-time constant: the thread's entry lambda uses it without a capture,
    // and only a lambda without captures converts to a plain function pointer.
    const int rounds = 5;
    std::vector<std::string> failures;
    // Five rounds of more than 10 KiB cannot fit the 8192-byte ring, so the reader thread has to
    // be running before the writing starts. A side that got the sizes wrong could wait for the
    // other, hence the time limit around both.
    FinishWithin(20.0, "the ring round trip", [&] {
        Thread readerThread;
        struct Context
        {
            GfxCommandReader* reader;
            std::vector<std::string>* failures;
        } context{ &reader, &failures };
        // The context lives on this lambda's stack, so the thread must be joined before the lambda
        // returns. The join is also what lets the test read the failures without a lock.
        readerThread.Run([](void* data) -> void* {
            Context* c = static_cast<Context*>(data);
            ReadAll(*c->reader, rounds, *c->failures);
            return nullptr;
        }, &context);
        WriteAll(writer, rounds);
        readerThread.WaitForExit(false);
    });
    // The message is evaluated only when the expectation fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(failures.empty()) << failures.front();
}

TEST(GfxCommandStream, ARecordingKeepsBlocksInLineZeroesPaddingAndReplays)
{
    // A used buffer rewound: every byte the writer leaves out keeps its old
    // value, so the two recordings agree only if padding is written.
    ThreadedStreamBuffer dirty(ThreadedStreamBuffer::kModeGrowable, 0, kMemUtility);
    // 64 KiB is more than the two rounds need, at a little over 10 KiB each, so the whole dirty
    // recording is laid over 0xCD bytes.
    memset(dirty.GetWritePointer(64 * 1024, 8), 0xCD, 64 * 1024);
    dirty.ResetPositions();
    ThreadedStreamBuffer clean(ThreadedStreamBuffer::kModeGrowable, 0, kMemUtility);
    GfxCommandWriter dirtyWriter(dirty, true);
    GfxCommandWriter cleanWriter(clean, true);
    WriteAll(dirtyWriter, 2);
    WriteAll(cleanWriter, 2);
    // The sizes must agree before the comparison, which takes its length from the clean recording
    // alone.
    ASSERT_EQ(clean.GetWrittenSize(), dirty.GetWrittenSize());
    EXPECT_EQ(0, memcmp(clean.GetReadBuffer(), dirty.GetReadBuffer(), clean.GetWrittenSize()));
    // In line: no chunk markers, so the recording is smaller than two copies of
    // the block plus their markers would make it, and larger than the blocks.
    EXPECT_LT(clean.GetWrittenSize(), 2 * (TenKiBBlock().size() + 3 * 8) + 1024);

    // Reads the clean recording's own buffer, which stays alive and unwritten until the replay is
    // over. The reader is told that the data is in line, matching the writer's recording flag;
    // otherwise it would take the 10 KiB block for chunks.
    ThreadedStreamBuffer replay;
    replay.CreateReadOnly(clean.GetReadBuffer(), clean.GetWrittenSize());
    GfxCommandReader reader(replay, true);
    std::vector<std::string> failures;
    ReadAll(reader, 2, failures);
    EXPECT_TRUE(failures.empty()) << failures.front();
}

TEST(GfxCommandStream, PlacementFollowsTheSlotRules)
{
    ThreadedStreamBuffer stream(ThreadedStreamBuffer::kModeGrowable, 0, kMemUtility);
    GfxCommandWriter writer(stream, true);
    writer.WriteCommand(kGfxCommandSetStencilState);
    EXPECT_EQ(4u, stream.GetWritePosition());
    writer.WritePointer(&g_Targets[0]);
    EXPECT_EQ(16u, stream.GetWritePosition()) << "a pointer after 4 mod 8 skips 4 bytes";
    writer.WriteBool(true);
    EXPECT_EQ(20u, stream.GetWritePosition()) << "a lone bool takes a 4-byte slot";
    // The cursor is at 20, which is 4 mod 8. An aligned write would skip to 24 and end at 32; this
    // one ends at 28.
    writer.WriteU64Unaligned(1);
    EXPECT_EQ(28u, stream.GetWritePosition());
    writer.WriteStringBytes("ab", 2);
    EXPECT_EQ(32u, stream.GetWritePosition()) << "\"ab\" occupies 4 bytes";
    // With its zero the text has 5 bytes, which round up to 8, whereas the 3 bytes of "ab" round
    // up to 4.
    writer.WriteStringBytes("abcd", 4);
    EXPECT_EQ(40u, stream.GetWritePosition()) << "\"abcd\" occupies 8 bytes";
    writer.WriteRecord(GfxClearRecord{});
    EXPECT_EQ(68u, stream.GetWritePosition()) << "a record without 8-byte fields stays at the cursor";
    // This record has 8-byte fields, so one padding slot takes the cursor from 68 to 72 and its 24
    // bytes end at 96.
    writer.WriteRecord(GfxEndBufferWriteRecord{});
    EXPECT_EQ(96u, stream.GetWritePosition());
}

// A record and its two arrays written in one bound, with or without a
// leading command id, must match, byte for byte, the pieces written one by
// one; the same call without room (a recording that has not grown yet)
// takes the pieces' way. Streams filled with 0xCD first show padding left
// unwritten.
TEST(GfxCommandStream, RecordAndArraysInOneBoundMatchThePieces)
{
    // The pointer gives the record the 8-byte alignment that the combined write insists on, and
    // the two counts keep its size, 16 bytes, a multiple of 8.
    struct Record
    {
        const void* pointer;
        int32_t counts[2];
    };
    // No byte in either array is zero, so data cannot be mistaken for padding.
    const uint8_t aligned[32] = { 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31, 32 };
    const uint8_t packed[11] = { 41, 42, 43, 44, 45, 46, 47, 48, 49, 50, 51 };
    // Taking 4096 bytes and rewinding leaves room already in place, which the one-bound way needs.
    // The unsized stream below skips this step on purpose.
    const auto dirtyStream = [](ThreadedStreamBuffer& stream) {
        memset(stream.GetWritePointer(4096, 8), 0xCD, 4096);
        stream.ResetPositions();
    };
    // The leading ints shift the start by 0, 4 or 8 bytes, with and without an id, so the record
    // is met both on and off a multiple of 8. Led with no ints, the id ends at 4, a padding slot
    // follows and the record starts at 8; with arrays of 32 and 11 bytes the total is 8 + 16 + 32
    // + 12 = 68.
    for (const bool led : { false, true })
        for (const int lead : { 0, 1, 2 })
            for (const size_t alignedSize : { size_t(0), size_t(16), size_t(32) })
                for (const size_t packedSize : { size_t(0), size_t(7), size_t(11) })
                {
                    ThreadedStreamBuffer pieces(ThreadedStreamBuffer::kModeGrowable, 0, kMemUtility);
                    ThreadedStreamBuffer bound(ThreadedStreamBuffer::kModeGrowable, 0, kMemUtility);
                    ThreadedStreamBuffer unsized(ThreadedStreamBuffer::kModeGrowable, 0, kMemUtility);
                    dirtyStream(pieces);
                    dirtyStream(bound);
                    GfxCommandWriter piecesWriter(pieces, true), boundWriter(bound, true), unsizedWriter(unsized, true);
                    const Record record{ &g_Targets[1], { int32_t(alignedSize), int32_t(packedSize) } };
                    for (GfxCommandWriter* writer : { &piecesWriter, &boundWriter, &unsizedWriter })
                        for (int i = 0; i < lead; ++i)
                            writer->WriteInt(7);
                    if (led)
                        piecesWriter.WriteCommand(kGfxCommandDrawIndexedStreams);
                    piecesWriter.WriteRecord(record);
                    // Empty arrays are left out here just as the combined call leaves them out.
                    // The sizes 7 and 11 take 8 and 12 bytes, so the zeroed tail is compared too.
                    if (alignedSize != 0)
                        piecesWriter.WriteBytes(aligned, alignedSize, true);
                    if (packedSize != 0)
                        piecesWriter.WriteBytes(packed, packedSize, false);
                    for (GfxCommandWriter* writer : { &boundWriter, &unsizedWriter })
                    {
                        if (led)
                            writer->WriteCommandRecordAndArrays(kGfxCommandDrawIndexedStreams, record, aligned, alignedSize, packed, packedSize);
                        else
                            writer->WriteRecordAndArrays(record, aligned, alignedSize, packed, packedSize);
                    }
                    // Names the combination in every message, since the first position mismatch
                    // ends the whole test.
                    const std::string where = std::string(led ? "led, " : "") + "lead " + std::to_string(lead) + ", arrays " + std::to_string(alignedSize) + " and " +
                        std::to_string(packedSize);
                    ASSERT_EQ(pieces.GetWritePosition(), bound.GetWritePosition()) << where;
                    ASSERT_EQ(pieces.GetWritePosition(), unsized.GetWritePosition()) << where;
                    EXPECT_EQ(0, memcmp(pieces.GetReadBuffer(), bound.GetReadBuffer(), pieces.GetWritePosition())) << where;
                    EXPECT_EQ(0, memcmp(pieces.GetReadBuffer(), unsized.GetReadBuffer(), pieces.GetWritePosition())) << where;
                }
}

// A command's id and its record in one bound match the two pieces written
// one by one; without room (a recording that has not grown yet) the call
// takes the pieces' way.
TEST(GfxCommandStream, CommandAndRecordInOneBoundMatchThePieces)
{
    const RectInt rect{ 1, 2, 3, 4 };
    for (const int lead : { 0, 1 })
    {
        ThreadedStreamBuffer pieces(ThreadedStreamBuffer::kModeGrowable, 0, kMemUtility);
        ThreadedStreamBuffer bound(ThreadedStreamBuffer::kModeGrowable, 0, kMemUtility);
        ThreadedStreamBuffer unsized(ThreadedStreamBuffer::kModeGrowable, 0, kMemUtility);
        // Leaves 64 bytes of room behind after the rewind, more than the 24 the longest variant
        // uses. No 0xCD fill is needed, as an id and four ints leave no padding to check.
        bound.GetWritePointer(64, 4);
        bound.ResetPositions();
        GfxCommandWriter piecesWriter(pieces, true), boundWriter(bound, true), unsizedWriter(unsized, true);
        for (GfxCommandWriter* writer : { &piecesWriter, &boundWriter, &unsizedWriter })
            for (int i = 0; i < lead; ++i)
                writer->WriteInt(7);
        piecesWriter.WriteCommand(kGfxCommandSetViewport);
        piecesWriter.WriteRecord(rect);
        boundWriter.WriteCommandAndRecord(kGfxCommandSetViewport, rect);
        unsizedWriter.WriteCommandAndRecord(kGfxCommandSetViewport, rect);
        // The id and the rectangle take 4 + 16 = 20 bytes, and a leading int adds 4. The rectangle
        // is not moved to a multiple of 8, since it holds only 4-byte values.
        ASSERT_EQ(4u * lead + 20u, pieces.GetWritePosition()) << lead;
        for (const ThreadedStreamBuffer* stream : { &bound, &unsized })
        {
            ASSERT_EQ(pieces.GetWritePosition(), stream->GetWritePosition()) << lead;
            EXPECT_EQ(0, memcmp(pieces.GetReadBuffer(), stream->GetReadBuffer(), pieces.GetWritePosition())) << lead;
        }
    }
}

// Blocks of 16 to 64 bytes in whole slots are copied in line, the rest by
// the library: on both sides of the limits, in whole 16-byte pieces or not,
// and for sizes that need rounding, every byte arrives and the rounding is
// zero, over a stream filled with 0xCD first.
TEST(GfxCommandStream, BytesArriveWholeOnBothSidesOfTheInlineCopy)
{
    // The values run from 1 to 128, all different and none zero, so a byte that is missing, moved
    // or cleared by mistake is noticed.
    uint8_t source[128];
    for (size_t i = 0; i < sizeof(source); ++i)
        source[i] = uint8_t(i + 1);
    // 16, 28, 32, 44 and 64 take the in-line copy; 7, 12, 68, 96 and 128 go to the library. For 28
    // the first move covers bytes 0 to 15 and the last one 12 to 27, overlapping by four; 44 moves
    // at 0, 16 and 28.
    for (const size_t size : { size_t(7), size_t(12), size_t(16), size_t(28), size_t(32), size_t(44), size_t(64), size_t(68), size_t(96), size_t(128) })
    {
        ThreadedStreamBuffer stream(ThreadedStreamBuffer::kModeGrowable, 0, kMemUtility);
        memset(stream.GetWritePointer(4096, 8), 0xCD, 4096);
        stream.ResetPositions();
        GfxCommandWriter writer(stream, true);
        writer.WriteBytes(source, size, false);
        const size_t rounded = (size + 3) & ~size_t(3);
        ASSERT_EQ(rounded, stream.GetWritePosition()) << size;
        EXPECT_EQ(0, memcmp(source, stream.GetReadBuffer(), size)) << size;
        for (size_t i = size; i < rounded; ++i)
            EXPECT_EQ(0, stream.GetReadBuffer()[i]) << size << " at " << i;
        // The byte after the rounded size still has its fill value, so the 16-byte moves did not
        // run past the end.
        EXPECT_EQ(0xCD, stream.GetReadBuffer()[rounded]) << size;
    }
}

// The live queue streams every non-empty block (its length, the chunk and a
// marker), so no block has to fit the ring; a recording keeps it in line.
TEST(GfxCommandStream, TheLiveQueueStreamsEveryNonEmptyBlock)
{
    const uint8_t bytes[4] = { 1, 2, 3, 4 };
    const struct
    {
        bool recording;
        size_t size;
        // Four bytes on the live queue take 12, the data plus 8 bytes of chunk overhead, against 4
        // in a recording. An empty block leaves no trace in either, so the reader has to know its
        // length from elsewhere.
        uint32_t written;
    } cases[] = { { false, 0, 0 }, { false, 4, 12 }, { true, 0, 0 }, { true, 4, 4 } };
    for (const auto& c : cases)
    {
        ThreadedStreamBuffer stream(c.recording ? ThreadedStreamBuffer::kModeGrowable : ThreadedStreamBuffer::kModeRing, c.recording ? 0 : 4096,
            kMemUtility);
        GfxCommandWriter writer(stream, c.recording);
        writer.WriteBufferData(bytes, c.size, false);
        EXPECT_EQ(c.written, stream.GetWritePosition()) << c.recording << " " << c.size;
        // The same thread reads next, so the writes have to be submitted first; no other thread
        // could do it while the reader waits.
        writer.Publish();
        GfxCommandReader reader(stream, c.recording);
        uint8_t read[4] = {};
        const void* block = reader.ReadBufferData(read, c.size, false);
        // For an empty block the reader returns null and consumes nothing, so there is no content
        // to compare.
        if (c.size != 0)
        {
            ASSERT_NE(nullptr, block);
            EXPECT_EQ(0, memcmp(block, bytes, c.size));
        }
    }
}

TEST(GfxCommandStream, TheTableHoldsExactlyTheAssignedIds)
{
    // The gaps inside the range 10001 to 10182. The 31 listed here leave 151 ids, and the
    // comparison below fails both for an id missing from the table and for an extra one, so a
    // change to the table has to be repeated here.
    const std::set<int32_t> unassigned = { 10021, 10022, 10023, 10024, 10027, 10028, 10038, 10043, 10083, 10111, 10119, 10120, 10121, 10122, 10123,
        10124, 10125, 10126, 10132, 10133, 10134, 10135, 10136, 10137, 10138, 10139, 10140, 10166, 10172, 10173, 10174 };
    std::set<int32_t> expected;
    for (int32_t id = 10001; id <= 10182; ++id)
        if (unassigned.count(id) == 0)
            expected.insert(id);
    int32_t count = 0;
    const GfxCommandInfo* table = GetGfxCommandTable(count);
    std::set<int32_t> actual;
    // The insertion result is checked for each entry because a set drops repeats silently, and the
    // comparison after the loop would not see them.
    for (int32_t i = 0; i < count; ++i)
        EXPECT_TRUE(actual.insert(table[i].id).second) << "id " << table[i].id << " appears twice";
    EXPECT_EQ(expected, actual);
    // Looks up one id from the gaps and expects null, then one entry for each value of the publish
    // flag.
    EXPECT_EQ(nullptr, FindGfxCommand(10038));
    ASSERT_NE(nullptr, FindGfxCommand(10112));
    EXPECT_EQ(kGfxPublishYes, FindGfxCommand(10112)->publish);
    EXPECT_EQ(kGfxPublishNo, FindGfxCommand(10014)->publish);
}
}
