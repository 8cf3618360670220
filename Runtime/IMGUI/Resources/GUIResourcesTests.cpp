// The GUI's shared resources on the OpenGL ES device over a headless 64 x 64
// target: the clip texture, the three materials made once from the GUI
// shaders, the default and style fonts, the text layout origin, and a
// texture drawn through the clip material showing only inside the clip rect.
#include <gtest/gtest.h>
#include <cmath>
#include <vector>
#include "Runtime/GfxDevice/Image/TextureFormat.h"
#include "Runtime/Graphics/Texture2D/SharedTextureData.h"
#include "Runtime/IMGUI/GUIClipStack.h"
#include "Runtime/IMGUI/Resources/GUIDrawing.h"
#include "Runtime/IMGUI/Resources/GUIDrawingGLESTestSupport.h"
#include "Runtime/TextRendering/Generators/TextMeshGenerator.h"
#include "Runtime/TextRendering/Layout/LayoutTestSupport.h"
#include "Tests/Support/LogSink.h"

namespace
{
class GUIResourcesOnGLES : public GUIDrawingGLESTest
{
protected:
    void TearDown() override
    {
        // Layouts are kept by the generator beyond the call that asked for them, so they are
        // dropped before the base fixture is torn down.
        TextRendering::TextMeshGenerator::ClearAll();
        GUIDrawingGLESTest::TearDown();
    }
};
}

TEST_F(GUIResourcesOnGLES, TheClipTextureIsOpaqueInsideATransparentRing)
{
    Texture2D* clip = GetGUIClipTexture();
    ASSERT_NE(nullptr, clip);
    // The second ask resolves the cached id and must not make another texture.
    EXPECT_EQ(clip, GetGUIClipTexture());
    EXPECT_STREQ("TarvoGUIClip", clip->GetName());
    EXPECT_EQ(16, clip->GetDataWidth());
    EXPECT_EQ(16, clip->GetDataHeight());
    EXPECT_EQ(kTexFormatAlpha8, clip->GetTextureFormat());
    EXPECT_EQ(0, clip->GetFilterMode());
    EXPECT_EQ(1, clip->GetSettings().m_WrapMode);
    const uint8_t* texels = clip->GetSharedTextureData()->GetPixels();
    // Mismatches are counted so that a bad fill gives one failure, not up to 256.
    int wrong = 0;
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            wrong += texels[y * 16 + x] != ((x >= 1 && x <= 14 && y >= 1 && y <= 14) ? 255 : 0) ? 1 : 0;
    EXPECT_EQ(0, wrong);
}

TEST_F(GUIResourcesOnGLES, EachMaterialIsMadeOnceForItsShader)
{
    Material* blit = GetGUIBlitMaterial();
    ASSERT_NE(nullptr, blit);
    EXPECT_EQ(blit, GetGUIBlitMaterial());
    // 61 is the expected value of Material::kHideAndDontSaveFlags, which GetGUIMaterial passes at
    // creation.
    EXPECT_EQ(61u, blit->GetHideFlags());
    const struct
    {
        Material* material;
        const char* shader;
    } cases[] = { { blit, "Hidden/Internal-GUITextureBlit" }, { GetGUIClipMaterial(), "Hidden/Internal-GUITextureClip" },
        { GetGUIClipTextMaterial(), "Hidden/Internal-GUITextureClipText" } };
    for (const auto& entry : cases)
    {
        ASSERT_NE(nullptr, entry.material) << entry.shader;
        EXPECT_STREQ(entry.shader, entry.material->GetShader()->GetName());
    }
    // Text has to have its own material, because DrawTextLayout sets a colour and a texture on it
    // that must not reach bordered textures.
    EXPECT_NE(cases[1].material, cases[2].material);
}

TEST_F(GUIResourcesOnGLES, MaterialsWaitForTheirShaders)
{
    // An empty mapper takes the slot in place of the fixture's filled one. It has to be there
    // before the first ask, since a cached material is returned without consulting the mapper.
    ScopedGlobalManager<ScriptMapper> empty{ kScriptMapperSlot, &TypeRecords::ScriptMapper };
    EXPECT_EQ(nullptr, GetGUIClipMaterial());
}

