// Lens flares drawn by the current camera on a recording device: which
// cameras draw them, and the quads' place, size, texture rectangle and
// colour.
#include <gtest/gtest.h>
#include <cmath>
#include <vector>
#include "Runtime/Rendering/Culling/CullResults.h"
#include "Runtime/Rendering/Effects/EffectsTestSupport.h"
#include "Runtime/Rendering/Effects/FlareGeometry.h"
#include "Runtime/Rendering/Effects/FlareLayer.h"
#include "Runtime/Rendering/Settings/GraphicsSettings.h"

namespace
{
// Tests flares at two levels. The fixture registers flares with the flare manager, renders through
// a camera and reads the vertex count of each geometry job from the recording device. The
// FlareGeometry tests need no camera or device: they build a FlareDrawRecord by hand, call
// WriteFlareVertices and compare the corners, texture coordinates and colours it writes. The
// fixture's flares all share m_Flare, and its destructor removes them from the manager while that
// member still exists.
class FlareRenderingTest : public EffectsTest
{
protected:
    FlareRenderingTest()
    {
        m_FlareShader = AddNamedShader("Hidden/Flare");
        settings->m_LensFlare.m_Shader = ShaderPPtr(m_FlareShader->GetInstanceID());
        // A flare without a texture is not drawn, so the shared one needs some texture even though
        // no pixels are looked at.
        m_Flare.texture = MakeRenderTexture(64, 2);
        // Two elements of four vertices each are where the 8 in the expected counts comes from.
        m_Flare.elements.push_back(FlareElement());
        m_Flare.elements.push_back(FlareElement());
    }
    ~FlareRenderingTest() override
    {
        // The manager outlives the fixture, so entries left here would show up in the next test. A
        // destructor's body runs before the members go, so m_Flare is still valid while its flares
        // are deleted.
        FlareManager& manager = GetFlareManager();
        for (size_t i = 0; i < manager.GetEntries().size(); ++i)
            manager.DeleteFlare(int32_t(i));
        for (GameObject* gameObject : m_GameObjects)
            DestroyObjectImmediate(gameObject);
        DestroyMaterialsOf(m_FlareShader);
    }

    // A camera at the origin looking down +z, its FlareLayer enabled or not.
    Camera& AddFlareCamera(bool layerEnabled)
    {
        GameObject* gameObject = CreateGameObject("Camera", { "Transform", "Camera", "FlareLayer" });
        m_GameObjects.push_back(gameObject);
        // Camera::RenderHalosAndFlares asks the layer's enabled flag before drawing flares; the
        // component is there in both cases.
        static_cast<Behaviour*>(gameObject->FindComponentOfType(FlareLayer::GetStaticTypeRecord()))->SetEnabled(layerEnabled);
        return *static_cast<Camera*>(gameObject->FindComponentOfType(Camera::GetStaticTypeRecord()));
    }
    // Whether the flare is seen depends on the position alone: tests also use this for flares
    // behind the camera or far to the side.
    int32_t AddVisibleFlare(const Vector3f& position)
    {
        FlareManager& manager = GetFlareManager();
        const int32_t index = manager.AddFlare();
        manager.UpdateFlare(index, &m_Flare, position, false, 1.0f, ColorRGBAf(1, 1, 1, 1), 3.0f, -1, 0);
        return index;
    }
    // The vertex count of each flare's geometry job.
    std::vector<size_t> DrawFlares(Camera& camera)
    {
        // Jobs of an earlier call would otherwise be counted again, as tests draw several times on
        // one device.
        device.filledJobs.clear();
        GetRenderManager().SetCurrentCamera(&camera, nullptr);
        CullResults results;
        // Halo batches would be recorded as jobs too, so the result stands for flares only while
        // the halo list is empty.
        camera.RenderHalosAndFlares(results, *ShaderPassContext::GetGlobal());
        std::vector<size_t> vertices;
        for (const std::vector<uint8_t>& job : device.filledJobs)
            vertices.push_back(job.size() / sizeof(FlareVertex));
        return vertices;
    }

