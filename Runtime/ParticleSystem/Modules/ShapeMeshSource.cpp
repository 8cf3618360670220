// The shape module's mesh source: which mesh the mesh shapes emit from,
// its triangle table with the areas the placement samples by, the submesh
// colours, and the references an update job reads the vertices through.
#include <algorithm>
#include "Runtime/Core/Math/ColorUtility.h"
#include "Runtime/Graphics/Mesh/Mesh.h"
#include "Runtime/Graphics/Mesh/Skinning/SkinningJobData.h"
#include "Runtime/Graphics/Mesh/TriangleStrips.h"
#include "Runtime/ParticleSystem/Modules/ShapeModule.h"
#include "Runtime/Rendering/MeshRenderers/MeshRenderer.h"
#include "Runtime/Rendering/MeshRenderers/SkinnedMeshRenderer.h"
#include "Runtime/Shaders/Materials/Material.h"
#include "Runtime/Shaders/PropertyNames/FastPropertyName.h"

namespace
{
    const ColorRGBA32 kWhiteMeshColor(255, 255, 255, 255);

    // The renderer a mesh shape of the type draws from, or null.
    Renderer* SourceRenderer(const ShapeModule& shape)
    {
        if (shape.type == kShapeMeshRenderer)
            return static_cast<MeshRenderer*>(shape.m_MeshRenderer);
        if (shape.type == kShapeSkinnedMeshRenderer)
            return static_cast<SkinnedMeshRenderer*>(shape.m_SkinnedMeshRenderer);
        return nullptr;
    }

    // The mesh the shape's reference names now: the renderer's or the asset.
    Mesh* CurrentSourceMesh(const ShapeModule& shape)
    {
        if (shape.type == kShapeMeshRenderer)
        {
            MeshRenderer* renderer = shape.m_MeshRenderer;
            return renderer != nullptr ? static_cast<Mesh*>(PPtr<Mesh>(renderer->GetSharedMeshID())) : nullptr;
        }
        if (shape.type == kShapeSkinnedMeshRenderer)
        {
            SkinnedMeshRenderer* renderer = shape.m_SkinnedMeshRenderer;
            return renderer != nullptr ? renderer->GetMesh() : nullptr;
        }
        return shape.m_Mesh;
    }

    // The used submeshes: all, or the one the material index names.
    void UsedSubMeshes(const ShapeModule& shape, const SharedMeshData& data, uint32_t& first, uint32_t& end)
    {
        // With three submeshes and index 1 the range is [1, 2). An index of 5 is cut to first =
        // end = 3, an empty range rather than a read past the submesh list, and a negative index
        // counts as 0.
        const uint32_t count = uint32_t(data.m_SubMeshes.size());
        first = 0;
        end = count;
        if (shape.m_UseMeshMaterialIndex)
        {
            first = std::min(uint32_t(std::max(shape.m_MeshMaterialIndex, 0)), count);
            end = std::min(first + 1, count);
        }
    }

    ColorRGBA32 MaterialColor(Material* material)
    {
        // Both property names are looked up once, on the first call, and kept for later ones.
        static const int32_t colorName = Varnith::MakeFastPropertyName("_Color");
        static const int32_t tintName = Varnith::MakeFastPropertyName("_TintColor");
        if (material == nullptr)
            return kWhiteMeshColor;
        // _Color is tried first, so a material with both properties gives its _Color. A material
        // with neither counts as white, the same as no material.
        for (int32_t name : { colorName, tintName })
            if (material->HasProperty(name))
            {
                ColorRGBA32 color;
                ConvertColorRGBAToRGBA32(material->GetColor(name), color);
                return color;
            }
        return kWhiteMeshColor;
    }
}

ShapeMeshReferences::~ShapeMeshReferences()
{
    Release();
}

void ShapeMeshReferences::Release()
{
    // Both pointers are nulled once given back, so the destructor can run after an explicit
    // Release without giving a reference back twice.
    if (sharedMeshData != nullptr)
        sharedMeshData->Release();
    sharedMeshData = nullptr;
    ReleaseSkinningJobData(skinningData);
    skinningData = nullptr;
}

void ShapeModule::AwakeAfterLoad(Tarvo::Component& owner)
{
    if (IsMeshShape())
        UpdateMeshSource(owner);
}

