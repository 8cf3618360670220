// The vertex helper and the mesh effects: the vertex limit, the short
// vertex form's defaults, the shadow's clamp and alpha, the outline's five
// copies, uv1 from positions whatever the switch, and two effects in a row.
#include <string>
#include "Scripts/Engine/Mesh/Mesh.h"
#include "Scripts/UI/Core/MeshEffects.h"
#include "Scripts/UI/Core/UICoreTestSupport.h"
#include "Scripts/UI/Core/VertexHelper.h"

namespace UICoreTests
{
    namespace
    {
        // Takes the canvas and registry fixture for the sake of the effect tests; the first two
        // cases work on a helper alone.
        class VertexHelperTest : public UICoreTest
        {
        protected:
            // A 10 by 10 quad with one corner at the origin, its uv0 running from 0 to 1 along
            // both sides. The indices are fixed at 0 to 3, so it has to go into an empty helper.
            static void AddQuad(const Ref<VertexHelper>& vh, TE::Color32 color)
            {
                vh->AddVert(TE::Vector3(0, 0, 0), color, TE::Vector2(0, 0));
                vh->AddVert(TE::Vector3(0, 10, 0), color, TE::Vector2(0, 1));
                vh->AddVert(TE::Vector3(10, 10, 0), color, TE::Vector2(1, 1));
                vh->AddVert(TE::Vector3(10, 0, 0), color, TE::Vector2(1, 0));
                vh->AddTriangle(0, 1, 2);
                vh->AddTriangle(2, 3, 0);
            }
        };

        TEST_F(VertexHelperTest, AMeshTakesFewerThan65000VerticesAndIsLeftEmptyOtherwise)
        {
            // The empty helper and both sides of the limit: 64999 is the largest count accepted,
            // 65000 the smallest refused.
            const struct
            {
                int32_t vertices;
                bool refused;
            } cases[] = { { 0, false }, { 64999, false }, { 65000, true } };
            for (const auto& c : cases)
            {
                Ref<VertexHelper> vh = New<VertexHelper>();
                // Only vertices are added, without triangles, as the limit looks at the number of
                // positions alone.
                for (int32_t i = 0; i < c.vertices; ++i)
                    vh->AddVert(TE::Vector3(float(i), 0, 0), TE::Color32(255, 255, 255, 255), TE::Vector2(0, 0));
                Ref<TE::Mesh> mesh = New<TE::Mesh>();
                bool refused = false;
                try
                {
                    vh->FillMesh(mesh);
                }
                catch (ArgumentException*)
                {
                    HandledScriptException handled;
                    refused = true;
                }
                EXPECT_EQ(c.refused, refused) << c.vertices;
                // A refused mesh must report no vertices, which holds because FillMesh clears it
                // before it counts.
                EXPECT_EQ(c.refused ? 0 : c.vertices, mesh->get_vertices()->GetLength()) << c.vertices;
                // Gives the large lists back to their pools before the next case takes its own.
                vh->Dispose();
            }
        }

        TEST_F(VertexHelperTest, TheShortVertexFormGivesTheDefaultNormalAndTangent)
        {
            Ref<VertexHelper> vh = New<VertexHelper>();
            vh->AddVert(TE::Vector3(1, 2, 3), TE::Color32(1, 2, 3, 4), TE::Vector2(0.5f, 0.5f));
            // Starts zeroed, so the non-zero normal and tangent checked below can only come from
            // the helper.
            TE::UIVertex vertex{};
            vh->PopulateUIVertex(vertex, 0);
            EXPECT_EQ(TE::Vector3(0, 0, -1), vertex.normal);
            EXPECT_TRUE(vertex.tangent.x == 1 && vertex.tangent.y == 0 && vertex.tangent.z == 0 && vertex.tangent.w == -1);
            EXPECT_EQ(TE::Vector2(0, 0), vertex.uv1);
        }