TEST_F(GUIResourcesOnGLES, TheDefaultFontComesFromTheBuiltinResourcesOrIsReportedAtEveryAsk)
{
    {
        // No builtin font is in place yet. Two asks have to log two errors, which shows that the
        // failure is not cached.
        LogCapture log;
        EXPECT_EQ(nullptr, GetDefaultFont());
        EXPECT_EQ(nullptr, GetDefaultFont());
        EXPECT_TRUE(log.ExpectMessage("Couldn't load default font or font material!", kLogTypeError));
        EXPECT_TRUE(log.ExpectMessage("Couldn't load default font or font material!", kLogTypeError));
    }
    LayoutTestFont builtin;
    // The same getter now succeeds, although it failed twice in this test.
    ScopedBuiltinFont resources(builtin.get());
    EXPECT_EQ(builtin.get(), GetDefaultFont());

    LayoutTestFont own;
    SetStyleDefaultFont(own.get());
    EXPECT_EQ(own.get(), GetStyleDefaultFont());
    SetStyleDefaultFont(nullptr);
    EXPECT_EQ(nullptr, GetStyleDefaultFont());
    EXPECT_EQ(nullptr, ResolveFont(0));
    // The id belongs to a live object that is a texture, so the type check has to turn it down.
    EXPECT_EQ(nullptr, ResolveFont(GetGUIClipTexture()->GetInstanceID()));
    EXPECT_EQ(own.get(), ResolveFont(own->GetInstanceID()));
}

TEST_F(GUIResourcesOnGLES, TheLayoutOriginFollowsTheAnchorAndRoundsWhenPixelCorrect)
{
    LayoutTestFont font;
    const std::vector<uint16_t> text = Utf16("ab");
    // The fractional position and size make rounding visible.
    const Rectf rect(10.3f, 20.2f, 101.0f, 50.5f);
    // One line of the test font lays out 20 high.
    const float left = 10.3f, centre = 10.3f + 50.5f, right = 111.3f;
    // The y values come to 20.2, 35.45 and 50.7, and the x values to 10.3, 60.8 and 111.3.
    // Pixel-correct layouts round these to 20, 35, 51 and 10, 61, 111, so rounding is seen in both
    // directions.
    const float upper = 20.2f, middle = (2.0f * 20.2f + 50.5f - 20.0f) * 0.5f, lower = 20.2f + 50.5f - 20.0f;
    // Anchors run left to right, then top to bottom. The x origin is the rect's edge or centre
    // itself with no text width taken off, while y does take off the text's height.
    const Vector2f expected[9] = { { left, upper }, { centre, upper }, { right, upper }, { left, middle }, { centre, middle }, { right, middle },
        { left, lower }, { centre, lower }, { right, lower } };
    for (bool pixelCorrect : { false, true })
        for (int32_t anchor = 0; anchor < 9; ++anchor)
        {
            TextRendering::TextMeshRequest request;
            request.text = text.data();
            request.length = int32_t(text.size());
            request.anchor = anchor;
            request.pixelCorrect = pixelCorrect;
            const TextRendering::TextMeshGenerator* layout = TextRendering::TextMeshGenerator::Get(request, &font->GetImpl());
            ASSERT_NE(nullptr, layout);
            // The expected y values are built on a height of 20, so the test stops here if the
            // font lays out differently.
            ASSERT_FLOAT_EQ(20.0f, layout->GetTextRect().height);
            const Vector2f want = pixelCorrect ? Vector2f(std::floor(expected[anchor].x + 0.5f), std::floor(expected[anchor].y + 0.5f)) : expected[anchor];
            const Vector2f got = TextLayoutOrigin(*layout, rect);
            EXPECT_NEAR(want.x, got.x, 1e-4f) << anchor << " " << pixelCorrect;
            EXPECT_NEAR(want.y, got.y, 1e-4f) << anchor << " " << pixelCorrect;
        }
}

TEST_F(GUIResourcesOnGLES, ATextureThroughTheClipMaterialShowsOnlyInsideTheClipRect)
{
    Texture2D* white = MakeTexture(8, 8, [](int32_t, int32_t) { return ColorRGBA32(255, 255, 255, 255); });
    const std::vector<uint8_t> pixels = DrawAndRead([&] {
        // The clip rect is set before the draw that uses it. The texture covers the whole target,
        // so any black pixel is the clip's doing.
        SetGUIClipRect(Rectf(16.0f, 16.0f, 32.0f, 32.0f), Matrix4x4f::identity);
        DrawGUITextureWithBorder(Rectf(0.0f, 0.0f, 64.0f, 64.0f), white, ColorRGBAf(1.0f, 1.0f, 1.0f, 1.0f), 0, 0, 0, 0);
    });
    int wrong = 0;
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x)
        {
            // 16 + 32 = 48, so pixels 16 to 47 are inside. The square is centred in the 64 pixels,
            // so the result is the same whichever row comes first.
            const bool inside = x >= 16 && x < 48 && y >= 16 && y < 48;
            wrong += PixelAt(pixels, x, y).r != (inside ? 255 : 0) ? 1 : 0;
        }
    // The two sampled pixels tell a draw that showed nothing (centre 0) from one that was not
    // clipped (corner 255).
    EXPECT_EQ(0, wrong) << "centre " << int(PixelAt(pixels, 32, 32).r) << " corner " << int(PixelAt(pixels, 0, 0).r);
}
