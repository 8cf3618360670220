/*
 * Builds a sprite from a texture rectangle and answers geometry and texture coordinate queries
 * about it. Initialize derives the pivot offset and fills the render data with either a traced
 * outline mesh or a plain quad; a sprite read from a file gets the same fields through Transfer,
 * which checks them before use. The bounds and UV queries then combine the rectangle, the border
 * and the packed texture rectangle. The render data carries its own dirty flags: IsRenderDataReady
 * tests them, PrepareRenderData works them off and MarkAllSpritesDirty sets them again.
 */
#include "Runtime/Rendering/Sprites/Sprite.h"
#include <algorithm>
#include <cmath>
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Strings/StringUtilities.h"
#include "Runtime/Graphics/Mesh/MeshData.h"
#include "Runtime/Graphics/Texture2D/Texture2D.h"
#include "Runtime/Graphics/Texture/TextureSeams.h"
#include "Runtime/Objects/Types/ClassRegistration.h"
#include "Runtime/Objects/Types/ClassTable.h"
#include "Runtime/Serialization/Transfer/TransferInstantiation.h"
#include "Runtime/Serialization/ValueTypes/MathSerialization.h"
#include "Runtime/Serialization/ValueTypes/RectSerialization.h"
#include "Runtime/Serialization/ValueTypes/Vector2Serialization.h"

namespace
{
constexpr float kDefaultSpritePixelsToUnits = 100.0f;
constexpr float kMinTightSpriteSide = 32.0f;
}

Sprite::Sprite(MemoryLabel label, ObjectCreationMode mode)
    : NamedObject(label, mode)
    , m_Rect()
    , m_Offset()
    , m_Border()
    , m_Pivot()
    , m_PixelsToUnits(kDefaultSpritePixelsToUnits)
    , m_Extrude(0)
    , m_IsPolygon(false)
{
}

Sprite::~Sprite()
{
    m_Users.clear();
}

const TypeRecord* Sprite::GetTypeRecord() const
{
    return GetStaticTypeRecord();
}

const TypeRecord* Sprite::GetStaticTypeRecord()
{
    return &TypeRecords::Sprite;
}

void Sprite::CleanupBeforeDestroy()
{
    // The callbacks run while the nodes are still linked; the list is emptied only afterwards, so
    // the destructor then finds no user left.
    for (SpriteUserNode& node : m_Users)
        node.GetOwner()->OnSpriteDestroyed();
    m_Users.clear();
    m_RD.Release();
    NamedObject::CleanupBeforeDestroy();
}

void Sprite::Initialize(Texture2D* texture, const Rectf& rect, const Vector2f& pivot, uint32_t extrude, int32_t meshType, const Vector4f& border,
    float pixelsToUnits)
{
    // Both sides have to reach the minimum: a 64 x 16 rectangle gets the quad even when the tight
    // mesh is asked for.
    const bool tight = meshType == kSpriteMeshTypeTight && rect.height >= kMinTightSpriteSide && rect.width >= kMinTightSpriteSide;
    const bool readable = texture != nullptr && texture->GetSharedTextureData() != nullptr;
    m_Rect = rect;
    // The pivot is a fraction of the rectangle, while the offset is its distance in pixels from
    // the rectangle's centre. With x 10, width 64 and pivot 0.25, the offset is 26 - 42 = -16.
    m_Pivot = pivot;
    // In single precision, exactly in this form.
    m_Offset = Vector2f(rect.x + rect.width * pivot.x - (rect.x + rect.width * 0.5f), rect.y + rect.height * pivot.y - (rect.y + rect.height * 0.5f));
    // The comparison is false for NaN too. The scale has to be settled before the mesh is
    // generated, because both generators take it as an argument.
    if (pixelsToUnits > 0.0f)
        m_PixelsToUnits = pixelsToUnits;
    m_Extrude = extrude;
    m_Border = border;
    m_IsPolygon = false;
    // Set before the mesh is generated, since neither generator is handed the texture.
    m_RD.texture = PPtr<Texture2D>(texture);
    if (readable && tight)
    {
        const Rectf outline = m_RD.GenerateOutlineMesh(rect, m_Offset, extrude, m_PixelsToUnits);
        // The outline is relative to the sprite's rectangle, so the origin is added to get texture
        // pixels. An outline at (3, 2) in a rectangle at (100, 200) gives (103, 202), and the
        // offset below becomes (3, 2).
        m_RD.textureRect = Rectf(outline.x + rect.x, outline.y + rect.y, outline.width, outline.height);
        m_RD.SetTightMesh(true);
    }
    else
    {
        m_RD.GenerateQuadMesh(rect, m_Offset, m_PixelsToUnits);
        m_RD.textureRect = rect;
        // The flag follows the requested type, not the mesh built: a tight request that fell back
        // to the quad is still marked tight.
        m_RD.SetTightMesh((meshType & 1) != 0);
    }
    m_RD.textureRectOffset = Vector2f(m_RD.textureRect.x - rect.x, m_RD.textureRect.y - rect.y);
}

