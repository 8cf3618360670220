/*
 * Checks how GUI textures are placed, sorted, hit-tested and drawn, using a 64 x 64 screen so that
 * viewport fractions turn into round pixel numbers. The fixture builds elements whose size comes
 * from the pixel inset alone and reads the geometry back from the fake device's kept chunks.
 * Registry changes wait for a drawing, so the order of Render and HitTest calls inside a test
 * matters.
 */
#include <gtest/gtest.h>
#include "Runtime/Rendering/Camera/Camera.h"
#include "Runtime/Rendering/LegacyGUI/GUIElementRegistry.h"
#include "Runtime/Rendering/LegacyGUI/GUILayer.h"
#include "Runtime/Rendering/LegacyGUI/GUITexture.h"
#include "Runtime/Rendering/LegacyGUI/GUITextureDrawingTestSupport.h"
#include "Runtime/Objects/BaseClasses/ObjectDestruction.h"
#include "Runtime/Objects/GameObject/ComponentAdding.h"
#include "Runtime/Objects/GameObject/GameObject.h"
#include "Runtime/Objects/GameObject/GameObjectCreation.h"
#include "Runtime/Objects/Transform/Transform.h"
#include "Runtime/Shaders/Passes/ShaderPassContext.h"

namespace
{
class GUIElementTest : public GUITextureTest
{
protected:
    GUIElementTest()
    {
        AddGUITextureShader();
        m_Screen.width = 64;
        m_Screen.height = 64;
    }
    ~GUIElementTest() override
    {
        // Destroying the objects leaves removes in the queue at most, and the registry outlives
        // the fixture. Applying them here keeps stale ids out of the next test.
        for (GameObject* gameObject : m_Made)
            DestroyObjectImmediate(gameObject);
        if (GUIElementRegistry* registry = GetGUIElementRegistry())
            registry->ApplyPending();
    }
    // An active GUI texture at the viewport position (z local), scale 0 and
    // the pixel inset, on the layer.
    GUITexture& AddElement(const Vector3f& position, const Rectf& inset, uint32_t layer = 0)
    {
        GameObject* gameObject = CreateGameObject("Element", { "Transform", "GUITexture" });
        m_Made.push_back(gameObject);
        gameObject->SetLayer(layer);
        Transform* transform = gameObject->FindTransform();
        transform->SetPosition(position);
        // With scale 0 both viewport edges fall on the position, so the inset's width and height
        // are the whole size.
        transform->SetLocalScale(Vector3f(0.0f, 0.0f, 0.0f));
        GUITexture* element = static_cast<GUITexture*>(gameObject->FindComponentOfType(GUITexture::GetStaticTypeRecord()));
        element->SetPixelInset(inset);
        element->SetTexture(MakeTexture2D(32, 32));
        return *element;
    }
    GUILayer& AddLayer(Camera& camera)
    {
        GameObject* gameObject = camera.GetGameObject();
        return *static_cast<GUILayer*>(AddComponentByName(*gameObject, "GUILayer", nullptr));
    }
    // Draws directly with every layer in the mask, needing neither a camera nor a GUILayer
    // component.
    void Render() { GUILayer::Render(0xFFFFFFFFu, *ShaderPassContext::GetGlobal(), Rectf(0.0f, 0.0f, 64.0f, 64.0f)); }

    std::vector<GameObject*> m_Made;
};
}

TEST_F(GUIElementTest, AGUITextureCoversItsInsetAroundItsViewportPosition)
{
    // The left edge is 0.5 * 64 - 16 = 16 and the right edge 32 - 16 + 32 = 48, which gives a
    // width of 32.
    GUITexture& element = AddElement(Vector3f(0.5f, 0.5f, 0.0f), Rectf(-16.0f, -16.0f, 32.0f, 32.0f));
    const Rectf rect = element.GetScreenRect(Rectf(0.0f, 0.0f, 64.0f, 64.0f));
    EXPECT_EQ(Rectf(16.0f, 16.0f, 32.0f, 32.0f), rect);
    Render();
    // Borders of 0 still draw the nine cells, from the lower left corner.
    ASSERT_EQ(1u, gui->Keeping().chunks.size());
    // 16 vertices of the 4 x 4 grid, and 9 cells of 6 indices each, 54 in all.
    EXPECT_EQ("release 16 54", gui->Keeping().notes[0]);
    const std::vector<GUIVertex> vertices = gui->LastVertices();
    EXPECT_EQ(16.0f, vertices[0].x);
    EXPECT_EQ(16.0f, vertices[0].y);
    // Vertex 15 is row 3, column 3: the corner diagonally opposite vertex 0.
    EXPECT_EQ(48.0f, vertices[15].x);
    EXPECT_EQ(48.0f, vertices[15].y);
    // The reset colour, rounded to bytes.
    EXPECT_EQ(ColorRGBA32(128, 128, 128, 128), vertices[0].color);
}

