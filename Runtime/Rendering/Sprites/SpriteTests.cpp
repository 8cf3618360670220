/*
 * Tests sprites from creation to destruction: bounds, mesh building by rectangle or traced
 * outline, texture queries, stored data and the notice given to users. Textures are filled from a
 * byte function or from a drawn alpha image, and meshes are read back as plain positions and
 * indices. The fixture owns the sprites listed in m_Sprites and destroys them at the end, so a
 * test that destroys one itself has to take it off the list first. Log captures check both that a
 * message appears and that none does.
 */
#include <gtest/gtest.h>
#include <cmath>
#include <cstring>
#include <limits>
#include "Runtime/GfxDevice/Image/TextureFormat.h"
#include "Runtime/Graphics/Mesh/MeshData.h"
#include "Runtime/Rendering/Sprites/Sprite.h"
#include "Runtime/Rendering/Sprites/SpriteTestSupport.h"
#include "Runtime/Graphics/Texture2D/Texture2DTestSupport.h"
#include "Runtime/Graphics/Texture/TextureSeams.h"
#include "Runtime/Serialization/PersistentManager/SerializedStateCopy.h"
#include "Runtime/Serialization/Transfer/ObjectBufferSerialization.h"
#include "Runtime/Serialization/Transfer/TransferFlags.h"
#include "Tests/Support/LogSink.h"

namespace
{
// Counts its notifications, so a test can tell one call from none or two. The node ties this user
// to a sprite's list.
class TarvoSpriteUserDouble : public SpriteUser
{
public:
    TarvoSpriteUserDouble() : node(this) {}
    void OnSpriteDestroyed() override { ++notified; }

    SpriteUserNode node;
    int notified = 0;
};

const char* const kUnreadableMessage = "Sprite outline generation failed - could not read texture pixel data. Did you forget to make the texture readable?";

class SpriteTest : public Texture2DTest
{
protected:
    ~SpriteTest() override
    {
        for (Sprite* sprite : m_Sprites)
            DestroySingleObject(sprite);
    }

    Sprite* MakeSprite(const char* name = "sprite")
    {
        Sprite* sprite = static_cast<Sprite*>(Object::Produce(Sprite::GetStaticTypeRecord(), 0, kMemBaseObject, kCreateObjectDefault));
        sprite->Reset();
        sprite->SetName(name);
        m_Sprites.push_back(sprite);
        return sprite;
    }
    // Hands a sprite made outside MakeSprite to the fixture, which will destroy it.
    Sprite* Keep(Sprite* sprite)
    {
        m_Sprites.push_back(sprite);
        return sprite;
    }
    // An RGBA texture whose alpha follows the image.
    Texture2D* MakeAlphaTexture(const TarvoSpriteImage& image)
    {
        // The fill function is asked per byte: with four bytes per pixel, byte 7 is the alpha of
        // pixel 1. The colour bytes are a constant 90, so the alpha alone carries the shape.
        return MakeFilled(image.width, image.height, kTexFormatRGBA32, false, [&](size_t byte) {
            return byte % 4 == 3 ? image.pixels[byte / 4].a : uint8_t(90);
        });
    }
    // Clears both dirty flags (a device without buffers still takes them).
    static void MakeReady(Sprite& sprite)
    {
        sprite.GetRenderData().UpdateUVs(true, sprite.GetPivot(), sprite.GetRect());
        sprite.GetRenderData().UpdateGPUBuffers();
        // A failed ASSERT leaves this helper but not the calling test, which then goes on with the
        // failure recorded.
        ASSERT_TRUE(sprite.IsRenderDataReady());
    }

