#pragma once
// Sprite (class ID 213): a rectangle of a 2D texture with a pivot, a
// nine-slice border and a scale (texture pixels per world unit), drawn from
// the SpriteRenderData it owns. Sprites come from serialized files or are
// made at run time from a texture (CreateFromTexture).
#include <cstdint>
#include "Runtime/Core/Containers/IntrusiveList.h"
#include "Runtime/Core/Geometry/AABB.h"
#include "Runtime/Rendering/Sprites/SpriteRenderData.h"
#include "Runtime/Objects/NamedObject/NamedObject.h"

class Texture2D;

// A renderer showing a sprite; told to drop its cached sprite when the
// sprite is destroyed.
class SpriteUser
{
public:
    virtual void OnSpriteDestroyed() = 0;

protected:
    ~SpriteUser() = default;
};
typedef IntrusiveListOwnedNode<SpriteUser> SpriteUserNode;

enum SpriteMeshType : int32_t
{
    kSpriteMeshTypeFullRect = 0,
    kSpriteMeshTypeTight = 1
};

class Sprite : public NamedObject
{
public:
    Sprite(MemoryLabel label, ObjectCreationMode mode);
    // Users are unlinked without being told.
    ~Sprite() override;

    const TypeRecord* GetTypeRecord() const override;
    static const TypeRecord* GetStaticTypeRecord();

    // Every user drops the sprite, then the list empties and the render
    // data lets go of its mesh and device buffers.
    void CleanupBeforeDestroy() override;
    // Stored pixels per unit that are not positive and finite are refused
    // (the value kept); a stored mesh that reaches past its buffers is left
    // without sub-meshes. A serialized-state copy marks the render data dirty.
    DECLARE_OBJECT_SERIALIZE()

    // meshType: kSpriteMeshTypeTight asks for the traced mesh (rectangles of
    // at least 32 x 32 pixels of a readable texture); pixelsToUnits not
    // above 0 keeps the current value.
    void Initialize(Texture2D* texture, const Rectf& rect, const Vector2f& pivot, uint32_t extrude, int32_t meshType, const Vector4f& border,
        float pixelsToUnits);
    // A new sprite (reset, awake, initialised, awake again); null without a
    // texture.
    static Sprite* CreateFromTexture(Texture2D* texture, const Rectf& rect, const Vector2f& pivot, float pixelsToUnits, uint32_t extrude,
        int32_t meshType, const Vector4f& border);

    // In world units around offset; the depth extent is always 0.1.
    AABB GetBounds(const Vector2f& offset, bool flipX, bool flipY) const;
    // Texture-space queries; (0, 0, 1, 1) without a texture.
    Vector4f GetOuterUV() const;
    Vector4f GetInnerUV() const;
    // The margins packing trimmed: left, bottom, right, top.
    Vector4f GetPadding() const;
    Vector2f GetMinSize() const;

    const Rectf& GetRect() const { return m_Rect; }
    const Vector2f& GetOffset() const { return m_Offset; }
    const Vector4f& GetBorder() const { return m_Border; }
    const Vector2f& GetPivot() const { return m_Pivot; }
    float GetPixelsToUnits() const { return m_PixelsToUnits; }
    uint32_t GetExtrude() const { return m_Extrude; }
    bool IsPolygon() const { return m_IsPolygon; }
    Texture2D* GetTexture() const { return m_RD.GetTexture(); }
    Texture2D* GetAlphaTexture() const { return m_RD.GetAlphaTexture(); }
    bool IsPacked() const { return m_RD.IsPacked(); }
    const Rectf& GetTextureRect() const { return m_RD.textureRect; }
    SpriteRenderData& GetRenderData() { return m_RD; }
    const SpriteRenderData& GetRenderData() const { return m_RD; }

    // The device record exists and nothing is dirty.
    bool IsRenderDataReady() const;
    // Texture coordinates, then device buffers, where dirty.
    void PrepareRenderData();
    // Both dirty flags of every loaded sprite (textures changed size or
    // were reloaded).
    static void MarkAllSpritesDirty();

    // A renderer starts showing the sprite; it leaves by unlinking its node.
    void AddUser(SpriteUserNode& node) { m_Users.push_front(node); }
    bool HasUsers() const { return !m_Users.empty(); }

private:
    Rectf m_Rect;
    Vector2f m_Offset;
    Vector4f m_Border;
    Vector2f m_Pivot;
    SpriteRenderData m_RD;
    float m_PixelsToUnits;
    uint32_t m_Extrude;
    bool m_IsPolygon;
    IntrusiveList<SpriteUserNode> m_Users;
};

// The class factory and the texture module's refresh of every sprite.
void RegisterSpriteClass();
