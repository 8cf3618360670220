// The GUI's shared resources on the OpenGL ES device over a headless 64 x 64
// target: the clip texture, the three materials made once from the GUI
// shaders, the default and style fonts, the text layout origin, and a
// texture drawn through the clip material showing only inside the clip rect.
#include <gtest/gtest.h>
#include <cstring>
#include <vector>
#include "Runtime/Core/Math/ColorSpaceTestSupport.h"
#include "Runtime/GfxDevice/DynamicVBO/DynamicVBO.h"
#include "Runtime/GfxDevice/Image/TextureFormat.h"
#include "Runtime/Graphics/Mesh/MeshVertexFormat.h"
#include "Runtime/Graphics/Texture2D/SharedTextureData.h"
#include "Runtime/Graphics/Texture2D/Texture2D.h"
#include "Runtime/IMGUI/GUIClipStack.h"
#include "Runtime/IMGUI/Resources/GUIDrawing.h"
#include "Runtime/IMGUI/Resources/GUIResources.h"
#include "Runtime/Objects/BaseClasses/ObjectDestruction.h"
#include "Runtime/Objects/Managers/ScopedManagerTestSupport.h"
#include "Runtime/Rendering/Immediate/DeviceMatrices.h"
#include "Runtime/Shaders/Build/ShaderDrawGLESTestSupport.h"
#include "Runtime/Shaders/Materials/Material.h"
#include "Runtime/Shaders/ScriptMapper/ScriptMapper.h"
#include "Runtime/TextRendering/Generators/TextMeshGenerator.h"
#include "Runtime/TextRendering/Layout/LayoutTestSupport.h"
#include "Tests/Support/LogSink.h"
#include "tools/ShaderFixtureWriter/ShaderFixtures.h"

namespace
{
class GUIResourcesOnGLES : public ShaderDrawingGLESTest
{
protected:
    void SetUp() override
    {
        ShaderDrawingGLESTest::SetUp();
        for (int32_t kind = 0; kind < 3; ++kind)
        {
            SerializedShader form;
            BuildGUIShaderForm(static_cast<GUIShaderKind>(kind), form);
            Shader* shader = objects.Load(form);
            ASSERT_TRUE(shader->IsSupported());
            mapper->m_Shaders.m_ObjectToName.emplace(ShaderReference{ shader->GetInstanceID() }, core::string(form.m_Name.c_str()));
        }
        mapper->m_Shaders.RebuildNameToObject();
    }

    void TearDown() override
    {
        for (Material* material : { GetGUIBlitMaterial(), GetGUIClipMaterial(), GetGUIClipTextMaterial() })
            DestroySingleObject(material);
        DestroySingleObject(GetGUIClipTexture());
        if (m_Texture != nullptr)
            DestroySingleObject(m_Texture);
        if (m_Colour != nullptr)
            device->DestroyRenderSurface(m_Colour);
        TextRendering::TextMeshGenerator::ClearAll();
        ShaderDrawingGLESTest::TearDown();
    }

    ScopedGlobalManager<ScriptMapper> mapper{ kScriptMapperSlot, &TypeRecords::ScriptMapper };
    RenderSurfaceBase* m_Colour = nullptr;
    Texture2D* m_Texture = nullptr;
};
}

TEST_F(GUIResourcesOnGLES, TheClipTextureIsOpaqueInsideATransparentRing)
{
    Texture2D* clip = GetGUIClipTexture();
    ASSERT_NE(nullptr, clip);
    EXPECT_EQ(clip, GetGUIClipTexture());
    EXPECT_STREQ("TarvoGUIClip", clip->GetName());
    EXPECT_EQ(16, clip->GetDataWidth());
    EXPECT_EQ(16, clip->GetDataHeight());
    EXPECT_EQ(kTexFormatAlpha8, clip->GetTextureFormat());
    EXPECT_EQ(0, clip->GetFilterMode());
    EXPECT_EQ(1, clip->GetSettings().m_WrapMode);
    const uint8_t* texels = clip->GetSharedTextureData()->GetPixels();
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
    EXPECT_NE(cases[1].material, cases[2].material);
}

TEST_F(GUIResourcesOnGLES, MaterialsWaitForTheirShaders)
{
    ScopedGlobalManager<ScriptMapper> empty{ kScriptMapperSlot, &TypeRecords::ScriptMapper };
    EXPECT_EQ(nullptr, GetGUIClipMaterial());
}

