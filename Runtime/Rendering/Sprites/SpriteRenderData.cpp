// The render data's life, copy-on-write, mesh generation, texture
// coordinates and device buffers.
#include "Runtime/Rendering/Sprites/SpriteRenderData.h"
#include <algorithm>
#include "Runtime/Core/Math/Vector3.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceGlobals.h"
#include "Runtime/Graphics/Mesh/MeshData.h"
#include "Runtime/Graphics/Mesh/MeshVertexFormat.h"
#include "Runtime/Graphics/Mesh/SharedMeshRenderingData.h"
#include "Runtime/Rendering/Sprites/SpriteMesh.h"
#include "Runtime/Rendering/Sprites/SpriteOutlineMesh.h"
#include "Runtime/Graphics/Texture2D/Texture2D.h"

namespace
{
// A sprite's device record owns its buffers: a render node still holding a
// record the sprite has replaced keeps drawing from it, and the last
// release deletes them.
class SpriteMeshRenderingData : public SharedMeshRenderingData
{
public:
    // Counted under the sprite memory label, the same one NewSpriteMeshRenderingData allocates the
    // record with.
    SpriteMeshRenderingData() : SharedMeshRenderingData(kMemSprites) {}
    // Runs when the last reference goes, so the buffers live exactly as long as some holder still
    // has the record.
    ~SpriteMeshRenderingData() override { ReleaseAll(); }
};

SharedMeshRenderingData* NewSpriteMeshRenderingData()
{
    return NewWithLabel<SpriteMeshRenderingData>(kMemSprites);
}
}

// Starts with one reference to an empty mesh and one to an empty device record. Both dirty flags
// start set, so the first UpdateUVs and UpdateGPUBuffers do their work without being forced.
SpriteRenderData::SpriteRenderData()
    : textureRect()
    , textureRectOffset()
    , atlasRectOffset(-1.0f, -1.0f)
    , uvTransform(1.0f, 0.0f, 1.0f, 0.0f)
    , settingsRaw(0)
    , m_SharedMeshData(NewWithLabel<SharedMeshData>(kMemSprites, kMemSprites))
    , m_RenderingData(NewSpriteMeshRenderingData())
    , m_UVDirty(true)
    , m_GPUDirty(true)
{
}

SpriteRenderData::~SpriteRenderData()
{
    Release();
}

// Gives up this object's two references and nulls the pointers, so a second call, such as the
// destructor's after an explicit one, does nothing. The Unshare methods make new objects on demand
// afterwards.
void SpriteRenderData::Release()
{
    if (m_RenderingData != nullptr)
    {
        // The buffers go with the last holder.
        m_RenderingData->Release();
        m_RenderingData = nullptr;
    }
    if (m_SharedMeshData != nullptr)
    {
        m_SharedMeshData->Release();
        m_SharedMeshData = nullptr;
    }
}

Texture2D* SpriteRenderData::GetTexture() const
{
    return texture;
}

Texture2D* SpriteRenderData::GetAlphaTexture() const
{
    return alphaTexture;
}

// Copy-on-write for the mesh: afterwards this object is the sole holder of m_SharedMeshData. A
// count of 1 means nobody else can see a write, so the mesh is kept; otherwise the contents are
// copied and the other holders keep the old mesh unchanged.
void SpriteRenderData::UnshareMeshData()
{
    if (m_SharedMeshData == nullptr)
        m_SharedMeshData = NewWithLabel<SharedMeshData>(kMemSprites, kMemSprites);
    else if (m_SharedMeshData->GetRefCount() != 1)
    {
        // The copy is taken before the old reference is dropped, since that release could
        // otherwise free the source.
        SharedMeshData* copy = NewWithLabel<SharedMeshData>(kMemSprites, *m_SharedMeshData);
        m_SharedMeshData->Release();
        m_SharedMeshData = copy;
    }
}

// Unlike the mesh, a shared device record is replaced by an empty one, not copied: its buffers
// belong to the old record, and the caller is about to rebuild or drop its own anyway.
void SpriteRenderData::UnshareRenderingData()
{
    if (m_RenderingData != nullptr && m_RenderingData->GetRefCount() == 1)
        return;
    if (m_RenderingData != nullptr)
        m_RenderingData->Release();
    m_RenderingData = NewSpriteMeshRenderingData();
}

// For reading: the mesh may be shared with others. The caller owns the added reference and must
// release it.
SharedMeshData* SpriteRenderData::AcquireSharedMeshData()
{
    if (m_SharedMeshData == nullptr)
        UnshareMeshData();
    m_SharedMeshData->Retain();
    return m_SharedMeshData;
}

