#pragma once
// Test support for the settings managers: an object's serialized state
// carried into fresh objects through each reading kind. The bytes come from
// the streamed writer; the swapped reader gets them byte-swapped by the
// generated type tree, the safe reader reads them guided by that tree.
#include <functional>
#include <gtest/gtest.h>
#include "Runtime/Serialization/SafeReader/SafeReaderTestSupport.h"
#include "Runtime/Serialization/Transfer/ObjectBufferSerialization.h"
#include "Runtime/Serialization/TypeTree/TypeTreeGenerator.h"
#include "tools/SerializedFileWriter/ObjectDataByteSwap.h"

// Writes source, then for each reading kind lets fresh() make a target
// (source's class, reset), reads the bytes into it and calls check(target).
template<class T>
void ExpectEveryKindReads(T& source, const std::function<void(const std::function<void(T&)>&)>& withFresh,
    const std::function<void(T&)>& check)
{
    dynamic_array<uint8_t> written;
    WriteObjectToBuffer(source, written, 0);
    const Bytes bytes = ToBytes(written);
    TypeTree tree;
    GenerateTypeTree(source, tree, 0);

    withFresh([&](T& target) {
        SCOPED_TRACE("streamed");
        EXPECT_EQ(bytes.size(), ReadWith<StreamedReader>(bytes, [&](StreamedReader& reader) { target.SerializeStreamedRead(reader); }));
        check(target);
    });
    withFresh([&](T& target) {
        SCOPED_TRACE("swapped");
        dynamic_array<uint8_t> swapped = ToArray(bytes);
        ASSERT_TRUE(SwapObjectDataToBigEndian(tree, swapped.data(), swapped.size()));
        EXPECT_EQ(bytes.size(), ReadWith<SwappedStreamedReader>(ToBytes(swapped),
            [&](SwappedStreamedReader& reader) { target.SerializeStreamedReadSwapped(reader); }, kTransferSwapEndianess));
        check(target);
    });
    withFresh([&](T& target) {
        SCOPED_TRACE("safe");
        SafeReadWith(tree, bytes, [&](SafeReader& reader) { target.SerializeSafeRead(reader); });
        check(target);
    });
}