TEST_F(GUIResourcesOnGLES, TheDefaultFontComesFromTheBuiltinResourcesOrIsReportedAtEveryAsk)
{
    {
        LogCapture log;
        EXPECT_EQ(nullptr, GetDefaultFont());
        EXPECT_EQ(nullptr, GetDefaultFont());
        EXPECT_TRUE(log.ExpectMessage("Couldn't load default font or font material!", kLogTypeError));
        EXPECT_TRUE(log.ExpectMessage("Couldn't load default font or font material!", kLogTypeError));
    }
    LayoutTestFont builtin;
    ScopedBuiltinFont resources(builtin.get());
    EXPECT_EQ(builtin.get(), GetDefaultFont());

    LayoutTestFont own;
    SetStyleDefaultFont(own.get());
    EXPECT_EQ(own.get(), GetStyleDefaultFont());
    SetStyleDefaultFont(nullptr);
    EXPECT_EQ(nullptr, GetStyleDefaultFont());
    EXPECT_EQ(nullptr, ResolveFont(0));
    EXPECT_EQ(nullptr, ResolveFont(GetGUIClipTexture()->GetInstanceID()));
    EXPECT_EQ(own.get(), ResolveFont(own->GetInstanceID()));
}

TEST_F(GUIResourcesOnGLES, TheLayoutOriginFollowsTheAnchorAndRoundsWhenPixelCorrect)
{
    LayoutTestFont font;
    const std::vector<uint16_t> text = Utf16("ab");
    const Rectf rect(10.3f, 20.2f, 101.0f, 50.5f);
    // One line of the test font lays out 20 high.
    const float left = 10.3f, centre = 10.3f + 50.5f, right = 111.3f;
    const float upper = 20.2f, middle = (2.0f * 20.2f + 50.5f - 20.0f) * 0.5f, lower = 20.2f + 50.5f - 20.0f;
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
            ASSERT_FLOAT_EQ(20.0f, layout->GetTextRect().height);
            const Vector2f want = pixelCorrect ? Vector2f(std::floor(expected[anchor].x + 0.5f), std::floor(expected[anchor].y + 0.5f)) : expected[anchor];
            const Vector2f got = TextLayoutOrigin(*layout, rect);
            EXPECT_NEAR(want.x, got.x, 1e-4f) << anchor << " " << pixelCorrect;
            EXPECT_NEAR(want.y, got.y, 1e-4f) << anchor << " " << pixelCorrect;
        }
}

TEST_F(GUIResourcesOnGLES, ATextureThroughTheClipMaterialShowsOnlyInsideTheClipRect)
{
    ScopedActiveColorSpace gamma(kGammaColorSpace);
    m_Colour = device->CreateRenderColorSurface(device->CreateTextureID(), 64, 64, 1, 1, 2, 0, 0);
    RenderTargetSetup setup;
    InitRenderTargetSetup(setup, m_Colour, nullptr);
    SetRenderTargets(*device, setup);
    device->SetViewport(RectInt{ 0, 0, 64, 64 });
    device->Clear(kGfxClearColor, ColorRGBAf(0, 0, 0, 1), 1.0f, 0);
    GetDynamicVBO(*device).AdvanceFrame(DynamicVBO::EndMainThreadFrame());
    ResolveStaticMeshVertexFormats();
    LoadPixelMatrix(Rectf(0.0f, 0.0f, 64.0f, 64.0f), *device, true);
    device->SetWorldMatrix(Matrix4x4f::identity);

    m_Texture = static_cast<Texture2D*>(Object::Produce(Texture2D::GetStaticTypeRecord(), 0, kMemBaseObject, kCreateObjectDefault));
    m_Texture->Reset();
    ASSERT_TRUE(m_Texture->InitTexture(8, 8, kTexFormatRGBA32, 0, 1, 1, nullptr));
    memset(m_Texture->GetSharedTextureData()->GetPixels(), 255, 8 * 8 * 4);
    m_Texture->Apply(false, false);

    SetGUIClipRect(Rectf(16.0f, 16.0f, 32.0f, 32.0f), Matrix4x4f::identity);
    DrawGUITextureWithBorder(Rectf(0.0f, 0.0f, 64.0f, 64.0f), m_Texture, ColorRGBAf(1.0f, 1.0f, 1.0f, 1.0f), 0, 0, 0, 0);

    const GLuint framebuffer = static_cast<GLuint>(GetActiveFramebufferManager(*device).GetBoundFramebuffer().name);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer);
    std::vector<uint8_t> pixels(64 * 64 * 4, 0x11);
    glReadPixels(0, 0, 64, 64, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    int wrong = 0;
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
        {
            const bool inside = x >= 16 && x < 48 && y >= 16 && y < 48;
            wrong += pixels[size_t(y * 64 + x) * 4] != (inside ? 255 : 0) ? 1 : 0;
        }
    EXPECT_EQ(0, wrong) << "centre " << int(pixels[(32 * 64 + 32) * 4]) << " corner " << int(pixels[0]);
}