    std::vector<Sprite*> m_Sprites;
};

std::vector<Vector2f> MeshPositions2D(const SharedMeshData& mesh)
{
    StrideIterator<Vector3f> position = mesh.m_VertexData.MakeStrideIterator<Vector3f>(kVertexChannelVertex);
    std::vector<Vector2f> out;
    for (uint32_t i = 0; i < mesh.m_VertexData.GetVertexCount(); ++i, ++position)
        out.push_back(Vector2f(position->x, position->y));
    return out;
}

// Copies the indices, so the result outlives the mesh it came from.
std::vector<uint16_t> MeshIndices(const SharedMeshData& mesh)
{
    return std::vector<uint16_t>(mesh.GetIndices(), mesh.GetIndices() + mesh.GetIndexCount());
}

// The shape is tested at pixel centres, so 8 to 56 covers pixels 8 to 55, a square of 48 pixels.
TarvoSpriteImage SquareImage(int32_t size, int32_t from, int32_t to)
{
    return MakeTarvoSpriteImage(size, size, [=](float x, float y) { return x > float(from) && x < float(to) && y > float(from) && y < float(to); });
}
}

TEST_F(SpriteTest, BoundsFollowThePivotAndTheFlips)
{
    Texture2D* texture = MakeFilled(128, 64, kTexFormatRGBA32, false, [](size_t) { return 255; });
    Sprite* sprite = MakeSprite();
    sprite->Initialize(texture, Rectf(0, 0, 64, 32), Vector2f(0, 0), 0, kSpriteMeshTypeFullRect, Vector4f(), 100.0f);
    // The offset runs from the rectangle's centre to the pivot in pixels: (0 - 0.5) x 64 = -32 and
    // (0 - 0.5) x 32 = -16.
    EXPECT_EQ(Vector2f(-32, -16), sprite->GetOffset());
    struct Case
    {
        bool flipX, flipY;
        Vector2f offset;
        Vector3f center;
    };
    // At 100 pixels per unit the unflipped centre is (0.32, 0.16) from the corner pivot. A flip
    // mirrors it about the pivot, changing the sign on that axis, and an offset in units is added
    // to it; the extents stay the same throughout.
    const Case cases[] = {
        { false, false, Vector2f(), Vector3f(0.32f, 0.16f, 0) },
        { true, false, Vector2f(), Vector3f(-0.32f, 0.16f, 0) },
        { false, true, Vector2f(), Vector3f(0.32f, -0.16f, 0) },
        { false, false, Vector2f(1, 2), Vector3f(1.32f, 2.16f, 0) },
    };
    for (const Case& c : cases)
    {
        const AABB bounds = sprite->GetBounds(c.offset, c.flipX, c.flipY);
        EXPECT_NEAR(c.center.x, bounds.m_Center.x, 1e-6f);
        EXPECT_NEAR(c.center.y, bounds.m_Center.y, 1e-6f);
        EXPECT_EQ(0.0f, bounds.m_Center.z);
        EXPECT_NEAR(0.32f, bounds.m_Extent.x, 1e-6f);
        EXPECT_NEAR(0.16f, bounds.m_Extent.y, 1e-6f);
        EXPECT_EQ(0.1f, bounds.m_Extent.z);
    }
}