// For writing. The added reference brings the count to 2 until the caller releases it, so a second
// unique acquire in that time makes a copy and leaves the first pointer on the old mesh.
SharedMeshData* SpriteRenderData::AcquireUniqueSharedMeshData()
{
    UnshareMeshData();
    m_SharedMeshData->Retain();
    return m_SharedMeshData;
}

void SpriteRenderData::GenerateQuadMesh(const Rectf& rect, const Vector2f& offset, float pixelsToUnits)
{
    // Chosen so that position times scale plus offset gives back the texel. With rect x 64, width
    // 32, offset 4 and 100 pixels a unit, the left vertex is (-16 - 4) / 100 = -0.2 and the offset
    // 16 + 64 + 4 = 84, so -0.2 x 100 + 84 = 64, the rect's left edge.
    uvTransform = Vector4f(pixelsToUnits, rect.width * 0.5f + rect.x + offset.x, pixelsToUnits, rect.height * 0.5f + rect.y + offset.y);
    SharedMeshData* mesh = AcquireUniqueSharedMeshData();
    ResizeSpriteMesh(*mesh, 4, 6);
    const float halfWidth = rect.width / 2.0f, halfHeight = rect.height / 2.0f;
    // Order: top left, top right, bottom left, bottom right, in pixels relative to the pivot. The
    // index list below relies on it.
    const Vector2f corners[4] = { { -halfWidth - offset.x, halfHeight - offset.y }, { halfWidth - offset.x, halfHeight - offset.y },
        { -halfWidth - offset.x, -halfHeight - offset.y }, { halfWidth - offset.x, -halfHeight - offset.y } };
    StrideIterator<Vector3f> position = mesh->m_VertexData.MakeStrideIterator<Vector3f>(kVertexChannelVertex);
    for (const Vector2f& corner : corners)
    {
        *position = Vector3f(corner.x / pixelsToUnits, corner.y / pixelsToUnits, 0.0f);
        ++position;
    }
    // Two triangles sharing the diagonal from top right to bottom left, both clockwise with y up.
    static const uint16_t kQuadIndices[6] = { 0, 1, 2, 2, 1, 3 };
    std::copy_n(kQuadIndices, 6, mesh->GetIndices());
    AppendSpriteSubMesh(*mesh, 6, 4);
    mesh->Release();
    SetDirty();
}

Rectf SpriteRenderData::GenerateOutlineMesh(const Rectf& rect, const Vector2f& offset, uint32_t extrude, float pixelsToUnits)
{
    SharedMeshData* mesh = AcquireUniqueSharedMeshData();
    // The mesh is made anew: what was there before must not pass for an
    // outline when none is traced.
    mesh->m_IndexBuffer.clear();
    mesh->m_SubMeshes.clear();
    Rectf bounds;
    GenerateSpriteOutlineMesh(texture, rect, offset, extrude, pixelsToUnits, *mesh, bounds, uvTransform);
    // Fewer than two bytes is not even one 16-bit index, so no outline came out and the full
    // rectangle is used.
    if (mesh->m_IndexBuffer.size() < 2)
    {
        mesh->m_SubMeshes.clear();
        // This method still holds its reference, so the quad is built in a fresh copy that becomes
        // m_SharedMeshData; mesh then points at the old one and is only released below.
        // uvTransform is set again to suit the quad.
        GenerateQuadMesh(rect, offset, pixelsToUnits);
    }
    mesh->Release();
    SetDirty();
    return bounds;
}

