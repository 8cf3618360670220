// Shadow maps drawn by the player's whole frame on the OpenGL ES device. A
// directional light's map of a caster far larger than the light's view in
// front of a receiving wall: its one cascade keeps its one-texel border at
// the cleared depth (the casters are scissored inside it), and the map is
// back in the temporary pool once the camera's render is over. And a square
// in front of the wall under each light type darkens the wall where the
// light throws it, as the shipped player's shadowed scene shows.
#include <gtest/gtest.h>
#include <GLES3/gl32.h>
#include <memory>
#include <string>
#include <vector>
#include "Runtime/Graphics/BuiltinTextures/BuiltinTextures.h"
#include "Runtime/Graphics/Texture2D/Texture2D.h"
#include "Runtime/Lighting/LightingModule.h"
#include "Runtime/Lighting/Lights/Light.h"
#include "Runtime/Lighting/Settings/RenderSettings.h"
#include "Runtime/Objects/Managers/ScopedManagerTestSupport.h"
#include "Runtime/Lighting/Settings/LitPlayerFrameGLESTestSupport.h"
#include "Runtime/PlayerRuntime/LoopSteps/PlayerRendering.h"
#include "Runtime/Rendering/Settings/QualitySettings.h"

namespace
{
// After each map it draws: the pool's textures in use and the map's depth
// along its edge and one texel inside it, read while the map is the target.
class MapReadingLighting : public LightingModule
{
public:
    bool RenderShadowMapFromJob(void* job, ShadowMapData& map) override
    {
        const bool drawn = LightingModule::RenderShadowMapFromJob(job, map);
        if (!drawn)
            return false;
        ++maps;
        inUseWhileDrawn = GetRenderBufferManager()->GetInUseCount();
        width = map.texture.width;
        height = map.texture.height;
        RenderTexture::SetActive(map.texture.renderTexture, 0, -1, 0, 0);
        edge = ReadDepthRow(0);
        inside = ReadDepthRow(1);
        return true;
    }

    std::vector<uint32_t> ReadDepthRow(int32_t y) const
    {
        // Read back as unsigned integers: the map's depth texture takes no
        // float read here. Unread texels stay 0, as if written.
        std::vector<uint32_t> row(size_t(width), 0);
        GLint drawn = 0;
        glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &drawn);
        glBindFramebuffer(GL_READ_FRAMEBUFFER, GLuint(drawn));
        glReadPixels(0, y, width, 1, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, row.data());
        return row;
    }

    int32_t maps = 0;
    size_t inUseWhileDrawn = 0;
    int32_t width = 0;
    int32_t height = 0;
    std::vector<uint32_t> edge;
    std::vector<uint32_t> inside;
};

class ShadowMapFrameOnGLES : public LitPlayerFrameGLESTest
{
protected:
    void TearDown() override
    {
        LitPlayerFrameGLESTest::TearDown();
        m_Quality.reset();
    }

    // A white quad of the lit material, side wide, at depth z.
    MeshRenderer& AddLitQuad(Material* material, float side, float z)
    {
        MeshRenderer& renderer = AddQuad(material, -1.0f, 1.0f, 0);
        GameObject& quad = *renderer.GetGameObject();
        Mesh& mesh = *static_cast<MeshFilter*>(quad.FindComponentOfType(MeshFilter::GetStaticTypeRecord()))->GetMesh();
        const float h = side * 0.5f;
        const Vector3f corners[4] = { Vector3f(-h, -h, 0), Vector3f(h, -h, 0), Vector3f(h, h, 0), Vector3f(-h, h, 0) };
        mesh.SetVertices(corners, 4);
        // The lit sprite multiplies by the vertex colour.
        const ColorRGBAf white[4] = { ColorRGBAf(1, 1, 1, 1), ColorRGBAf(1, 1, 1, 1), ColorRGBAf(1, 1, 1, 1), ColorRGBAf(1, 1, 1, 1) };
        mesh.SetColors(white, 4);
        quad.FindTransform()->SetPosition(Vector3f(0, 0, z));
        return renderer;
    }

    // The lit material, a wall receiving shadows at depth 5, and one light
    // of the type with hard shadows.
    Material* MakeShadowedWall(int32_t lightType, const Vector3f& lightPosition)
    {
        m_Quality = std::make_unique<ScopedGlobalManager<QualitySettings>>(kQualitySettingsSlot, &TypeRecords::QualitySettings);
        QualitySetting level = GetBuiltinQualityLevel(kGoodQualityLevel);
        level.shadows = 1;
        level.shadowCascades = 1;
        (*m_Quality)->GetLevels().assign(1, level);
        (*m_Quality)->SetCurrentIndex(0);
        // The lit sprite reads the white texture by default; the render
        // settings give the lights' global textures (a spot's default
        // cookie, white here, leaves the cone's falloff alone).
        RenderSettings& settings = UseLighting(m_Lighting);
        settings.m_SpotCookie = PPtr<Texture2D>(GetWhiteTexture()->GetInstanceID());
        // No ambient: the shadows show black.
        settings.m_AmbientIntensity = 0.0f;
        settings.ApplySettings();
        SerializedShader form;
        BuildLitSpriteShaderForm(form, "Fixture/LitSprite", true);
        Shader* shader = objects.Load(form);
        EXPECT_TRUE(shader->IsSupported());
        Material* lit = Material::CreateMaterial(shader, 0);
        m_Assets.push_back(lit);
        AddLitQuad(lit, 20.0f, 5.0f).SetFlagBits(kRendererReceiveShadowsBit, true);
        GameObject* lamp = CreateGameObject("Lamp", { "Transform", "Light" });
        m_Objects.push_back(lamp->GetInstanceID());
        lamp->FindTransform()->SetPosition(lightPosition);
        Light& light = *static_cast<Light*>(lamp->FindComponentOfType(Light::GetStaticTypeRecord()));
        light.SetType(lightType);
        SharedLightData& data = light.GetWritableLightData();
        data.m_Range = 30.0f;
        data.m_SpotAngle = 90.0f;
        data.m_Shadows.m_Type = 1;
        light.RefreshLightData();
        return lit;
    }

