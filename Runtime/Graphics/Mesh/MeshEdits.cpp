// Whole-mesh edits: bounds, normals, clearing, dynamic marking, transformed
// copies and instancing for a mesh filter.
#include <emmintrin.h>

#include <cmath>
#include "Runtime/Core/Math/Matrix3x3.h"
#include "Runtime/Core/Strings/CoreString.h"
#include "Runtime/Graphics/Mesh/Mesh.h"
#include "Runtime/Graphics/Mesh/PositionBounds.h"
#include "Runtime/Graphics/Mesh/VertexNormals.h"
#include "Runtime/Objects/GameObject/Component.h"
#include "Runtime/Objects/GameObject/GameObject.h"
#include "Runtime/Objects/Messages/EngineMessages.h"
#include "Runtime/Objects/Types/ClassTable.h"
#include "Runtime/Serialization/PersistentManager/SerializedStateCopy.h"

namespace
{
typedef PositionMinMax MinMax;

void AddPositions(MinMax& bounds, const StrideIterator<Vector3f>& positions, uint32_t count)
{
    // Without this return, count - 1 would wrap to the largest 32-bit value and index far past the
    // positions.
    if (count == 0)
        return;
    PositionBoundsRun run(count);
    run.AddBlock(positions.GetPointer(), positions.GetStride(), 0, count);
    run.Finish(bounds, positions[count - 1]);
}

// Vectors no longer than 0.00001 become zero instead of being divided by a length near zero, which
// keeps infinities and NaNs out of the vertex data.
Vector3f NormalizeOrZero(const Vector3f& v)
{
    const float length = Magnitude(v);
    return length > 1e-5f ? v / length : Vector3f(0.0f, 0.0f, 0.0f);
}
}

void Mesh::RecalculateBounds()
{
    RecalculateBounds(nullptr);
}

// Takes the bounds of the plain vertices from a caller that already has them, or scans the
// positions when given null. Blend shapes are added in both cases. The data is unshared first
// because the submesh records are rewritten in place.
void Mesh::RecalculateBounds(const PositionMinMax* vertexBounds)
{
    UnshareMeshData();
    const VertexData& data = GetVertexData();
    StrideIterator<Vector3f> positions = data.GetChannelIterator<Vector3f>(kVertexChannelVertex, kChannelFormatFloat32, 3);
    MinMax bounds = vertexBounds != nullptr ? *vertexBounds : MinMax();
    const uint32_t vertexCount = data.GetVertexCount();
    if (positions.GetPointer() != nullptr)
    {
        if (vertexBounds == nullptr)
            AddPositions(bounds, positions, vertexCount);
        // Each offset is added alone, at full strength, to its base position: a vertex at x = 1
        // with an offset of 2 extends the box to x = 3. Entries naming a vertex that does not
        // exist are skipped.
        for (const BlendShapeVertex& shape : m_Shapes.vertices)
            if (shape.index < vertexCount)
                bounds.Add(positions[shape.index] + shape.vertex);
    }
    m_LocalAABB = vertexCount != 0 ? bounds.ToAABB() : AABB::zero;
    for (uint32_t i = 0; i < GetSubMeshCount(); ++i)
        RecalculateSubMeshBounds(i);
    // Sent last, so that listeners find the mesh's and the submeshes' boxes already updated.
    Notify(EngineMessages::OnDidModifyMeshBounds);
}

// Writes the record without unsharing, so the caller must already be the sole holder of the data;
// subMesh must be below the submesh count.
void Mesh::RecalculateSubMeshBounds(uint32_t subMesh)
{
    SubMesh& record = m_SharedData->m_SubMeshes[subMesh];
    uint32_t count = 0;
    const uint16_t* indices = m_SharedData->GetSubMeshIndices(record, count);
    const VertexData& data = GetVertexData();
    StrideIterator<Vector3f> positions = data.GetChannelIterator<Vector3f>(kVertexChannelVertex, kChannelFormatFloat32, 3);
    const uint32_t vertexCount = data.GetVertexCount();
    MinMax bounds;
    if (positions.GetPointer() != nullptr)
        AddIndexedPositions(bounds, positions.GetPointer(), positions.GetStride(), indices, count, vertexCount);
    record.localAABB = bounds.ToAABB();
    // A range outside the index buffer reads as empty.
    if (count == 0)
        record.firstVertex = record.vertexCount = 0;
}