Sprite* Sprite::CreateFromTexture(Texture2D* texture, const Rectf& rect, const Vector2f& pivot, float pixelsToUnits, uint32_t extrude, int32_t meshType,
    const Vector4f& border)
{
    if (texture == nullptr)
        return nullptr;
    Sprite* sprite = static_cast<Sprite*>(Object::Produce(&TypeRecords::Sprite, 0, kMemBaseObject, kCreateObjectDefault));
    // Null is also returned when the object cannot be produced, so callers check the result even
    // with a valid texture.
    if (sprite == nullptr)
        return nullptr;
    sprite->Reset();
    sprite->AwakeAfterLoad(kInstantiateOrCreateFromCodeAwakeFromLoad);
    sprite->Initialize(texture, rect, pivot, extrude, meshType, border, pixelsToUnits);
    sprite->AwakeAfterLoad(kInstantiateOrCreateFromCodeAwakeFromLoad);
    return sprite;
}

// Half the rectangle in world units, shifted by the pivot offset. For 100 x 50 pixels at 100 per
// unit and pivot (0, 0), m_Offset is (-50, -25), so x runs from 0 to 1 and y from 0 to 0.5.
AABB Sprite::GetBounds(const Vector2f& offset, bool flipX, bool flipY) const
{
    const float w = m_Rect.width, h = m_Rect.height, p = m_PixelsToUnits;
    float bottom = h / p * -0.5f - m_Offset.y / p + offset.y;
    float top = h / p * 0.5f - m_Offset.y / p + offset.y;
    float right = w / p * 0.5f - m_Offset.x / p + offset.x;
    float left = w / p * -0.5f - m_Offset.x / p + offset.x;
    // A flip mirrors about the origin after offset was added, so offset is mirrored as well: x
    // from 2 to 3 becomes -3 to -2. Negating swaps the two ends, hence the saved old value.
    if (flipY)
    {
        const float oldBottom = bottom;
        bottom = -top;
        top = -oldBottom;
    }
    if (flipX)
    {
        const float oldRight = right;
        right = -left;
        left = -oldRight;
    }
    const float minX = std::min(left, right), maxX = std::max(left, right);
    const float minY = std::min(bottom, top), maxY = std::max(bottom, top);
    AABB bounds;
    bounds.m_Center = Vector3f((minX + maxX) * 0.5f, (minY + maxY) * 0.5f, 0.0f);
    bounds.m_Extent = Vector3f((maxX - minX) * 0.5f, (maxY - minY) * 0.5f, 0.1f);
    return bounds;
}

Vector4f Sprite::GetOuterUV() const
{
    const Texture2D* texture = m_RD.GetTexture();
    if (texture == nullptr)
        return Vector4f(0.0f, 0.0f, 1.0f, 1.0f);
    const Vector2f texel = texture->GetTexelSize();
    const Rectf& t = m_RD.textureRect;
    // Minimum corner, then maximum corner. With a texel size of 1/256, a packed rectangle at (64,
    // 0) of 128 x 128 gives (0.25, 0, 0.75, 0.5).
    return Vector4f(t.x * texel.x, t.y * texel.y, (t.x + t.width) * texel.x, (t.y + t.height) * texel.y);
}

