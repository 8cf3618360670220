// A GUI text drawn by the GUI layer on the OpenGL ES device over a headless
// 64 x 64 target (gamma space): the sprite fixture shader (texture times
// vertex colour) on a white texture stands in for the font's material, so
// the glyph's quad shows as the text's colour exactly where it lies.
#include <gtest/gtest.h>
#include <cstring>
#include <vector>
#include "Runtime/Core/Math/ColorSpaceTestSupport.h"
#include "Runtime/GfxDevice/DynamicVBO/DynamicVBO.h"
#include "Runtime/GfxDevice/Image/TextureFormat.h"
#include "Runtime/Graphics/Mesh/MeshVertexFormat.h"
#include "Runtime/Graphics/Texture2D/SharedTextureData.h"
#include "Runtime/Graphics/Texture2D/Texture2D.h"
#include "Runtime/Objects/BaseClasses/ObjectDestruction.h"
#include "Runtime/Objects/GameObject/DestroyObjects.h"
#include "Runtime/Objects/GameObject/GameObject.h"
#include "Runtime/Objects/GameObject/GameObjectCreation.h"
#include "Runtime/Objects/Transform/Transform.h"
#include "Runtime/Rendering/LegacyGUI/GUILayer.h"
#include "Runtime/Shaders/Build/ShaderDrawGLESTestSupport.h"
#include "Runtime/Shaders/Materials/Material.h"
#include "Runtime/Shaders/PropertyNames/FastPropertyName.h"
#include "Runtime/TextRendering/GUIText/GUIText.h"
#include "Runtime/TextRendering/Generators/TextMeshGenerator.h"
#include "Runtime/TextRendering/Layout/LayoutTestSupport.h"
#include "tools/ShaderFixtureWriter/ShaderFixtures.h"

namespace
{
// Holds what the test creates, so that TearDown can release it even when an assertion ends the
// test early; hence the null checks.
class GUITextOnGLES : public ShaderDrawingGLESTest
{
protected:
    void TearDown() override
    {
        // The element goes first because it refers to the font and through it to the material. The
        // layouts are cleared while m_Font, a member destroyed after TearDown, still exists. The
        // material goes before the texture it uses, and the surface before the base class's
        // TearDown, while the device is still at hand.
        if (m_Element != nullptr)
            DestroyObjectImmediate(m_Element);
        TextRendering::TextMeshGenerator::ClearAll();
        if (m_Material != nullptr)
            DestroySingleObject(m_Material);
        if (m_Texture != nullptr)
            DestroySingleObject(m_Texture);
        if (m_Colour != nullptr)
            device->DestroyRenderSurface(m_Colour);
        ShaderDrawingGLESTest::TearDown();
    }

    LayoutTestFont m_Font;
    RenderSurfaceBase* m_Colour = nullptr;
    Texture2D* m_Texture = nullptr;
    Material* m_Material = nullptr;
    GameObject* m_Element = nullptr;
};
}

TEST_F(GUITextOnGLES, AGlyphCoversItsQuadBelowTheElementsPixel)
{
    ScopedActiveColorSpace gamma(kGammaColorSpace);
    SerializedShader form;
    BuildSpriteShaderForm(form, "Test/Font");
    Shader* shader = objects.Load(form);
    ASSERT_TRUE(shader->IsSupported());

    m_Colour = device->CreateRenderColorSurface(device->CreateTextureID(), 64, 64, 1, 1, 2, 0, 0);
    RenderTargetSetup setup;
    InitRenderTargetSetup(setup, m_Colour, nullptr);
    SetRenderTargets(*device, setup);
    device->SetViewport(RectInt{ 0, 0, 64, 64 });
    device->Clear(kGfxClearColor, ColorRGBAf(0, 0, 0, 1), 1.0f, 0);
    GetDynamicVBO(*device).AdvanceFrame(DynamicVBO::EndMainThreadFrame());
    ResolveStaticMeshVertexFormats();

    m_Texture = static_cast<Texture2D*>(Object::Produce(Texture2D::GetStaticTypeRecord(), 0, kMemBaseObject, kCreateObjectDefault));
    m_Texture->Reset();
    ASSERT_TRUE(m_Texture->InitTexture(8, 8, kTexFormatRGBA32, 0, 1, 1, nullptr));
    // All bytes 255 make each texel opaque white, so texture times vertex colour is the text's
    // colour, whichever part of the texture the glyph's uv selects.
    memset(m_Texture->GetSharedTextureData()->GetPixels(), 255, 8 * 8 * 4);
    m_Texture->Apply(false, false);
    m_Material = Material::CreateMaterial(shader, 0);
    m_Material->SetTexture(Varnith::MakeFastPropertyName("_MainTex"), m_Texture);
    // The material is given to the font and not to the element, so the draw depends on
    // GetFontAndMaterial falling back to the font's default material.
    m_Font->m_DefaultMaterial = PPtr<Material>(m_Material);

    m_Element = CreateGameObject("Label", { "Transform", "GUIText" });
    // Half of 64 is exactly 32 on both axes, so rounding to whole pixels does not move the
    // element.
    m_Element->FindTransform()->SetPosition(Vector3f(0.5f, 0.5f, 0.0f));
    TextRendering::GUIText* text = static_cast<TextRendering::GUIText*>(m_Element->FindComponentOfType(TextRendering::GUIText::GetStaticTypeRecord()));
    text->m_Font = PPtr<TextRendering::Font>(m_Font.get());
    text->SetColor(ColorRGBA32(255, 0, 0, 255));
    text->SetText("a");
    // The rectangle matches the target and the viewport, so one unit of the pixel-correct
    // projection is one pixel of the surface.
    GUILayer::Render(0xFFFFFFFFu, *ShaderPassContext::GetGlobal(), Rectf(0.0f, 0.0f, 64.0f, 64.0f));

    // The glyph is 10 wide and 20 tall, its top on the line's top, which
    // hangs from pixel (32, 32): x 32 to 41, y 12 to 31.
    const RedCoverage coverage = ReadRedCoverage(*device, 64, 32, 42, 12, 32, 255);
    // The ranges exclude their upper ends: 42 - 32 = 10 columns by 32 - 12 = 20 rows. The element
    // keeps its default pixel-correct mode with anchor and alignment 0, so the quad has the
    // glyph's size in pixels and no alignment shift, and 200 pixels must be fully red.
    EXPECT_EQ(10 * 20, coverage.inside) << "centre red " << coverage.centreRed;
    EXPECT_EQ(0, coverage.wrong);
}