void Mesh::RecalculateNormals()
{
    UnshareMeshData();
    if (GetVertexCount() != 0)
    {
        // The normal calculation reads positions as 32-bit floats, so another format is converted
        // first.
        if (!GetVertexData().HasChannel(kVertexChannelVertex) || GetVertexData().GetChannel(kVertexChannelVertex).format != kChannelFormatFloat32)
            SetChannelFormat(kVertexChannelVertex, kDefaultChannelFormats[kVertexChannelVertex]);
        // Looked up only after the positions were dealt with, since changing their format can
        // alter the layout. The iterators below are likewise made after both format changes, or
        // they could point into replaced storage.
        const ChannelInfo& normal = GetVertexData().GetChannel(kVertexChannelNormal);
        if (!normal.IsValid() || normal.format != kChannelFormatFloat32 || normal.dimension != 3)
            SetChannelFormat(kVertexChannelNormal, kDefaultChannelFormats[kVertexChannelNormal]);
        dynamic_array<uint32_t> triangles(kMemTempAlloc);
        GetTriangles(triangles);
        const VertexData& data = GetVertexData();
        // The triangle list holds three indices per triangle, so 12 entries count as 4 triangles.
        CalculateVertexNormals(data.MakeStrideIterator<Vector3f>(kVertexChannelVertex), triangles.data(), int32_t(data.GetVertexCount()),
            int32_t(triangles.size() / 3), data.MakeStrideIterator<Vector3f>(kVertexChannelNormal));
    }
    // Reported even when there are no vertices and nothing was computed.
    GeometryChanged(kVerticesChanged);
}

void Mesh::Clear(bool keepVertexLayout)
{
    UnshareMeshData();
    SharedMeshData& shared = *m_SharedData;
    // Read before the vertex data is emptied, because the change flags at the end depend on it.
    const bool hadChannels = shared.m_VertexData.GetChannelMask() != 0;
    shared.m_SubMeshes.clear_dealloc();
    // One empty submesh always remains after clearing, so submesh 0 can still be addressed.
    shared.m_SubMeshes.push_back(SubMesh());
    m_Shapes.Clear();
    shared.m_IndexBuffer.clear_dealloc();
    if (shared.m_VertexData.GetVertexCount() != 0)
    {
        if (keepVertexLayout)
        {
            // The formats and stream masks are saved and passed back to a resize to zero vertices
            // with no channels, which keeps the layout known for later vertices.
            ChannelFormat formats[kVertexChannelCount];
            uint32_t streams[kVertexStreamCount];
            shared.m_VertexData.GetChannelFormats(formats);
            shared.m_VertexData.GetStreamChannelMasks(streams);
            shared.m_VertexData.Resize(0, 0, 0, streams, formats);
        }
        else
        {
            // After the swap the local object owns the old vertex buffer and frees it at the end
            // of this block.
            VertexData empty(shared.m_VertexData.GetMemoryLabel());
            shared.m_VertexData.Swap(empty);
        }
    }
    shared.m_Skin.clear_dealloc();
    // The flag described colours that are now gone; left set, it would be applied to colours
    // assigned later.
    m_StateFlags &= uint8_t(~kVertexColorsSwizzled);
    ReleaseSkinCaches();
    // Vertices are reported as changed only if channels existed before; indices are reported in
    // every case.
    GeometryChanged(uint8_t((hadChannels ? kVerticesChanged : 0) | kIndicesChanged));
}

void Mesh::MarkDynamic()
{
    // A repeated call stops here, so the geometry is reported as changed only on the first
    // marking.
    if ((m_StateFlags & kMarkedDynamic) != 0)
        return;
    m_StateFlags |= kMarkedDynamic;
    GeometryChanged(kVerticesChanged | kIndicesChanged);
}