        TEST_F(VertexHelperTest, TheShadowClampsItsDistanceAndScalesTheEffectAlphaByTheVertexAlpha)
        {
            Ref<TE::Canvas> canvas = MakeCanvas("Canvas");
            Ref<TE::GameObject> element = MakeElement("Quad", canvas->get_gameObject());
            // The element needs a graphic, since a graphic rebuild is what the queue counts below
            // look for.
            element->AddComponent<HelperGraphic>();
            Ref<Shadow> shadow = element->AddComponent<Shadow>();
            // Works off the rebuilds queued by setting up the element, so the count of 1 below
            // comes from the new distance alone.
            TakeRegistryPass();
            // Both axes lie outside the range, one on each side: 700 must come back as 600 and
            // -900 as -600.
            shadow->set_effectDistance(TE::Vector2(700, -900));
            EXPECT_EQ(TE::Vector2(600, -600), shadow->get_effectDistance());
            EXPECT_EQ(1, CanvasRebuildRegistry::get_instance()->m_GraphicQueue->get_Count());
            TakeRegistryPass();
            // Equal to the stored, clamped distance and not to the 700 and -900 passed before, so
            // this shows that the comparison uses the clamped value.
            shadow->set_effectDistance(TE::Vector2(600, -600));
            EXPECT_EQ(0, CanvasRebuildRegistry::get_instance()->m_GraphicQueue->get_Count()) << "the same distance dirties nothing";

            const struct
            {
                uint8_t vertexAlpha;
                uint8_t shadowAlpha;
            } cases[] = { { 255, 128 }, { 128, 64 } };
            // The expected alpha is the effect's 128 times the vertex alpha over 255: a vertex
            // alpha of 255 gives 128, and 128 gives 128 * 128 / 255 = 64.25, stored as 64.
            for (const auto& c : cases)
            {
                Ref<List<TE::UIVertex>> verts = New<List<TE::UIVertex>>();
                TE::UIVertex vertex = TE::UIVertex::MakeSimple();
                vertex.color.a = c.vertexAlpha;
                verts->Add(vertex);
                shadow->ApplyShadowZeroAlloc(verts, TE::Color32(0, 0, 0, 128), 0, 1, 1, 1);
                // One vertex goes in and two come out. An ASSERT, because the reads of items 0 and
                // 1 below need both to exist.
                ASSERT_EQ(2, verts->get_Count());
                EXPECT_EQ(c.shadowAlpha, verts->get_Item(0).color.a) << int(c.vertexAlpha);
                EXPECT_EQ(c.vertexAlpha, verts->get_Item(1).color.a) << "the unshadowed copy goes last";
            }
        }

        TEST_F(VertexHelperTest, TheOutlineMakesFiveCopiesTheUnshadowedLastAndEffectsChainWithoutError)
        {
            Ref<TE::Canvas> canvas = MakeCanvas("Canvas");
            Ref<TE::GameObject> element = MakeElement("Quad", canvas->get_gameObject());
            Ref<Outline> outline = element->AddComponent<Outline>();
            Ref<PositionAsUV1> uv1 = element->AddComponent<PositionAsUV1>();
            // Switched off on purpose: ModifyMesh is called directly further down and is expected
            // to write uv1 all the same.
            uv1->set_enabled(false);

            Ref<VertexHelper> vh = New<VertexHelper>();
            AddQuad(vh, TE::Color32(255, 255, 255, 255));
            outline->ModifyMesh(vh);
            // As a triangle list the quad's two triangles take 6 vertices instead of 4 shared
            // corners, and five copies of 6 make 30.
            EXPECT_EQ(30, vh->get_currentVertCount()) << "a triangle list of ten triangles";
            EXPECT_EQ(30, vh->get_currentIndexCount());
            TE::UIVertex last{};
            // Entry 29 ends the last copy. The quad's index list ends with 0, the corner at the
            // origin, so a position of (0, 0, 0) shows that this copy was not shifted.
            vh->PopulateUIVertex(last, 29);
            EXPECT_EQ(255, last.color.a) << "the unshadowed copy";
            EXPECT_EQ(TE::Vector3(0, 0, 0), last.position);

            // Shadow copies, then uv1 over streams the copy refilled: every
            // stream as long as the positions.
            uv1->ModifyMesh(vh);
            vh->PopulateUIVertex(last, 29);
            // This vertex lies at the origin, so its uv1 taken from the position is (0, 0) too.
            EXPECT_EQ(TE::Vector2(0, 0), last.uv1);
            TE::UIVertex first{};
            // Compared with its own position, so the check holds whatever distance the outline
            // shifted this copy by.
            vh->PopulateUIVertex(first, 0);
            EXPECT_EQ(TE::Vector2(first.position.x, first.position.y), first.uv1) << "written though the component is disabled";
            // The quad left 4 entries in each of these lists. They must have grown to 30 with the
            // positions, or reading vertex 29 above would have found no entry.
            EXPECT_EQ(30, vh->m_Uv2S->get_Count());
            EXPECT_EQ(30, vh->m_Uv3S->get_Count());
            vh->Dispose();
        }
    }
}
