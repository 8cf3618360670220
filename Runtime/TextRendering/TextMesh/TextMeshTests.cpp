/*
 * Checks the text mesh component through the vertices it generates and the renderer it feeds:
 * where anchor and alignment put the block, which setter calls rebuild the mesh, how wide a tab
 * is, and which material ends up in a renderer's slot. The tests make their objects through one
 * fixture, which gives each text mesh the same test font and cleans up afterwards. Vertices come
 * four to a character, so a vertex index divided by four gives the character's place in the text.
 */
#include <gtest/gtest.h>
#include <algorithm>
#include <vector>
#include "Runtime/Graphics/Mesh/Mesh.h"
#include "Runtime/Objects/GameObject/DestroyObjects.h"
#include "Runtime/Objects/GameObject/GameObject.h"
#include "Runtime/Objects/GameObject/GameObjectCreation.h"
#include "Runtime/Objects/GameObject/GameObjectTestClasses.h"
#include "Runtime/Rendering/MeshRenderers/MeshRenderer.h"
#include "Runtime/Shaders/Materials/Material.h"
#include "Runtime/TextRendering/Generators/TextMeshGenerator.h"
#include "Runtime/TextRendering/Layout/LayoutTestSupport.h"
#include "Runtime/TextRendering/TextMesh/TextMesh.h"

using namespace TextRendering;

namespace
{
    class TextMeshTest : public ::testing::Test
    {
    protected:
        // The expected positions below, such as 10 after a tab, hold for a pixel scale of 1.
        TextMeshTest() { m_Font->GetImpl().m_PixelScale = 1.0f; }
        ~TextMeshTest() override
        {
            // This body runs before the members are destroyed, so the font outlives both the
            // objects and the cached generators.
            for (GameObject* gameObject : m_Made)
                DestroyGameObject(*gameObject);
            TextMeshGenerator::ClearAll();
        }

        TextMesh& Make(std::initializer_list<const char*> classes)
        {
            GameObject* gameObject = CreateGameObject("Text", classes);
            m_Made.push_back(gameObject);
            // The class list has to name TextMesh, since the component found here is dereferenced
            // at once.
            TextMesh& mesh = *static_cast<TextMesh*>(gameObject->FindComponentOfType(TextMesh::GetStaticTypeRecord()));
            mesh.SetFont(m_Font->GetInstanceID());
            return mesh;
        }

        static std::vector<Vector3f> Positions(TextMesh& text)
        {
            // GetVertices writes through a raw pointer, so the vector must have its full size
            // first.
            std::vector<Vector3f> positions(text.GetMesh()->GetVertexCount());
            text.GetMesh()->GetVertices(positions.data());
            return positions;
        }

        LayoutTestFont m_Font;
        std::vector<GameObject*> m_Made;
    };
}

TEST_F(TextMeshTest, LowerRightAnchorAndRightAlignmentEndTheBlockAtTheOrigin)
{
    TextMesh& text = Make({ "Transform", "TextMesh" });
    text.SetAnchor(8);
    text.SetAlignment(2);
    text.SetText("ab\nabc");
    // The closing line feed's quad is not drawn; the glyphs span the block.
    const std::vector<Vector3f> positions = Positions(text);
    // Six characters, the line feed among them, and the closing line feed make 7 quads of 4
    // vertices: 28.
    ASSERT_EQ(positions.size(), 28u);
    float right = -1000.0f;
    float bottom = 1000.0f;
    // Vertices 24 to 27 belong to the closing line feed and are left out.
    for (size_t i = 0; i < 24; ++i)
    {
        right = std::max(right, positions[i].x);
        bottom = std::min(bottom, positions[i].y);
    }
    EXPECT_EQ(right, 0.0f);
    EXPECT_EQ(bottom, 0.0f);
    // y up: the first line above the second.
    EXPECT_GT(positions[0].y, positions[12].y);
}

TEST_F(TextMeshTest, OnlyChangedSettingsRebuildAndTabsUseWholeSpaces)
{
    TextMesh& text = Make({ "Transform", "TextMesh" });
    text.SetText("ab");
    ASSERT_EQ(text.GetMesh()->GetVertexCount(), 12u);
    // Emptying the mesh by hand exposes a rebuild: the count would go back to 12 if either
    // repeated setting caused one.
    text.GetMesh()->Clear(false);
    text.SetText("ab");
    text.SetColor(ColorRGBA32(255, 255, 255, 255));
    EXPECT_EQ(text.GetMesh()->GetVertexCount(), 0u);
    text.SetText("abc");
    EXPECT_EQ(text.GetMesh()->GetVertexCount(), 16u);

    // Space 5: 2.5 spaces lay a tab out as 2, so the glyph after it sits at 10.
    text.SetTabSize(2.5f);
    text.SetText("\ta");
    // The tab's own quad takes vertices 0 to 3. Two spaces of 5 give 10; an unrounded 2.5 would
    // give 12.5.
    EXPECT_EQ(Positions(text)[4].x, 10.0f);
}

TEST_F(TextMeshTest, ARendererAddedLaterGetsTheMeshAndTheFontsMaterialInAnEmptySlot)
{
    Material* material = ProduceForTest<Material>();
    m_Font->m_DefaultMaterial = PPtr<Material>(material);
    // A text mesh brings its renderer, added after it.
    TextMesh& text = Make({ "Transform", "TextMesh" });
    text.SetText("ab");
    GameObject& gameObject = *text.GetGameObject();
    MeshRenderer* renderer = static_cast<MeshRenderer*>(gameObject.FindComponentOfType(MeshRenderer::GetStaticTypeRecord()));
    ASSERT_NE(renderer, nullptr);
    EXPECT_EQ(renderer->GetSharedMeshID(), text.GetMesh()->GetInstanceID());

    // The new slot holds no material yet, so the font's goes in.
    renderer->SetMaterialCount(1);
    text.ApplyToMeshRenderer();
    EXPECT_EQ(renderer->GetMaterial(0), material->GetInstanceID());
    // A material already in the slot stays.
    Material* own = ProduceForTest<Material>();
    renderer->SetMaterial(PPtr<Material>(own), 0);
    text.ApplyToMeshRenderer();
    EXPECT_EQ(renderer->GetMaterial(0), own->GetInstanceID());
    DestroyGameObject(gameObject);
    // The object is already gone, so the fixture's destructor must not find it in the list and
    // destroy it again.
    m_Made.clear();
    DestroySingleObject(own);
    DestroySingleObject(material);
}