void Mesh::CopyTransformed(const Mesh& source, const Matrix4x4f& matrix)
{
    UnshareMeshData();
    SharedMeshData& shared = *m_SharedData;
    const VertexData& from = source.GetVertexData();
    ChannelFormat formats[kVertexChannelCount];
    uint32_t streams[kVertexStreamCount];
    from.GetChannelFormats(formats);
    from.GetStreamChannelMasks(streams);
    // The copy is complete before the swap, and the previous vertex data stays alive in it until
    // the function returns.
    VertexData copy(from, kAllVertexChannelsMask, shared.m_VertexData.GetMemoryLabel());
    shared.m_VertexData.Swap(copy);
    VertexData& data = shared.m_VertexData;

    // An iterator is null when its channel is absent or not stored as 32-bit floats of this
    // dimension. The loop then leaves that channel as it was copied.
    StrideIterator<Vector3f> positions = data.GetChannelIterator<Vector3f>(kVertexChannelVertex, kChannelFormatFloat32, 3);
    StrideIterator<Vector3f> normals = data.GetChannelIterator<Vector3f>(kVertexChannelNormal, kChannelFormatFloat32, 3);
    StrideIterator<Vector4f> tangents = data.GetChannelIterator<Vector4f>(kVertexChannelTangent, kChannelFormatFloat32, 4);
    Matrix3x3f linear(matrix);
    Matrix3x3f normalMatrix(matrix);
    // Normals need the inverse transpose to stay perpendicular under uneven scale. With x doubled,
    // the surface direction (1, -1, 0) becomes (2, -1, 0) and the normal (1, 1, 0) becomes (0.5,
    // 1, 0), whose dot product is still 0; the plain matrix would give (2, 1, 0) and 3.
    normalMatrix.InvertTranspose();
    for (uint32_t i = 0; i < data.GetVertexCount(); ++i)
    {
        if (positions.GetPointer() != nullptr)
            positions[i] = matrix.MultiplyPoint3(positions[i]);
        if (normals.GetPointer() != nullptr)
            normals[i] = NormalizeOrZero(normalMatrix.MultiplyVector3(normals[i]));
        if (tangents.GetPointer() != nullptr)
        {
            Vector4f& tangent = tangents[i];
            // Tangents lie along the surface, so they take the plain linear part of the matrix.
            // The w component is carried over unchanged.
            const Vector3f xyz = NormalizeOrZero(linear.MultiplyVector3(Vector3f(tangent.x, tangent.y, tangent.z)));
            tangent = Vector4f(xyz.x, xyz.y, xyz.z, tangent.w);
        }
    }
    shared.m_IndexBuffer = source.m_SharedData->m_IndexBuffer;
    shared.m_SubMeshes = source.m_SharedData->m_SubMeshes;
    shared.m_Skin = source.m_SharedData->m_Skin;
    // The colours were copied byte for byte, so the flag telling their component order must come
    // from the source; this mesh's other flags stay.
    m_StateFlags = uint8_t((m_StateFlags & ~kVertexColorsSwizzled) | (source.m_StateFlags & kVertexColorsSwizzled));
    m_LocalAABB = source.m_LocalAABB;
    ReleaseSkinCaches();
    m_CollisionData.MarkDirty();
    // The change flags are set directly here, without going through GeometryChanged.
    m_StateFlags |= kVerticesChanged | kIndicesChanged;
}

// Returns a mesh owned by the filter. One it already owns comes back as is, one with vertices is
// duplicated, and a null or empty one leads to a blank mesh. Null is returned only when an object
// cannot be produced.
Mesh* Mesh::InstantiateForFilter(Mesh* mesh, Tarvo::Component& filter)
{
    if (mesh != nullptr && mesh->m_OwnerFilter == filter.GetInstanceID())
        return mesh;
    if (mesh != nullptr && mesh->GetVertexCount() != 0)
    {
        Mesh* instance = static_cast<Mesh*>(Object::Produce(&TypeRecords::Mesh, 0, kMemBaseObject, kCreateObjectDefault));
        if (instance == nullptr)
            return nullptr;
        instance->Reset();
        CopySerialized(*mesh, *instance);
        // The suffix marks the duplicate: "Cube" becomes "Cube Instance".
        core::string name(mesh->GetName(), kMemString);
        name += " Instance";
        instance->SetName(name.c_str());
        // Set after the copy, so that the filter's own ID is what remains. Passing this instance
        // in again then returns it at the first test instead of duplicating it once more.
        instance->m_OwnerFilter = filter.GetInstanceID();
        return instance;
    }
    // Only a null mesh is replaced by a new object; an empty one is itself reset, renamed and
    // taken over by the filter.
    if (mesh == nullptr)
        mesh = static_cast<Mesh*>(Object::Produce(&TypeRecords::Mesh, 0, kMemBaseObject, kCreateObjectDefault));
    if (mesh == nullptr)
        return nullptr;
    mesh->Reset();
    mesh->SetName(filter.GetGameObject() != nullptr ? filter.GetGameObject()->GetName() : "");
    mesh->m_OwnerFilter = filter.GetInstanceID();
    // Runs last, once the name and owner are in place.
    mesh->AwakeAfterLoad(kInstantiateOrCreateFromCodeAwakeFromLoad);
    return mesh;
}
