/*
 * Defines how the mesh's records are read and written, with one Transfer template per type serving
 * both directions. The order and names of the calls are the stored layout, so changing them
 * changes the format. BlendShapeData nests the smaller records through its arrays. Nothing is
 * validated here; FindMeshDataFault does that on the finished data.
 */
#include "Runtime/Graphics/Mesh/MeshDataTransfer.h"

#include "Runtime/Serialization/Transfer/TransferInstantiation.h"
#include "Runtime/Serialization/ValueTypes/AABB.h"

namespace
{
constexpr int32_t kStoredSubMeshVersion = 2;
}

template<class TransferFunction>
void SerializeTraits<SubMesh>::Transfer(SubMesh& data, TransferFunction& transfer)
{
    // The version is declared before any field, so that IsOldVersion below can tell older data
    // apart. The two triangle-list fields are not stored, as the upload fills them in.
    transfer.SetVersion(kStoredSubMeshVersion);
    transfer.Transfer(data.firstByte, "firstByte");
    transfer.Transfer(data.indexCount, "indexCount");
    transfer.Transfer(data.topology, "topology");
    transfer.Transfer(data.firstVertex, "firstVertex");
    transfer.Transfer(data.vertexCount, "vertexCount");
    transfer.Transfer(data.localAABB, "localAABB");
    // Version 1 knew only strips and plain triangles. Its flag therefore overwrites whatever
    // topology held after the transfer above: 0 gives triangles, anything else a strip.
    if (transfer.IsOldVersion(1))
    {
        uint32_t isTriStrip = 0;
        transfer.Transfer(isTriStrip, "isTriStrip");
        data.topology = isTriStrip != 0 ? kPrimitiveTriangleStrip : kPrimitiveTriangles;
    }
}

template<class TransferFunction>
void SerializeTraits<BoneInfluence>::Transfer(BoneInfluence& data, TransferFunction& transfer)
{
    // Each array element is stored as a field of its own whose name contains the brackets. All
    // four weights come before the four bone indices, giving 8 values of 4 bytes, or 32 in all.
    static const char* const kWeightNames[4] = { "weight[0]", "weight[1]", "weight[2]", "weight[3]" };
    static const char* const kBoneNames[4] = { "boneIndex[0]", "boneIndex[1]", "boneIndex[2]", "boneIndex[3]" };
    for (int32_t i = 0; i < 4; ++i)
        transfer.Transfer(data.weight[i], kWeightNames[i]);
    for (int32_t i = 0; i < 4; ++i)
        transfer.Transfer(data.boneIndex[i], kBoneNames[i]);
}

template<class TransferFunction>
void SerializeTraits<BlendShapeVertex>::Transfer(BlendShapeVertex& data, TransferFunction& transfer)
{
    transfer.Transfer(data.vertex, "vertex");
    transfer.Transfer(data.normal, "normal");
    transfer.Transfer(data.tangent, "tangent");
    transfer.Transfer(data.index, "index");
}

template<class TransferFunction>
void SerializeTraits<MeshBlendShape>::Transfer(MeshBlendShape& data, TransferFunction& transfer)
{
    transfer.Transfer(data.firstVertex, "firstVertex");
    transfer.Transfer(data.vertexCount, "vertexCount");
    transfer.Transfer(data.hasNormals, "hasNormals");
    transfer.Transfer(data.hasTangents, "hasTangents");
    // The two flags end the record at 4 + 4 + 1 + 1 = 10 bytes; aligning pads it to 12, the
    // minimum size given in the header, so that the next record starts on a four-byte boundary.
    transfer.Align();
}

template<class TransferFunction>
void SerializeTraits<MeshBlendShapeChannel>::Transfer(MeshBlendShapeChannel& data, TransferFunction& transfer)
{
    // The name is shared: it is read as text, then interned.
    core::string name(kMemTempAlloc);
    // The text is filled in only for writing, and the channel's name is replaced only after
    // reading.
    if constexpr (!TransferFunction::kIsReading)
        name = data.name.c_str();
    transfer.Transfer(name, "name");
    if constexpr (TransferFunction::kIsReading)
        data.name.assign(name.c_str(), kMemGeometry);
    // The hash is taken as stored and not recomputed from the name, so lookups after a load depend
    // on the stored value.
    transfer.Transfer(data.nameHash, "nameHash");
    transfer.Transfer(data.frameIndex, "frameIndex");
    transfer.Transfer(data.frameCount, "frameCount");
}

template<class TransferFunction>
void SerializeTraits<BlendShapeData>::Transfer(BlendShapeData& data, TransferFunction& transfer)
{
    transfer.Transfer(data.vertices, "vertices");
    transfer.Transfer(data.shapes, "shapes");
    transfer.Transfer(data.channels, "channels");
    transfer.Transfer(data.fullWeights, "fullWeights");
}

// The template bodies exist only in this source file, so a type missing from this list would leave
// its users with unresolved symbols at link time.
INSTANTIATE_SERIALIZE_TRAITS_TRANSFER(SubMesh)
INSTANTIATE_SERIALIZE_TRAITS_TRANSFER(BoneInfluence)
INSTANTIATE_SERIALIZE_TRAITS_TRANSFER(BlendShapeVertex)
INSTANTIATE_SERIALIZE_TRAITS_TRANSFER(MeshBlendShape)
INSTANTIATE_SERIALIZE_TRAITS_TRANSFER(MeshBlendShapeChannel)
INSTANTIATE_SERIALIZE_TRAITS_TRANSFER(BlendShapeData)
