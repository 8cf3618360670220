// A GUI texture drawn by the GUI layer on the OpenGL ES device over a
// headless 64 x 64 target (gamma space): the sprite fixture shader stands in
// for the GUI texture shader (texture times vertex colour through the
// matrices), so the element's grey covers exactly its pixel square.
#include <gtest/gtest.h>
#include <cstring>
#include <vector>
#include "Runtime/Rendering/LegacyGUI/GUILayer.h"
#include "Runtime/Rendering/LegacyGUI/GUITexture.h"
#include "Runtime/Rendering/LegacyGUI/GUITextureDrawing.h"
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
#include "Runtime/Objects/Managers/ScopedManagerTestSupport.h"
#include "Runtime/Objects/Transform/Transform.h"
#include "Runtime/Shaders/Build/ShaderDrawGLESTestSupport.h"
#include "Runtime/Shaders/Materials/Material.h"
#include "Runtime/Shaders/ScriptMapper/ScriptMapper.h"
#include "tools/ShaderFixtureWriter/ShaderFixtures.h"

namespace
{
// Owns the objects the test makes by raw pointer. A failed ASSERT leaves the test body early but
// TearDown still runs, so each pointer starts null and is checked before it is destroyed.
class GUITextureOnGLES : public ShaderDrawingGLESTest
{
protected:
    void TearDown() override
    {
        // The element goes before the texture it was given, so it never refers to a destroyed one.
        if (m_Element != nullptr)
            DestroyObjectImmediate(m_Element);
        // The shader is asked for first because asking for the material makes one on first use;
        // without a shader there is nothing to destroy.
        if (Material* material = GetGUITextureShader() != nullptr ? GetGUITextureMaterial() : nullptr)
            DestroySingleObject(material);
        // The cached pointers would otherwise outlive the material just destroyed and reach the
        // next user of the GUI material.
        ForgetGUITextureMaterial();
        if (m_Texture != nullptr)
            DestroySingleObject(m_Texture);
        if (m_Colour != nullptr)
            device->DestroyRenderSurface(m_Colour);
        // Runs last, since the render surface above is still destroyed through the fixture's
        // device.
        ShaderDrawingGLESTest::TearDown();
    }

    // Lives until the fixture is destroyed, after TearDown, so the shader can still be looked up
    // by name there.
    ScopedGlobalManager<ScriptMapper> mapper{ kScriptMapperSlot, &TypeRecords::ScriptMapper };
    RenderSurfaceBase* m_Colour = nullptr;
    Texture2D* m_Texture = nullptr;
    GameObject* m_Element = nullptr;
};
}

TEST_F(GUITextureOnGLES, AnElementCoversItsPixelSquareCentredInTheViewport)
{
    ScopedActiveColorSpace gamma(kGammaColorSpace);
    SerializedShader form;
    BuildSpriteShaderForm(form, "Hidden/Internal-GUITexture");
    Shader* shader = objects.Load(form);
    ASSERT_TRUE(shader->IsSupported());
    mapper->m_Shaders.m_ObjectToName.emplace(ShaderReference{ shader->GetInstanceID() }, core::string("Hidden/Internal-GUITexture"));
    // The entry above goes into the object-to-name map only; the lookup by name needs the reverse
    // map rebuilt from it.
    mapper->m_Shaders.RebuildNameToObject();

    m_Colour = device->CreateRenderColorSurface(device->CreateTextureID(), 64, 64, 1, 1, 2, 0, 0);
    RenderTargetSetup setup;
    InitRenderTargetSetup(setup, m_Colour, nullptr);
    SetRenderTargets(*device, setup);
    device->SetViewport(RectInt{ 0, 0, 64, 64 });
    // Black leaves red at 0 wherever the element does not draw, so stray pixels stand out from the
    // expected 128.
    device->Clear(kGfxClearColor, ColorRGBAf(0, 0, 0, 1), 1.0f, 0);
    GetDynamicVBO(*device).AdvanceFrame(DynamicVBO::EndMainThreadFrame());
    // The mesh module resolves the shared vertex formats at start-up.
    ResolveStaticMeshVertexFormats();
    device->SetWorldMatrix(Matrix4x4f::identity);

    m_Texture = static_cast<Texture2D*>(Object::Produce(Texture2D::GetStaticTypeRecord(), 0, kMemBaseObject, kCreateObjectDefault));
    m_Texture->Reset();
    ASSERT_TRUE(m_Texture->InitTexture(8, 8, kTexFormatRGBA32, 0, 1, 1, nullptr));
    // 8 x 8 texels of 4 bytes, all 255: texture times vertex colour is then the vertex colour
    // alone, and stretching the uniform texture to 32 x 32 cannot change it.
    memset(m_Texture->GetSharedTextureData()->GetPixels(), 255, 8 * 8 * 4);
    m_Texture->Apply(false, false);

    m_Element = CreateGameObject("Element", { "Transform", "GUITexture" });
    Transform* transform = m_Element->FindTransform();
    // Half of the 64 x 64 viewport puts the anchor at pixel (32, 32).
    transform->SetPosition(Vector3f(0.5f, 0.5f, 0.0f));
    // With zero scale the viewport adds nothing to the size, which then comes from the pixel inset
    // alone.
    transform->SetLocalScale(Vector3f(0.0f, 0.0f, 0.0f));
    GUITexture* element = static_cast<GUITexture*>(m_Element->FindComponentOfType(GUITexture::GetStaticTypeRecord()));
    // Offset -16 from the anchor at 32 with size 32 covers pixels 16 up to 48 on both axes, the
    // square read back below.
    element->SetPixelInset(Rectf(-16.0f, -16.0f, 32.0f, 32.0f));
    element->SetTexture(m_Texture);
    GUILayer::Render(0xFFFFFFFFu, *ShaderPassContext::GetGlobal(), Rectf(0.0f, 0.0f, 64.0f, 64.0f));

    // The reset colour's grey (128) on white.
    const RedCoverage coverage = ReadRedCoverage(*device, 64, 16, 48, 16, 48, 128);
    // The square is 32 pixels a side, so 1024 pixels must carry the grey.
    EXPECT_EQ(32 * 32, coverage.inside) << "centre red " << coverage.centreRed;
    EXPECT_EQ(0, coverage.wrong);
}