TEST_F(SpriteTest, InitializeKeepsTheScaleAndFallsBackToTheRectangle)
{
    Texture2D* texture = MakeAlphaTexture(SquareImage(64, 8, 56));
    struct Case
    {
        const char* name;
        Rectf rect;
        int32_t meshType;
        float pixelsToUnits;
        bool traced;
        bool tightBit;
    };
    // The third case asks for a tight mesh on a rectangle 31 pixels wide and gets the plain one.
    // Scales of 0 and -2 are there to be replaced by 100.
    const Case cases[] = {
        { "rectangle", Rectf(0, 0, 64, 64), kSpriteMeshTypeFullRect, 0.0f, false, false },
        { "tight", Rectf(0, 0, 64, 64), kSpriteMeshTypeTight, 50.0f, true, true },
        { "tight but narrow", Rectf(0, 0, 31, 64), kSpriteMeshTypeTight, -2.0f, false, true },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Sprite* sprite = MakeSprite();
        sprite->Initialize(texture, c.rect, Vector2f(0.5f, 0.5f), 1, c.meshType, Vector4f(), c.pixelsToUnits);
        EXPECT_EQ(c.pixelsToUnits > 0 ? c.pixelsToUnits : 100.0f, sprite->GetPixelsToUnits());
        const SpriteRenderData& data = sprite->GetRenderData();
        // The tight bit tells what was asked for, not what was built: it is set for the narrow
        // sprite too, although that one has the rectangle's mesh.
        EXPECT_EQ(c.tightBit, data.IsTightMesh());
        EXPECT_TRUE(data.IsUVDirty());
        EXPECT_TRUE(data.IsGPUDirty());
        EXPECT_FALSE(sprite->IsPolygon());
        const SharedMeshData& mesh = *data.GetSharedMeshData();
        ASSERT_EQ(1u, mesh.m_SubMeshes.size());
        if (!c.traced)
        {
            EXPECT_EQ(4u, mesh.m_VertexData.GetVertexCount());
            EXPECT_EQ(c.rect, data.textureRect);
            EXPECT_EQ(Vector2f(), data.textureRectOffset);
            continue;
        }
        // The square (8..56) grown by one pixel and moved out by up to one.
        const Rectf& t = data.textureRect;
        // The outline may lie up to two pixels outside the square but must not cut into it, so the
        // left edge is between 6 and 8 and the right edge between 56 and 58.
        EXPECT_LE(6.0f, t.x);
        EXPECT_GE(8.0f, t.x);
        EXPECT_LE(56.0f, t.x + t.width);
        EXPECT_GE(58.0f, t.x + t.width);
        // The sprite's rectangle starts at (0, 0), so the offset within it equals the texture
        // rectangle's corner.
        EXPECT_EQ(Vector2f(t.x, t.y), data.textureRectOffset);
        // Clockwise triangles, like the rectangle's.
        const std::vector<Vector2f> positions = MeshPositions2D(mesh);
        const std::vector<uint16_t> indices = MeshIndices(mesh);
        // Without this an empty mesh would pass the loop below unchecked.
        ASSERT_FALSE(indices.empty());
        for (size_t i = 0; i < indices.size(); i += 3)
            EXPECT_GT(0.0f, TarvoTriangleArea(positions[indices[i]], positions[indices[i + 1]], positions[indices[i + 2]]));
    }
}

TEST_F(SpriteTest, OutlineGenerationRefusesRectanglesAndPixelsItCannotRead)
{
    Texture2D* readable = MakeAlphaTexture(SquareImage(64, 8, 56));
    Texture2D* unreadable = MakeAlphaTexture(SquareImage(64, 8, 56));
    // Gives up the pixels on the CPU side, as the next line confirms, so tracing has nothing to
    // read.
    unreadable->Apply(false, true);
    ASSERT_EQ(nullptr, unreadable->GetSharedTextureData());
    struct Case
    {
        const char* name;
        Texture2D* texture;
        Rectf rect;
        const char* message;
    };
    // The second rectangle ends at 30 + 35.5 = 65.5 on a texture 64 high, 1.5 pixels past the top.
    // Bad rectangles are refused silently; unreadable pixels log an error.
    const Case cases[] = {
        { "left of the texture", readable, Rectf(-1, 0, 40, 40), nullptr },
        { "more than a pixel past the top", readable, Rectf(0, 30, 40, 35.5f), nullptr },
        { "unreadable", unreadable, Rectf(0, 0, 64, 64), kUnreadableMessage },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        LogCapture log;
        SpriteRenderData data;
        data.texture = PPtr<Texture2D>(c.texture);
        const Rectf bounds = data.GenerateOutlineMesh(c.rect, Vector2f(), 1, 100.0f);
        if (c.message != nullptr)
            log.ExpectMessage(c.message, kLogTypeError);
        // A refusal returns an empty rectangle yet still leaves a drawable mesh: four vertices and
        // two triangles sharing the edge between vertices 1 and 2.
        EXPECT_EQ(Rectf(), bounds);
        EXPECT_EQ(4u, data.GetSharedMeshData()->m_VertexData.GetVertexCount());
        EXPECT_EQ((std::vector<uint16_t>{ 0, 1, 2, 2, 1, 3 }), MeshIndices(*data.GetSharedMeshData()));
        EXPECT_EQ(1u, data.GetSharedMeshData()->m_SubMeshes.size());
        EXPECT_TRUE(log.GetMessages().size() == (c.message != nullptr ? 1u : 0u));
    }
    // A tight sprite of pixels it cannot read gets the rectangle, and an
    // empty texture rectangle where the tracing ran but failed.
    LogCapture log;
    Sprite* sprite = MakeSprite();
    sprite->Initialize(unreadable, Rectf(0, 0, 64, 64), Vector2f(), 1, kSpriteMeshTypeTight, Vector4f(), 100.0f);
    EXPECT_EQ(4u, sprite->GetRenderData().GetSharedMeshData()->m_VertexData.GetVertexCount());
    // Initialize falls back without a message here, although the direct call above logs an error
    // for the same texture.
    EXPECT_TRUE(log.GetMessages().empty());
}

