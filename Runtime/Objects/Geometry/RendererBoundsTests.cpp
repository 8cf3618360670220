// Renderer bounds in probe-anchor space, with the renderer module double.
#include <gtest/gtest.h>
#include "Runtime/Core/Math/MathTestHelpers.h"
#include "Runtime/Objects/GameObject/GameObjectTestSupport.h"
#include "Runtime/Objects/Geometry/RendererBounds.h"
#include "Runtime/Objects/Geometry/RendererBoundsTestClasses.h"

namespace
{
// The fixture installs no renderer module, so each test decides from which point on the queries
// get answers.
class RendererBoundsTest : public ::testing::Test
{
protected:
    GameObject& MakeBuilt(const char* name)
    {
        GameObject& gameObject = *objects.MakeGameObject(name);
        TestGameObjects::BuildHierarchy(gameObject);
        return gameObject;
    }

    // The matrix is set apart from the GameObject's Transform, so a renderer can be 12 units away
    // while its own Transform, used as the anchor, stays at the origin. probeAnchor stays null
    // until a test sets it.
    TestRenderer& AddRenderer(GameObject& gameObject, const AABB& localBounds, const Matrix4x4f& localToWorld)
    {
        TestRenderer& renderer = *objects.AddComponent<TestRenderer>(gameObject);
        renderer.localBounds = localBounds;
        renderer.localToWorld = localToWorld;
        return renderer;
    }

    static Matrix4x4f Translation(const Vector3f& t)
    {
        Matrix4x4f m;
        m.SetTranslate(t);
        return m;
    }

    TestGameObjects objects;
    // The centre is off the origin, so a scale or translation applied wrongly to it shows in the
    // result.
    const AABB unitBox{ Vector3f(1.0f, 0.0f, 0.0f), Vector3f(1.0f, 1.0f, 1.0f) };
    // A sentinel the routine must overwrite.
    const AABB garbage{ Vector3f(7.0f, 7.0f, 7.0f), Vector3f(7.0f, 7.0f, 7.0f) };
};

TEST_F(RendererBoundsTest, WithoutRendererOrModuleOrExtentTheAnswerIsFalseAndZero)
{
    GameObject& plain = MakeBuilt("plain");
    GameObject& rendered = MakeBuilt("rendered");
    AddRenderer(rendered, unitBox, Matrix4x4f::identity);
    GameObject& flat = MakeBuilt("flat");
    // The centre of 3 shows that the extent alone decides: the query must fail and must not let
    // the centre through into out.
    TestRenderer& flatRenderer = AddRenderer(flat, AABB(Vector3f(3.0f, 0.0f, 0.0f), Vector3f()), Matrix4x4f::identity);

    AABB out = garbage;
    // No renderer module installed: every object counts as one without a renderer.
    EXPECT_FALSE(GetRendererBoundsInAnchorSpace(rendered, out));
    EXPECT_EQ(AABB::zero, out);

    // The constructor installs the double, so the query above ran without a module and those below
    // run with one.
    TestRendererBoundsModule module;
    for (GameObject* gameObject : { &plain, &flat })
    {
        // Refilled on each pass, because the previous call left zeros that would hide a missing
        // write.
        out = garbage;
        EXPECT_FALSE(GetRendererBoundsInAnchorSpace(*gameObject, out)) << gameObject->GetName();
        EXPECT_EQ(AABB::zero, out) << gameObject->GetName();
    }
    // The query for the flat box returned before it reached GetTransformInfo.
    EXPECT_EQ(0, flatRenderer.transformInfoUpdates);
}

TEST_F(RendererBoundsTest, BoundsGoThroughTheWorldMatrixIntoTheAnchorSpace)
{
    TestRendererBoundsModule module;
    GameObject& own = MakeBuilt("own anchor");
    // The local centre (1, 0, 0) moved by (12, 4, 0) lands at (13, 4, 0) in the world.
    TestRenderer& ownRenderer = AddRenderer(own, unitBox, Translation(Vector3f(12.0f, 4.0f, 0.0f)));

    GameObject& anchored = MakeBuilt("other anchor");
    TestRenderer& anchoredRenderer = AddRenderer(anchored, unitBox, Translation(Vector3f(12.0f, 4.0f, 0.0f)));
    Transform& anchor = *MakeBuilt("anchor").FindTransform();
    anchor.SetPosition(Vector3f(10.0f, 0.0f, 0.0f));
    // Scale 2 halves what the anchor sees: the x centre is (13 - 10) / 2 = 1.5, the y centre 4 / 2
    // = 2, and each extent 1 / 2 = 0.5.
    anchor.SetLocalScale(Vector3f(2.0f, 2.0f, 2.0f));
    anchoredRenderer.probeAnchor = &anchor;

    struct Case
    {
        GameObject* gameObject;
        TestRenderer* renderer;
        AABB expected;
    };
    const Case cases[] = {
        // The own Transform sits at the origin: anchor space is world space.
        { &own, &ownRenderer, AABB(Vector3f(13.0f, 4.0f, 0.0f), Vector3f(1.0f, 1.0f, 1.0f)) },
        // World (13, 4, 0) ± 1 seen from (10, 0, 0) at scale 2.
        { &anchored, &anchoredRenderer, AABB(Vector3f(1.5f, 2.0f, 0.0f), Vector3f(0.5f, 0.5f, 0.5f)) },
    };
    for (const Case& c : cases)
    {
        AABB out = garbage;
        EXPECT_TRUE(GetRendererBoundsInAnchorSpace(*c.gameObject, out)) << c.gameObject->GetName();
        EXPECT_TRUE(VectorsNear(c.expected.m_Center, out.m_Center, 1e-5f)) << c.gameObject->GetName();
        EXPECT_TRUE(VectorsNear(c.expected.m_Extent, out.m_Extent, 1e-5f)) << c.gameObject->GetName();
        // Each renderer is queried once, so a count of 2 would mean a repeated update within one
        // query.
        EXPECT_EQ(1, c.renderer->transformInfoUpdates) << c.gameObject->GetName();
    }
}
}
