// Box colliders and sprite renderers: auto-tiling shapes from the sprite's
// layout, the tiling record the renderer sends, and fitting a box to its
// renderer.
#include <memory>
#include <vector>
#include <gtest/gtest.h>
#include "Runtime/Core/Jobs/JobSystem.h"
#include "Runtime/Objects/Messages/EngineMessages.h"
#include "Runtime/Objects/Messages/MessageHandler.h"
#include "Runtime/Physics2D/Collider2DTestSupport.h"
#include "Runtime/Physics2D/Physics2DTestClasses.h"

namespace
{
// The sprite module for one GameObject: its tiling record and drawn bounds,
// and an outline job that writes the given points.
class TarvoSpriteTilingDouble : public SpriteTilingServices
{
public:
    // The arguments of one outline request, kept so that a test can check what the collider asked
    // for.
    struct Request
    {
        Vector2f rectMin;
        Vector2f rectMax;
        int32_t drawMode;
        float weldTolerance;
    };

    // Installs itself as the sprite services for its own lifetime. The destructor clears the
    // services whoever set them, so two doubles should not overlap.
    TarvoSpriteTilingDouble() { SetSpriteTilingServices(this); }
    ~TarvoSpriteTilingDouble() override { SetSpriteTilingServices(nullptr); }

    bool GetSpriteTilingProperty(const GameObject& gameObject, SpriteTilingInfo& out) override
    {
        // Matched by address: with owner left null, no game object has a tiling record or sprite
        // bounds.
        if (&gameObject != owner)
            return false;
        out = tiling;
        return true;
    }
    bool GetSpriteBounds(const GameObject& gameObject, AABB& out) override
    {
        if (&gameObject != owner)
            return false;
        out = bounds;
        return true;
    }
    bool GenerateSpriteTilingColliderOutline(const Vector2f& rectMin, const Vector2f& rectMax, const SpriteTilingInfo& info, float weldTolerance,
        SpriteTilingOutline& out, JobFence& fence) override
    {
        requests.push_back({ rectMin, rectMax, info.drawMode, weldTolerance });
        m_Out = &out;
        // The points are written by a job and not in this call, so a collider that read the list
        // without waiting on the fence could find it incomplete. Both the list and this double
        // have to live until the job has run.
        ScheduleJob(fence, &WriteOutline, this);
        return true;
    }

    const GameObject* owner = nullptr;
    SpriteTilingInfo tiling;
    AABB bounds;
    std::vector<Vector2f> outline;
    std::vector<Request> requests;

private:
    static void WriteOutline(void* userData)
    {
        TarvoSpriteTilingDouble& self = *static_cast<TarvoSpriteTilingDouble*>(userData);
        for (const Vector2f& point : self.outline)
            self.m_Out->push_back(point);
    }