// For width 100, borders of 10, and a packed rectangle 90 wide at x 0 with 4 pixels trimmed on the
// left, 6 were trimmed on the right. The inner edges are then 10 - 4 = 6 and 90 - (10 - 6) = 86.
Vector4f Sprite::GetInnerUV() const
{
    const Texture2D* texture = m_RD.GetTexture();
    if (texture == nullptr)
        return Vector4f(0.0f, 0.0f, 1.0f, 1.0f);
    const Vector2f texel = texture->GetTexelSize();
    const Rectf& t = m_RD.textureRect;
    const Vector2f& q = m_RD.textureRectOffset;
    const Rectf& r = m_Rect;
    const Vector4f& b = m_Border;
    // Each border edge moves inwards by the margin packing trimmed there.
    return Vector4f((t.x + b.x - q.x) * texel.x, (t.y + b.y - q.y) * texel.y, (t.x + t.width - (b.z - (r.width - (q.x + t.width)))) * texel.x,
        (t.y + t.height - (b.w - (r.height - (q.y + t.height)))) * texel.y);
}

Vector4f Sprite::GetPadding() const
{
    const Rectf& t = m_RD.textureRect;
    const Vector2f& q = m_RD.textureRectOffset;
    return Vector4f(q.x, q.y, m_Rect.width - (q.x + t.width), m_Rect.height - (q.y + t.height));
}

Vector2f Sprite::GetMinSize() const
{
    // Left plus right and bottom plus top, in the border's own units; pixels per unit are not
    // applied.
    return Vector2f(m_Border.x + m_Border.z, m_Border.y + m_Border.w);
}

bool Sprite::IsRenderDataReady() const
{
    return m_RD.GetRenderingData() != nullptr && !m_RD.IsUVDirty() && !m_RD.IsGPUDirty();
}

void Sprite::PrepareRenderData()
{
    m_RD.UpdateUVs(false, m_Pivot, m_Rect);
    m_RD.UpdateGPUBuffers();
}

void Sprite::MarkAllSpritesDirty()
{
    dynamic_array<Object*> sprites(kMemTempAlloc);
    Object::FindObjectsOfType(&TypeRecords::Sprite, sprites, false);
    for (Object* sprite : sprites)
        static_cast<Sprite*>(sprite)->m_RD.SetDirty();
}

// The order of the calls is the order of the stored fields, so it has to stay the same for reading
// and writing.
template<class TransferFunction>
void Sprite::Transfer(TransferFunction& transfer)
{
    NamedObject::Transfer(transfer);
    transfer.Transfer(m_Rect, "m_Rect");
    transfer.Transfer(m_Offset, "m_Offset");
    transfer.Transfer(m_Border, "m_Border");
    // Goes through a local so that a refused value never reaches the member.
    float pixelsToUnits = m_PixelsToUnits;
    transfer.Transfer(pixelsToUnits, "m_PixelsToUnits");
    transfer.Transfer(m_Pivot, "m_Pivot");
    transfer.Transfer(m_Extrude, "m_Extrude");
    transfer.Transfer(m_IsPolygon, "m_IsPolygon");
    transfer.Align();
    transfer.Transfer(m_RD, "m_RD");
    transfer.Align();
    if constexpr (TransferFunction::kIsReading)
    {
        // Every bounds and vertex computation divides by it.
        if (pixelsToUnits > 0.0f && std::isfinite(pixelsToUnits))
            m_PixelsToUnits = pixelsToUnits;
        else
            ErrorString(FormatString("Corrupt sprite '%s': pixels per unit %f is not a positive number; %g is kept", GetName(), pixelsToUnits,
                            m_PixelsToUnits)
                            .c_str(),
                GetInstanceID());
        // Runs after the render data has been read, as it checks the mesh just loaded.
        if (const char* fault = m_RD.FindMeshFault())
        {
            ErrorString(FormatString("Corrupt sprite '%s': %s; its mesh is not drawn", GetName(), fault).c_str(), GetInstanceID());
            m_RD.DropSubMeshes();
        }
        // An exact comparison: a transfer that carries further flags does not mark the data dirty.
        if (transfer.GetFlags() == kTransferCopyObjectState)
            m_RD.SetDirty();
    }
}

IMPLEMENT_OBJECT_SERIALIZE(Sprite)

void RegisterSpriteClass()
{
    SetClassFactory(TypeRecords::Sprite, &ObjectFactoryOf<Sprite>, sizeof(Sprite));
    SetSpriteRenderDataRefresh(&Sprite::MarkAllSpritesDirty);
}