// Gathers all that Map needs, so mapping a vertex reads nothing from the render data. On false the
// members are not filled in and the mapping must not be used.
bool SpriteUVMapping::Init(const SpriteRenderData& renderData, const Vector2f& pivot, const Rectf& rect)
{
    const Texture2D* resolved = renderData.texture;
    if (resolved == nullptr || resolved->GetGpuWidth() <= 0 || resolved->GetGpuHeight() <= 0)
        return false;
    m_Width = float(resolved->GetGpuWidth());
    m_Height = float(resolved->GetGpuHeight());
    m_Rotation = renderData.GetPackingRotation();
    const Vector4f& transform = renderData.uvTransform;
    m_ScaleX = transform.x;
    m_OffsetX = transform.y;
    m_ScaleY = transform.z;
    m_OffsetY = transform.w;
    const Rectf& textureRect = renderData.textureRect;
    const Vector2f& rectOffset = renderData.textureRectOffset;
    // The four edges of the sprite's area in normalised coordinates, which only the mirrors use.
    // Continuing the quad's numbers with a pivot of 0.625, no rect offset and a texture 256 wide:
    // left is (84 - 20) / 256 = 0.25 and right (84 - 20 + 32) / 256 = 0.375.
    const float left = (rectOffset.x + m_OffsetX - rect.width * pivot.x) / m_Width;
    const float right = (rectOffset.x + textureRect.width + m_OffsetX - rect.width * pivot.x) / m_Width;
    const float bottom = (rectOffset.y + m_OffsetY - rect.height * pivot.y) / m_Height;
    const float top = (rectOffset.y + textureRect.height + m_OffsetY - rect.height * pivot.y) / m_Height;
    // A mirror is u' = (left + right) - u: scale -1, offset the sum; no
    // mirror is scale 1, offset 0, which leaves u as it is.
    const bool mirrorU = m_Rotation == kSpritePackingRotationFlipHorizontal || m_Rotation == kSpritePackingRotation180;
    const bool mirrorV = m_Rotation == kSpritePackingRotationFlipVertical || m_Rotation == kSpritePackingRotation180;
    // With left 0.25 and right 0.375 the offset is 0.625, so u = 0.25 becomes 0.375 and the
    // reverse: the image flips within its own area of the texture. A turn of 180 degrees is both
    // mirrors at once.
    m_ScaleU = mirrorU ? -1.0f : 1.0f;
    m_OffsetU = mirrorU ? left + right : 0.0f;
    m_ScaleV = mirrorV ? -1.0f : 1.0f;
    m_OffsetV = mirrorV ? bottom + top : 0.0f;
    return true;
}

bool SpriteUVMapping::IsKnownRotation() const
{
    // Relies on the quarter turn having the highest value of the rotations handled here.
    return m_Rotation <= kSpritePackingRotation90;
}

Vector2f SpriteUVMapping::Map(float x, float y) const
{
    // A quarter turn swaps the axes: u comes from y and v from x, while scale, offset and size
    // stay those of the texture axis written to.
    if (m_Rotation == kSpritePackingRotation90)
        return Vector2f((y * m_ScaleX + m_OffsetX) / m_Width, (x * m_ScaleY + m_OffsetY) / m_Height);
    return Vector2f(m_OffsetU + m_ScaleU * ((x * m_ScaleX + m_OffsetX) / m_Width), m_OffsetV + m_ScaleV * ((y * m_ScaleY + m_OffsetY) / m_Height));
}

// The same result as Map for every vertex, with the rotation tested once outside the loops and the
// members held in locals, so that stores through uv need not cause them to be loaded again. The
// two must be changed together.
void SpriteUVMapping::MapAll(StrideIterator<Vector3f> position, StrideIterator<Vector2f> uv, uint32_t count) const
{
    const float width = m_Width, height = m_Height;
    const float sx = m_ScaleX, ox = m_OffsetX, sy = m_ScaleY, oy = m_OffsetY;
    if (m_Rotation == kSpritePackingRotation90)
    {
        for (uint32_t i = 0; i < count; ++i, ++position, ++uv)
            *uv = Vector2f((position->y * sx + ox) / width, (position->x * sy + oy) / height);
        return;
    }
    const float scaleU = m_ScaleU, offsetU = m_OffsetU, scaleV = m_ScaleV, offsetV = m_OffsetV;
    for (uint32_t i = 0; i < count; ++i, ++position, ++uv)
        *uv = Vector2f(offsetU + scaleU * ((position->x * sx + ox) / width), offsetV + scaleV * ((position->y * sy + oy) / height));
}

// Rewrites the texture coordinates from the positions. It belongs before UpdateGPUBuffers, as it
// marks the buffers stale.
void SpriteRenderData::UpdateUVs(bool force, const Vector2f& pivot, const Rectf& rect)
{
    if (!m_UVDirty && !force)
        return;
    SpriteUVMapping mapping;
    // Without a usable texture the dirty flag stays set, so a later call tries again.
    if (!mapping.Init(*this, pivot, rect))
        return;
    SharedMeshData* mesh = AcquireUniqueSharedMeshData();
    const VertexData& vertices = mesh->m_VertexData;
    // The iterator's pointer is null unless the channel has exactly this format and size, which is
    // tested before anything is written.
    StrideIterator<Vector3f> position = vertices.GetChannelIterator<Vector3f>(kVertexChannelVertex, kChannelFormatFloat32, 3);
    StrideIterator<Vector2f> uv = vertices.GetChannelIterator<Vector2f>(kVertexChannelTexCoord0, kChannelFormatFloat32, 2);
    if (mapping.IsKnownRotation() && position.GetPointer() != nullptr && uv.GetPointer() != nullptr)
    {
        mapping.MapAll(position, uv, vertices.GetVertexCount());
    }
    mesh->Release();
    m_UVDirty = false;
    m_GPUDirty = true;
}