TEST_F(GUIElementTest, ElementsDrawBackToFrontAndHitTheFrontmostOfTheCameraLayers)
{
    Camera& camera = AddCamera();
    GUILayer& layer = AddLayer(camera);
    const Rectf inset(-12.0f, -12.0f, 24.0f, 24.0f);
    GUITexture& front = AddElement(Vector3f(0.5f, 0.5f, 2.0f), inset);
    GUITexture& back = AddElement(Vector3f(0.25f, 0.5f, 1.0f), inset);
    GUITexture& ignored = AddElement(Vector3f(0.75f, 0.5f, 5.0f), inset, 2);
    // Registration waits for the next drawing.
    EXPECT_TRUE(GetGUIElementRegistry()->GetElements().empty());
    // HitTest reads only the applied set, which is still empty here although three adds are
    // queued.
    EXPECT_EQ(nullptr, layer.HitTest(Vector3f(32.0f, 32.0f, 0.0f)));
    Render();
    ASSERT_EQ(3u, gui->Keeping().chunks.size());
    // Smaller local z first: back (x from 4), front (20), the layer-2 one (36).
    const float firstX[3] = { 4.0f, 20.0f, 36.0f };
    // Each element makes one chunk, so chunk order is draw order. The left edges are 0.25 * 64 -
    // 12 = 4, 32 - 12 = 20 and 48 - 12 = 36.
    for (size_t i = 0; i < 3; ++i)
        EXPECT_EQ(firstX[i], reinterpret_cast<const GUIVertex*>(gui->Keeping().chunks[i].vertices.data())->x) << i;

    // In x the back element covers 4 to 28, the front one 20 to 44 and the layer-2 one 36 to 60.
    // So 10 meets only the back, 24 meets both, and 50 meets only the element that is never hit.
    struct Case
    {
        const char* name;
        Vector3f point;
        GUIElement* expected;
    } cases[] = {
        { "only the back one", Vector3f(10.0f, 32.0f, 0.0f), &back },
        { "the overlap: greater z", Vector3f(24.0f, 32.0f, 0.0f), &front },
        { "the point's own z counts for nothing", Vector3f(10.0f, 32.0f, 50.0f), &back },
        { "layer 2 is never hit", Vector3f(50.0f, 32.0f, 0.0f), nullptr },
        { "outside the viewport", Vector3f(-1.0f, 32.0f, 0.0f), nullptr },
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, layer.HitTest(c.point)) << c.name;
    (void)ignored;

    // Equal z: the smaller instance id.
    GUITexture& twin = AddElement(Vector3f(0.5f, 0.5f, 2.0f), inset);
    Render();
    // The test does not assume which of the two objects got the smaller id.
    EXPECT_EQ(front.GetInstanceID() < twin.GetInstanceID() ? &front : &twin, layer.HitTest(Vector3f(32.0f, 32.0f, 0.0f)));
    // A disabled element leaves at the next drawing.
    front.SetEnabled(false);
    twin.SetEnabled(false);
    // Both removes are still queued, so the point still finds an element.
    EXPECT_NE(nullptr, layer.HitTest(Vector3f(32.0f, 32.0f, 0.0f)));
    Render();
    // The remaining elements end at 28 or start at 36, so nothing covers x = 32 any more.
    EXPECT_EQ(nullptr, layer.HitTest(Vector3f(32.0f, 32.0f, 0.0f)));
}

TEST_F(GUIElementTest, ACameraDrawsTheElementsOnlyWithAnEnabledGUILayer)
{
    Camera& camera = AddCamera();
    AddElement(Vector3f(0.5f, 0.5f, 0.0f), Rectf(-16.0f, -16.0f, 32.0f, 32.0f));
    ShaderPassContext& context = *ShaderPassContext::GetGlobal();
    // The element's add is still queued during the first two calls; the third one draws it.
    camera.RenderLegacyGUI(context);
    EXPECT_TRUE(gui->Keeping().chunks.empty()) << "no layer";
    GUILayer& layer = AddLayer(camera);
    layer.SetEnabled(false);
    camera.RenderLegacyGUI(context);
    EXPECT_TRUE(gui->Keeping().chunks.empty()) << "a disabled layer";
    layer.SetEnabled(true);
    camera.RenderLegacyGUI(context);
    ASSERT_EQ(1u, gui->Keeping().chunks.size());
    // Placed in the camera's 64 x 64 screen viewport.
    EXPECT_EQ(16.0f, gui->LastVertices()[0].x);
    // Layers outside the culling mask are not drawn.
    camera.SetCullingMask(~1u);
    camera.RenderLegacyGUI(context);
    // The element is on layer 0, the one bit that ~1u clears, so the count stays at the one chunk
    // drawn before.
    EXPECT_EQ(1u, gui->Keeping().chunks.size());
}
