// A quad drawn on the OpenGL ES device with a lightmap bound from the
// lightmap settings' snapshot: the lighting module's per-node binding turns
// the lightmap keyword on and binds the texture, so every pixel is the
// albedo times the decoded lightmap texel; without a lightmap index the
// albedo alone.
#include <gtest/gtest.h>
#include <vector>
#include "Runtime/Core/Math/ColorSpaceTestSupport.h"
#include "Runtime/GfxDevice/Image/TextureFormat.h"
#include "Runtime/Graphics/Texture2D/SharedTextureData.h"
#include "Runtime/Graphics/Texture2D/Texture2D.h"
#include "Runtime/Lighting/Forward/LightmapBindings.h"
#include "Runtime/Lighting/LightingModule.h"
#include "Runtime/Lighting/Lightmaps/LightmapSettings.h"
#include "Runtime/Lighting/Lightmaps/SolidPixelsTestSupport.h"
#include "Runtime/Objects/BaseClasses/ObjectDestruction.h"
#include "Runtime/Objects/Managers/ScopedManagerTestSupport.h"
#include "Runtime/Objects/Types/ClassTable.h"
#include "Runtime/Rendering/Culling/SharedRendererScene.h"
#include "Runtime/Shaders/Build/ShaderDrawGLESTestSupport.h"
#include "Runtime/Shaders/Materials/Material.h"
#include "Runtime/Shaders/Passes/ShaderPassContext.h"
#include "tools/ShaderFixtureWriter/ShaderFixtures.h"

namespace
{
// The vertex stage maps clip positions from -1..1 to uv 0..1, so x = -1 samples at 0 and x = 1 at
// 1. The fragment stage scales the texel by tarvo_Lightmap_HDR.x alone and takes alpha from
// _Color.
const char kLightmappedGlslSource[] =
    "#ifdef VERTEX\n#version 300 es\nin vec4 in_POSITION0;\nout highp vec2 uv;\n"
    "void main() { gl_Position = in_POSITION0; uv = in_POSITION0.xy * 0.5 + 0.5; }\n#endif\n"
    "#ifdef FRAGMENT\n#version 300 es\nprecision highp float;\nuniform vec4 _Color;\nuniform highp sampler2D tarvo_Lightmap;\n"
    "uniform vec4 tarvo_Lightmap_HDR;\nin highp vec2 uv;\nout vec4 o;\n"
    "void main() { o = vec4(_Color.rgb * texture(tarvo_Lightmap, uv).rgb * tarvo_Lightmap_HDR.x, _Color.a); }\n#endif\n";

class LightmappedQuadGLES : public ShaderDrawingGLESTest
{
protected:
    void TearDown() override
    {
        // Both pointers stay null when an assertion ends the test early, for example on an
        // unsupported shader. The objects go before the base class tears down its own part.
        if (m_Material != nullptr)
            DestroySingleObject(m_Material);
        if (m_Lightmap != nullptr)
            DestroySingleObject(m_Lightmap);
        ShaderDrawingGLESTest::TearDown();
    }

    // A 4 x 4 lightmap of one colour.
    Texture2D* MakeLightmap(const uint8_t (&rgb)[3])
    {
        m_Lightmap = static_cast<Texture2D*>(Object::Produce(Texture2D::GetStaticTypeRecord(), 0, kMemBaseObject, kCreateObjectDefault));
        m_Lightmap->Reset();
        EXPECT_TRUE(m_Lightmap->InitTexture(4, 4, kTexFormatRGBA32, 0, 1, 1, nullptr));
        uint8_t* pixels = m_Lightmap->GetSharedTextureData()->GetPixels();
        for (int i = 0; i < 16; ++i)
        {
            pixels[i * 4] = rgb[0], pixels[i * 4 + 1] = rgb[1], pixels[i * 4 + 2] = rgb[2];
            pixels[i * 4 + 3] = 255;
        }
        // The loop writes only the shared pixel data, so Apply has to follow it for the device's
        // texture to get these texels.
        m_Lightmap->Apply(false, false);
        return m_Lightmap;
    }

    Material* m_Material = nullptr;
    Texture2D* m_Lightmap = nullptr;
};
}

TEST_F(LightmappedQuadGLES, PixelsAreTheAlbedoTimesTheDecodedLightmapTexel)
{
    // Gamma space lets the expected colours below be plain products of byte / 255, with no linear
    // conversion.
    ScopedActiveColorSpace gamma(kGammaColorSpace);
    const float albedo[4] = { 0.8f, 0.6f, 1.0f, 1.0f };
    SerializedShader form;
    BuildOnePassShaderForm(form, "Fixture/Lightmapped", "P", 4, kNoProgramBlobIndex, albedo);
    // The base pass draws the albedo alone; this variant takes over when the LIGHTMAP_ON keyword
    // is set.
    AddKeywordVariant(form, "LIGHTMAP_ON", kLightmappedGlslSource);
    Shader* shader = objects.Load(form);
    ASSERT_TRUE(shader->IsSupported());
    m_Material = Material::CreateMaterial(shader, 0);

    ScopedGlobalManager<LightmapSettings> settings(27, &TypeRecords::LightmapSettings);
    const uint8_t texel[3] = { 128, 64, 255 };
    dynamic_array<LightmapData> lightmaps;
    lightmaps.push_back(LightmapData{ PPtr<Texture2D>(MakeLightmap(texel)), PPtr<Texture2D>(), PPtr<Texture2D>() });
    ASSERT_TRUE(settings->AppendLightmaps(1, lightmaps));

    LightingModule lighting;
    SharedRendererScene scene(kMemTempJobAlloc);
    // The snapshot is taken after AppendLightmaps. One acquired earlier would keep its old, empty
    // baked table, because the append copies shared data that somebody else still holds.
    scene.lightmapData = settings->AcquireSharedData();
    QuadTargetGLES target(*device);
    auto draw = [&](uint32_t lightmapWord) {
        ShaderPassContext context;
        // Each draw starts from a fresh copy of the global context, so the keyword and texture of
        // the lit draw do not carry over into the unlit one.
        context.CopyFrom(*ShaderPassContext::GetGlobal());
        lighting.SetupLightmaps(*device, scene, context, lightmapWord);
        SetLightmapDecodeValues(settings->GetLightmapDecodeValues(), settings->GetRealtimeLightmapDecodeValues(), context.globalProperties);
        // SetPass comes last because it works from the keywords and properties that the two calls
        // above put into the context.
        target.Draw(static_cast<uint32_t>(m_Material->SetPass(0, context)));
        return target.Pixels();
    };
    const float decode = settings->GetLightmapDecodeValues().x;
    // Red, for example, is 0.8 * 128 / 255, about 0.40, before the decode factor.
    const float lit[3] = { albedo[0] * texel[0] / 255.0f * decode, albedo[1] * texel[1] / 255.0f * decode, albedo[2] * texel[2] / 255.0f * decode };
    // The low half of the word is baked index 0, the one lightmap appended; the high half, 0xFFFF,
    // means no real-time lightmap.
    ExpectEveryPixelNear(draw(0xFFFF0000u), lit);
    const float unlit[3] = { albedo[0], albedo[1], albedo[2] };
    // Both halves are markers here, so the pass falls back to the albedo.
    ExpectEveryPixelNear(draw(0xFFFFFFFFu), unlit);
}
