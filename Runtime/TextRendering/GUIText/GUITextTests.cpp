/*
 * Exercises GUIText through a fixture that sets up one label reading "ab", a test font with its
 * material, and a fixed 1024 by 768 screen. The tests place the label by its transform and compare
 * the model matrix and the screen rectangle with hand-worked numbers, first in pixel-correct and
 * then in scaled mode. The last test covers the material instance and the lookup that ends without
 * a font. Text meshes are cached process-wide, so the fixture empties that cache when it goes.
 */
#include <gtest/gtest.h>
#include <vector>
#include "Runtime/Objects/GameObject/DestroyObjects.h"
#include "Runtime/Objects/GameObject/GameObject.h"
#include "Runtime/Objects/GameObject/GameObjectCreation.h"
#include "Runtime/Objects/GameObject/GameObjectTestClasses.h"
#include "Runtime/Objects/Transform/Transform.h"
#include "Runtime/Rendering/Camera/CameraTestSupport.h"
#include "Runtime/Shaders/Materials/Material.h"
#include "Runtime/TextRendering/GUIText/GUIText.h"
#include "Runtime/TextRendering/Generators/TextMeshGenerator.h"
#include "Runtime/TextRendering/Layout/LayoutTestSupport.h"
#include "Tests/Support/LogSink.h"

using namespace TextRendering;

namespace
{
    class GUITextTest : public ::testing::Test
    {
    protected:
        GUITextTest()
        {
            m_Font->GetImpl().m_PixelScale = 1.0f;
            m_Material = ProduceForTest<Material>();
            m_Font->m_DefaultMaterial = PPtr<Material>(m_Material);
            m_Screen.width = 1024;
            m_Screen.height = 768;
            SetScreenManager(&m_Screen);
            m_Object = CreateGameObject("Label", { "Transform", "GUIText" });
            m_Text = static_cast<GUIText*>(m_Object->FindComponentOfType(GUIText::GetStaticTypeRecord()));
            m_Text->m_Font = PPtr<Font>(m_Font.get());
            m_Text->SetText("ab");
        }
        ~GUITextTest() override
        {
            // The label goes first, while the font, material and screen it uses still exist. The
            // screen manager is detached here because m_Screen dies with the fixture, and a
            // pointer left behind would dangle into the next test.
            DestroyGameObject(*m_Object);
            TextMeshGenerator::ClearAll();
            SetScreenManager(nullptr);
            DestroySingleObject(m_Material);
        }

        static Vector3f At(const Matrix4x4f& model, float x, float y) { return model.MultiplyPoint3(Vector3f(x, y, 0.0f)); }

        LayoutTestFont m_Font;
        Material* m_Material;
        TarvoFixedScreen m_Screen;
        GameObject* m_Object;
        GUIText* m_Text;
    };
}

TEST_F(GUITextTest, PixelCorrectTextHangsBelowItsRoundedPixel)
{
    // Half of 1024 by 768 is (512, 384), and the pixel offset (10, -3) moves that to (522, 381).
    m_Object->FindTransform()->SetPosition(Vector3f(0.5f, 0.5f, 0.0f));
    m_Text->m_PixelOffset = Vector2f(10.0f, -3.0f);
    Matrix4x4f projection;
    Matrix4x4f model;
    ASSERT_TRUE(m_Text->GetTextMatrices(Rectf(0.0f, 0.0f, 1024.0f, 768.0f), projection, model));
    EXPECT_EQ(At(model, 0.0f, 0.0f), Vector3f(522.0f, 381.0f, 0.0f));
    // Layout y grows downward; the screen's upward.
    EXPECT_EQ(At(model, 0.0f, 20.0f), Vector3f(522.0f, 361.0f, 0.0f));
    // The text is 20 units high and hangs down from y 381, so the rectangle's lower edge is 381 -
    // 20 = 361.
    EXPECT_EQ(m_Text->GetScreenRect(Rectf()), Rectf(522.0f, 361.0f, 20.0f, 20.0f));

    // Centred both ways: the rectangle is centred on the pixel.
    m_Text->m_Anchor = 4;
    m_Text->m_Alignment = 1;
    // Half of the 20 by 20 size comes off the anchor pixel: 522 - 10 = 512 and 381 - 10 = 371.
    EXPECT_EQ(m_Text->GetScreenRect(Rectf()), Rectf(512.0f, 371.0f, 20.0f, 20.0f));
}

TEST_F(GUITextTest, ScaledTextTakesAViewportTwentiethPerUnitAndKeepsAPositiveHeight)
{
    m_Text->m_PixelCorrect = false;
    Transform& transform = *m_Object->FindTransform();
    transform.SetPosition(Vector3f(0.25f, 0.75f, 0.0f));
    Matrix4x4f projection;
    Matrix4x4f model;
    ASSERT_TRUE(m_Text->GetTextMatrices(Rectf(0.0f, 0.0f, 1024.0f, 768.0f), projection, model));
    const Vector3f origin = At(model, 0.0f, 0.0f);
    // Without pixel correction the matrix works in viewport fractions, so the transform's position
    // comes through unscaled.
    EXPECT_FLOAT_EQ(origin.x, 0.25f);
    EXPECT_FLOAT_EQ(origin.y, 0.75f);
    EXPECT_FLOAT_EQ(At(model, 1.0f, 0.0f).x - origin.x, 0.05f);
    EXPECT_FLOAT_EQ(At(model, 0.0f, 1.0f).y - origin.y, -0.05f);
    // A negative y scale mirrors the text, yet both passes expect the same positive height of 20 *
    // 0.05 * 768 = 768.
    for (float yScale : { 1.0f, -1.0f })
    {
        transform.SetLocalScale(Vector3f(1.0f, yScale, 1.0f));
        const Rectf rect = m_Text->GetScreenRect(Rectf());
        EXPECT_FLOAT_EQ(rect.width, 20.0f * 0.05f * 1024.0f) << yScale;
        EXPECT_FLOAT_EQ(rect.height, 20.0f * 0.05f * 768.0f) << yScale;
    }
}

TEST_F(GUITextTest, TheMaterialPropertyMakesOneOwnInstanceAndAMissingDefaultFontIsLogged)
{
    Material* first = m_Text->GetInstancedMaterial();
    ASSERT_NE(first, nullptr);
    EXPECT_NE(first, m_Material);
    // The second call has to return the stored instance; a fresh one per call would leave the
    // earlier one without an owner.
    EXPECT_EQ(m_Text->GetInstancedMaterial(), first);
    EXPECT_EQ(m_Text->m_Material.GetInstanceID(), first->GetInstanceID());
    DestroySingleObject(first);

    // Without a font of its own and without built-in resources.
    m_Text->m_Font = PPtr<Font>();
    // The reference still names the instance destroyed above, so it is emptied along with the font
    // to leave the lookup nothing but defaults.
    m_Text->m_Material = PPtr<Material>();
    LogCapture log(LogCapture::kAllowErrors);
    Font* font = nullptr;
    Material* material = nullptr;
    m_Text->GetFontAndMaterial(font, material);
    EXPECT_EQ(font, nullptr);
    EXPECT_EQ(material, nullptr);
    EXPECT_TRUE(log.ExpectMessage("Couldn't load default font!", kLogTypeLog));
}