    ScopedGlobalManager<GraphicsSettings> settings{ kGraphicsSettingsSlot, &TypeRecords::GraphicsSettings };
    Shader* m_FlareShader = nullptr;
    Flare m_Flare;

private:
    std::vector<GameObject*> m_GameObjects;
};

// One element's quad as written.
struct Quad
{
    float centreX, centreY;
    // Half the extent along x and y.
    float halfX, halfY;
};
// Works from two opposite corners, 0 and 2. Corners (0.6, 0.2) and (1.0, 0.6) give the centre
// (0.8, 0.4) and half extents of 0.2. For a rotated quad the halves are the offsets of that one
// corner from the centre, not the quad's bounding box.
Quad QuadOf(const FlareVertex* v)
{
    return Quad{ (v[0].position.x + v[2].position.x) * 0.5f, (v[0].position.y + v[2].position.y) * 0.5f,
        std::fabs(v[2].position.x - v[0].position.x) * 0.5f, std::fabs(v[2].position.y - v[0].position.y) * 0.5f };
}

// The record keeps the pointer to the caller's elements, which must stay alive until the vertices
// are written. All fields not set here are zero, which means no fog, no stereo, no linear colours
// and no half-texel inset unless a test asks for them.
FlareDrawRecord MakeRecord(const FlareElement* elements, int32_t count)
{
    FlareDrawRecord record = {};
    // With both matrices the identity, world and view space are the same, so positions can be
    // given in view space, where the camera looks down -z.
    record.view.SetIdentity();
    record.inverseView.SetIdentity();
    record.brightness = 1.0f;
    record.color = ColorRGBAf(1, 1, 1, 1);
    // The quads' plane. A point 10 ahead is scaled by 2 / 10 to reach it, which turns (4, 2) into
    // (0.8, 0.4).
    record.depth = 2.0f;
    // In view space 4 right, 2 up and 10 ahead: (0.8, 0.4) on the quads' plane.
    record.position = Vector3f(4, 2, -10);
    record.elementCount = count;
    record.elements = elements;
    return record;
}
}

TEST_F(FlareRenderingTest, OnlyTheCurrentCameraWithAnEnabledFlareLayerDrawsFlares)
{
    Camera& without = AddFlareCamera(false);
    // Both cameras exist together and see the same flares; DrawFlares makes one of them current,
    // so the layer's flag is the only difference.
    Camera& with = AddFlareCamera(true);
    AddVisibleFlare(Vector3f(0, 0, 10));
    AddVisibleFlare(Vector3f(0, 0, 20));
    // A flare behind the camera maps into the viewport but is not seen.
    AddVisibleFlare(Vector3f(0, 0, -10));
    EXPECT_TRUE(DrawFlares(without).empty());
    // Two elements each: four vertices per element.
    EXPECT_EQ(std::vector<size_t>({ 8, 8 }), DrawFlares(with));
    // The layer disabled, the camera no longer draws them.
    FlareLayer* layer = static_cast<FlareLayer*>(with.GetGameObject()->FindComponentOfType(FlareLayer::GetStaticTypeRecord()));
    // The same camera that has just drawn is used again, which shows the flag is read at each
    // render.
    layer->SetEnabled(false);
    EXPECT_TRUE(DrawFlares(with).empty());
}

TEST_F(FlareRenderingTest, AFlareWithoutATextureOrOutOfSightIsNotDrawn)
{
    Camera& camera = AddFlareCamera(true);
    AddVisibleFlare(Vector3f(0, 0, 10));
    // A copy of the drawable flare, so the missing texture is the only thing that can keep it from
    // being drawn.
    Flare untextured = m_Flare;
    untextured.texture = PPtr<Texture>();
    FlareManager& manager = GetFlareManager();
    const int32_t index = manager.AddFlare();
    manager.UpdateFlare(index, &untextured, Vector3f(0, 0, 10), false, 1.0f, ColorRGBAf(1, 1, 1, 1), 3.0f, -1, 0);
    // 100 aside at 10 ahead is about 84 degrees off the view axis.
    AddVisibleFlare(Vector3f(100, 0, 10));
    // A single job of 8 vertices: only the first flare came through.
    EXPECT_EQ(std::vector<size_t>({ 8 }), DrawFlares(camera));
}

