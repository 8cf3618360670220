// The image's properties and their dirtying, the load repairs, the
// material and texture it draws with, its native and preferred sizes and
// the alpha hit test.
#include "Runtime/GfxDevice/GfxDeviceModule.h"
#include "Scripts/UI/Graphics/GraphicsTestSupport.h"

// The masking and image tests make materials: the shader and material
// classes must be known before the shared start-up builds the class table.
void RegisterGraphicsForTests() { RegisterGfxDeviceModuleCallbacks(); }

namespace UIGraphicsTests
{
    namespace
    {
        // Held in a static because the double installed below is a plain function without state of
        // its own. The test that uses it sets it first and clears it at its end.
        StaticRef<TE::Texture2D> s_AlphaTexture;

        // Answers for the engine call while the double is installed. The sprite it is asked about
        // is ignored, so each sprite then reports the same alpha texture.
        Ref<TE::Texture2D> SplitAlpha(Ref<TE::Sprite>) { return s_AlphaTexture.Get(); }

        class ImageTest : public UIGraphicsTest
        {
        protected:
            // Graphics waiting for a rebuild. The tests empty the queue with TakeRegistryPass
            // first, so the count shows whether the setters called since then dirtied anything.
            static int32_t GraphicQueueCount() { return CanvasRebuildRegistry::get_instance()->m_GraphicQueue->get_Count(); }
        };

        // Each setter is judged twice, by the value it leaves and by whether it queued the image.
        // A clamped value is compared after clamping, so an input out of range can still be no
        // change.
        TEST_F(ImageTest, PropertiesDirtyOnlyOnChangeClampTheFillAndAFillMethodChangeRestartsTheOrigin)
        {
            Ref<TE::Canvas> canvas = MakeCanvas("Canvas");
            Ref<Image> image = MakeImage("Image", canvas->get_gameObject());
            Ref<TE::Sprite> sprite = MakeSprite(MakeTexture(8, 8), TE::Rect(0, 0, 8, 8));
            image->set_sprite(sprite);
            EXPECT_EQ(sprite.GetObject(), image->get_overrideSprite().GetObject()) << "the override reads the sprite while unset";
            TakeRegistryPass();

            // The origin is set before the method because a method change puts it back to 0.
            // Setting Radial360 keeps the 2, which shows that a new image already has that method.
            image->set_fillOrigin(2);
            image->set_fillMethod(FillMethod::Radial360);
            EXPECT_EQ(2, image->get_fillOrigin()) << "the same method keeps the origin";
            image->set_fillMethod(FillMethod::Horizontal);
            EXPECT_EQ(0, image->get_fillOrigin());
            // Without this pass the change to Horizontal would still be queued, and the count of 0
            // expected after the next setter would fail.
            TakeRegistryPass();
            image->set_fillAmount(1.7f);
            EXPECT_EQ(1.0f, image->get_fillAmount());
            EXPECT_EQ(0, GraphicQueueCount()) << "1.7 clamps to the 1 it holds";
            // -0.2 clamps to 0, which differs from the 1 held until now, so this time the image is
            // queued once.
            image->set_fillAmount(-0.2f);
            EXPECT_EQ(0.0f, image->get_fillAmount());
            EXPECT_EQ(1, GraphicQueueCount());
        }

        TEST_F(ImageTest, LoadingResetsFillOriginsOutsideTheirMethodsRange)
        {
            // The linear methods have the origins 0 and 1, the radial ones 0 to 3. So 2 is too
            // large for Vertical and 4 for Radial360, while 3 is the last one Radial90 accepts. A
            // bad origin becomes 0 and is not clamped to the nearest. The amount is repaired
            // separately: 1.5 becomes 1, -1 becomes 0.
            const struct
            {
                FillMethod method;
                int32_t origin, expected;
                float amount, expectedAmount;
            } cases[] = {
                { FillMethod::Vertical, 2, 0, 0.5f, 0.5f },
                { FillMethod::Radial90, 3, 3, 1.5f, 1.0f },
                { FillMethod::Radial360, 4, 0, -1.0f, 0.0f },
                { FillMethod::Horizontal, -1, 0, 0.25f, 0.25f },
            };
            Ref<TE::Canvas> canvas = MakeCanvas("Canvas");
            Ref<Image> image = MakeImage("Image", canvas->get_gameObject());
            for (const auto& c : cases)
            {
                // The fields are written directly, as loading does. The setters would clamp the
                // amount and restart the origin before the repair under test could see the bad
                // values.
                image->m_FillMethod = c.method;
                image->m_FillOrigin = c.origin;
                image->m_FillAmount = c.amount;
                image->OnAfterDeserialize();
                EXPECT_EQ(c.expected, image->get_fillOrigin()) << int32_t(c.method) << " " << c.origin;
                EXPECT_EQ(c.expectedAmount, image->get_fillAmount());
            }
        }