// Resolves the reference to a mesh, stores its id and bounds, enters the owner in the mesh's user
// list, limits the material index and then rebuilds the table. The order matters:
// BuildTriangleTable works from the stored id and the limited index, not from the reference
// itself.
void ShapeModule::UpdateMeshSource(Tarvo::Component& owner)
{
    Mesh* source = CurrentSourceMesh(*this);
    Renderer* renderer = SourceRenderer(*this);
    // The id is kept instead of a pointer, so each later use resolves it again and finds null once
    // the mesh is destroyed.
    mesh = source != nullptr ? source->GetInstanceID() : 0;
    meshBounds = AABB(Vector3f(), Vector3f());
    if (source != nullptr)
        meshBounds = renderer != nullptr ? renderer->GetLocalBounds() : source->GetLocalAABB();
    if (source != nullptr)
    {
        // Relinks if the mesh is a different one or the node has dropped out of its list; repeated
        // calls for the same mesh leave the link alone. An intrusive node can sit in one list at a
        // time, so it leaves the old list before it joins the new.
        if (references.userOfMesh != mesh || !references.userNode.IsInList())
        {
            references.userNode.RemoveFromList();
            references.userNode.SetOwner(&owner);
            source->AddObjectUser(references.userNode);
            references.userOfMesh = mesh;
        }
        const int32_t subMeshes = int32_t(source->GetSubMeshCount());
        // With two submeshes an index of 5 becomes 1. The inner max keeps the upper limit at 0 for
        // a mesh without submeshes, since std::clamp needs a limit no lower than 0 here.
        m_MeshMaterialIndex = std::clamp(m_MeshMaterialIndex, 0, std::max(subMeshes - 1, 0));
    }
    BuildTriangleTable();
}

// The tables are emptied before anything is checked, so each early return leaves no triangles from
// the previous mesh. Giving up also sets the id to 0, which differs from the id of a live mesh, so
// MeshSourceMovedOn reports a change and the next AcquireMeshData tries again.
void ShapeModule::BuildTriangleTable()
{
    triangles.clear();
    materialColors.clear();
    totalTriangleArea = 0.0f;
    Mesh* source = PPtr<Mesh>(mesh);
    if (source == nullptr)
    {
        mesh = 0;
        return;
    }
    const SharedMeshData& data = source->GetSharedMeshData();
    const VertexData& vertices = data.m_VertexData;
    const ChannelInfo& positions = vertices.GetChannel(kVertexChannelVertex);
    uint32_t first = 0, end = 0;
    UsedSubMeshes(*this, data, first, end);
    // Only triangle lists and strips, their indices within the buffer and
    // positions as three floats can be sampled; anything else gives the
    // mesh up.
    bool usable = positions.format == kChannelFormatFloat32 && positions.dimension >= 3 && vertices.HasChannel(kVertexChannelVertex);
    for (uint32_t s = first; usable && s < end; ++s)
    {
        uint32_t count = 0;
        const SubMesh& subMesh = data.m_SubMeshes[s];
        // A submesh without indices may have a null index pointer and still pass, but its topology
        // has to be one of the two all the same. One bad submesh in the used range rejects the
        // whole mesh.
        usable = (data.GetSubMeshIndices(subMesh, count) != nullptr || subMesh.indexCount == 0) &&
            (subMesh.topology == kPrimitiveTriangles || subMesh.topology == kPrimitiveTriangleStrip);
    }
    if (!usable)
    {
        mesh = 0;
        return;
    }
    const StrideIterator<Vector3f> position = vertices.MakeStrideIterator<Vector3f>(kVertexChannelVertex);
    const uint32_t vertexCount = vertices.GetVertexCount();
    dynamic_array<uint16_t> list(kMemTempAlloc);
    for (uint32_t s = first; s < end; ++s)
    {
        uint32_t count = 0;
        const SubMesh& subMesh = data.m_SubMeshes[s];
        const uint16_t* indices = data.GetSubMeshIndices(subMesh, count);
        if (indices != nullptr && subMesh.topology == kPrimitiveTriangleStrip)
        {
            // A strip is unrolled into the temporary list and count becomes the length of that
            // list, so the loop below reads both topologies as plain triples.
            list.resize_uninitialized(size_t(CountTrianglesInStrip(indices, int32_t(count))) * 3);
            count = uint32_t(StripToTriangleList(indices, int32_t(count), list.data()));
            indices = list.data();
        }
        // Slots count from the first used submesh: with material index 1, submesh 1 gets slot 0,
        // the place of its colour in materialColors.
        const uint16_t slot = uint16_t(s - first);
        // One or two indices left over at the end form no triangle; seven indices give two
        // triangles.
        for (uint32_t i = 0; indices != nullptr && i + 3 <= count; i += 3)
        {
            const uint16_t a = indices[i], b = indices[i + 1], c = indices[i + 2];
            // Such a corner would read a position past the vertex buffer. The skipped triangle
            // adds nothing to the total either, so the total stays the sum of the table's areas.
            if (a >= vertexCount || b >= vertexCount || c >= vertexCount)
                continue;
            const Vector3f pa = position[a];
            // Half the length of the cross product of two sides: corners (0,0,0), (3,0,0) and
            // (0,2,0) give a product of length 6 and an area of 3.
            const float area = 0.5f * Magnitude(Cross(position[b] - pa, position[c] - pa));
            triangles.push_back(MeshTriangle{ area, { a, b, c }, slot });
            totalTriangleArea += area;
        }
    }
    materialColors.resize_initialized(end - first, kWhiteMeshColor);
    // Largest first; triangles of equal area keep their index order, so the same mesh gives the
    // same table.
    std::stable_sort(triangles.begin(), triangles.end(), [](const MeshTriangle& x, const MeshTriangle& y) { return x.area > y.area; });
}