    SpriteTilingOutline* m_Out = nullptr;
};

class BoxTiling2D : public Collider2DBodies
{
protected:
    // Whether some fixture of the box has exactly these four corners.
    static bool HasQuad(const Collider2D& box, const Vector2f (&corners)[4])
    {
        // Corners are matched in any order, as the library may start a polygon at another vertex.
        // The limit is a squared distance, so 1e-8 means 0.0001. Asking for four vertices as well
        // as four matches rules out a larger polygon that merely contains the corners.
        for (b2Fixture* fixture : box.GetFixtures())
        {
            const b2PolygonShape& shape = *static_cast<const b2PolygonShape*>(fixture->GetShape());
            int found = 0;
            for (const Vector2f& corner : corners)
                for (int32 i = 0; i < shape.m_count; ++i)
                    found += b2DistanceSquared(b2Vec2(corner.x, corner.y), shape.m_vertices[i]) < 1e-8f ? 1 : 0;
            if (shape.m_count == 4 && found == 4)
                return true;
        }
        return false;
    }
    static void SendTiling(BoxCollider2D& box, const SpriteTilingInfo* tiling)
    {
        // Goes through the message system instead of calling the collider, so the callback
        // registered in InitializeClass is tested too. The const_cast is there for the type of the
        // payload field; the handler turns the pointer back into a const one.
        MessageData data = {};
        data.type = &MessageParameterTypes::SpriteTilingProperty;
        data.value.pointerValue = const_cast<SpriteTilingInfo*>(tiling);
        SendMessageToObject(box, EngineMessages::OnSpriteTilingPropertyChange, data);
    }
};

// The two tiles share the edge x = 0 and together cover the whole box. Their widths, 1 and 3,
// differ so that one cannot pass for the other.
const Vector2f kLeftTile[4] = { Vector2f(-1.0f, -1.0f), Vector2f(0.0f, -1.0f), Vector2f(0.0f, 1.0f), Vector2f(-1.0f, 1.0f) };
const Vector2f kRightTile[4] = { Vector2f(0.0f, -1.0f), Vector2f(3.0f, -1.0f), Vector2f(3.0f, 1.0f), Vector2f(0.0f, 1.0f) };
const Vector2f kWholeBox[4] = { Vector2f(-1.0f, -1.0f), Vector2f(3.0f, -1.0f), Vector2f(3.0f, 1.0f), Vector2f(-1.0f, 1.0f) };

// The box (offset (1, 0), size (4, 2)) follows the sprite's layout only with
// auto-tiling on, a tiled or sliced draw mode and a sprite module; then each
// whole, valid quadrilateral of the outline is one fixture.
TEST_F(BoxTiling2D, AutoTilingMakesOneFixturePerQuadrilateralOfTheLayout)
{
    // The first three rows each take away one condition for following the layout and expect the
    // single whole box; the last row meets them all.
    const struct
    {
        const char* name;
        bool autoTiling;
        int32_t drawMode;
        bool spriteModule;
        size_t fixtures;
    } rows[] = {
        { "auto-tiling off", false, 1, true, 1 },
        { "simple draw mode", true, 0, true, 1 },
        { "no sprite module", true, 2, false, 1 },
        { "tiled", true, 2, true, 2 },
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.name);
        std::unique_ptr<TarvoSpriteTilingDouble> sprites(row.spriteModule ? new TarvoSpriteTilingDouble : nullptr);
        if (sprites)
        {
            // The outline has 4 + 4 + 4 + 3 = 15 points. Three whole groups can be read, the third
            // collapses to a point, and the last three points are too few for a group, which
            // leaves two fixtures.
            sprites->outline.assign(kLeftTile, kLeftTile + 4);
            sprites->outline.insert(sprites->outline.end(), kRightTile, kRightTile + 4);
            // A quadrilateral that welds to a point, then stray points.
            sprites->outline.insert(sprites->outline.end(), 4, Vector2f(5.0f, 5.0f));
            sprites->outline.insert(sprites->outline.end(), { Vector2f(6.0f, 6.0f), Vector2f(7.0f, 6.0f), Vector2f(7.0f, 7.0f) });
        }
        BoxCollider2D& box = AddBox(*AddBody().GetGameObject());
        // The fields are written directly, which rebuilds nothing, so RefreshCollider has to come
        // after the last of them.
        box.m_Offset = Vector2f(1.0f, 0.0f);
        box.m_Size = Vector2f(4.0f, 2.0f);
        box.m_AutoTiling = row.autoTiling;
        box.m_SpriteTilingProperty.drawMode = row.drawMode;
        box.RefreshCollider();

        ASSERT_EQ(row.fixtures, box.GetFixtures().size());
        if (row.fixtures == 1)
        {
            EXPECT_TRUE(HasQuad(box, kWholeBox));
            // A whole box could also come from a generator that was asked and then ignored; the
            // empty request list shows it was not asked.
            EXPECT_TRUE(sprites == nullptr || sprites->requests.empty());
            continue;
        }
        EXPECT_TRUE(HasQuad(box, kLeftTile));
        EXPECT_TRUE(HasQuad(box, kRightTile));
        ASSERT_EQ(1u, sprites->requests.size());
        // The rectangle is the box in the collider's space: offset (1, 0) minus and plus half the
        // size, (2, 1).
        EXPECT_EQ(Vector2f(-1.0f, -1.0f), sprites->requests[0].rectMin);
        EXPECT_EQ(Vector2f(3.0f, 1.0f), sprites->requests[0].rectMax);
        EXPECT_EQ(2, sprites->requests[0].drawMode);
        EXPECT_EQ(0.0025f, sprites->requests[0].weldTolerance);
    }
}

// The renderer's messages, one after another: each row says whether the box
// rebuilt and what it stores. Auto-tiling is off, so the box stays whole.
TEST_F(BoxTiling2D, TilingMessagesStoreChangedRecordsAndRebuild)
{
    TarvoSpriteTilingDouble sprites;
    // One tile is offered as the outline, so a box that wrongly followed the layout would show up
    // in the request list checked at the end.
    sprites.outline.assign(kLeftTile, kLeftTile + 4);
    BoxCollider2D& box = AddBox(*AddBody().GetGameObject());
    SpriteTilingInfo sliced;
    sliced.drawMode = 1;
    sliced.newSize = Vector2f(3.0f, 2.0f);
    sliced.border = Vector4f(0.25f, 0.25f, 0.25f, 0.25f);
    // The threshold alone may differ slightly and still count as the same record: 0.000001 off is
    // ignored, 0.01 off is stored.
    SpriteTilingInfo nearlySame = sliced;
    nearlySame.adaptiveTilingThreshold = 0.000001f;
    SpriteTilingInfo otherThreshold = sliced;
    otherThreshold.adaptiveTilingThreshold = 0.01f;
    const struct
    {
        const char* name;
        const SpriteTilingInfo* sent;
        bool rebuilt;
        int32_t drawMode;
        float threshold;
    } rows[] = {
        { "a sliced record", &sliced, true, 1, 0.0f },
        { "the threshold 0.000001 off", &nearlySame, false, 1, 0.0f },
        { "the threshold 0.01 off", &otherThreshold, true, 1, 0.01f },
        { "no record", nullptr, true, 0, 0.01f },
    };
    // The rows share one box, so their order counts. After the second row the threshold is still
    // 0, as the record was not stored. The last row sends null, which sets the draw mode to 0 but
    // leaves the threshold at 0.01 and the new size at (3, 2).
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.name);
        // Mark has to come before the message, since Rebuilt tells whether the fixtures were
        // replaced since then.
        Mark(box);
        SendTiling(box, row.sent);
        EXPECT_EQ(row.rebuilt, Rebuilt(box));
        EXPECT_EQ(row.drawMode, box.m_SpriteTilingProperty.drawMode);
        EXPECT_EQ(row.threshold, box.m_SpriteTilingProperty.adaptiveTilingThreshold);
        EXPECT_EQ(Vector2f(3.0f, 2.0f), box.m_SpriteTilingProperty.newSize);
        ASSERT_EQ(1u, box.GetFixtures().size());
    }
    EXPECT_TRUE(sprites.requests.empty());
}

