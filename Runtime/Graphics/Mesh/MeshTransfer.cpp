// The mesh's serialized layout (version 8), one field order for every kind:
// sub-meshes, blend shapes, bind poses, bone name hashes, the four flags,
// then the geometry either raw (index buffer, skin, vertex data) or packed
// (the compressed record), the bounds, the usage flags and the two baked
// collision arrays. Data of mesh version 5 and older holds six vertex
// arrays in place of the vertex data. What was read is checked before the
// mesh keeps it.
#include <algorithm>
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Strings/StringUtilities.h"
#include "Runtime/Graphics/Mesh/Compression/CompressedMesh.h"
#include "Runtime/Graphics/Mesh/Mesh.h"
#include "Runtime/Graphics/Mesh/MeshDataChecks.h"
#include "Runtime/Graphics/Mesh/MeshDataTransfer.h"
#include "Runtime/Objects/Modules/PhysicsModule.h"
#include "Runtime/Serialization/Transfer/TransferInstantiation.h"
#include "Runtime/Serialization/ValueTypes/AABB.h"
#include "Runtime/Serialization/ValueTypes/Matrix4x4Serialization.h"
#include "Runtime/Serialization/ValueTypes/Vector2Serialization.h"

namespace
{
constexpr int32_t kMeshLayoutVersion = 8;
constexpr int32_t kLastMeshVersionWithVertexArrays = 5;
// Every field of the layout carries meta flag 1.
constexpr uint32_t kMeshLayoutFieldFlags = 1;

// Whether the field just transferred was there: the safe reader skips
// fields the stored data lacks; every other kind moves them all.
template<class TransferFunction>
bool MeshFieldWasTransferred(TransferFunction& transfer)
{
    if constexpr (requires { transfer.DidReadLastProperty(); })
        return transfer.DidReadLastProperty();
    else
        return true;
}

template<class T>
void CopyOlderVertexArray(VertexData& vertices, int32_t channel, uint8_t format, uint8_t dimension, const dynamic_array<T>& values)
{
    const StrideIterator<T> target = vertices.GetChannelIterator<T>(channel, format, dimension);
    if (target.GetPointer() == nullptr)
        return;
    const size_t count = std::min<size_t>(values.size(), vertices.GetVertexCount());
    for (size_t i = 0; i < count; ++i)
        target[i] = values[i];
}

// The six arrays of the older layout, each possibly absent, laid into
// vertices of their channels in the default formats.
template<class TransferFunction>
void ReadOlderVertexArrays(TransferFunction& transfer, Mesh& mesh, VertexData& vertices)
{
    dynamic_array<Vector3f> positions(kMemTempAlloc);
    dynamic_array<Vector2f> uv(kMemTempAlloc);
    dynamic_array<Vector2f> uv1(kMemTempAlloc);
    dynamic_array<Vector4f> tangents(kMemTempAlloc);
    dynamic_array<Vector3f> normals(kMemTempAlloc);
    dynamic_array<ColorRGBA32> colors(kMemTempAlloc);
    transfer.Transfer(positions, "m_Vertices", kMeshLayoutFieldFlags);
    transfer.Transfer(uv, "m_UV", kMeshLayoutFieldFlags);
    transfer.Transfer(uv1, "m_UV1", kMeshLayoutFieldFlags);
    transfer.Transfer(tangents, "m_Tangents", kMeshLayoutFieldFlags);
    transfer.Transfer(normals, "m_Normals", kMeshLayoutFieldFlags);
    transfer.Transfer(colors, "m_Colors", kMeshLayoutFieldFlags);

    const auto bit = [](bool present, int32_t channel) { return present ? 1u << channel : 0u; };
    const uint32_t channels = bit(!positions.empty(), kVertexChannelVertex) | bit(!normals.empty(), kVertexChannelNormal)
        | bit(!colors.empty(), kVertexChannelColor) | bit(!uv.empty(), kVertexChannelTexCoord0) | bit(!uv1.empty(), kVertexChannelTexCoord1)
        | bit(!tangents.empty(), kVertexChannelTangent);
    const uint32_t count = uint32_t(positions.size());
    if (count != mesh.GetVertexCount() || channels != vertices.GetChannelMask())
    {
        uint32_t streams[kVertexStreamCount];
        mesh.GetStreamLayout(streams);
        mesh.ResizeVertices(count, channels, channels, kDefaultChannelFormats, streams);
    }
    CopyOlderVertexArray(vertices, kVertexChannelVertex, kChannelFormatFloat32, 3, positions);
    CopyOlderVertexArray(vertices, kVertexChannelNormal, kChannelFormatFloat32, 3, normals);
    CopyOlderVertexArray(vertices, kVertexChannelTexCoord0, kChannelFormatFloat32, 2, uv);
    CopyOlderVertexArray(vertices, kVertexChannelTexCoord1, kChannelFormatFloat32, 2, uv1);
    CopyOlderVertexArray(vertices, kVertexChannelTangent, kChannelFormatFloat32, 4, tangents);
    CopyOlderVertexArray(vertices, kVertexChannelColor, kChannelFormatUNorm8, 4, colors);
}

// Fields 10-12 from and to the mesh's own index buffer, skin and vertices;
// data of the other byte order has its 16-bit indices and vertex
// components swapped after they are read.
template<class TransferFunction>
void TransferRawGeometry(TransferFunction& transfer, Mesh& mesh, SharedMeshData& shared)
{
    transfer.Transfer(shared.m_IndexBuffer, "m_IndexBuffer", kMeshLayoutFieldFlags);
    transfer.Align();
    if constexpr (TransferFunction::kIsReading)
        if (transfer.ConvertEndianess() && MeshFieldWasTransferred(transfer))
        {
            uint16_t* indices = shared.GetIndices();
            for (uint32_t i = 0; i < shared.GetIndexCount(); ++i)
                indices[i] = __builtin_bswap16(indices[i]);
        }
    transfer.Transfer(shared.m_Skin, "m_Skin", kMeshLayoutFieldFlags);
    if constexpr (TransferFunction::kIsReading)
        if (transfer.IsVersionSmallerOrEqual(kLastMeshVersionWithVertexArrays))
        {
            ReadOlderVertexArrays(transfer, mesh, shared.m_VertexData);
            return;
        }
    transfer.Transfer(shared.m_VertexData, "m_VertexData", kMeshLayoutFieldFlags);
    if constexpr (TransferFunction::kIsReading)
        if (transfer.ConvertEndianess() && MeshFieldWasTransferred(transfer))
            shared.m_VertexData.SwapEndianness();
}

// Fields 10-12 of a compressed mesh: stored empty, and what a reader finds
// there is dropped.
template<class TransferFunction>
void TransferEmptyRawGeometry(TransferFunction& transfer)
{
    dynamic_array<uint8_t> indices(kMemTempAlloc);
    dynamic_array<BoneInfluence, 16> skin(kMemTempAlloc);
    VertexData vertices(kMemTempAlloc);
    transfer.Transfer(indices, "m_IndexBuffer", kMeshLayoutFieldFlags);
    transfer.Align();
    transfer.Transfer(skin, "m_Skin", kMeshLayoutFieldFlags);
    transfer.Transfer(vertices, "m_VertexData", kMeshLayoutFieldFlags);
}

// Written empty; read arrays become the mesh's physics meshes through the
// physics module (none without it: the mesh then cooks on first use).
template<class TransferFunction>
void TransferBakedCollisionMeshes(TransferFunction& transfer, MeshCollisionData& collision)
{
    dynamic_array<uint8_t> convex(kMemTempAlloc);
    dynamic_array<uint8_t> triangles(kMemTempAlloc);
    transfer.Transfer(convex, "m_BakedConvexCollisionMesh", kMeshLayoutFieldFlags);
    transfer.Align();
    transfer.Transfer(triangles, "m_BakedTriangleCollisionMesh", kMeshLayoutFieldFlags);
    transfer.Align();
    if constexpr (TransferFunction::kIsReading)
    {
        IPhysics* physics = GetIPhysics();
        if (physics == nullptr)
            return;
        const dynamic_array<uint8_t>* arrays[2] = { &triangles, &convex };
        for (int32_t convexKind = 0; convexKind < 2; ++convexKind)
        {
            const dynamic_array<uint8_t>& bytes = *arrays[convexKind];
            if (bytes.empty())
                continue;
            if (void* physicsMesh = physics->CreateMeshFromCookedBytes(convexKind == 1, bytes.data(), uint32_t(bytes.size())))
                collision.AdoptBakedMesh(convexKind == 1, physicsMesh);
        }
    }
}
}

