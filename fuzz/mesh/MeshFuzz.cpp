// Arbitrary bytes read as a vertex data record and as a whole mesh (raw or
// compressed geometry), each by the streamed reader, the byte-swapped reader
// (then byte swapping of the vertices) and the safe reader over the
// record's own type tree. After each read every present channel is walked
// over every vertex; for a mesh also every index, skin entry and
// blend-shape frame, as drawing, skinning and blend shapes walk them.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include "Runtime/Graphics/Mesh/Mesh.h"
#include "Runtime/Objects/BaseClasses/ObjectDestruction.h"
#include "Runtime/Objects/Types/ClassTable.h"
#include "Runtime/Serialization/CacheReaders/MemoryCacheReader.h"
#include "Runtime/Serialization/SafeReader/SafeReader.h"
#include "Runtime/Serialization/Transfer/StreamedReader.h"
#include "Runtime/Serialization/Transfer/SwappedStreamedReader.h"
#include "Runtime/Serialization/TypeTree/TypeTreeGenerator.h"
#include "fuzz/FuzzObjectReads.h"
#include "fuzz/serialized_file/SerializedFileFuzzStartup.h"

namespace
{
TypeTree* s_VertexDataTree = nullptr;
TypeTree* s_MeshTree = nullptr;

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

// Reads the first byte of each vertex an index, a skin entry or a
// blend-shape vertex names, and the frames every channel names.
uint32_t WalkMesh(Mesh& mesh)
{
    const SharedMeshData& shared = mesh.GetSharedMeshData();
    const VertexData& vertices = shared.m_VertexData;
    uint32_t sum = WalkChannels(vertices);
    const ChannelDataAndStride positions = vertices.GetChannelDataAndStride(kVertexChannelVertex);
    const auto touchVertex = [&](uint32_t vertex) {
        return positions.data != nullptr ? positions.data[size_t(vertex) * positions.stride] : uint8_t(vertex < vertices.GetVertexCount());
    };
    for (uint32_t i = 0; i < shared.GetIndexCount(); ++i)
        sum += touchVertex(shared.GetIndices()[i]);
    for (size_t i = 0; i < shared.m_Skin.size(); ++i)
        sum += touchVertex(uint32_t(i)) + uint32_t(shared.m_Skin[i].boneIndex[0]);
    const BlendShapeData& shapes = mesh.GetBlendShapeData();
    for (const MeshBlendShapeChannel& channel : shapes.channels)
        for (int32_t frame = channel.frameIndex; frame < channel.frameIndex + channel.frameCount; ++frame)
        {
            const MeshBlendShape& shape = shapes.shapes[size_t(frame)];
            // Any float is a weight the data may hold: its bits, not a conversion.
            uint32_t weightBits = 0;
            memcpy(&weightBits, &shapes.fullWeights[size_t(frame)], sizeof(weightBits));
            sum += weightBits;
            for (uint32_t v = shape.firstVertex; v < shape.firstVertex + shape.vertexCount; ++v)
                sum += touchVertex(shapes.vertices[v].index);
        }
    return sum;
}

template<class Reader>
void ReadVertexData(dynamic_array<uint8_t>& bytes, uint32_t flags)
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

template<class Read>
void ReadMesh(Read read)
{
    ReadIntoNewObject<Mesh>(TypeRecords::Mesh, read, &WalkMesh);
}
}

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    StartEngineWithTexturesForFuzzing();
    s_VertexDataTree = new TypeTree();
    VertexData sample;
    TypeTreeGenerator generator(*s_VertexDataTree, 0, nullptr, 0);
    generator.TransferWithTypeName(sample, "Base", "VertexData");
    s_MeshTree = NewTypeTreeOf(TypeRecords::Mesh);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* input, size_t size)
{
    dynamic_array<uint8_t> bytes = CopyFuzzInput(input, size);
    ReadVertexData<StreamedReader>(bytes, 0);
    ReadVertexData<SwappedStreamedReader>(bytes, kTransferSwapEndianess);
    {
        MemoryCacheReader source(bytes);
        SafeReader reader;
        reader.Init(s_VertexDataTree->Root(), 0, bytes.size(), 0, kMemDefault).InitRead(source, 0, bytes.size());
        VertexData data;
        reader.TransferWithTypeName(data, "Base", "VertexData");
        volatile uint32_t sink = WalkChannels(data);
        (void)sink;
    }

    ReadMesh([&](Mesh& mesh) { ReadObjectStreamed<StreamedReader>(mesh, bytes, 0); });
    ReadMesh([&](Mesh& mesh) { ReadObjectStreamed<SwappedStreamedReader>(mesh, bytes, 0); });
    ReadMesh([&](Mesh& mesh) { ReadObjectSafe(mesh, *s_MeshTree, bytes, 0); });
    ReadMesh([&](Mesh& mesh) { ReadObjectSafe(mesh, *s_MeshTree, bytes, kTransferSwapEndianess); });
    return 0;
}