TEST(BoxCollider2D, TilingRecordsCompareTheThresholdLoosely)
{
    // Floats just above 0.5 lie about 0.00000006 apart, so both threshold steps below survive
    // rounding. The border row shows that other fields get no tolerance: a change of 0.0000001 is
    // enough.
    SpriteTilingInfo a;
    a.drawMode = 1;
    a.adaptiveTilingThreshold = 0.5f;
    const struct
    {
        const char* name;
        void (*change)(SpriteTilingInfo&);
        bool same;
    } rows[] = {
        { "threshold 0.0000009 up", [](SpriteTilingInfo& b) { b.adaptiveTilingThreshold += 0.0000009f; }, true },
        { "threshold 0.00001 up", [](SpriteTilingInfo& b) { b.adaptiveTilingThreshold += 0.00001f; }, false },
        { "draw mode", [](SpriteTilingInfo& b) { b.drawMode = 0; }, false },
        { "border", [](SpriteTilingInfo& b) { b.border.w = 0.0000001f; }, false },
        { "adaptive", [](SpriteTilingInfo& b) { b.adaptiveTiling = true; }, false },
    };
    for (const auto& row : rows)
    {
        // Starts as a copy, so the row's single change is the sole difference between the two
        // records.
        SpriteTilingInfo b = a;
        row.change(b);
        EXPECT_EQ(row.same, IsSameSpriteTiling(a, b)) << row.name;
    }
}

// A sprite renderer's drawn bounds win over the renderer's own; without a
// sprite renderer the renderer's local bounds serve; without either nothing
// changes. Sizes are taken as they come and nothing is rebuilt.
TEST_F(BoxTiling2D, ContextualResetFitsTheBoxToItsRenderer)
{
    // The second row expects a width of 0, which shows that ContextualReset applies no minimum
    // size. The third keeps the unit box the collider started with.
    const struct
    {
        const char* name;
        bool spriteRenderer;
        bool rendererModule;
        Vector2f size;
        Vector2f offset;
        int32_t drawMode;
    } rows[] = {
        { "a sprite renderer", true, true, Vector2f(4.0f, 3.0f), Vector2f(0.5f, -1.0f), 2 },
        { "another renderer", false, true, Vector2f(0.0f, 1.0f), Vector2f(1.0f, 2.0f), 0 },
        { "no renderer module", false, false, Vector2f(1.0f, 1.0f), Vector2f(0.0f, 0.0f), 0 },
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.name);
        GameObject& gameObject = *AddBody().GetGameObject();
        Physics2DTestRenderer* renderer = ProduceForTest<Physics2DTestRenderer>();
        // Centre, then extents: the extents (0, 0.5) double to the size (0, 1) and the centre (1,
        // 2) becomes the offset.
        renderer->localBounds = AABB(Vector3f(1.0f, 2.0f, 0.0f), Vector3f(0.0f, 0.5f, 0.1f));
        gameObject.AddComponentInternal(renderer);
        // Added before the modules arrive, so that it starts as a unit box.
        BoxCollider2D& box = AddBox(gameObject);
        // Installed in every row, but it answers for the game object only once owner is set, so
        // the other rows fall through to the renderer's own bounds.
        TarvoSpriteTilingDouble sprites;
        std::unique_ptr<Physics2DTestRendererBounds> renderers(row.rendererModule ? new Physics2DTestRendererBounds : nullptr);
        if (row.spriteRenderer)
        {
            sprites.owner = &gameObject;
            sprites.tiling.drawMode = 2;
            // These bounds differ from the renderer's, so the first row also shows which of the
            // two is used: extents (2, 1.5) give size (4, 3).
            sprites.bounds = AABB(Vector3f(0.5f, -1.0f, 0.0f), Vector3f(2.0f, 1.5f, 0.1f));
        }
        Mark(box);
        box.ContextualReset();
        EXPECT_EQ(row.size, box.m_Size);
        EXPECT_EQ(row.offset, box.m_Offset);
        EXPECT_EQ(row.drawMode, box.m_SpriteTilingProperty.drawMode);
        EXPECT_FALSE(Rebuilt(box));
    }
}
}
