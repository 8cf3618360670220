// The serialized form of the render data (version 2), and the vertex and
// index arrays of the oldest form, read into the current mesh.
#include <algorithm>
#include "Runtime/Graphics/Mesh/MeshDataTransfer.h"
#include "Runtime/Rendering/Sprites/SpriteMesh.h"
#include "Runtime/Rendering/Sprites/SpriteRenderData.h"
#include "Runtime/Graphics/Texture2D/Texture2D.h"
#include "Runtime/Serialization/Transfer/TransferInstantiation.h"
#include "Runtime/Serialization/ValueTypes/ContainerSerialization.h"
#include "Runtime/Serialization/ValueTypes/MathSerialization.h"
#include "Runtime/Serialization/ValueTypes/PPtrSerialization.h"
#include "Runtime/Serialization/ValueTypes/RectSerialization.h"
#include "Runtime/Serialization/ValueTypes/Vector2Serialization.h"

namespace
{
// A vertex of the oldest form; its texture coordinate exists only in
// version 1 of the record.
struct SpriteVertex
{
    Vector3f pos;
    Vector2f uv;

    static const char* GetTypeString() { return "SpriteVertex"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        // Makes IsOldVersion(1) below true for version 1 data alone; at version 2 the uv keeps its
        // constructed value.
        transfer.SetVersion(2);
        transfer.Transfer(pos, "pos");
        if (transfer.IsOldVersion(1))
            transfer.Transfer(uv, "uv");
    }
};

// Whether the field just transferred was in the data: only the safe reader
// can miss one.
template<class TransferFunction>
bool SpriteRenderDataFieldWasRead(const TransferFunction& transfer)
{
    // Decided at compile time: a transfer type without this call counts as having read the field
    // if it reads at all, and a writer gives false.
    if constexpr (requires { transfer.DidReadLastProperty(); })
        return transfer.DidReadLastProperty();
    else
        return TransferFunction::kIsReading;
}
}

// Runs only from Transfer, after the mesh was made private, because it writes straight into
// m_SharedMeshData. Both arrays are read whole into temporary memory first, as the mesh can be
// sized only when both counts are known.
template<class TransferFunction>
void SpriteRenderData::TransferLegacyMesh(TransferFunction& transfer)
{
    dynamic_array<SpriteVertex> vertices(kMemTempAlloc);
    dynamic_array<uint16_t> indices(kMemTempAlloc);
    transfer.Transfer(vertices, "vertices");
    transfer.Transfer(indices, "indices");
    // With either array empty the mesh is neither resized nor given a sub-mesh.
    if (vertices.empty() || indices.empty())
        return;
    SharedMeshData& mesh = *m_SharedMeshData;
    // Sizing comes before the index pointer and the iterators are taken, since these point into
    // the buffers it sets up.
    ResizeSpriteMesh(mesh, uint32_t(vertices.size()), uint32_t(indices.size()));
    std::copy_n(indices.data(), indices.size(), mesh.GetIndices());
    StrideIterator<Vector3f> position = mesh.m_VertexData.MakeStrideIterator<Vector3f>(kVertexChannelVertex);
    StrideIterator<Vector2f> uv = mesh.m_VertexData.MakeStrideIterator<Vector2f>(kVertexChannelTexCoord0);
    for (const SpriteVertex& vertex : vertices)
    {
        *position = vertex.pos;
        *uv = vertex.uv;
        ++position;
        ++uv;
    }
    // Leaves the sub-mesh added next as the only one, over the whole mesh.
    mesh.m_SubMeshes.clear();
    AppendSpriteSubMesh(mesh, uint32_t(indices.size()), uint32_t(vertices.size()));
}

// The order of the calls is the layout of streamed data: moving a field changes where every later
// one is looked for.
template<class TransferFunction>
void SpriteRenderData::Transfer(TransferFunction& transfer)
{
    transfer.SetVersion(2);
    transfer.Transfer(texture, "texture");
    transfer.Transfer(alphaTexture, "alphaTexture");
    // A remapping pass sees only the fields outside the mesh, so it makes no private copy and
    // needs no mesh.
    if constexpr (!TransferFunction::kIsRemapping)
    {
        // A read never changes a mesh a render node still uses.
        if (TransferFunction::kIsReading || m_SharedMeshData == nullptr)
            UnshareMeshData();
        SharedMeshData& mesh = *m_SharedMeshData;
        transfer.Transfer(mesh.m_SubMeshes, "m_SubMeshes");
        // Must be settled right after m_SubMeshes, because the question is about the last field
        // transferred. Both conditions count: the field is absent and the record is no newer than
        // version 1.
        bool legacy = false;
        if constexpr (TransferFunction::kIsReading)
            legacy = !SpriteRenderDataFieldWasRead(transfer) && transfer.IsVersionSmallerOrEqual(1);
        if (legacy)
            TransferLegacyMesh(transfer);
        else
        {
            transfer.Transfer(mesh.m_IndexBuffer, "m_IndexBuffer");
            // The index buffer may end off the alignment. Reader and writer both pad here, so the
            // vertex data is found where it was put.
            transfer.Align();
            transfer.Transfer(mesh.m_VertexData, "m_VertexData");
            transfer.Align();
        }
    }
    transfer.Transfer(textureRect, "textureRect");
    transfer.Transfer(textureRectOffset, "textureRectOffset");
    transfer.Transfer(atlasRectOffset, "atlasRectOffset");
    transfer.Transfer(settingsRaw, "settingsRaw");
    transfer.Transfer(uvTransform, "uvTransform");
}

INSTANTIATE_TEMPLATE_TRANSFER(SpriteRenderData)
