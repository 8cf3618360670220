// The image's meshes, one table: the fill thresholds and radial quarters,
// the linear fills, sliced and tiled images with their border and vertex
// limits (the tiny-tile overflow among them), and the preserved aspect.
#include <cmath>
#include "Scripts/UI/Graphics/GraphicsTestSupport.h"

namespace UIGraphicsTests
{
    namespace
    {
        // The tests call OnPopulateMesh on an image directly and then read the result back from
        // m_Vh. One helper serves a whole test, so a later build has to replace the vertices of
        // the one before it.
        class ImageMeshTest : public UIGraphicsTest
        {
        protected:
            void SetUp() override
            {
                UIGraphicsTest::SetUp();
                m_Canvas = MakeCanvas("Canvas");
                m_Vh = New<VertexHelper>();
            }

            // Parents the image to the canvas made in SetUp. A 100 by 100 image spans -50 to 50 on
            // both axes in the expected corners, because its pivot lies in the middle.
            Ref<Image> MakeSized(float w, float h, const Ref<TE::Sprite>& sprite)
            {
                Ref<Image> image = MakeImage("Image", m_Canvas.Get()->get_gameObject(), w, h);
                image->set_sprite(sprite);
                return image;
            }

            // Each vertex's position, in order.
            std::vector<std::string> Positions()
            {
                std::vector<std::string> result;
                Ref<List<TE::UIVertex>> verts = New<List<TE::UIVertex>>();
                m_Vh.Get()->GetUIVertexStream(verts);
                for (int32_t i = 0; i < m_Vh.Get()->get_currentVertCount(); ++i)
                {
                    TE::UIVertex v;
                    m_Vh.Get()->PopulateUIVertex(v, i);
                    char text[48];
                    // Rounding to thousandths absorbs float noise from the sine and cosine of the
                    // radial cut, so corners can be compared as plain text. Two %g numbers and a
                    // comma fit well within the 48 characters.
                    snprintf(text, sizeof text, "%g,%g", std::round(v.position.x * 1000) / 1000, std::round(v.position.y * 1000) / 1000);
                    result.push_back(text);
                }
                return result;
            }

            TE::UIVertex Vertex(int32_t i)
            {
                TE::UIVertex v;
                m_Vh.Get()->PopulateUIVertex(v, i);
                return v;
            }

            StaticRef<TE::Canvas> m_Canvas;
            StaticRef<VertexHelper> m_Vh;
        };

        using Corners = std::vector<std::string>;

        TEST_F(ImageMeshTest, FilledImagesDrawTheirFractionFromTheirOrigin)
        {
            Ref<TE::Sprite> sprite = MakeSprite(MakeTexture(100, 100), TE::Rect(0, 0, 100, 100));
            // Amounts on both sides of the 0.001 threshold are listed: 0.0005 draws nothing, 0.001
            // draws a sliver. At 0.375 of a full turn the value is 1.5 quarters, so one whole
            // quarter and half of the next give eight corners. Vertical with origin 7 fills from
            // the bottom, as any origin but 1 does, and the unknown method 9 adds no quad.
            const struct
            {
                FillMethod method;
                int32_t origin;
                bool clockwise;
                float amount;
                Corners expected;
            } cases[] = {
                { FillMethod::Radial360, 0, true, 0.0005f, {} },
                // A sliver of the lower-left quarter beside the downward ray.
                { FillMethod::Radial360, 0, true, 0.001f, { "-0.314,-50", "-0.314,-50", "0,0", "0,-50" } },
                { FillMethod::Radial360, 0, true, 0.25f, { "-50,-50", "-50,0", "0,0", "0,-50" } },
                { FillMethod::Radial360, 0, true, 0.375f, { "-50,-50", "-50,0", "0,0", "0,-50", "-50,0", "-50,50", "-50,50", "0,0" } },
                { FillMethod::Radial90, 0, true, 1.0f, { "-50,-50", "-50,50", "50,50", "50,-50" } },
                { FillMethod::Radial90, 0, false, 0.9995f, { "-50,-50", "-50,50", "50,50", "50,-50" } },
                { FillMethod::Horizontal, 1, true, 0.5f, { "0,-50", "0,50", "50,50", "50,-50" } },
                { FillMethod::Vertical, 7, true, 0.5f, { "-50,-50", "-50,0", "50,0", "50,-50" } },
                { FillMethod(9), 0, true, 0.5f, {} },
            };
            Ref<Image> image = MakeSized(100, 100, sprite);
            image->set_type(ImageType::Filled);
            for (const auto& c : cases)
            {
                // The fields are written directly, and the one image is reused from row to row, so
                // a row has to set all four of them or it would inherit values from the previous
                // one.
                image->m_FillMethod = c.method;
                image->m_FillOrigin = c.origin;
                image->m_FillClockwise = c.clockwise;
                image->m_FillAmount = c.amount;
                image->OnPopulateMesh(m_Vh.Get());
                EXPECT_EQ(c.expected, Positions()) << int32_t(c.method) << " " << c.amount;
            }
            // The table compares positions alone, so this extra build checks that the texture box
            // is cut together with the rect: with half filled from the right, u runs from 0.5 to 1
            // instead of squeezing the whole sprite into half the width.
            image->m_FillMethod = FillMethod::Horizontal;
            image->m_FillOrigin = 1;
            image->m_FillAmount = 0.5f;
            image->OnPopulateMesh(m_Vh.Get());
            EXPECT_EQ(0.5f, Vertex(0).uv0.x) << "the sprite's right half";
            EXPECT_EQ(1.0f, Vertex(2).uv0.x);
        }