// Fills the slots that BuildTriangleTable left white. It needs that table to be built first, as
// the slot count comes from there.
void ShapeModule::UpdateMaterialColors()
{
    if (!m_UseMeshColors)
        return;
    Mesh* source = PPtr<Mesh>(mesh);
    Renderer* renderer = SourceRenderer(*this);
    if (source == nullptr)
        return;
    uint32_t first = 0, end = 0;
    UsedSubMeshes(*this, source->GetSharedMeshData(), first, end);
    // The second bound holds the loop to the slots made when the table was built, in case the mesh
    // has gained submeshes since.
    for (uint32_t j = first; j < end && size_t(j - first) < materialColors.size(); ++j)
    {
        // Submesh j takes material j. A plain mesh shape has no renderer and a renderer may have
        // fewer materials than submeshes; both cases end in white.
        Material* material = renderer != nullptr && int32_t(j) < renderer->GetMaterialCount() ? static_cast<Material*>(PPtr<Material>(renderer->GetMaterial(int32_t(j)))) : nullptr;
        materialColors[j - first] = MaterialColor(material);
    }
}

// Compares ids, so it notices another mesh on the renderer or a destroyed one, but not new
// contents under the same id. Those need a call to UpdateMeshSource or BuildTriangleTable.
bool ShapeModule::MeshSourceMovedOn() const
{
    Mesh* current = CurrentSourceMesh(*this);
    return current == nullptr || current->GetInstanceID() != mesh;
}

void ShapeModule::AcquireMeshData(Tarvo::Component& owner, const Matrix4x4f& worldToLocal)
{
    // Data already held is kept as it is, so a second call takes no second reference.
    // ReleaseMeshData has to come first for the source to be looked at anew.
    if (!IsMeshShape() || references.sharedMeshData != nullptr)
        return;
    if (MeshSourceMovedOn() || (type != kShapeMesh && mesh == 0))
    {
        mesh = 0;
        meshBounds = AABB(Vector3f(), Vector3f());
        UpdateMeshSource(owner);
    }
    // Resolved after the update above, which may have given the mesh up and left the id at 0.
    Mesh* source = PPtr<Mesh>(mesh);
    if (source == nullptr)
        return;
    references.sharedMeshData = source->AcquireSharedMeshData();
    // Read again at each acquisition, so a changed material colour shows without a rebuild of the
    // table.
    UpdateMaterialColors();
    if (type == kShapeSkinnedMeshRenderer)
        if (SkinnedMeshRenderer* renderer = m_SkinnedMeshRenderer)
            references.skinningData = renderer->PrepareSkinForSampling(worldToLocal);
}

void ShapeModule::ReleaseMeshData()
{
    references.Release();
}

void ShapeModule::ClearMesh()
{
    // Forgets the id alone; the table, the user link and held references stay. The next
    // AcquireMeshData that finds no data held then resolves the source again.
    mesh = 0;
}

void ShapeModule::DetachFromMesh()
{
    // Clearing userOfMesh with the link makes the next UpdateMeshSource that finds a mesh enter
    // the owner again.
    references.userNode.RemoveFromList();
    references.userOfMesh = 0;
}