TEST_F(SpriteTest, ExtrudeIsClampedToOneAndThirtyTwo)
{
    // A small blob in the middle: growth by 100 would fill the rectangle,
    // growth by 0 would leave it one pixel narrower.
    Texture2D* texture = MakeAlphaTexture(SquareImage(160, 70, 90));
    // Uses new render data per call, so no result depends on an earlier one. Bounds and positions
    // are both returned, which lets whole outlines be compared.
    auto outline = [&](uint32_t extrude) {
        SpriteRenderData data;
        data.texture = PPtr<Texture2D>(texture);
        const Rectf bounds = data.GenerateOutlineMesh(Rectf(0, 0, 160, 160), Vector2f(), extrude, 100.0f);
        return std::make_pair(bounds, MeshPositions2D(*data.GetSharedMeshData()));
    };
    // Equal results beyond a limit and different ones just inside it place the clamp exactly: 100
    // acts as 32 while 31 does not, and 0 acts as 1 while 2 does not.
    EXPECT_EQ(outline(32), outline(100));
    EXPECT_NE(outline(31), outline(32));
    EXPECT_EQ(outline(1), outline(0));
    EXPECT_NE(outline(2), outline(1));
    // The 20-pixel blob grown by 32 on both sides is about 84 wide, well inside 160, so it is the
    // clamp that stops the growth and not the rectangle's edge.
    EXPECT_GT(160.0f, outline(100).first.width);
}

TEST_F(SpriteTest, TextureQueriesAccountForTrimmedMargins)
{
    Texture2D* texture = MakeFilled(128, 64, kTexFormatRGBA32, false, [](size_t) { return 255; });
    Sprite* sprite = MakeSprite();
    sprite->Initialize(texture, Rectf(10, 20, 40, 30), Vector2f(), 0, kSpriteMeshTypeFullRect, Vector4f(4, 2, 6, 8), 100.0f);
    SpriteRenderData& data = sprite->GetRenderData();
    // Set by hand to imitate trimming, because a full-rectangle mesh keeps the whole 40 x 30 area.
    data.textureRect = Rectf(13, 22, 30, 24);
    data.textureRectOffset = Vector2f(3, 2);
    // The outer edges are those of the trimmed rectangle: 13 + 30 = 43 and 22 + 24 = 46.
    const Vector4f expectedOuter(13.0f / 128, 22.0f / 64, 43.0f / 128, 46.0f / 64);
    // The inner edges count the border from the untrimmed rectangle: 10 + 4 = 14, 20 + 2 = 22, 50
    // - 6 = 44 and 50 - 8 = 42. The right border of 6 is narrower than the trimmed margin of 7, so
    // 44 lies past the outer edge 43 and is not clamped.
    const Vector4f expectedInner(14.0f / 128, 22.0f / 64, 44.0f / 128, 42.0f / 64);
    EXPECT_EQ(expectedOuter, sprite->GetOuterUV());
    EXPECT_EQ(expectedInner, sprite->GetInnerUV());
    // Left and bottom are the offset; right is 40 - 3 - 30 = 7 and top 30 - 2 - 24 = 4.
    EXPECT_EQ(Vector4f(3, 2, 7, 4), sprite->GetPadding());
    // The smallest size is what the borders need: 4 + 6 across and 2 + 8 up.
    EXPECT_EQ(Vector2f(10, 10), sprite->GetMinSize());
    // Without a texture there is no size to divide by, and both queries give the full 0 to 1
    // range.
    data.texture = PPtr<Texture2D>();
    EXPECT_EQ(Vector4f(0, 0, 1, 1), sprite->GetOuterUV());
    EXPECT_EQ(Vector4f(0, 0, 1, 1), sprite->GetInnerUV());
}