        TEST_F(ImageMeshTest, SlicedImagesKeepTheirBordersAndShrinkThemToNarrowRects)
        {
            Ref<TE::Texture2D> texture = MakeTexture(100, 100);
            Ref<Image> image = MakeSized(100, 100, MakeSprite(texture, TE::Rect(0, 0, 100, 100), 100, TE::Vector4(20, 20, 20, 20)));
            image->set_type(ImageType::Sliced);
            // Leaving out the centre keeps 8 of the 9 cells: 8 × 4 = 32 vertices and 8 × 6 = 48
            // indices.
            image->set_fillCenter(false);
            image->OnPopulateMesh(m_Vh.Get());
            EXPECT_EQ(32, m_Vh.Get()->get_currentVertCount());
            EXPECT_EQ(48, m_Vh.Get()->get_currentIndexCount());

            image->set_sprite(MakeSprite(texture, TE::Rect(0, 0, 100, 100)));
            image->OnPopulateMesh(m_Vh.Get());
            EXPECT_EQ(4, m_Vh.Get()->get_currentVertCount()) << "no border: a simple quad";

            // The left and right borders add up to 80 but the rect is 10 wide, so both shrink by
            // 10 / 80 = 0.125: 20 becomes 2.5 and 60 becomes 7.5, keeping their proportion.
            image->set_sprite(MakeSprite(texture, TE::Rect(0, 0, 100, 100), 100, TE::Vector4(20, 0, 60, 0)));
            image->get_rectTransform()->set_sizeDelta(TE::Vector2(10, 100));
            const TE::Vector4 borders = image->AdjustBorders(TE::Vector4(20, 0, 60, 0), image->GetPixelAdjustedRect());
            EXPECT_EQ(2.5f, borders.x);
            EXPECT_EQ(7.5f, borders.z);
        }

        TEST_F(ImageMeshTest, TiledImagesRepeatTheTextureOrTheirTilesAndStayUnderTheVertexLimit)
        {
            Ref<TE::Texture2D> texture = MakeTexture(100, 100);
            Ref<Image> image = MakeSized(250, 100, MakeSprite(texture, TE::Rect(0, 0, 100, 100), 100));
            image->set_type(ImageType::Tiled);
            image->OnPopulateMesh(m_Vh.Get());
            // An assertion that stops the test, since the checks below read vertex 2. That is the
            // upper right corner, where 250 / 100 gives a u of 2.5.
            ASSERT_EQ(4, m_Vh.Get()->get_currentVertCount()) << "the texture repeats over one quad";
            EXPECT_EQ(2.5f, Vertex(2).uv0.x);
            EXPECT_EQ(1.0f, Vertex(2).uv0.y);

            const struct
            {
                float ppu, width, height;
                TE::Vector4 border;
                bool fillCenter;
            } overflowing[] = {
                // 200 × 200 centre tiles with a border.
                { 100, 4000, 4000, TE::Vector4(40, 40, 40, 40), true },
                // A 1-pixel centre at 1000 pixels per unit: 64-bit counts.
                { 1000, 4000, 4000, TE::Vector4(49, 49, 50, 50), true },
                // A centre with no height, border strips only.
                { 100, 1000000, 100, TE::Vector4(10, 50, 10, 50), false },
            };
            for (const auto& c : overflowing)
            {
                image->set_sprite(MakeSprite(texture, TE::Rect(0, 0, 100, 100), c.ppu, c.border));
                image->get_rectTransform()->set_sizeDelta(TE::Vector2(c.width, c.height));
                // The last row turns the centre off, which sends the build through the count for
                // border strips and corners alone.
                image->set_fillCenter(c.fillCenter);
                // Emptied before the build, so the count below covers the errors of this row and
                // not those of earlier ones.
                Logged().clear();
                image->OnPopulateMesh(m_Vh.Get());
                EXPECT_LE(m_Vh.Get()->get_currentVertCount(), 65000) << c.ppu;
                // Going over the limit must give a coarser mesh, not an empty one.
                EXPECT_LT(0, m_Vh.Get()->get_currentVertCount()) << c.ppu;
                EXPECT_EQ(1, CountLogged(TE::LogType::Error)) << c.ppu;
            }
        }

        // The sprite is twice as wide as high and the rect is square, so the width stays 100 and
        // the height becomes 50. The 50 units left over are split by the central pivot, giving -25
        // to 25.
        TEST_F(ImageMeshTest, PreservedAspectShrinksTheQuadAroundThePivot)
        {
            Ref<Image> image = MakeSized(100, 100, MakeSprite(MakeTexture(200, 100), TE::Rect(0, 0, 200, 100)));
            image->set_preserveAspect(true);
            image->OnPopulateMesh(m_Vh.Get());
            EXPECT_EQ((Corners{ "-50,-25", "-50,25", "50,25", "50,-25" }), Positions());
        }
    }
}