void SpriteRenderData::UpdateGPUBuffers()
{
    if (!m_GPUDirty)
        return;
    // A render node may still draw from the old record, so only a record held by this object alone
    // is emptied and refilled.
    UnshareRenderingData();
    m_RenderingData->ReleaseAll();
    SharedMeshData* mesh = AcquireSharedMeshData();
    GfxDevice& device = GetGfxDevice();
    const VertexData& vertices = mesh->m_VertexData;
    for (int32_t stream = 0; stream < kVertexStreamCount; ++stream)
    {
        const StreamInfo& info = vertices.GetStream(stream);
        const size_t size = size_t(info.stride) * vertices.GetVertexCount();
        // Skips streams that are empty or whose bytes would run past the vertex data.
        if (size == 0 || info.channelMask == 0 || vertices.GetDataPtr() == nullptr || info.offset + size > vertices.GetDataSize())
            continue;
        const GfxBufferDesc desc = { size, kGfxBufferTargetVertex, kGfxBufferModeImmutable, 0 };
        GfxBuffer* buffer = device.CreateBuffer(desc, vertices.GetDataPtr() + info.offset, 0);
        if (buffer != nullptr)
            device.SetBufferName(buffer, "Sprite-Mesh-VB");
        m_RenderingData->m_VertexStreams[stream] = VertexStreamSource{ buffer, info.stride };
    }
    m_RenderingData->m_VertexFormat = GetMeshVertexFormatManager().GetMeshVertexFormat(vertices.GetChannels());
    // Rounds down to whole 16-bit indices: 13 bytes give 12.
    const size_t indexBytes = mesh->m_IndexBuffer.size() / 2 * 2;
    if (indexBytes >= 2)
    {
        const GfxBufferDesc desc = { indexBytes, kGfxBufferTargetIndex, kGfxBufferModeImmutable, 0 };
        m_RenderingData->SetIndexBuffer(desc, mesh->m_IndexBuffer.data());
        if (m_RenderingData->m_IndexBuffer != nullptr)
            device.SetBufferName(m_RenderingData->m_IndexBuffer, "Sprite-Mesh-IB");
    }
    mesh->Release();
    m_GPUDirty = false;
}

// Lets go of the device buffers but keeps the mesh, from which the next UpdateGPUBuffers makes
// them again.
void SpriteRenderData::ResetRenderingData()
{
    UnshareRenderingData();
    m_RenderingData->ReleaseAll();
    SetDirty();
}

// Returns a description of the first fault found, or null when there is none or no mesh at all.
// The order matters: the index and sub-mesh checks build on the sizes tested before them.
const char* SpriteRenderData::FindMeshFault() const
{
    if (m_SharedMeshData == nullptr)
        return nullptr;
    const SharedMeshData& mesh = *m_SharedMeshData;
    const VertexData& vertices = mesh.m_VertexData;
    const uint32_t vertexCount = vertices.GetVertexCount();
    if (mesh.m_IndexBuffer.size() % 2 != 0)
        return "the index buffer holds an odd number of bytes";
    if (vertexCount != 0 && (vertices.GetChannelIterator<Vector3f>(kVertexChannelVertex, kChannelFormatFloat32, 3).GetPointer() == nullptr
                                || vertices.GetChannelIterator<Vector2f>(kVertexChannelTexCoord0, kChannelFormatFloat32, 2).GetPointer() == nullptr))
        return "the vertices lack float positions or texture coordinates";
    const uint16_t* indices = mesh.GetIndices();
    for (uint32_t i = 0; i < mesh.GetIndexCount(); ++i)
        if (indices[i] >= vertexCount)
            return "an index names a vertex past the vertex count";
    for (const SubMesh& subMesh : mesh.m_SubMeshes)
    {
        // Summed in 64 bits so that large values cannot wrap round and pass. With 12 index bytes,
        // a sub-mesh from byte 6 with 6 indices needs 6 + 12 = 18 and is refused.
        if (subMesh.firstByte % 2 != 0 || uint64_t(subMesh.firstByte) + uint64_t(subMesh.indexCount) * 2 > mesh.m_IndexBuffer.size())
            return "a sub-mesh reaches past the index buffer";
        if (uint64_t(subMesh.firstVertex) + subMesh.vertexCount > vertexCount)
            return "a sub-mesh reaches past the vertices";
    }
    return nullptr;
}

// Unshares first, so other holders of the mesh keep their sub-meshes. Vertices and indices stay,
// and no dirty flag is set.
void SpriteRenderData::DropSubMeshes()
{
    UnshareMeshData();
    m_SharedMeshData->m_SubMeshes.clear();
}