TEST(FlareGeometry, ElementsLieAlongTheLineToTheCentreSizedByDepthZoomAndRotation)
{
    struct Case
    {
        const char* name;
        FlareElement element;
        Quad quad;
    };
    // Depth 2: size s gives a half-extent of 2 * s * 0.01. The flare's
    // direction is (0.8, 0.4) normalized; a rotated element is stretched
    // 1.4 times along it.
    const float dx = 0.8f / std::sqrt(0.8f);
    // The length of (0.8, 0.4) is the root of 0.64 + 0.16 = 0.8, so the direction is about (0.894,
    // 0.447).
    const float dy = 0.4f / std::sqrt(0.8f);
    // Corner (+x +y) of a rotated element: x axis (dx, dy) * 0.28, y axis
    // (-dy, dx) * 0.2.
    const float rotatedX = std::fabs(dx * 0.28f - dy * 0.2f);
    // In numbers the corner lies about 0.161 along x and 0.304 along y from the centre; 0.28 is
    // the plain half extent 0.2 times 1.4.
    const float rotatedY = std::fabs(dy * 0.28f + dx * 0.2f);
    // The position t runs from the flare at 0 to the centre of the view at 1, so an element's
    // centre is (0.8, 0.4) * (1 - t).
    const auto element = [](float t, float size, bool zoom, bool rotate) {
        FlareElement e;
        e.position = t;
        e.size = size;
        e.zoom = zoom;
        e.rotate = rotate;
        return e;
    };
    const Case cases[] = {
        { "at the flare", element(0.0f, 10.0f, false, false), { 0.8f, 0.4f, 0.2f, 0.2f } },
        { "half way", element(0.5f, 10.0f, false, false), { 0.4f, 0.2f, 0.2f, 0.2f } },
        { "at the centre", element(1.0f, 5.0f, false, false), { 0.0f, 0.0f, 0.1f, 0.1f } },
        { "zoomed at brightness 0.5", element(0.0f, 10.0f, true, false), { 0.8f, 0.4f, 0.1f, 0.1f } },
        { "rotated", element(0.0f, 10.0f, false, true), { 0.8f, 0.4f, rotatedX, rotatedY } },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        FlareDrawRecord record = MakeRecord(&c.element, 1);
        // A zoomed element's size follows the brightness: at 0.5 the half extent 0.2 becomes 0.1.
        // The other cases stay at brightness 1.
        if (c.element.zoom)
            record.brightness = 0.5f;
        FlareVertex vertices[4];
        WriteFlareVertices(record, vertices);
        const Quad quad = QuadOf(vertices);
        EXPECT_NEAR(c.quad.centreX, quad.centreX, 1e-5f);
        EXPECT_NEAR(c.quad.centreY, quad.centreY, 1e-5f);
        EXPECT_NEAR(c.quad.halfX, quad.halfX, 1e-5f);
        EXPECT_NEAR(c.quad.halfY, quad.halfY, 1e-5f);
        // The quads are flat on the plane at depth 2, which is z = -2 in view space.
        for (const FlareVertex& vertex : vertices)
            EXPECT_FLOAT_EQ(-2.0f, vertex.position.z);
    }
}

TEST(FlareGeometry, ALayoutZeroImageThreeElementTakesItsRectangleMovedInByHalfATexel)
{
    FlareElement element;
    element.imageIndex = 3;
    element.size = 10.0f;
    FlareDrawRecord record = MakeRecord(&element, 1);
    // Half a texel of an image 64 wide and 32 high. Moving the edges in by that much puts them on
    // texel centres, so filtering there does not mix in the neighbouring image.
    record.halfTexelX = 1.0f / 128.0f;
    record.halfTexelY = 1.0f / 64.0f;
    FlareVertex v[4];
    WriteFlareVertices(record, v);
    // Corners (-x -y), (-x +y), (+x +y), (+x -y).
    EXPECT_FLOAT_EQ(0.0f + 1.0f / 128.0f, v[0].uv[0]);
    EXPECT_FLOAT_EQ(0.0f + 1.0f / 64.0f, v[0].uv[1]);
    // The rectangle spans 0 to 0.5 across and 0 to 0.25 up, so its upper edge ends at 0.25 -
    // 0.015625 = 0.234375.
    EXPECT_FLOAT_EQ(0.25f - 1.0f / 64.0f, v[1].uv[1]);
    EXPECT_FLOAT_EQ(0.5f - 1.0f / 128.0f, v[2].uv[0]);
    EXPECT_FLOAT_EQ(v[0].uv[1], v[3].uv[1]);
}