template<class TransferFunction>
void Mesh::Transfer(TransferFunction& transfer)
{
    NamedObject::Transfer(transfer);
    transfer.SetVersion(kMeshLayoutVersion);
    UnshareMeshData();
    // Colours move in stored order. Here the device's order is the same
    // bytes, so only the flag is taken off for the pass and put back after.
    const bool deviceColorOrder = (m_StateFlags & kVertexColorsSwizzled) != 0;
    m_StateFlags &= uint8_t(~kVertexColorsSwizzled);
    if constexpr (TransferFunction::kIsRemapping)
    {
        // The mesh holds no references.
        if (deviceColorOrder)
            m_StateFlags |= kVertexColorsSwizzled;
        return;
    }

    SharedMeshData& shared = *m_SharedData;
    transfer.Transfer(shared.m_SubMeshes, "m_SubMeshes", kMeshLayoutFieldFlags);
    transfer.Transfer(m_Shapes, "m_Shapes", kMeshLayoutFieldFlags);
    transfer.Transfer(shared.m_BindPose, "m_BindPose", kMeshLayoutFieldFlags);
    transfer.Transfer(m_BoneNameHashes, "m_BoneNameHashes", kMeshLayoutFieldFlags);
    transfer.Transfer(m_RootBoneNameHash, "m_RootBoneNameHash", kMeshLayoutFieldFlags);
    transfer.Transfer(m_MeshCompression, "m_MeshCompression", kMeshLayoutFieldFlags);
    transfer.Transfer(m_IsReadable, "m_IsReadable", kMeshLayoutFieldFlags);
    transfer.Transfer(m_KeepVertices, "m_KeepVertices", kMeshLayoutFieldFlags);
    transfer.Transfer(m_KeepIndices, "m_KeepIndices", kMeshLayoutFieldFlags);
    transfer.Align();

    // Copies of an object's state always carry the raw geometry.
    const bool compressed = m_MeshCompression != 0 && (transfer.GetFlags() & kTransferCopyObjectState) == 0;
    if (compressed)
        TransferEmptyRawGeometry(transfer);
    else
        TransferRawGeometry(transfer, *this, shared);
    transfer.Align();

    CompressedMesh packed;
    if constexpr (TransferFunction::kIsWriting)
        if (compressed)
            if (const MeshCompressionBits* bits = GetMeshCompressionBits(m_MeshCompression))
                packed.Compress(*this, *bits);
    transfer.Transfer(packed, "m_CompressedMesh", kMeshLayoutFieldFlags);
    if constexpr (TransferFunction::kIsReading)
        if (compressed && MeshFieldWasTransferred(transfer))
            packed.Decompress(*this);
    if (deviceColorOrder)
        m_StateFlags |= kVertexColorsSwizzled;

    transfer.Transfer(m_LocalAABB, "m_LocalAABB", kMeshLayoutFieldFlags);
    transfer.Transfer(m_MeshUsageFlags, "m_MeshUsageFlags", kMeshLayoutFieldFlags);
    TransferBakedCollisionMeshes(transfer, m_CollisionData);

    if constexpr (TransferFunction::kIsReading)
    {
        m_StateFlags |= kVerticesChanged | kIndicesChanged;
        if (const char* fault = FindMeshDataFault(*m_SharedData, m_Shapes))
        {
            ErrorString(FormatStringTemp("Corrupt mesh '%s': %s; the mesh is left without geometry", GetName(), fault).c_str(), GetInstanceID());
            Clear(false);
        }
    }
}

IMPLEMENT_OBJECT_SERIALIZE(Mesh)