    MapReadingLighting m_Lighting;
    std::unique_ptr<ScopedGlobalManager<QualitySettings>> m_Quality;
};
}

TEST_F(ShadowMapFrameOnGLES, ASingleCascadeKeepsItsBorderAndTheMapGoesBackToThePoolAfterTheRender)
{
    Material* lit = MakeShadowedWall(kLightTypeDirectional, Vector3f(0, 0, 0));
    // Shadows only, and wider than anything the light's view can hold.
    AddLitQuad(lit, 1000.0f, 2.0f).SetShadowCastingMode(3);
    AddCamera(0, ColorRGBAf(0, 0, 0, 1), Rectf(0, 0, 1, 1), 0xFFFFFFFFu);

    PlayerRenderAllDisplays(false);
    glFinish();

    ASSERT_EQ(1, m_Lighting.maps);
    ASSERT_GT(m_Lighting.width, 2);
    EXPECT_GE(m_Lighting.inUseWhileDrawn, 1u);
    EXPECT_EQ(0u, GetRenderBufferManager()->GetInUseCount());
    int32_t edgeWritten = 0, insideWritten = 0;
    for (int32_t x = 1; x + 1 < m_Lighting.width; ++x)
    {
        // The cleared depth, 1, reads as every bit set.
        edgeWritten += m_Lighting.edge[size_t(x)] != 0xFFFFFFFFu;
        insideWritten += m_Lighting.inside[size_t(x)] != 0xFFFFFFFFu;
    }
    EXPECT_EQ(0, edgeWritten);
    EXPECT_EQ(m_Lighting.width - 2, insideWritten);
}

// The camera's orthographic view of size 5 puts 64 pixels in a unit. The
// directional light runs down +z: the 2 × 2 square's shadow covers (-1, 1)
// on the wall; from 4 in front of the square a spot or point light throws
// it out to (-1.75, 1.75).
struct ThrownShadow
{
    int32_t type;
    float lightDepth;
    float shadowEdge;
};

class ShadowMapFrameOnGLESPerLight : public ShadowMapFrameOnGLES, public ::testing::WithParamInterface<ThrownShadow>
{
};

TEST_P(ShadowMapFrameOnGLESPerLight, TheWallIsDarkWhereTheLightThrowsTheSquaresShadow)
{
    const ThrownShadow& c = GetParam();
    Material* lit = MakeShadowedWall(c.type, Vector3f(0, 0, c.lightDepth));
    AddLitQuad(lit, 2.0f, 2.0f).SetShadowCastingMode(3);
    AddCamera(0, ColorRGBAf(0, 0, 0, 1), Rectf(0, 0, 1, 1), 0xFFFFFFFFu);
    PlayerRenderAllDisplays(false);
    glFinish();
    const std::vector<uint8_t> pixels = ReadBackBuffer();
    auto wall = [&](float x, float y) {
        const size_t row = size_t(kPlayerFrameHeight / 2 + int32_t(y * 64.0f)), column = size_t(kPlayerFrameWidth / 2 + int32_t(x * 64.0f));
        return int(pixels[(row * kPlayerFrameWidth + column) * 4]);
    };
    const int beside = wall(c.shadowEdge + 0.4f, 0.0f);
    EXPECT_GT(beside, 40) << "the wall is lit beside the shadow";
    EXPECT_NEAR(beside, wall(0.0f, -(c.shadowEdge + 0.4f)), 2);
    const float in = c.shadowEdge - 0.3f;
    // In the shadow only the render settings' faint ambient is left.
    for (const auto& point : { std::pair<float, float>(0.0f, 0.0f), { in, in }, { -in, 0.0f } })
        EXPECT_LT(wall(point.first, point.second) * 10, beside) << point.first << ", " << point.second << " is in the shadow";
}

INSTANTIATE_TEST_SUITE_P(LightTypes, ShadowMapFrameOnGLESPerLight,
    ::testing::Values(ThrownShadow{ kLightTypeDirectional, 0.0f, 1.0f }, ThrownShadow{ kLightTypeSpot, -2.0f, 1.75f },
        ThrownShadow{ kLightTypePoint, -2.0f, 1.75f }),
    [](const ::testing::TestParamInfo<ThrownShadow>& info) {
        return std::string(info.param.type == kLightTypeDirectional ? "Directional" : info.param.type == kLightTypeSpot ? "Spot" : "Point");
    });
