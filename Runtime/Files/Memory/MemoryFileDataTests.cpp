/*
 * Checks the byte stores and the files built on them. The table of store kinds runs one shared
 * contract against each kind on a fresh store, and separate tests cover cutting a large block
 * store and memory borrowed from the caller. The file tests open several files on one store, so
 * they also check what one file sees of another's writes and how many references are held. Stores
 * come from Create with one reference, which StoreReference gives back even when an ASSERT leaves
 * the test early.
 */
#include <gtest/gtest.h>
#include <cstring>
#include <functional>
#include <vector>
#include "Runtime/Files/Memory/MemoryFile.h"
#include "Runtime/Files/Memory/MultiBlocksMemoryFileData.h"
#include "Runtime/Files/Memory/SingleBlockMemoryFileData.h"

namespace
{
// Releases the creator's reference at the end of the scope.
struct StoreReference
{
    explicit StoreReference(MemoryFileData* store) : data(store) {}
    // Null is allowed, so a failed Clone can reach its ASSERT_NE and still unwind without a crash.
    ~StoreReference() { if (data != nullptr) data->Release(); }
    MemoryFileData* data;
};

// Each byte is 7 more than the one before, modulo 256: seed 1 gives 1, 8, 15 and so on. The values
// repeat only after 256 bytes, so swapped or shifted 16-byte blocks show up in a comparison.
std::vector<uint8_t> Pattern(size_t size, uint8_t seed)
{
    std::vector<uint8_t> bytes(size);
    for (size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<uint8_t>(seed + i * 7);
    return bytes;
}

// Also checks that a read of the whole size returns exactly that many bytes.
std::vector<uint8_t> ReadAll(MemoryFileData& store)
{
    std::vector<uint8_t> bytes(store.Size());
    EXPECT_EQ(bytes.size(), store.Read(0, bytes.size(), bytes.data()));
    return bytes;
}

// One row of the contract test. create is a factory, so each pass starts with an empty store of
// its own.
struct StoreKind
{
    const char* name;
    std::function<MemoryFileData*()> create;
};

// 16-byte blocks make every case cross block boundaries.
const StoreKind kStoreKinds[] = {
    { "MultiBlocks", [] { return MultiBlocksMemoryFileData::Create(kMemFile, 16); } },
    { "SingleBlockOwned", [] { return SingleBlockMemoryFileData::Create(kMemFile); } },
};
}

TEST(MemoryFileData, EveryStoreKeepsBytesAndReadsGapsAsZeros)
{
    for (const StoreKind& kind : kStoreKinds)
    {
        SCOPED_TRACE(kind.name);
        StoreReference store(kind.create());
        // 40 bytes fill two 16-byte blocks and half of a third.
        const std::vector<uint8_t> bytes = Pattern(40, 1);
        EXPECT_EQ(40u, store.data->Write(0, 40, bytes.data()));
        EXPECT_EQ(bytes, ReadAll(*store.data));

        // Beyond the end a read gives nothing; a write past it leaves a gap of zeros.
        uint8_t sink[8];
        EXPECT_EQ(0u, store.data->Read(40, 8, sink));
        // Only 40 - 35 = 5 of the 8 bytes exist, so the read is cut short.
        EXPECT_EQ(5u, store.data->Read(35, 8, sink));
        EXPECT_EQ(4u, store.data->Write(70, 4, bytes.data()));
        const std::vector<uint8_t> all = ReadAll(*store.data);
        // The write at 70 ends at 74, and the 30 bytes from 40 to 69 were never written.
        ASSERT_EQ(74u, all.size());
        EXPECT_EQ(std::vector<uint8_t>(30, 0), std::vector<uint8_t>(all.begin() + 40, all.begin() + 70));

        // Cut bytes don't come back when the store grows again.
        store.data->SetSize(10);
        store.data->SetSize(50);
        std::vector<uint8_t> expected(bytes.begin(), bytes.begin() + 10);
        expected.resize(50, 0);
        EXPECT_EQ(expected, ReadAll(*store.data));

        // A clone is independent of its source.
        StoreReference clone(store.data->Clone());
        ASSERT_NE(nullptr, clone.data);
        const uint8_t changed = 0xEE;
        clone.data->Write(0, 1, &changed);
        EXPECT_EQ(expected, ReadAll(*store.data));
        EXPECT_EQ(changed, ReadAll(*clone.data)[0]);

        // One contiguous view of all bytes.
        uint8_t* view = nullptr;
        // The 50 bytes span four 16-byte blocks, yet the view must show them in one piece.
        ASSERT_TRUE(store.data->LockBuffer(&view));
        EXPECT_EQ(0, memcmp(expected.data(), view, expected.size()));
        store.data->UnlockBuffer(view);
    }
}

TEST(MemoryFileData, MultiBlocksSetSizeKeepsTheBytesBelowIt)
{
    StoreReference store(MultiBlocksMemoryFileData::Create(kMemFile));
    const std::vector<uint8_t> bytes = Pattern(20000, 3);
    store.data->Write(0, bytes.size(), bytes.data());
    store.data->SetSize(100);
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin(), bytes.begin() + 100), ReadAll(*store.data));
}