TEST_F(SpriteTest, CreationFromATextureGivesAnInitialisedSprite)
{
    EXPECT_EQ(nullptr, Sprite::CreateFromTexture(nullptr, Rectf(0, 0, 4, 4), Vector2f(), 100.0f, 0, 0, Vector4f()));
    Texture2D* texture = MakeAlphaTexture(SquareImage(64, 8, 56));
    Sprite* sprite = Keep(Sprite::CreateFromTexture(texture, Rectf(0, 0, 64, 64), Vector2f(0.5f, 0.5f), 32.0f, 1, kSpriteMeshTypeTight, Vector4f(1, 2, 3, 4)));
    ASSERT_NE(nullptr, sprite);
    EXPECT_NE(0, sprite->GetInstanceID());
    EXPECT_EQ(texture, sprite->GetTexture());
    EXPECT_EQ(32.0f, sprite->GetPixelsToUnits());
    EXPECT_EQ(Vector4f(1, 2, 3, 4), sprite->GetBorder());
    EXPECT_TRUE(sprite->GetRenderData().IsTightMesh());
    // The transparent margin around the square is cut off, which shows that the outline was traced
    // and not replaced by the rectangle.
    EXPECT_NE(Rectf(0, 0, 64, 64), sprite->GetTextureRect());
}

TEST_F(SpriteTest, SerializedStateCopiesAndTextureRefreshesMarkTheRenderDataDirty)
{
    Texture2D* texture = MakeFilled(64, 64, kTexFormatRGBA32, false, [](size_t) { return 255; });
    Sprite* source = MakeSprite();
    source->Initialize(texture, Rectf(0, 0, 64, 64), Vector2f(), 0, 0, Vector4f(), 100.0f);
    Sprite* copy = MakeSprite();
    copy->Initialize(texture, Rectf(0, 0, 32, 32), Vector2f(), 0, 0, Vector4f(), 100.0f);
    // Clears the flags first, so that the checks below see what the calls themselves do to them.
    MakeReady(*copy);
    dynamic_array<uint8_t> bytes;
    WriteObjectToBuffer(*source, bytes, 0);
    ReadObjectFromBuffer(*copy, bytes, 0);
    // Reading from a buffer leaves the flags alone; it is CopySerialized that sets both.
    EXPECT_TRUE(copy->IsRenderDataReady());
    CopySerialized(*source, *copy);
    EXPECT_TRUE(copy->GetRenderData().IsUVDirty());
    EXPECT_TRUE(copy->GetRenderData().IsGPUDirty());
    EXPECT_EQ(source->GetRect(), copy->GetRect());

    MakeReady(*source);
    MakeReady(*copy);
    // Takes no sprite and reaches both of them, so both are made ready beforehand.
    RefreshSpriteRenderData();
    EXPECT_FALSE(source->IsRenderDataReady());
    EXPECT_FALSE(copy->IsRenderDataReady());
    copy->PrepareRenderData();
    EXPECT_TRUE(copy->IsRenderDataReady());
}