        TEST_F(ImageTest, NativeAndPreferredSizesFollowTheSpriteAndTheCanvasReference)
        {
            Ref<TE::Canvas> canvas = MakeCanvas("Canvas");
            Ref<Image> image = MakeImage("Image", canvas->get_gameObject());
            Ref<TE::Texture2D> texture = MakeTexture(256, 128);
            // The sprite covers 200 by 100 of the texture's 256 by 128, so a size taken from the
            // texture by mistake would show. Its four borders all differ, which tells the
            // horizontal pair, 10 and 30, from the vertical pair, 20 and 40.
            image->set_sprite(MakeSprite(texture, TE::Rect(0, 0, 200, 100), 100, TE::Vector4(10, 20, 30, 40)));
            // The anchors start apart so that the test can see SetNativeSize bring the maximum
            // down to the minimum of 0.25.
            image->get_rectTransform()->set_anchorMin(TE::Vector2(0.25f, 0.25f));
            image->get_rectTransform()->set_anchorMax(TE::Vector2(0.75f, 0.75f));
            // The native size is the sprite's pixels divided by its pixels per unit over the
            // canvas reference. At 100 over 100 the width stays 200; at 100 over 50 it is 200 / 2
            // = 100.
            for (const auto& c : { std::pair<float, TE::Vector2>{ 100.0f, TE::Vector2(200, 100) }, { 50.0f, TE::Vector2(100, 50) } })
            {
                canvas->set_referencePixelsPerUnit(c.first);
                image->SetNativeSize();
                // The upper anchor and the size delta are packed into one rectangle, so a single
                // text comparison checks all four numbers and prints them together on failure.
                EXPECT_EQ(RecordingImage::RectText(TE::Rect(0.25f, 0.25f, c.second.x, c.second.y)),
                    RecordingImage::RectText(TE::Rect(image->get_rectTransform()->get_anchorMax().x, image->get_rectTransform()->get_anchorMax().y,
                        image->get_rectTransform()->get_sizeDelta().x, image->get_rectTransform()->get_sizeDelta().y)))
                    << "reference " << c.first;
            }
            // Back to a ratio of 1, so the preferred sizes below can be read directly in sprite
            // pixels.
            canvas->set_referencePixelsPerUnit(100);
            EXPECT_EQ(200.0f, image->get_preferredWidth()) << "simple: the whole sprite";
            image->set_type(ImageType::Sliced);
            // A sliced image can shrink until only its borders are left: 10 + 30 = 40 wide and 20
            // + 40 = 60 high.
            EXPECT_EQ(40.0f, image->get_preferredWidth()) << "sliced: the borders";
            EXPECT_EQ(60.0f, image->get_preferredHeight());
            image->set_sprite(nullptr);
            EXPECT_EQ(0.0f, image->get_preferredWidth());
        }

        TEST_F(ImageTest, TheAlphaTestReadsTheTextureOnlyBetweenItsBoundsAndAnUnreadableTextureCountsAsAHit)
        {
            Ref<TE::Canvas> canvas = MakeCanvas("Canvas");
            Ref<Image> image = MakeImage("Image", canvas->get_gameObject());
            Ref<TE::Texture2D> texture = MakeTexture(8, 8, 0.25f);
            image->set_sprite(MakeSprite(texture, TE::Rect(0, 0, 8, 8)));
            // An overlay canvas draws in screen space.
            const TE::Vector2 centre = TE::Vector2::op_Implicit(image->get_transform()->get_position());
            // The texture is made with 0.25, and the thresholds 0.2 and 0.5 lie on either side of
            // it. 0 accepts each point, and 1.01 is more than an alpha can reach, so it rejects
            // the point.
            const struct
            {
                float threshold;
                bool hit;
            } cases[] = { { 0.0f, true }, { 0.2f, true }, { 0.5f, false }, { 1.01f, false } };
            for (const auto& c : cases)
            {
                image->set_alphaHitTestMinimumThreshold(c.threshold);
                EXPECT_EQ(c.hit, image->IsRaycastLocationValid(centre, nullptr)) << c.threshold;
            }
            // The second argument gives up the readable copy of the pixels, so later reads of the
            // texture fail.
            texture->Apply(false, true);
            image->set_alphaHitTestMinimumThreshold(0.5f);
            // Emptied so that the count of one below covers this single call.
            Logged().clear();
            EXPECT_TRUE(image->IsRaycastLocationValid(centre, nullptr)) << "unreadable: a hit";
            ASSERT_EQ(1u, Logged().size());
            EXPECT_EQ(TE::LogType::Error, Logged()[0].type);
            EXPECT_EQ(IdOf(image), Logged()[0].context);
            // The texture is still unreadable here, so an empty log proves that the test returned
            // before touching it.
            image->set_alphaHitTestMinimumThreshold(0.0f);
            Logged().clear();
            EXPECT_TRUE(image->IsRaycastLocationValid(centre, nullptr));
            EXPECT_TRUE(Logged().empty()) << "threshold 0 reads no texture";
        }

        TEST_F(ImageTest, ASpriteWithAnAlphaTextureDrawsWithTheEtc1MaterialUnlessOneIsSet)
        {
            Ref<TE::Canvas> canvas = MakeCanvas("Canvas");
            Ref<Image> image = MakeImage("Image", canvas->get_gameObject());
            // Without a sprite and without a material of its own, the image uses the default
            // shared by graphics.
            EXPECT_EQ(Graphic::get_defaultGraphicMaterial().GetObject(), image->get_material().GetObject());
            Ref<TE::Sprite> split = MakeSprite(MakeTexture(8, 8), TE::Rect(0, 0, 8, 8));
            s_AlphaTexture = MakeTexture(8, 8);
            // The sprite made above has no alpha texture, so the engine call is replaced until the
            // end of the scope.
            ScopedInternalCallDouble<Ref<TE::Texture2D>(Ref<TE::Sprite>)> withAlpha("TarvoEngine.Sprite::get_associatedAlphaSplitTexture", &SplitAlpha);
            image->set_sprite(split);
            EXPECT_EQ(Image::get_etc1DefaultMaterial().GetObject(), image->get_material().GetObject());
            Ref<TE::Material> own = MakeBaseMaterial("Own", false);
            // The image's own material wins even though the sprite still reports an alpha texture.
            image->set_material(own);
            EXPECT_EQ(own.GetObject(), image->get_material().GetObject());
            // A static reference would keep the texture alive after the test.
            s_AlphaTexture = nullptr;
        }
    }
}
