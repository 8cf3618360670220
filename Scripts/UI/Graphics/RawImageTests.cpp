// The raw image: the white texture without one, the uv rectangle on the
// quad, the native size of a part of the texture, and no queueing for the
// same texture.
#include "Scripts/UI/Graphics/GraphicsTestSupport.h"
#include "Scripts/UI/Graphics/RawImage.h"

namespace UIGraphicsTests
{
    namespace
    {
        // Static so that the plain function below can reach it; the test fills and clears it.
        StaticRef<TE::Texture2D> s_White;

        Ref<TE::Texture2D> White() { return s_White.Get(); }

        using RawImageTest = UIGraphicsTest;

        TEST_F(RawImageTest, TheQuadShowsTheUvRectOfItsTextureOrWhiteAndTheNativeSizeIsThatPart)
        {
            s_White = MakeTexture(4, 4);
            // Replaces the engine's white texture for this scope, so the fallback can be
            // recognised by identity.
            ScopedInternalCallDouble<Ref<TE::Texture2D>()> white("TarvoEngine.Texture2D::get_whiteTexture", &White);
            Ref<TE::Canvas> canvas = MakeCanvas("Canvas");
            Ref<RawImage> raw = MakeImage<RawImage>("Raw", canvas->get_gameObject());
            Ref<VertexHelper> vh = New<VertexHelper>();
            EXPECT_EQ(s_White.Get().GetObject(), raw->get_mainTexture().GetObject());
            raw->OnPopulateMesh(vh);
            TE::UIVertex corner;
            // Vertex 2 is the upper right corner. With the default uv rectangle it carries (1, 1).
            vh->PopulateUIVertex(corner, 2);
            EXPECT_EQ(1.0f, corner.uv0.x);
            EXPECT_EQ(1.0f, corner.uv0.y);

            Ref<TE::Texture2D> texture = MakeTexture(256, 128);
            raw->set_texture(texture);
            raw->set_uvRect(TE::Rect(0.5f, 0, 0.5f, 1));
            // The same helper is filled again. The method clears it first, so vertex 0 is the new
            // quad's lower left corner.
            raw->OnPopulateMesh(vh);
            vh->PopulateUIVertex(corner, 0);
            EXPECT_EQ(0.5f, corner.uv0.x) << "the right half";
            // The right edge is the rectangle's x plus its width, 0.5 + 0.5 = 1.
            vh->PopulateUIVertex(corner, 2);
            EXPECT_EQ(1.0f, corner.uv0.x);

            raw->set_uvRect(TE::Rect(0, 0, 0.5f, 0.5f));
            raw->SetNativeSize();
            // Half of 256 is 128 and half of 128 is 64.
            EXPECT_EQ(128.0f, raw->get_rectTransform()->get_sizeDelta().x);
            EXPECT_EQ(64.0f, raw->get_rectTransform()->get_sizeDelta().y);
            EXPECT_EQ(raw->get_rectTransform()->get_anchorMin().x, raw->get_rectTransform()->get_anchorMax().x);

            TakeRegistryPass();
            // The worker mesh is shared by graphics and holds what the pass just built for this
            // image, the only graphic here.
            Ref<Array<TE::Vector2>> uvs = Graphic::get_workerMesh()->get_uv();
            ASSERT_EQ(4, uvs->GetLength()) << "the mesh handed to the renderer carries the texture coordinates";
            EXPECT_EQ(0.5f, (*uvs)[2].x);
            EXPECT_EQ(0.5f, (*uvs)[2].y);
            // The pass emptied the queue, and setting the texture already held must leave it
            // empty.
            raw->set_texture(texture);
            EXPECT_EQ(0, CanvasRebuildRegistry::get_instance()->m_GraphicQueue->get_Count());
            // Lets go of the texture, which the static would otherwise keep after the test.
            s_White = nullptr;
        }
    }
}
