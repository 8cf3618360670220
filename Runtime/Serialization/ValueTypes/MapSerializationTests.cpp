/*
 * Checks how maps are written and read back. The first test writes one holder, pins its exact
 * bytes and its type tree, then reads the data through the plain streamed reader, the byte-swapped
 * reader and the tree-driven safe reader, expecting equal maps from all three. The tree does
 * double duty: it guides the byte swap that makes the swapped input, and it describes the data to
 * the safe reader. The second test feeds hand-built streams to the streamed reader to pin what
 * happens with duplicate keys, no entries and a count larger than the data.
 */
#include <gtest/gtest.h>
#include <map>
#include <string>
#include "Runtime/Core/Strings/CoreString.h"
#include "Runtime/Serialization/SafeReader/SafeReaderTestSupport.h"
#include "Runtime/Serialization/Transfer/TransferInstantiation.h"
#include "Runtime/Serialization/Transfer/TransferTestSupport.h"
#include "Runtime/Serialization/TypeTree/TypeTreeGenerator.h"
#include "Runtime/Serialization/ValueTypes/MapSerialization.h"
#include "Tests/Support/LogSink.h"
#include "tools/SerializedFileWriter/ObjectDataByteSwap.h"

namespace
{
// The form the tag maps use: nodes in temporary memory.
typedef std::map<core::string, core::string, std::less<core::string>,
    stl_allocator<std::pair<const core::string, core::string>, kMemTempAlloc> > TextMap;
typedef std::map<int32_t, float> NumberMap;

struct MapHolder
{
    TextMap texts;
    NumberMap numbers;

    static const char* GetTypeString() { return "MapHolder"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(texts, "m_Texts");
        transfer.Transfer(numbers, "m_Numbers");
    }
};

TEST(MapSerialization, ComesBackEqualFromEveryReadKindInKeyOrder)
{
    MapHolder source;
    // Keys go in out of order, so the expected bytes show the map's order and not the order of
    // insertion. As a signed char 0xC3 is negative, so a signed comparison would put it before
    // "a".
    source.texts["b"] = "two";
    source.texts["\xC3"] = "high";
    source.texts["a"] = "";
    source.numbers[-5] = 1.5f;
    source.numbers[3] = 2.5f;
    const Bytes bytes = WriteValue(source);
    // Keys in byte order (the high byte last), then the numbers by key.
    StreamBytes expected;
    expected.Int(3).String("a").String("").String("b").String("two").String("\xC3").String("high");
    expected.Int(2).Int(-5).Float(1.5f).Int(3).Float(2.5f);
    EXPECT_EQ(expected.bytes, bytes);

    TypeTree tree;
    {
        TypeTreeGenerator generator(tree, 0, &source, sizeof(source));
        generator.Transfer(source, "Base");
    }
    std::string texts;
    // Node 0 is the root. The loop takes nodes 1 to 11, up to the size of the second string; the
    // bound on the node count turns a short tree into a failed comparison instead of a bad index.
    for (size_t i = 1; i < 12 && i < tree.m_Nodes.size(); ++i)
    {
        const TypeTreeIterator node(&tree, i);
        texts += std::to_string(node.GetNode().m_Depth) + " " + node.Type() + " " + node.Name() + "\n";
    }
    EXPECT_EQ("1 map m_Texts\n2 Array Array\n3 int size\n3 pair data\n4 string first\n5 Array Array\n6 int size\n6 char data\n"
              "4 string second\n5 Array Array\n6 int size\n", texts);

    dynamic_array<uint8_t> swapped = ToArray(bytes);
    ASSERT_TRUE(SwapObjectDataToBigEndian(tree, swapped.data(), swapped.size()));
    MapHolder streamed, swappedCopy, safe;
    // An entry the data lacks: if the safe reader merged instead of replacing, the comparison of
    // texts below would fail.
    safe.texts["stale"] = "x";
    EXPECT_EQ(bytes.size(), ReadValue<StreamedReader>(bytes, streamed));
    EXPECT_EQ(bytes.size(), ReadValue<SwappedStreamedReader>(ToBytes(swapped), swappedCopy, kTransferSwapEndianess));
    SafeReadObject(tree, bytes, safe, "MapHolder");
    for (const MapHolder* copy : { &streamed, &swappedCopy, &safe })
    {
        EXPECT_EQ(source.texts, copy->texts);
        EXPECT_EQ(source.numbers, copy->numbers);
    }
    EXPECT_EQ(bytes, WriteValue(safe));
}

TEST(MapSerialization, ReadersEmptyTheMapKeepTheFirstOfEqualKeysAndRefuseOversizedCounts)
{
    struct Case
    {
        const char* label;
        Bytes bytes;
        NumberMap expected;
    };
    // Each stream opens with Int(0), the count of the empty texts map. In "duplicates" three pairs
    // follow but 7 comes twice, so two entries remain and 7 keeps 1.0. In the last case 0x20000000
    // pairs of 8 bytes make 2^32 bytes, which is 0 in 32-bit arithmetic; the one pair present must
    // not be kept either.
    const Case cases[] = {
        { "duplicates", StreamBytes().Int(0).Int(3).Int(7).Float(1.0f).Int(7).Float(2.0f).Int(2).Float(3.0f).bytes, { { 7, 1.0f }, { 2, 3.0f } } },
        { "empty", StreamBytes().Int(0).Int(0).bytes, {} },
        { "count past the data", StreamBytes().Int(0).Int(0x20000000).Int(7).Float(1.0f).bytes, {} },
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.label);
        MapHolder holder;
        // No case expects key 99, so it must be gone even when the stream holds zero entries or
        // its count is refused.
        holder.numbers[99] = 9.0f;
        LogCapture log(LogCapture::kAllowErrors);
        ReadValue<StreamedReader>(test.bytes, holder);
        EXPECT_EQ(test.expected, holder.numbers);
    }
}
}
