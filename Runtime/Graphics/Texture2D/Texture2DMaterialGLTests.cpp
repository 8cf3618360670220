// A 2D texture set on a material's "_MainTex" draws its texels through the
// material's pass on the OpenGL ES device (headless): the texture's device
// copy is what the pass binds.
#include <gtest/gtest.h>
#include <vector>
#include "Runtime/Core/Math/ColorSpaceTestSupport.h"
#include "Runtime/GfxDevice/GfxDeviceGlobals.h"
#include "Runtime/GfxDevice/opengles/GfxDeviceGLESTestSupport.h"
#include "Runtime/GfxDevice/Image/TextureFormat.h"
#include "Runtime/Graphics/Texture2D/SharedTextureData.h"
#include "Runtime/Graphics/Texture2D/Texture2D.h"
#include "Runtime/Objects/BaseClasses/ObjectDestruction.h"
#include "Runtime/Shaders/Build/ShaderBuildTestSupport.h"
#include "Runtime/Shaders/Build/ShaderDrawGLESTestSupport.h"
#include "Runtime/Shaders/PropertyNames/FastPropertyName.h"
#include "Runtime/Shaders/Materials/Material.h"
#include "Runtime/Shaders/Passes/ShaderPassContext.h"
#include "tools/ShaderFixtureWriter/ShaderFixtures.h"

namespace
{
class TextureOnMaterialGLES : public ShaderDrawingGLESTest
{
protected:
    void TearDown() override
    {
        if (m_Material != nullptr)
            DestroySingleObject(m_Material);
        if (m_Texture != nullptr)
            DestroySingleObject(m_Texture);
        ShaderDrawingGLESTest::TearDown();
    }

    Texture2D* m_Texture = nullptr;
    Material* m_Material = nullptr;
};

TEST_F(TextureOnMaterialGLES, TheMainTextureDrawsItsTexelsOnePixelEach)
{
    ScopedActiveColorSpace gamma(kGammaColorSpace);
    // 64 × 64 texels on the 64 × 64 target: each pixel samples its texel's
    // centre, so every pixel must hold exactly its texel's bytes.
    m_Texture = static_cast<Texture2D*>(Object::Produce(Texture2D::GetStaticTypeRecord(), 0, kMemBaseObject, kCreateObjectDefault));
    m_Texture->Reset();
    ASSERT_TRUE(m_Texture->InitTexture(64, 64, kTexFormatRGBA32, 0, 1, 1, nullptr));
    SharedTextureData* data = m_Texture->GetSharedTextureData();
    for (size_t i = 0; i < 64 * 64 * 4; ++i)
        data->GetPixels()[i] = uint8_t(i * 29 + (i >> 9));
    const std::vector<uint8_t> expected(data->GetPixels(), data->GetPixels() + 64 * 64 * 4);
    m_Texture->Apply(false, false);

    SerializedShader form;
    BuildMainTexShaderForm(form, "Fixture/MainTex");
    Shader* shader = objects.Load(form);
    ASSERT_TRUE(shader->IsSupported());
    m_Material = Material::CreateMaterial(shader, 0);
    m_Material->SetTexture(Varnith::MakeFastPropertyName("_MainTex"), m_Texture);
    ASSERT_EQ(m_Texture, m_Material->GetTexture(Varnith::MakeFastPropertyName("_MainTex")));
    ShaderPassContext context;
    context.CopyFrom(*ShaderPassContext::GetGlobal());

    QuadTargetGLES target(*device);
    target.Draw(static_cast<uint32_t>(m_Material->SetPass(0, context)));
    EXPECT_EQ(expected, target.Pixels());
}
}
