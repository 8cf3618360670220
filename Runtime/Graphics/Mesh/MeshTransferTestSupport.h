#pragma once
// Test helpers for the mesh's stored layout: a mirror of the streamed form
// written field by field (so tests can read what a writer stored, change it
// and store it again), and a mesh with every kind of data.
#include <cstring>
#include "Runtime/Graphics/Mesh/Compression/CompressedMesh.h"
#include "Runtime/Graphics/Mesh/MeshDataTransfer.h"
#include "Runtime/Graphics/Mesh/MeshTestSupport.h"
#include "Runtime/Serialization/Transfer/TransferInstantiation.h"
#include "Runtime/Serialization/Transfer/TransferTestSupport.h"
#include "Runtime/Serialization/ValueTypes/AABB.h"
#include "Runtime/Serialization/ValueTypes/Matrix4x4Serialization.h"

// The streamed form of a mesh, field by field; the vertex data as its raw
// words: channel mask, vertex count, the channel entries (4 bytes each) and
// the bytes.
struct StoredMesh
{
    core::string name;
    dynamic_array<SubMesh> subMeshes;
    BlendShapeData shapes;
    dynamic_array<Matrix4x4f, 16> bindPose;
    dynamic_array<uint32_t> boneNameHashes;
    uint32_t rootBoneNameHash = 0;
    uint8_t compression = 0;
    bool readable = true;
    bool keepVertices = false;
    bool keepIndices = false;
    dynamic_array<uint8_t> indexBuffer;
    dynamic_array<BoneInfluence, 16> skin;
    int32_t channelMask = 0;
    uint32_t vertexCount = 0;
    dynamic_array<uint32_t> channels;
    dynamic_array<uint8_t> vertexBytes;
    CompressedMesh packed;
    AABB bounds;
    int32_t usageFlags = 0;
    dynamic_array<uint8_t> bakedConvex;
    dynamic_array<uint8_t> bakedTriangles;

    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(name, "m_Name");
        transfer.Transfer(subMeshes, "m_SubMeshes");
        transfer.Transfer(shapes, "m_Shapes");
        transfer.Transfer(bindPose, "m_BindPose");
        transfer.Transfer(boneNameHashes, "m_BoneNameHashes");
        transfer.Transfer(rootBoneNameHash, "m_RootBoneNameHash");
        transfer.Transfer(compression, "m_MeshCompression");
        transfer.Transfer(readable, "m_IsReadable");
        transfer.Transfer(keepVertices, "m_KeepVertices");
        transfer.Transfer(keepIndices, "m_KeepIndices");
        transfer.Align();
        transfer.Transfer(indexBuffer, "m_IndexBuffer");
        transfer.Align();
        transfer.Transfer(skin, "m_Skin");
        transfer.Transfer(channelMask, "m_CurrentChannels");
        transfer.Transfer(vertexCount, "m_VertexCount");
        transfer.Transfer(channels, "m_Channels");
        transfer.Transfer(vertexBytes, "m_DataSize");
        transfer.Align();
        transfer.Transfer(packed, "m_CompressedMesh");
        transfer.Transfer(bounds, "m_LocalAABB");
        transfer.Transfer(usageFlags, "m_MeshUsageFlags");
        transfer.Transfer(bakedConvex, "m_BakedConvexCollisionMesh");
        transfer.Align();
        transfer.Transfer(bakedTriangles, "m_BakedTriangleCollisionMesh");
        transfer.Align();
    }

    static StoredMesh Parse(const Bytes& bytes)
    {
        StoredMesh stored;
        ReadWith<StreamedReader>(bytes, [&](StreamedReader& reader) { stored.Transfer(reader); });
        return stored;
    }
    Bytes Write()
    {
        return WriteWith([&](StreamedWriter& writer) { Transfer(writer); });
    }
};

inline Bytes WriteMesh(Mesh& mesh, uint32_t flags = 0)
{
    return WriteWith([&](StreamedWriter& writer) { mesh.SerializeStreamedWrite(writer); }, flags);
}

// The bytes the mesh would store at a compression level: its stored form
// with the level set, read back as a copy (the raw geometry whatever the
// level) and written again by a mesh.
inline Bytes WriteMeshAtCompression(Mesh& mesh, uint8_t level, uint32_t flags = 0)
{
    StoredMesh stored = StoredMesh::Parse(WriteMesh(mesh, flags));
    stored.compression = level;
    ScopedMesh copy;
    ReadWith<StreamedReader>(stored.Write(), [&](StreamedReader& reader) { copy->SerializeStreamedRead(reader); }, kTransferCopyObjectState);
    return WriteMesh(*copy, flags);
}

// Four vertices in two sub-meshes, with normals, colours, a skin, two bind
// poses, bone hashes and one blend-shape channel of two frames.
inline void FillStoredLayoutMesh(Mesh& mesh)
{
    mesh.SetName("stored");
    const Vector3f positions[] = { Vector3f(0, 0, 0), Vector3f(1, 0, 0), Vector3f(1, 1, 0), Vector3f(0, 1, 0.5f) };
    mesh.SetVertices(positions, 4);
    const Vector3f normals[] = { Vector3f(0, 0, 1), Vector3f(0, 0, 1), Vector3f(0, 0.6f, 0.8f), Vector3f(0, 0, -1) };
    mesh.SetNormals(normals, 4);
    const ColorRGBA32 colors[] = { ColorRGBA32(1, 2, 3, 4), ColorRGBA32(5, 6, 7, 8), ColorRGBA32(9, 10, 11, 12), ColorRGBA32(13, 14, 15, 16) };
    mesh.SetColors32(colors, 4);
    mesh.SetSubMeshCount(2);
    const uint16_t first[] = { 0, 1, 2 };
    const uint16_t second[] = { 0, 2, 3 };
    mesh.SetIndices(first, 3, 0, kPrimitiveTriangles);
    mesh.SetIndices(second, 3, 1, kPrimitiveTriangles);
    const BoneInfluence skin[] = {
        { { 1, 0, 0, 0 }, { 0, 0, 0, 0 } },
        { { 0.5f, 0.5f, 0, 0 }, { 0, 1, 0, 0 } },
        { { 0.25f, 0.25f, 0.25f, 0.25f }, { 1, 0, 1, 0 } },
        { { 0, 1, 0, 0 }, { 0, 1, 0, 0 } },
    };
    mesh.SetBoneWeights(skin, 4);
    SharedMeshData* shared = mesh.AcquireSharedMeshData();
    shared->m_BindPose.resize_uninitialized(2);
    for (int32_t i = 0; i < 2; ++i)
        for (int32_t e = 0; e < 16; ++e)
            shared->m_BindPose[i].m_Data[e] = float(i * 16 + e);
    shared->Release();
    BlendShapeData& shapes = mesh.GetBlendShapeData();
    shapes.vertices.push_back(BlendShapeVertex{ Vector3f(0, 0, 1), Vector3f(0, 0, 0), Vector3f(0, 0, 0), 2 });
    shapes.vertices.push_back(BlendShapeVertex{ Vector3f(0, 0, 2), Vector3f(0, 1, 0), Vector3f(0, 0, 0), 3 });
    shapes.shapes.push_back(MeshBlendShape{ 0, 1, false, false });
    shapes.shapes.push_back(MeshBlendShape{ 1, 1, true, false });
    shapes.fullWeights.push_back(50.0f);
    shapes.fullWeights.push_back(100.0f);
    shapes.AddChannel("smile", 0, 2);
    mesh.SetMeshUsageFlags(2);
}