TEST_F(SpriteTest, CorruptStoredDataIsRefusedNamingTheSprite)
{
    Texture2D* texture = MakeFilled(64, 64, kTexFormatRGBA32, false, [](size_t) { return 255; });
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case
    {
        const char* name;
        float pixelsToUnits;
        std::function<void(SharedMeshData&)> damage;
        const char* message;
    };
    // The undamaged mesh has 4 vertices and 6 indices of two bytes. Index value 4 is thus the
    // first one out of range, a 13th byte makes the buffer odd, and a count of 7 is one too many.
    const Case cases[] = {
        { "pixels per unit 0", 0.0f, nullptr, "Corrupt sprite 'stored': pixels per unit 0.000000 is not a positive number; 100 is kept" },
        { "negative pixels per unit", -4.0f, nullptr, "Corrupt sprite 'stored': pixels per unit -4.000000 is not a positive number; 100 is kept" },
        { "pixels per unit NaN", nan, nullptr, "Corrupt sprite 'stored': pixels per unit nan is not a positive number; 100 is kept" },
        { "index past the vertices", 100.0f, [](SharedMeshData& mesh) { mesh.GetIndices()[5] = 4; },
            "Corrupt sprite 'stored': an index names a vertex past the vertex count; its mesh is not drawn" },
        { "odd index bytes", 100.0f, [](SharedMeshData& mesh) { mesh.m_IndexBuffer.push_back(0); },
            "Corrupt sprite 'stored': the index buffer holds an odd number of bytes; its mesh is not drawn" },
        { "sub-mesh past the indices", 100.0f, [](SharedMeshData& mesh) { mesh.m_SubMeshes[0].indexCount = 7; },
            "Corrupt sprite 'stored': a sub-mesh reaches past the index buffer; its mesh is not drawn" },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Sprite* source = MakeSprite("stored");
        source->Initialize(texture, Rectf(0, 0, 64, 64), Vector2f(), 0, 0, Vector4f(), 100.0f);
        if (c.damage)
        {
            // The mesh is made unique before it is damaged, so no other holder sees the change.
            // The call hands out a reference, which has to be released.
            SharedMeshData* mesh = source->GetRenderData().AcquireUniqueSharedMeshData();
            c.damage(*mesh);
            mesh->Release();
        }
        dynamic_array<uint8_t> bytes;
        WriteObjectToBuffer(*source, bytes, 0);
        // m_PixelsToUnits follows the name ("stored": length and 8 bytes),
        // m_Rect, m_Offset and m_Border.
        const size_t scaleAt = 4 + 8 + 16 + 8 + 16;
        float stored;
        std::memcpy(&stored, bytes.data() + scaleAt, 4);
        // Confirms that the offset really finds the scale before it is overwritten; a change to
        // the stored layout stops the test here.
        ASSERT_EQ(100.0f, stored);
        // Patched in the bytes because Initialize would replace a scale of 0 or below with 100.
        // The mesh cases write 100 over 100 and change nothing.
        std::memcpy(bytes.data() + scaleAt, &c.pixelsToUnits, 4);
        Sprite* read = MakeSprite("stored");
        LogCapture log;
        ReadObjectFromBuffer(*read, bytes, 0);
        log.ExpectMessage(c.message, kLogTypeError);
        EXPECT_EQ(100.0f, read->GetPixelsToUnits());
        // A damaged mesh loses its sub-meshes, so nothing of it is drawn, while a bad scale alone
        // leaves the mesh as it was.
        EXPECT_EQ(c.damage ? 0u : 1u, read->GetRenderData().GetSharedMeshData()->m_SubMeshes.size());
    }
}

TEST_F(SpriteTest, DestroyingASpriteTellsEveryUserFirst)
{
    Sprite* sprite = MakeSprite();
    TarvoSpriteUserDouble first, second;
    sprite->AddUser(first.node);
    sprite->AddUser(second.node);
    // The sprite is the last one added; left in the list, it would be destroyed a second time by
    // the fixture.
    m_Sprites.pop_back();
    DestroySingleObject(sprite);
    EXPECT_EQ(1, first.notified);
    EXPECT_EQ(1, second.notified);
    // The nodes must be out of the list by now, since the doubles outlive the sprite and their
    // links would lead to a destroyed object.
    EXPECT_FALSE(first.node.IsInList());
    EXPECT_FALSE(second.node.IsInList());
}