TEST(FlareGeometry, TheColourCarriesTheEncodedBrightnessTheLightColourAndFog)
{
    struct Case
    {
        const char* name;
        bool useLightColor;
        bool linear;
        bool fog;
        ColorRGBA32 expected;
    };
    // Element (1, 0.5, 1, 1), flare colour (0.5, 1, 1, 1), brightness 0.5
    // encoded 0.7354. Fog 0.05 over the distance sqrt(120) scales a
    // brightness of 1 by exp(-0.5477) = 0.5783, encoded 0.7847.
    const Case cases[] = {
        { "element colour", false, false, false, ColorRGBA32(188, 94, 188, 255) },
        { "times the light colour", true, false, false, ColorRGBA32(94, 94, 188, 255) },
        { "decoded in linear space", false, true, false, ColorRGBA32(128, 29, 128, 255) },
        { "fogged", false, false, true, ColorRGBA32(200, 100, 200, 255) },
    };
    FlareElement element;
    element.color = ColorRGBAf(1, 0.5f, 1, 1);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The record points at this element, so the flag has to be set before the vertices are
        // written.
        element.useLightColor = c.useLightColor;
        FlareDrawRecord record = MakeRecord(&element, 1);
        record.brightness = 0.5f;
        record.color = ColorRGBAf(0.5f, 1, 1, 1);
        record.linear = c.linear;
        record.useFog = c.fog;
        // Set in each case, yet the cases without useFog expect unfogged colours, so the density
        // alone must change nothing.
        record.fogDensity = 0.05f;
        // Fog is worked out from full brightness: 0.7847 * 255 is about 200, and the element's
        // green of 0.5 makes 100.
        if (c.fog)
            record.brightness = 1.0f;
        FlareVertex v[4];
        WriteFlareVertices(record, v);
        // One step of tolerance covers rounding in the encoding. Alpha is compared exactly, since
        // brightness and fog must leave it at 255.
        EXPECT_NEAR(c.expected.r, v[0].color.r, 1) << c.name;
        EXPECT_NEAR(c.expected.g, v[0].color.g, 1) << c.name;
        EXPECT_NEAR(c.expected.b, v[0].color.b, 1) << c.name;
        EXPECT_EQ(c.expected.a, v[0].color.a) << c.name;
    }
}

TEST(FlareGeometry, AStereoCameraGetsWorldSpaceQuadsFacingIt)
{
    FlareElement element;
    element.size = 10.0f;
    FlareDrawRecord record = MakeRecord(&element, 1);
    FlareVertex inView[4];
    WriteFlareVertices(record, inView);
    // The camera 5 along x in the world, the flare where it was in view space.
    record.view.SetTranslate(Vector3f(-5, 0, 0));
    // The record holds both matrices separately, so the inverse has to be kept in step with the
    // view by hand.
    record.inverseView.SetTranslate(Vector3f(5, 0, 0));
    // The view matrix takes this back to (4, 2, -10), the position used for inView, so the two
    // results may differ only by the camera's offset of 5 along x.
    record.position = Vector3f(9, 2, -10);
    record.stereo = true;
    FlareVertex inWorld[4];
    WriteFlareVertices(record, inWorld);
    for (int i = 0; i < 4; ++i)
    {
        EXPECT_NEAR(inView[i].position.x + 5.0f, inWorld[i].position.x, 1e-5f) << i;
        EXPECT_NEAR(inView[i].position.y, inWorld[i].position.y, 1e-5f) << i;
        EXPECT_NEAR(inView[i].position.z, inWorld[i].position.z, 1e-5f) << i;
    }
}
