// A vertex data record read from arbitrary bytes by the streamed reader, the
// byte-swapped reader (then byte swapping of the vertices) and the safe
// reader over the record's own type tree; after each read every present
// channel is walked over every vertex.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include "Runtime/Graphics/Mesh/VertexData.h"
#include "Runtime/Serialization/CacheReaders/MemoryCacheReader.h"
#include "Runtime/Serialization/SafeReader/SafeReader.h"
#include "Runtime/Serialization/Transfer/StreamedReader.h"
#include "Runtime/Serialization/Transfer/SwappedStreamedReader.h"
#include "Runtime/Serialization/TypeTree/TypeTreeGenerator.h"
#include "fuzz/FuzzCoreStartup.h"

namespace
{
TypeTree* s_VertexDataTree = nullptr;

// Touches every byte of every present channel: a layout that sends the walk
// past the buffer shows here.
uint32_t WalkChannels(const VertexData& data)
{
    uint32_t sum = 0;
    for (int32_t channel = 0; channel < kVertexChannelCount; ++channel)
    {
        ChannelDataAndStride view = data.GetChannelDataAndStride(channel);
        if (view.data == nullptr)
            continue;
        const uint32_t size = data.GetChannel(channel).GetElementSize();
        for (uint32_t vertex = 0; vertex < data.GetVertexCount(); ++vertex, view.data += view.stride)
            for (uint32_t i = 0; i < size; ++i)
                sum += view.data[i];
    }
    return sum;
}

template<class Reader>
void ReadStreamed(dynamic_array<uint8_t>& bytes, uint32_t flags)
{
    MemoryCacheReader source(bytes);
    Reader reader(flags, kMemDefault);
    reader.GetCachedReader().InitRead(source, 0, bytes.size());
    VertexData data;
    reader.Transfer(data, "m_VertexData");
    if (flags != 0)
        data.SwapEndianness();
    volatile uint32_t sink = WalkChannels(data);
    (void)sink;
}
}

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    StartCoreForFuzzing();
    s_VertexDataTree = new TypeTree();
    VertexData sample;
    TypeTreeGenerator generator(*s_VertexDataTree, 0, nullptr, 0);
    generator.TransferWithTypeName(sample, "Base", "VertexData");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* input, size_t size)
{
    dynamic_array<uint8_t> bytes(kMemTempAlloc);
    bytes.resize_uninitialized(size);
    if (size != 0)
        std::memcpy(bytes.data(), input, size);
    ReadStreamed<StreamedReader>(bytes, 0);
    ReadStreamed<SwappedStreamedReader>(bytes, kTransferSwapEndianess);

    MemoryCacheReader source(bytes);
    SafeReader reader;
    reader.Init(s_VertexDataTree->Root(), 0, bytes.size(), 0, kMemDefault).InitRead(source, 0, bytes.size());
    VertexData data;
    reader.TransferWithTypeName(data, "Base", "VertexData");
    volatile uint32_t sink = WalkChannels(data);
    (void)sink;
    return 0;
}