TEST(MemoryFileData, BorrowedMemoryIsNeverGrownOrMoved)
{
    // Declared before the store, so it outlives it. The final false leaves ownership with the
    // test: a stack array must not be freed by the store.
    uint8_t memory[16] = {};
    StoreReference store(SingleBlockMemoryFileData::Create(kMemFile, memory, sizeof(memory), false));
    const std::vector<uint8_t> bytes = Pattern(20, 9);
    // The block has room for 16 of the 20 bytes; the store writes those and reports the short
    // count.
    EXPECT_EQ(16u, store.data->Write(0, 20, bytes.data()));
    EXPECT_EQ(0, memcmp(memory, bytes.data(), 16));
    EXPECT_EQ(0u, store.data->Write(16, 4, bytes.data()));
    EXPECT_EQ(16u, store.data->Size());

    uint8_t* view = nullptr;
    ASSERT_TRUE(store.data->LockBuffer(&view));
    // The same address, not just equal bytes: the view is the caller's own memory.
    EXPECT_EQ(memory, view);
    store.data->UnlockBuffer(view);

    // Growing the size moves the bytes into owned memory; the caller's stay.
    store.data->SetSize(32);
    const uint8_t changed = 0x55;
    store.data->Write(0, 1, &changed);
    // The caller's first byte is still 9, while the store now reads 0x55 from its own memory.
    EXPECT_EQ(bytes[0], memory[0]);
    EXPECT_EQ(changed, ReadAll(*store.data)[0]);
}

TEST(MemoryFile, ModesGuardReadsAndWrites)
{
    StoreReference store(MultiBlocksMemoryFileData::Create(kMemFile));
    const uint8_t bytes[4] = { 1, 2, 3, 4 };
    store.data->Write(0, 4, bytes);
    uint8_t buffer[4];
    // Nonzero at the start, so a zero seen later was written by one of the calls.
    uint64_t actual = 99;

    MemoryFile reader(kMemFile, store.data, kFileModeRead);
    EXPECT_FALSE(reader.Write(4, bytes, actual));
    EXPECT_FALSE(reader.SetLength(0));
    EXPECT_TRUE(reader.ReadAt(4, 4, buffer, actual));
    EXPECT_EQ(0u, actual);
    EXPECT_TRUE(reader.ReadAt(1, 4, buffer, actual));
    // From position 1 only 3 of the 4 stored bytes remain, which leaves the position at 1 + 3 = 4.
    EXPECT_EQ(3u, actual);
    EXPECT_EQ(4u, reader.GetPosition());

    MemoryFile writer(kMemFile, store.data, kFileModeWrite);
    EXPECT_FALSE(writer.Read(4, buffer, actual));
    EXPECT_TRUE(writer.WriteAt(4, 4, bytes, actual));
    // The reader sees the writer's 4 added bytes because both work on the same store.
    EXPECT_EQ(8u, reader.Size());

    // Closed files hold no reference and refuse everything.
    EXPECT_EQ(3, store.data->GetRefCount());
    writer.Close();
    EXPECT_EQ(2, store.data->GetRefCount());
    EXPECT_FALSE(writer.Write(4, bytes, actual));
    EXPECT_FALSE(writer.Seek(0, kSeekBegin));
}

TEST(MemoryFile, SeekStaysInsideTheFile)
{
    // Without a store the file makes its own, which is empty and growable.
    MemoryFile file(kMemFile, nullptr, kFileModeReadWrite);
    ASSERT_TRUE(file.IsOpen());
    const std::vector<uint8_t> bytes = Pattern(10, 0);
    uint64_t actual = 0;
    file.Write(10, bytes.data(), actual);

    struct Case
    {
        uint64_t from;
        int64_t offset;
        FileSeekOrigin origin;
        bool succeeds;
        uint64_t position;
    };
    // The file is 10 bytes long. From position 5, kSeekEnd with 4 gives 10 - 4 = 6, and with -1 it
    // would give 11, which is refused. In the last row origin value 0 counts from the beginning:
    // offset 1 gives 1, not 6.
    const Case cases[] = {
        { 5, 3, kSeekBegin, true, 3 },
        { 5, 10, kSeekBegin, true, 10 },
        { 5, 11, kSeekBegin, false, 5 },
        { 5, -1, kSeekBegin, false, 5 },
        { 5, 2, kSeekCurrent, true, 7 },
        { 5, -5, kSeekCurrent, true, 0 },
        { 5, -6, kSeekCurrent, false, 5 },
        { 5, 6, kSeekCurrent, false, 5 },
        // From the end the offset counts backwards.
        { 5, 0, kSeekEnd, true, 10 },
        { 5, 4, kSeekEnd, true, 6 },
        { 5, 11, kSeekEnd, false, 5 },
        { 5, -1, kSeekEnd, false, 5 },
        { 5, 1, static_cast<FileSeekOrigin>(0), true, 1 },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "offset " << c.offset << " origin " << c.origin);
        // Puts the position back first, so no case depends on the one before it.
        ASSERT_TRUE(file.Seek(static_cast<int64_t>(c.from), kSeekBegin));
        EXPECT_EQ(c.succeeds, file.Seek(c.offset, c.origin));
        // A refused seek must leave the position where it was.
        EXPECT_EQ(c.position, file.GetPosition());
    }
}
